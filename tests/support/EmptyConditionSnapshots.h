#pragma once

#include "betting/filter/UndoHistory.h"

// Conditions for an undo history whose owner has none to save: a snapshot is empty, and restoring one sets
// nothing.
class EmptyConditionSnapshots : public ConditionSnapshots
{
public:
    QByteArray TakeConditionSnapshot() override { return {}; }
    bool restoreConditionSnapshot(const QByteArray&) override { return true; }
};
