#pragma once

#include "core/ui/SchemeWindowOpener.h"

#include <QObject>
#include <QPointer>

class BetList;
class BetListHost;
class QWidget;

class SchemeHost;

// Opens the scheme managers and the matrix viewer: each opening makes a fresh window, modal to the main
// window, and returns at once.
class SchemeWindows : public QObject, public SchemeWindowOpener
{
    Q_OBJECT
public:
    SchemeWindows(SchemeHost& host, QObject* parent);

    void LB_Analysis_HLTSetClick() override;
    void LB_Analysis_ComAreaSetClick() override;
    void LB_Analysis_ExpressionSetClick() override;
    void LB_Analysis_HLTClick(const HLTFilter& scheme, int firstDraw, int lastDraw) override;
    // A new batch filter window over the list given by setBatchFilterList; nothing without one.
    void openBatchFilter() override;
    void setBatchFilterList(BetListHost* list) { m_batchList = list; }
    // At most one streak analysis window, owned by the main window and not modal.
    QWidget* openStreakAnalysis() override;

    // The matrix viewer in bet-list mode over a copy of the bets, with the 1-based matrix scheme to show; the
    // bet list's windows hand it on (see BetListWindows).
    void openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme);

private:
    SchemeHost& m_host;
    BetListHost* m_batchList = nullptr;
    QPointer<QWidget> m_streakAnalysis;
};
