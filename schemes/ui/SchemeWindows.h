#pragma once

#include "betting/ui/BetListWindowOpener.h"
#include "core/ui/SchemeWindowOpener.h"

#include <QObject>

class SchemeHost;

// Opens the scheme managers and the matrix viewer: each opening makes a fresh window, modal to the main
// window, and returns at once.
class SchemeWindows : public QObject, public SchemeWindowOpener, public BetListWindowOpener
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

    // The bet-list detail window comes with the detail windows; nothing opens until then.
    void openBetListDetail(QWidget*, const BetList&) override {}
    void openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme) override;

private:
    SchemeHost& m_host;
};
