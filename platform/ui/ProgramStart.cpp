#include "platform/ui/ProgramStart.h"

#include "platform/DialogService.h"
#include "platform/Gbk.h"
#include "platform/SingleInstance.h"

#include <QWidget>

namespace ProgramStart {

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
