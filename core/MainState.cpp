/*
 * Holds the page state and emits a signal after each change. setHistory rebuilds the period texts
 * before historyReloaded, and the pick setters emit picksChanged only when a stored bit really
 * changes.
 */
#include "core/MainState.h"

MainState::MainState(QObject* parent) : QObject(parent), m_history(std::make_shared<const DrawHistoryData>()) {}

void MainState::setHistory(std::shared_ptr<const DrawHistoryData> history)
{
    // A null history becomes an empty one, so history() can dereference m_history after any call
    // here.
    m_history = history ? std::move(history) : std::make_shared<const DrawHistoryData>();
    m_periodTexts.clear();
    m_periodTexts.reserve(m_history->count());
    for (const DrawRecord& draw : m_history->DrawHistory)
        m_periodTexts.append(QString::number(draw[0]));
    emit historyReloaded();
}

void MainState::setRedPicked(int n, bool picked)
{
    if (n < 1 || n > 33 || m_pickedReds.test(std::size_t(n)) == picked)
        return;
    m_pickedReds.set(std::size_t(n), picked);
    emit picksChanged();
}

void MainState::setBluePicked(int n, bool picked)
{
    if (n < 1 || n > 16 || m_pickedBlues.test(std::size_t(n)) == picked)
        return;
    m_pickedBlues.set(std::size_t(n), picked);
    emit picksChanged();
}

void MainState::setPicks(const std::bitset<34>& reds, const std::bitset<17>& blues)
{
    std::bitset<34> r = reds;
    std::bitset<17> b = blues;
    // Bit 0 is cleared first, so a caller's stray bit 0 is neither stored nor counted as a change.
    r.reset(0);
    b.reset(0);
    if (r == m_pickedReds && b == m_pickedBlues)
        return;
    m_pickedReds = r;
    m_pickedBlues = b;
    emit picksChanged();
}

void MainState::announceSchemes(SchemeKind kind, int used, bool found)
{
    emit schemesReloaded(kind, used, found);
}

void MainState::setShownDraw(int period, const std::array<int, 7>& draw)
{
    ShownPeriod = period;
    ShownDraw = draw;
    emit shownDrawChanged();
}
