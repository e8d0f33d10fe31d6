/*
 * Turns the statistics commands into windows. statsMenuItems lists the six red position items, the
 * blue item and the report items. openStatsWindow maps a chosen item back to RballClick,
 * NextTermLastN or the all-periods or year report. Every command first checks that a draw is
 * shown, then builds a new window owned by the host's main window and keeps it in a QPointer,
 * which reads null once that window is destroyed. Next-term windows get a history snapshot and the
 * shown period. Reports are computed by nextTermReport under a wait cursor, and their text goes to
 * a report window.
 */
#include "stats/ui/StatsWindows.h"

#include "analysis/ui/WaitCursor.h"
#include "core/DrawHistory.h"
#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "platform/DialogService.h"
#include "stats/nextTerm/nextTermCounts.h"
#include "stats/nextTerm/nextTermReport.h"
#include "stats/ui/NextTerm.h"
#include "stats/ui/ShowNextTerm.h"
#include "stats/ui/auto.h"
#include "stats/ui/web.h"

namespace {

// Red items carry their position as a suffix; for example, redItem(3) gives "Menu_NextTermRed3".
const QString BlueItem = QStringLiteral("Menu_NextTermBlue");
QString redItem(int position)
{
    return QStringLiteral("Menu_NextTermRed%1").arg(position);
}

// The report items of 综合: the last N draws; 0 for 全部, -1 for 全年.
struct ReportItem
{
    const char* item;
    int draws;
};
// statsMenuItems lists these in this order. openStatsWindow takes the first entry whose item
// matches and lets its draws value choose the report: positive goes to NextTermLastN, 0 to the
// all-periods report and negative to the year report.
constexpr ReportItem ReportItems[] = {{"Menu_NextTerm5", 5},     {"Menu_NextTerm10", 10},  {"Menu_NextTerm20", 20},
                                      {"Menu_NextTerm30", 30},   {"Menu_NexTerm40", 40},   {"Menu_NextTerm50", 50},
                                      {"Menu_NextTerm100", 100}, {"Menu_NextTermYear", -1}, {"Menu_NextTermAll", 0}};

} // namespace

StatsWindows::StatsWindows(PageHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    setObjectName(QStringLiteral("StatsWindows"));
}

TautoFrm* StatsWindows::autoFrm() const
{
    return m_autoFrm;
}

TNextTermFrm* StatsWindows::nextTermFrm() const
{
    return m_nextTermFrm;
}

TshowNextTermFrm* StatsWindows::reportFrm() const
{
    return m_reportFrm;
}

TwebFrm* StatsWindows::webFrm() const
{
    return m_webFrm;
}

void StatsWindows::Btn_autoSelectNoClick()
{
    auto* frm = new TautoFrm(m_host.ownerWindow(), m_host.state(), m_host.dialogs());
    m_autoFrm = frm;
    frm->show();
}

QStringList StatsWindows::statsMenuItems() const
{
    QStringList items;
    // The six red items come first, then the blue item, then the report items.
    for (int p = 1; p <= 6; ++p)
        items << redItem(p);
    items << BlueItem;
    for (const ReportItem& r : ReportItems)
        items << QString::fromLatin1(r.item);
    return items;
}

void StatsWindows::openStatsWindow(const QString& menuItem)
{
    // The blue item is treated as position 7, so RballClick reads the seventh number of the shown
    // draw for it.
    for (int p = 1; p <= 6; ++p) {
        if (menuItem == redItem(p))
            return RballClick(p);
    }
    if (menuItem == BlueItem)
        return RballClick(7);
    for (const ReportItem& r : ReportItems) {
        if (menuItem != QLatin1String(r.item))
            continue;
        if (r.draws > 0)
            NextTermLastN(r.draws);
        else if (r.draws == 0)
            Menu_NextTermAllClick();
        else
            Menu_NextTermYearClick();
        return;
    }
}

void StatsWindows::showReport(const QString& caption, const QString& html)
{
    auto* frm = new TwebFrm(m_host.ownerWindow(), m_host.dialogs(), m_host.launcher());
    m_webFrm = frm;
    frm->ShowHtml(html);
    frm->setWindowTitle(caption);
    frm->attachPopupMenu();
    frm->show();
}

// No draw shown yet (the number of the shown draw a command reads is 0): the warning, and true.
bool StatsWindows::warnWithoutShownDraw(int shownNumber)
{
    if (shownNumber != 0)
        return false;
    m_host.dialogs().message(m_host.ownerWindow(), NextTermTexts::WarningCaption, NextTermTexts::NoDrawWarning,
                             DialogService::Icon::Warning);
    return true;
}

void StatsWindows::RballClick(int position)
{
    const MainState& state = m_host.state();
    // Positions 1 to 7 read ShownDraw[0] to ShownDraw[6]; the blue (7) reads ShownDraw[6]. A 0
    // there means no draw is shown, and the warning replaces the window.
    const int number = state.ShownDraw[std::size_t(position - 1)];
    if (warnWithoutShownDraw(number))
        return;
    ShowNextTermStats(number, position == 7 ? BlueKind : RedKind);
}

void StatsWindows::ShowNextTermStats(int Number, int Kind)
{
    QWidget* owner = m_host.ownerWindow();
    auto* frm = new TNextTermFrm(owner, m_host.state().historySnapshot(), m_host.dialogs(), Number, Kind,
                                 m_host.state().ShownPeriod);
    m_nextTermFrm = frm;
    // 400 × 520 outside, or what its text needs in this system's fonts, where the old window's slide to the left
    // ended: its right edge 2 pixels inside the main window's, its bottom on the main window's bottom.
    const QRect main = owner->frameGeometry();
    const QSize extra = main.size() - owner->size(); // its frame taken to be as thick as the main window's
    // Suppose the main frame is 1000 × 800 at (100, 50) and the client area is 992 × 770. Then
    // extra is 8 × 30, and a hint of 350 × 480 grows to 400 × 520 outside, which gives a 392 × 490
    // client, x = 100 + 1000 − 400 − 2 = 698 and y = 50 + 800 − 520 = 330.
    const QSize outer = QSize(400, 520).expandedTo(frm->minimumSizeHint() + extra);
    frm->setFixedSize(outer - extra);
    frm->move(main.left() + main.width() - outer.width() - 2, main.top() + main.height() - outer.height());
    frm->show();
}

void StatsWindows::Menu_NextTermAllClick()
{
    // The report commands test only the first number of the shown draw before building their
    // report.
    if (warnWithoutShownDraw(m_host.state().ShownDraw[0]))
        return;
    showNextTermReport(NextTermTexts::reportCaptionAll(),
                       firstIndexAtOrAfter(m_host.state().history().DrawHistory, NextTermAllStartPeriod));
}

void StatsWindows::Menu_NextTermYearClick()
{
    if (warnWithoutShownDraw(m_host.state().ShownDraw[0]))
        return;
    // Without a clock set through setToday, the year comes from the system date.
    const QDate today = m_today ? m_today() : QDate::currentDate();
    showNextTermReport(NextTermTexts::reportCaptionYear(),
                       firstIndexAtOrAfter(m_host.state().history().DrawHistory, yearStartPeriod(today.year())));
}

void StatsWindows::NextTermLastN(int N)
{
    if (warnWithoutShownDraw(m_host.state().ShownDraw[0]))
        return;
    const MainState& state = m_host.state();
    // A negative TermListLine means no line of the period list is chosen. In that case the count
    // runs back from the index indexOrLatest gives for the shown period.
    const int line = state.TermListLine >= 0 ? state.TermListLine : indexOrLatest(state.history().DrawHistory, state.ShownPeriod);
    showNextTermReport(NextTermTexts::reportCaptionLastN(N), nextTermLastNStart(line, N));
}

// The seven numbers are those of the period list's current line, the end is the shown draw.
void StatsWindows::showNextTermReport(const QString& caption, int startIndex)
{
    const MainState& state = m_host.state();
    const std::vector<DrawRecord>& draws = state.history().DrawHistory;
    // An empty history opens no window and shows no warning.
    if (draws.empty())
        return;
    const int end = indexOrLatest(draws, state.ShownPeriod);
    // A TermListLine outside the stored draws falls back to the end index, so the record read
    // below always lies inside draws.
    const int line = state.TermListLine >= 0 && state.TermListLine < int(draws.size()) ? state.TermListLine : end;
    const DrawRecord& draw = draws[std::size_t(line)];
    NextTermReport report;
    {
        // The wait cursor is held only while the report is computed and is restored before the
        // window is built.
        const WaitCursor wait;
        // Fields 1 to 7 of the record are the seven numbers; field 0 is not passed.
        report = nextTermReport(draws, {draw[1], draw[2], draw[3], draw[4], draw[5], draw[6], draw[7]}, end, startIndex);
    }
    auto* frm = new TshowNextTermFrm(m_host.ownerWindow());
    m_reportFrm = frm;
    frm->setReport(caption, report.text);
    frm->show();
}
