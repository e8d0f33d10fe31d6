#pragma once

#include "core/ui/main.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"

#include <QtTest>

#include <memory>
#include <vector>

// The main window over a program folder of the tests, with the analysis handlers live as after showing.
inline std::unique_ptr<TMainFrm> openAnalysisWindow(const TempAppDir& dir, FakeDialogService& dialogs,
                                                    FakeLauncher& launcher)
{
    std::unique_ptr<TMainFrm> frm = openMainWindow(dir, dialogs, launcher);
    // Showing ends the start-up; the online draw update it arms fetches nothing in a test.
    if (frm)
        showQuietly(*frm);
    return frm;
}

// Ten draws 2020001 … 2020010. Red 1 and blue 1 only in the first draw; red 19 first in draw 3 (from 0) and
// next in draw 8; reds 31 … 33 and blues 6 … 16 never; the latest draw holds 13 … 18 and blue 3.
inline std::vector<DrawRecord> tenDraws()
{
    return {
        {2020001, 1, 2, 3, 4, 5, 6, 1},       {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 13, 14, 15, 16, 17, 18, 3},
        {2020004, 19, 20, 21, 22, 23, 24, 4}, {2020005, 7, 8, 9, 10, 11, 12, 2}, {2020006, 13, 14, 15, 16, 17, 18, 3},
        {2020007, 25, 26, 27, 28, 29, 30, 5}, {2020008, 7, 8, 9, 10, 11, 12, 2}, {2020009, 19, 20, 21, 22, 23, 24, 4},
        {2020010, 13, 14, 15, 16, 17, 18, 3},
    };
}
