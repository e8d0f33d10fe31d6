#include "updater/ui/Main.h"
#include "core/Constants.h"
#include "platform/AppDir.h"
#include "platform/SingleInstance.h"
#include "platform/ui/ProgramStart.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/QtLauncher.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/WindowPlacement.h"
#include "updater/updateTexts.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char** argv)
{
    ProgramStart::letWritesPastTheSizeLimitFail();
    QApplication app(argc, argv);

    // A second start brings the first window to the front and ends before touching any file.
    SingleInstance instance(Tavrin::UpdaterCaption);
    if (!instance.acquire())
        return 0;

    QApplication::setApplicationName(UpdateTexts::UpdaterProgram);
    // Whatever a window's own placement makes of a small screen, it shows inside it.
    ScreenKeeper screenKeeper;
    app.installEventFilter(&screenKeeper);
    QTranslator qtTexts;
    installQtTranslation(qtTexts);

    QtDialogService dialogs;
    if (!ProgramStart::gbkAvailable(dialogs, Tavrin::ProductName))
        return 1;
    QtLauncher launcher;
    UpdateMainEnv env;
    env.setup.programDir = AppDir::ofExecutable();
    env.dialogs = &dialogs;
    env.launcher = &launcher;
    TUpdateMain window(env);
    ProgramStart::raiseOnActivation(instance, window);
    window.show();
    return app.exec();
}
