#pragma once

#include "betting/ui/BetListWindowOpener.h"

#include <QObject>
#include <QPointer>

#include <functional>

class AnalysisTabLink;
class PageHost;
class TdetailCastListFrm;

// The windows the bet list opens: the detail window, over the history of the moment, with the hot/cold
// parameters of the number-analysis tab, and the matrix distribution window, which the scheme windows make.
class BetListWindows : public QObject, public BetListWindowOpener
{
    Q_OBJECT
public:
    BetListWindows(PageHost& host, AnalysisTabLink* analysisTab, QObject* parent = nullptr);

    void openBetListDetail(QWidget* owner, BetListHost& list) override;
    void openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme) override;

    using MatrixDistribution = std::function<void(QWidget* owner, const BetList& bets, int scheme)>;
    // Who opens the matrix distribution window; none: nothing opens.
    void setMatrixDistribution(MatrixDistribution open) { m_matrixDistribution = std::move(open); }

    // The detail window while it is open.
    TdetailCastListFrm* detailCastListFrm() const;

private:
    PageHost& m_host;
    AnalysisTabLink* m_analysisTab;
    MatrixDistribution m_matrixDistribution;
    QPointer<TdetailCastListFrm> m_detailCastListFrm;
};
