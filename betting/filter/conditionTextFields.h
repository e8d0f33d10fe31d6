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
    QString field; // what the notices name: conditionFieldName() of the editor's key
    TypedText::Rule rule;
};

// The field and the rule of a control of the filter tabs; none for a control that takes no free text.
std::optional<ConditionTextField> conditionTextField(const ControlSpec& control);

// A key's text as the notices name it: its condition ("过滤条件[余数模式]"), and the key where the condition has
// more than one free editor or the key is none of them ("过滤条件[号码组合一]的号码").
QString conditionFieldName(const SectionSpec& section, const KeySpec& key);

// A control of the filter tabs as a message names it: conditionFieldName() of the key it is saved under, else its
// condition by the switch ("过滤条件[余数模式]"), else its own name.
QString conditionControlName(const QString& switchName, const QString& control);

// A value of a condition file as a message quotes it: a list of any length by its first 80 characters and "…".
QString shownConditionValue(const QString& value);
