/*
 * Filters key presses for every control passed to watch. Enter or Return runs the callback and
 * still reaches the control. A single printable character is swallowed unless digitKeyAccepted
 * accepts it. Shortcuts, control characters and keys without a one-character text pass through
 * unchanged.
 */
#include "betting/ui/DigitKeyFilter.h"

#include "betting/filter/conditionTable.h"
#include "platform/ui/ShortcutKeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

DigitKeyFilter::DigitKeyFilter(std::function<void()> enterPressed, QObject* parent)
    : QObject(parent), m_enterPressed(std::move(enterPressed))
{
}

void DigitKeyFilter::watch(QWidget* control)
{
    if (control)
        control->installEventFilter(this);
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (m_enterPressed)
            m_enterPressed();
        // Returning false lets the control handle Enter too.
        return false;
    }
    const QString text = key->text();
    if (text.size() != 1 || isShortcutKey(*key))
        return false;
    const QChar c = text.front();
    // Other control characters (Escape, Delete) are keys of the control, no typed text.
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return false;
    // Returning true consumes the key, so a rejected character never reaches the control.
    return !digitKeyAccepted(c);
}
