/*
 * Helpers shared by the scheme windows. They report a failed write, refuse text that its file
 * would not keep unchanged, and make a scheme-name box editable while telling list choices apart
 * from typed text.
 */
#include "schemes/ui/SchemeHost.h"

#include "core/Constants.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/DialogService.h"
#include "platform/TypedText.h"
#include "platform/ui/TextEntryGuard.h"
#include "schemes/schemeTexts.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QWidget>

#include <memory>

bool reportSchemeWrite(SchemeHost& host, QWidget* window, PanelStatusBar* status, const QString& problem)
{
    // An empty problem means success and shows nothing.
    if (problem.isEmpty())
        return true;
    status->setPanelText(0, problem);
    host.dialogs().message(window, Tavrin::ProductName, problem, DialogService::Icon::Warning);
    return false;
}

bool acceptSavedText(SchemeHost& host, QWidget* window, const QString& text, QWidget* field)
{
    const TextEntryGuard* guard = TextEntryGuard::of(field);
    // The field name comes from the entry guard attached to field, or is empty when the field has
    // none.
    const QString refusal = TypedText::saveRefusal(guard ? guard->field() : QString(), text);
    if (refusal.isEmpty())
        return true;
    host.dialogs().message(window, SchemeTexts::NoticeCaption, refusal, DialogService::Icon::Warning);
    field->setFocus();
    return false;
}

void watchSchemeChoice(QComboBox* box, QObject* context, const std::function<void()>& chosen)
{
    // The box's own line edit, connected before the box connects to it: its Return and its end of editing are
    // heard both before and after the box turns them into a choice.
    auto* edit = new QLineEdit(box);
    // A shared flag, so that the lambdas keep it alive for as long as their connections last.
    auto typed = std::make_shared<bool>(false);
    const auto typing = [typed] { *typed = true; };
    const auto typingDone = [typed] { *typed = false; };
    QObject::connect(edit, &QLineEdit::returnPressed, box, typing);
    QObject::connect(edit, &QLineEdit::editingFinished, box, typing);
    box->setLineEdit(edit);
    QObject::connect(edit, &QLineEdit::returnPressed, box, typingDone);
    QObject::connect(edit, &QLineEdit::editingFinished, box, typingDone);
    if (QCompleter* completer = box->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    // The box emits activated for choices made from the list, with the keys or with the wheel. A
    // choice produced by Return or by leaving the edit is emitted between the two pairs of
    // handlers, while the flag is true, and so is ignored.
    QObject::connect(box, &QComboBox::activated, context, [typed, chosen] {
        if (!*typed)
            chosen();
    });
}
