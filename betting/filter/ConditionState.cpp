/*
 * Holds the state of each filter control by objectName. setItems, select and selectText set the
 * chosen index and the shown text together, so after any of them the text is the chosen item or
 * empty.
 */
#include "betting/filter/ConditionState.h"

const ControlState& ConditionState::at(const QString& name) const
{
    // A missing name yields this shared default without adding an entry to the map.
    static const ControlState empty;
    const auto it = m_controls.constFind(name);
    return it == m_controls.cend() ? empty : *it;
}

void ConditionState::setItems(const QString& name, const QStringList& items, int index)
{
    ControlState& control = m_controls[name];
    control.items = items;
    select(name, index);
}

void ConditionState::select(const QString& name, int i)
{
    ControlState& control = m_controls[name];
    if (i >= 0 && i < control.items.size()) {
        control.index = i;
        control.text = control.items.at(i);
    } else {
        control.index = -1;
        control.text.clear();
    }
}

bool ConditionState::selectText(const QString& name, const QString& value, Qt::CaseSensitivity cs)
{
    ControlState& control = m_controls[name];
    for (int i = 0; i < control.items.size(); ++i) {
        if (control.items.at(i).compare(value, cs) == 0) {
            // The first item equal to value wins; a later duplicate is never chosen.
            select(name, i);
            return true;
        }
    }
    select(name, -1);
    return false;
}
