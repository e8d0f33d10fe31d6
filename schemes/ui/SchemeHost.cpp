#include "schemes/ui/SchemeHost.h"

#include "core/Constants.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"

bool reportSchemeWrite(SchemeHost& host, QWidget* window, PanelStatusBar* status, const QString& path)
{
    if (path.isEmpty())
        return true;
    const QString text = Tavrin::WriteFailedText + path;
    status->setPanelText(0, text);
    host.dialogs().message(window, Tavrin::ProductName, text, DialogService::Icon::Warning);
    return false;
}
