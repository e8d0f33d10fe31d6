#pragma once

#include <QString>

// Shows an HTML page the program wrote in a new browser window over the main window, with 报告另存为... on its
// status bar. The statistics subsystem implements it; the program's top level hands it to the linkage tab.
class ReportWindowOpener
{
public:
    virtual ~ReportWindowOpener() = default;
    virtual void showReport(const QString& caption, const QString& html) = 0;
};
