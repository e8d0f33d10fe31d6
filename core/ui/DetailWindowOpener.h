#pragma once

#include <QString>
#include <QStringList>

// Opens the statistics detail windows of the menu 分析菜单(&A). The statistics subsystem implements it; the
// program's top level hands the implementation to the shell, which connects the menu items it names.
class DetailWindowOpener
{
public:
    virtual ~DetailWindowOpener() = default;
    // objectNames of the menu items that open a detail window.
    virtual QStringList detailMenuItems() const = 0;
    // Opens a new window of the kind the item stands for.
    virtual void openDetailWindow(const QString& menuItem) = 0;
};
