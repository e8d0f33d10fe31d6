/*
 * Opens the bet list's windows. The detail window is built over the owner from the list, the
 * host's dialogs, the application directory and the history snapshot of the moment. It is filled,
 * given the analysis tab's hot/cold texts when a tab is linked, and held in a QPointer that
 * empties when the window is destroyed. The matrix distribution request goes to a callback that
 * may be unset.
 */
#include "stats/ui/BetListWindows.h"

#include "betting/list/betListView.h"
#include "betting/ui/AnalysisTabLink.h"
#include "betting/ui/BetListHost.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "stats/ui/detailCastList.h"

BetListWindows::BetListWindows(PageHost& host, AnalysisTabLink* analysisTab, QObject* parent)
    : QObject(parent), m_host(host), m_analysisTab(analysisTab)
{
    setObjectName(QStringLiteral("BetListWindows"));
}

void BetListWindows::openBetListDetail(QWidget* owner, BetListHost& list)
{
    // One at a time: the open window holds the list by its indexes.
    if (m_detailCastListFrm)
        return;
    auto* frm =
        new TdetailCastListFrm(owner, list, m_host.dialogs(), m_host.state().AppDir, m_host.state().historySnapshot());
    m_detailCastListFrm = frm;
    frm->fillRows();
    if (m_analysisTab)
        frm->setHotColdTexts(m_analysisTab->hotColdTexts());
    // The caption gains a suffix built from the number of bets in the list.
    frm->setWindowTitle(frm->windowTitle() + detailCaptionSuffix(list.betList().count()));
    frm->showOverOwner();
}

TdetailCastListFrm* BetListWindows::detailCastListFrm() const
{
    return m_detailCastListFrm;
}

void BetListWindows::openMatrixDistribution(QWidget* owner, const BetList& bets, int scheme)
{
    if (m_matrixDistribution)
        m_matrixDistribution(owner, bets, scheme);
}
