#include "schemes/ui/SchemeHost.h"

#include "core/Constants.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/TypedText.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/schemeTexts.h"

#include <QWidget>

bool reportSchemeWrite(SchemeHost& host, QWidget* window, PanelStatusBar* status, const QString& path)
{
    if (path.isEmpty())
        return true;
    const QString text = Tavrin::WriteFailedText + path;
    status->setPanelText(0, text);
    host.dialogs().message(window, Tavrin::ProductName, text, DialogService::Icon::Warning);
    return false;
}

bool acceptGbkText(SchemeHost& host, QWidget* window, const QString& text, QWidget* field)
{
    const TextEntryGuard* guard = TextEntryGuard::of(field);
    const QString refusal = TypedText::saveRefusal(guard ? guard->field() : QString(), text);
    if (refusal.isEmpty())
        return true;
    host.dialogs().message(window, SchemeTexts::NoticeCaption, refusal, DialogService::Icon::Warning);
    field->setFocus();
    return false;
}
