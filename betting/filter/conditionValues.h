#pragma once

#include "platform/TypedText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ConditionState;
class ProfileLookup;
struct KeySpec;
struct SectionSpec;

// What the keys of a filter-condition file take, as the notices of a load or a verification name a value that
// cannot be used: its section, key and value, the field it feeds as its tab shows it, and what it takes.
namespace ConditionValueTexts {
inline const QString Integer = QStringLiteral("应为整数");
inline const QString YesNo = QStringLiteral("应为Yes或No");
inline const QString OneZero = QStringLiteral("应为1或0");
// %1, %2: the items of the radio group
inline const QString Group = QStringLiteral("应为0（%1）或1（%2）");
inline const QString Method = QStringLiteral("应为1（排除）或2（保留）");
// %1 … %2: the numbers of the list
inline const QString NumberItem = QStringLiteral("应为%1至%2中的一个数");
// %1: the items joined by "、"
inline const QString TextItem = QStringLiteral("应为以下一项：%1");
inline const QString NoItem = QStringLiteral("应为该框中的一项，而该框中现在没有可选的项");
// %1: the last position, %2 and %3: the first and the last item
inline const QString Position = QStringLiteral("应为所选项在该框中的位置：0至%1（0为“%2”，%1为“%3”）");
// %1: how many more values were not named
inline const QString More = QStringLiteral("……另有%1个值无法使用");
// The limits of a box, as typing keeps it within them. %1: the most characters
inline const QString MostCharacters = QStringLiteral("最多%1个字符");
// %1: the most bytes of the field in its file
inline const QString MostBytes = QStringLiteral("最多%1字节（一个汉字占2字节）");
// %1, %2: the least and the most of a box of one number
inline const QString NumberRange = QStringLiteral("应为%1至%2的整数");
// After a field and its limit: the box keeps what it held before the load.
inline const QString NotLoaded = QStringLiteral("，这个值没有载入");
} // namespace ConditionValueTexts

// What the key's control takes ("应为…"); items are those of its list when the value is applied.
QString conditionValueTakes(const KeySpec& key, const QStringList& items);

// A value past the limit that typing keeps its key's box within: the box's most characters, the bytes its field
// takes in the file, or, for a box of one number, its range. limit is what the box takes in words (MostCharacters,
// MostBytes, or the typed words' "应为…的整数"); range is set for a number outside the range.
struct ValuePastLimit
{
    QString limit;
    std::optional<TypedText::NumberRange> range;
};
// The value is judged as the load puts it into the box (its blanks around it off), by its length first, so that a
// value of megabytes costs nothing more. None when it is within, or the key has no box (a list, a flag).
std::optional<ValuePastLimit> conditionValuePastLimit(const KeySpec& key, QStringView value);
// The same by a typed-text rule, for the text as it goes into the box: past its bytes, or a number outside its range.
std::optional<ValuePastLimit> valuePastRule(const TypedText::Rule& rule, QStringView text);
// Whether the text is a number as typing writes one: an optional minus sign, then decimal digits.
bool typedNumberForm(QStringView text);
// The line of a load's warning for such a value, which it does not put into the box: "[section]key=value：" and the
// field with its limit and NotLoaded; a number outside the range with the words typing gives it
// (TypedText::numberNotTakenMessage).
QString pastLimitLine(const QString& section, const QString& key, const QString& value, const QString& field,
                      const ValuePastLimit& past);

// Whether a key whose use does not depend on a list can use the value: a flag, a radio group or the method as
// the save writes them, an editor that holds an integer one or nothing (not blanks, where the run requires a
// number); a missing key (nullopt) always.
bool conditionValueFits(const KeySpec& key, const std::optional<QString>& value);

// The value the save writes for a list with nothing chosen: nothing by its text, -1 by its place.
QString nothingChosenValue(const KeySpec& key);

// Whether the switch of the editor's line is ticked: the run reads the editor only then.
bool conditionEditorSwitchedOn(const ConditionState& state, const QString& control);

// "[section]key=value：" and what follows it (the field and what it takes), the value cut as quotedValue
// cuts it: a value a reader cannot use, as its notices name it.
QString unusableFileValue(const QString& section, const QString& key, const QString& value, const QString& why);
// "[section]key=value：field应为…" for a key of the condition file.
QString unusableValueLine(const SectionSpec& section, const KeySpec& key, const QString& value, const QString& takes);
// The same for the switch's key 启用, which takes Yes or No.
QString unusableEnabledLine(const SectionSpec& section, const QString& value);
// Whether 启用 can use the value: Yes, No or nothing.
bool enabledValueFits(const std::optional<QString>& value);

// The lines of the values a load could not use under ConditionTexts::BadValue, at most the first twenty.
QString unusableValuesText(const QStringList& lines);

// The lines a read passed over below the lists it used (ProfileLookup::passedOver), as a load names them: each
// as ConditionTexts::PassedLine, in the file's order, and how many there were, also those not kept.
struct PassedLines
{
    QStringList named;
    qint64 count = 0;
    bool isEmpty() const { return count == 0; }
};
// Those below the values field names (folded section and key; empty for a value the reader did not use).
PassedLines passedLines(const ProfileLookup& file, const std::function<QString(const QString&, const QString&)>& field);
// The warning of a load: the values it could not use (unusableValuesText), then the lines it passed over under
// ConditionTexts::PassedOver, at most the first twenty; empty when there are none of either.
QString loadWarningText(const QStringList& unusable, const PassedLines& passed);

// A file's value of a key, nothing when the key is missing.
using ConditionFileValue = std::function<std::optional<QString>(const QString& section, const QString& key)>;
// The same read from a file read for look-ups, as the load, the verification and the batch window take it: the value
// of a key that holds a number (conditionKeyHoldsNumber, the batch file's tolerance bounds) without the blanks of
// either width around it (ProfileLookup::numberText), which no box of digits holds and no run reads.
std::optional<QString> presentValue(const ProfileLookup& file, const QString& section, const QString& key);
// Whether a key of the condition file holds a number: a box of one integer, a place in a list, a list of numbers
// chosen by its text, a radio group's item, a flag of 1 or 0, the method.
bool conditionKeyHoldsNumber(const KeySpec& key);

// The values of the switches, flags, radio groups and methods of the sections read that are on, which a reader
// that takes anything but their written values for off or for the first choice cannot use, as lines in the
// file's order of sections. switched: whether the reader reads the section's 启用; one it does not read is not
// named, and the section's keys are read as if it were on.
QStringList unusableSwitchValues(const ConditionFileValue& file, const std::function<bool(const SectionSpec&)>& read,
                                 const std::function<bool(const SectionSpec&)>& switched);

// The key of the condition file by its section's and its own name as a file spells them; none for another.
struct ConditionKey
{
    const SectionSpec* section = nullptr;
    const KeySpec* key = nullptr;
};
ConditionKey conditionKey(const QString& section, const QString& key);
