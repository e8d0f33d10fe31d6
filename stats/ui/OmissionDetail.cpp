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
    const OmissionSeries omission = BuildOmissionSeries(state.history(), red, number);
    DetailIntegerSource source;
    source.series.Periods = omission.Periods;
    source.series.Values = omission.Values;
    source.status = omission.status;
    source.startText = omission.startText;
    source.openLastPoint = true;
    TDetailIntegerFrm::Open(m_host.ownerWindow(), m_host.dialogs(), state.AppDir, state.historySnapshot(), source);
}
