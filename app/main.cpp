#include "core/ui/main.h"
#include "app/mainPages.h"
#include "betting/filter/conditionTable.h"
#include "core/Constants.h"
#include "expr/run/EngineHost.h"
#include "expr/ui/GraphicBindings.h"
#include "expr/ui/ScriptWidgets.h"
#include "platform/AppDir.h"
#include "platform/SingleInstance.h"
#include "platform/ui/ProgramStart.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/QtLauncher.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QImageReader>
#include <QTranslator>

#include <future>

int main(int argc, char** argv)
{
    ProgramStart::letWritesPastTheSizeLimitFail();
    QApplication app(argc, argv);

    // A second start hands over to the running program before it touches any file.
    SingleInstance instance(Tavrin::MainWindowCaption);
    if (!instance.acquire())
        return 0;

    // Only the name: a display name would be appended to the main window's caption.
    QApplication::setApplicationName(Tavrin::ProductName);
    // Whatever a window's own placement makes of a small screen, it shows inside it.
    ScreenKeeper screenKeeper;
    app.installEventFilter(&screenKeeper);

    // Qt's own dialogs and buttons in Chinese when the translation is installed; English otherwise.
    QTranslator qtTexts;
    installQtTranslation(qtTexts);

    QtDialogService dialogs;
    if (!ProgramStart::gbkAvailable(dialogs, Tavrin::ProductName))
        return 1;
    // Work the window would wait for while it is made, done on a worker thread meanwhile: the first picture
    // a widget reads (the menu bar's) loads every image format plugin, and the filter panel is made from
    // its table of controls.
    auto warmUp = std::async(std::launch::async, [] {
        QImageReader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png")).format();
        conditionTable();
    });
    // Scripts' message functions ask through the same service as every window; their painting classes join
    // the class table before the window makes its registry.
    expr::SetHostDialogs(&dialogs);
    expr::InstallGraphicClasses();
    QtLauncher launcher;
    MainFrmEnv env;
    env.appDir = AppDir::ofExecutable();
    env.dialogs = &dialogs;
    env.launcher = &launcher;
    env.addPages = addMainPages;
    env.areaSchemesWhenRead = true;
    std::unique_ptr<TMainFrm> mainFrm = TMainFrm::create(env);
    if (!mainFrm)
        return 1;

    TMainFrm* frm = mainFrm.get();
    ProgramStart::raiseOnActivation(instance, *frm);
    QObject::connect(frm, &TMainFrm::programEndRequested, &app, [] { QCoreApplication::exit(1); });

    // Scripts' forms and controls get widgets; their application object closes this window to end.
    expr::ui::InstallScriptWidgets(frm);
    frm->show();
    const int code = app.exec();
    expr::ui::UninstallScriptWidgets();
    return code;
}
