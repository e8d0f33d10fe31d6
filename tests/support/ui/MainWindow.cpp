/*
 * Opens the main window for tests from a program folder, given by path or as a temporary folder,
 * with the main pages added and the dialogs, launcher, screen size and clock the test passes in.
 */
#include "tests/support/ui/MainWindow.h"

#include "app/mainPages.h"
#include "tests/support/TempAppDir.h"

#include <QTimer>

std::unique_ptr<TMainFrm> openMainWindow(const QString& appDir, DialogService& dialogs, Launcher& launcher,
                                         QSize screen, LimitClock* clock)
{
    MainFrmEnv env;
    env.appDir = appDir;
    env.dialogs = &dialogs;
    env.launcher = &launcher;
    env.screenSize = screen;
    env.addPages = addMainPages;
    env.limitClock = clock;
    return TMainFrm::create(env);
}

std::unique_ptr<TMainFrm> openMainWindow(const TempAppDir& dir, DialogService& dialogs, Launcher& launcher,
                                         QSize screen, LimitClock* clock)
{
    return openMainWindow(dir.path(), dialogs, launcher, screen, clock);
}

void showQuietly(TMainFrm& frm)
{
    frm.show();
    // Stops the child timer named Timer2, when there is one, so it fires nothing during the test.
    if (auto* timer = frm.findChild<QTimer*>(QStringLiteral("Timer2")))
        timer->stop();
}
