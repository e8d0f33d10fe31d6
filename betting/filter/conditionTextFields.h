#pragma once

#include "platform/TypedText.h"

#include <QString>

#include <optional>

struct ControlSpec;
struct KeySpec;
struct SectionSpec;

// The editors of the filter tabs that take free text (no key filter), as the typed-text rule sees them.
struct ConditionTextField
{
    QString field; // what the notices name: the editor as its tab shows it (ControlSpec::shown)
    TypedText::Rule rule;
};

// The field and the rule of a control of the filter tabs; none for a control that takes no free text.
std::optional<ConditionTextField> conditionTextField(const ControlSpec& control);

// The range of an editor of the filter tabs that holds one number of any length the run reads as an integer: the
// expression's bounds (any integer), the chosen omission and the tolerance's bounds (counts); none for another
// (a list, a box whose length keeps its number in range).
std::optional<TypedText::NumberRange> conditionNumberRange(const ControlSpec& control);

// A key's control as the notices name it, by the words of its tab (ControlSpec::shown):
// "“自定义三”页“除…列表中的模式”框".
QString conditionFieldName(const SectionSpec& section, const KeySpec& key);

// A control of the filter tabs as a message names it: by the words of its tab, else its switch so, else its own
// name.
QString conditionControlName(const QString& switchName, const QString& control);

// Whether the run reads an editor of the filter tabs as one integer: one with a key filter but the required
// numbers, the expression's bounds and the chosen omission.
bool conditionEditorHoldsInteger(const ControlSpec& control);
