#pragma once

class QWidget;

// Makes window a top-level window owned by owner's window: the window manager keeps it in front of the owner
// (also after a click on the owner), gives it no taskbar entry of its own and hides it with the owner; it is
// destroyed with the owner. Qt on X11 names a transient parent (WM_TRANSIENT_FOR) only for the dialog-like
// window types, so a plain Qt::Window becomes a dialog with the buttons it had; dialog and tool windows keep
// their type. Every other hint (frameless, stays on top) stays as the window set it. Call it before the window
// is first shown.
void setOwnerWindow(QWidget* window, QWidget* owner);
