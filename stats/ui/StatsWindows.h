#pragma once

#include "core/ui/StatsWindowOpener.h"

#include <QObject>
#include <QPointer>

class PageHost;
class TautoFrm;

// Opens the statistics windows of the menu 下期统计(&N) and of the bet page: each command a new window owned
// by the main window.
class StatsWindows : public QObject, public StatsWindowOpener
{
    Q_OBJECT
public:
    explicit StatsWindows(PageHost& host, QObject* parent = nullptr);

    void Btn_autoSelectNoClick() override;

    // The smart-selection window opened last, while it exists.
    TautoFrm* autoFrm() const;

private:
    PageHost& m_host;
    QPointer<TautoFrm> m_autoFrm;
};
