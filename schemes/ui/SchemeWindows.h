#pragma once

#include "core/ui/SchemeWindowOpener.h"

#include <QObject>

class BetList;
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
    // The batch number-combination filter is not part of these windows.
    void openBatchFilter() override {}

    // The matrix viewer in bet-list mode over a copy of the bets, with the 1-based matrix scheme to show; the
    // bet list's windows hand it on (see BetListWindows).
    void openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme);

private:
    SchemeHost& m_host;
};
