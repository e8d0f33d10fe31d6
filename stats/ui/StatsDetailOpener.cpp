/*
 * Opens detail windows by menu item: detailMenuItems lists each DetailKind's menu text, and
 * openDetailWindow finds the kind, opens a new window on the current history snapshot, remembers
 * the latest one and forwards history reloads to it.
 */
#include "stats/ui/StatsDetailOpener.h"

#include "core/MainState.h"
#include "core/ui/MainPage.h"
#include "stats/detail/detailKinds.h"
#include "stats/ui/showDetail.h"

StatsDetailOpener::StatsDetailOpener(PageHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    setObjectName(QStringLiteral("StatsDetailOpener"));
}

TshowDetailFrm* StatsDetailOpener::showDetailFrm() const
{
    return m_showDetailFrm;
}

QStringList StatsDetailOpener::detailMenuItems() const
{
    QStringList items;
    for (const DetailKind& kind : DetailKinds())
        items << kind.menuItem.toString();
    return items;
}

void StatsDetailOpener::openDetailWindow(const QString& menuItem)
{
    // A menu text that matches no kind opens nothing.
    if (const DetailKind* kind = FindDetailKindByMenuItem(menuItem))
        openDetailWindow(*kind);
}

TshowDetailFrm* StatsDetailOpener::openDetailWindow(const DetailKind& kind)
{
    MainState& state = m_host.state();
    auto* frm = new TshowDetailFrm(m_host.ownerWindow(), state.historySnapshot());
    m_showDetailFrm = frm;
    // The window is the connection's context, so forwarding stops when it is destroyed.
    connect(&state, &MainState::historyReloaded, frm, [frm, &state] { frm->setHistory(state.historySnapshot()); });
    frm->showKind(kind);
    return frm;
}
