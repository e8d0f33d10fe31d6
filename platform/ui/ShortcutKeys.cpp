/*
 * True when Ctrl, Alt or Meta is held; Shift alone doesn't count.
 */
#include "platform/ui/ShortcutKeys.h"

#include <QKeyEvent>

bool isShortcutKey(const QKeyEvent& key)
{
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}
