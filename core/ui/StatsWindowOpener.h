#pragma once

#include <QString>
#include <QStringList>

// Opens the statistics windows that the shell's menu 下期统计(&N) and the pages open. The statistics subsystem
// implements it; the program's top level hands the implementation to the shell and to the pages that need it.
class StatsWindowOpener
{
public:
    virtual ~StatsWindowOpener() = default;
    // A new smart-selection window: the command of Btn_autoSelectNo and Menu_NextTermAutoSelect.
    virtual void Btn_autoSelectNoClick() = 0;
    // objectNames of further menu items that open a statistics window; the shell connects each to
    // openStatsWindow. The draw panel's ball pictures run the items Menu_NextTermRed1 … 6 and Menu_NextTermBlue.
    virtual QStringList statsMenuItems() const { return {}; }
    virtual void openStatsWindow(const QString& menuItem) { Q_UNUSED(menuItem); }
};
