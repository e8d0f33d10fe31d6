/*
 * Reparents a window under its owner's top-level window, turns any type but a dialog-like one into
 * a dialog, and calls setParent only when the parent or flags differ.
 */
#include "platform/ui/OwnedWindow.h"

#include <QWidget>

void setOwnerWindow(QWidget* window, QWidget* owner)
{
    Q_ASSERT(window);
    Qt::WindowFlags flags = window->windowFlags();
    switch (window->windowType()) {
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::Sheet:
    case Qt::Drawer:
        break;
    default:
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
        // A dialog shows fewer buttons than a normal window unless told which.
        if (!(flags & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint)))
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        break;
    }
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    // setParent hides a widget, so skipping a call that changes nothing keeps a shown, already
    // owned window visible.
    if (window->parentWidget() != ownerWindow || window->windowFlags() != flags)
        window->setParent(ownerWindow, flags);
}
