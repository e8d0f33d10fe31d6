#include "platform/ui/ProgramStart.h"

#include "platform/DialogService.h"
#include "platform/Gbk.h"
#include "platform/SingleInstance.h"

#include <QWidget>

#include <csignal>

namespace ProgramStart {

namespace {

void sizeLimitPassed(int) {}

} // namespace

void letWritesPastTheSizeLimitFail()
{
    // A handler that does nothing rather than the signal ignored: a program started from here (the updater, a
    // browser) begins with the signal's default, as an ignored signal would be handed on.
    struct sigaction action
    {
    };
    action.sa_handler = &sizeLimitPassed;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

bool gbkAvailable(DialogService& dialogs, const QString& caption)
{
    if (Gbk::isAvailable())
        return true;
    dialogs.message(nullptr, caption, QStringLiteral("系统缺少GBK编码支持，程序无法运行!"), DialogService::Icon::Error);
    return false;
}

void raiseOnActivation(SingleInstance& instance, QWidget& window)
{
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        if (window.isMinimized())
            window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
}

} // namespace ProgramStart
