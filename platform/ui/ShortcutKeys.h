#pragma once

class QKeyEvent;

// A key pressed with Ctrl or Alt (select all, copy, paste, menu keys) is a shortcut, no typed character:
// filters that accept only some characters let it through.
bool isShortcutKey(const QKeyEvent& key);
