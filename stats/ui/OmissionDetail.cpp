#include "stats/ui/OmissionDetail.h"

#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "stats/ui/DetailInteger.h"

OmissionDetailWindows::OmissionDetailWindows(PageHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void OmissionDetailWindows::ShowOmissionDetail(int Kind, int Column)
{
    MainState& state = m_host.state();
    const bool red = Kind == 1;
    int number = Column;
    if (red) {
        if (Column < 1 || Column >= int(state.RedColumnOrder.size()))
            return;
        number = state.RedColumnOrder[std::size_t(Column)];
    }
    const auto source = [red, number](const DrawHistoryData& history) {
        const OmissionSeries omission = BuildOmissionSeries(history, red, number);
        DetailIntegerSource made;
        made.series.Periods = omission.Periods;
        made.series.Values = omission.Values;
        made.status = omission.status;
        made.startText = omission.startText;
        made.openLastPoint = true;
        return made;
    };
    TDetailIntegerFrm* frm = TDetailIntegerFrm::Open(m_host.ownerWindow(), m_host.dialogs(), state.AppDir,
                                                     state.historySnapshot(), source(state.history()), source);
    connect(&state, &MainState::historyReloaded, frm, [frm, &state] { frm->setHistory(state.historySnapshot()); });
}
