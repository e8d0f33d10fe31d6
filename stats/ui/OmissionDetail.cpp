/*
 * Opens detail windows either on one ball's omission history or on a column the analysis grids
 * hand over. Each builds a DetailIntegerSource, opens the window on the current history snapshot,
 * keeps it in a QPointer and ties it to the main window through followMainWindow. The omission
 * opener also passes its builder, so the window can rebuild the series from a reloaded history,
 * while the series opener gives only the fixed series.
 */
#include "stats/ui/OmissionDetail.h"

#include "analysis/seriesHandOver.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "stats/ui/DetailInteger.h"

namespace {

void followMainWindow(PageHost& host, TDetailIntegerFrm* frm)
{
    MainState& state = host.state();
    // Status text goes to the host, which must outlive the window; reloads hand over a fresh
    // snapshot, and since frm is the connection's context, the link ends with the window.
    frm->setMainStatus([&host](const QString& text) { host.setStatusText(text); });
    QObject::connect(&state, &MainState::historyReloaded, frm,
                     [frm, &state] { frm->setHistory(state.historySnapshot()); });
}

} // namespace

OmissionDetailWindows::OmissionDetailWindows(PageHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void OmissionDetailWindows::ShowOmissionDetail(int Kind, int Column)
{
    MainState& state = m_host.state();
    // Kind 1 means red; for any other kind the column is the number itself.
    const bool red = Kind == 1;
    int number = Column;
    if (red) {
        // Column 0 and columns past RedColumnOrder are ignored; column 3 becomes the ball
        // RedColumnOrder[3].
        if (Column < 1 || Column >= int(state.RedColumnOrder.size()))
            return;
        number = state.RedColumnOrder[std::size_t(Column)];
    }
    // Captures the ball by value, so the window can call it later on another history.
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
    m_detailIntegerFrm = frm;
    followMainWindow(m_host, frm);
}

TDetailIntegerFrm* OmissionDetailWindows::detailIntegerFrm() const
{
    return m_detailIntegerFrm;
}

SeriesDetailWindows::SeriesDetailWindows(PageHost& host, QObject* parent) : QObject(parent), m_host(host) {}

void SeriesDetailWindows::ShowSeriesDetail(const HandOverSeries& series)
{
    if (series.empty())
        return;
    MainState& state = m_host.state();
    DetailIntegerSource source;
    source.series.Periods = series.Periods;
    source.series.Values = series.Values;
    source.series.ValueTexts = series.ValueTexts;
    source.series.TextCounts = series.TextCounts;
    source.status = series.status;
    source.startText = series.startText;
    // A grid column cannot be read again over another history: the window keeps its series and redoes
    // only its search over a new one.
    TDetailIntegerFrm* frm =
        TDetailIntegerFrm::Open(m_host.ownerWindow(), m_host.dialogs(), state.AppDir, state.historySnapshot(), source);
    m_detailIntegerFrm = frm;
    followMainWindow(m_host, frm);
}

TDetailIntegerFrm* SeriesDetailWindows::detailIntegerFrm() const
{
    return m_detailIntegerFrm;
}
