#pragma once

#include "betting/filter/conditionTable.h"

#include <QString>

#include <optional>

struct RangeConditionRow;

// Between the two bounds of a count chosen from lists.
inline const QString BoundsArrow = QStringLiteral("→");

// Builds the controls of one page in reading order; every control added while a switch is current is
// enabled by that switch unless it is never disabled.
class ConditionTableBuilder
{
public:
    ConditionTable t;

    void page(int page, const QString& container);
    void setContainer(const QString& container) { m_container = container; }

    SwitchSpec& addSwitch(const QString& name, const QString& caption, const QString& hint = {},
                          SwitchRole role = SwitchRole::Plain, const QString& master = {});
    ControlSpec& addControl(ControlSpec c, bool enabledBySwitch = true);
    ControlSpec& edit(const QString& name, KeyFilter filter, int maxLength, const QString& startText = {});
    ControlSpec& label(const QString& name, const QString& caption, bool never = false);
    ControlSpec& list(const QString& name, const QStringList& items, int startIndex, bool editable = false);
    ControlSpec& radioGroup(const QString& name, const QString& caption, const QStringList& items);
    ControlSpec& button(const QString& name, const QString& caption, const QString& hint, int tag = 0);
    ControlSpec& panel(const QString& name, const QString& hint = {});
    ControlSpec& radioButton(const QString& name, const QString& caption, bool checked, const QString& container,
                             const QString& hint);

    // A condition of a minimum edit, a "≤…≤" label and a maximum edit.
    void range(const QString& sw, const QString& caption, const QString& minEd, const QString& maxEd, const QString& lb,
               const QString& lbCaption, KeyFilter filter, int len, const QString& hint = {});
    void range(const RangeConditionRow& r);
    // The controls of the condition row whose switch is sw, laid out by the row.
    void condition(const QString& sw);
    // The words that name a control made before in notices, where the words before it on its line do not
    // (ControlSpec::shownAs).
    void shownAs(const QString& control, const QString& words);

private:
    int m_page = 0;
    QString m_container;
    QString m_switch;
};

// Keys and sections of the condition file.
namespace conditionFileEntries {

KeySpec key(const QString& k, const QString& control, ValueForm form, LoadKind load, const QString& def = {},
            std::optional<QString> off = QString());
KeySpec text(const QString& k, const QString& control, const QString& def = {});
KeySpec trimmedItem(const QString& k, const QString& control);
SectionSpec section(int number, const QString& name, const QString& sw, QList<KeySpec> keys);

} // namespace conditionFileEntries
