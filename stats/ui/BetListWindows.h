#pragma once

#include "betting/ui/BetListWindowOpener.h"

#include <QObject>

class AnalysisTabLink;
class PageHost;

// The windows the bet list opens: the detail window, over the history of the moment, with the hot/cold
// parameters of the number-analysis tab. The matrix distribution window does not exist yet.
class BetListWindows : public QObject, public BetListWindowOpener
{
    Q_OBJECT
public:
    BetListWindows(PageHost& host, AnalysisTabLink* analysisTab, QObject* parent = nullptr);

    void openBetListDetail(QWidget* owner, BetListHost& list) override;
    void openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme) override;

private:
    PageHost& m_host;
    AnalysisTabLink* m_analysisTab;
};
