/*
 * Opens a web page through the launcher; when that fails, it warns the user and gives the address
 * to visit by hand.
 */
#include "platform/Launcher.h"

#include "platform/DialogService.h"

bool openWebPage(Launcher& launcher, DialogService& dialogs, QWidget* parent, const QString& caption,
                 const QString& url)
{
    if (launcher.openUrl(url))
        return true;
    dialogs.message(parent, caption, PageNotOpenedText + url, DialogService::Icon::Warning);
    return false;
}
