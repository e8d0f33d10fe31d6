#pragma once

#include "core/ui/DetailWindowOpener.h"

#include <QObject>
#include <QPointer>

class PageHost;
class TshowDetailFrm;
struct DetailKind;

// Opens the statistics detail windows from the kind table: one opener for every item of 分析菜单(&A) that
// shows a kind. Each command opens a new window owned by the main window over the history of that moment.
class StatsDetailOpener : public QObject, public DetailWindowOpener
{
    Q_OBJECT
public:
    explicit StatsDetailOpener(PageHost& host, QObject* parent = nullptr);

    QStringList detailMenuItems() const override;
    void openDetailWindow(const QString& menuItem) override;
    TshowDetailFrm* openDetailWindow(const DetailKind& kind);

    // The window opened last, while it exists.
    TshowDetailFrm* showDetailFrm() const;

private:
    PageHost& m_host;
    QPointer<TshowDetailFrm> m_showDetailFrm;
};
