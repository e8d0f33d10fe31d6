/*
 * Builds a throwaway condition panel over the start-up condition state and default UserSchemes,
 * restores the snapshot through it, and reads back the ED_Filter_Rmode2 field, or a fixed marker
 * when the snapshot is refused.
 */
#pragma once

#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "core/SchemeRecords.h"

#include <QByteArray>
#include <QString>

// The text of 余数模式 that an undo point gives back.
inline QString restoredPatterns(const QByteArray& snapshot)
{
    const UserSchemes schemes;
    ConditionState state = startUpConditionState();
    ConditionPanel panel(state, schemes);
    FilterConditionSnapshots snapshots(panel);
    if (!snapshots.restoreConditionSnapshot(snapshot))
        return QStringLiteral("(unreadable)");
    return state.text(QStringLiteral("ED_Filter_Rmode2"));
}
