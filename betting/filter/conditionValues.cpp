/*
 * Judges the values of a filter-condition file against the controls their keys feed, and words the
 * lines of a load's warning. conditionValuePastLimit trims a value as the load would, checks the
 * box's character limit, then passes a typed-text rule to valuePastRule for the byte and
 * number-range checks. conditionValueFits and unusableSwitchValues check switches, flags, radio
 * groups and methods against the forms the save writes. Every message line ends in
 * unusableFileValue's "[section]key=value：why" form, and loadWarningText joins the unusable lines
 * and the passed-over lines. presentValue and conditionKey look keys up through a table built once
 * from conditionTable().
 */
#include "betting/filter/conditionValues.h"

#include "betting/filter/ConditionState.h"
#include "betting/filter/batchFilterFile.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionTextFields.h"
#include "platform/IntegerText.h"
#include "platform/ProfileLookup.h"
#include "platform/QuotedValue.h"

#include <QHash>

#include <algorithm>

namespace {

// The switch key each section may hold, read by unusableSwitchValues and named by
// unusableEnabledLine.
const QString EnabledKey = QStringLiteral("启用");

// Items that are the numbers from the first to the last, one each.
bool consecutiveNumbers(const QStringList& items)
{
    // Only the first item may start anywhere; each later one must be the previous plus one. The
    // round trip through QString::number refuses a padded or signed form, so ["1","2","3"] passes
    // and ["01","02"] does not.
    int previous = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        int v = 0;
        if (!parseInteger(items.at(i), v) || QString::number(v) != items.at(i) || (i > 0 && v != previous + 1))
            return false;
        previous = v;
    }
    // An empty list never counts as consecutive numbers.
    return !items.isEmpty();
}

// A list of consecutive numbers is named by its first and last item; any other list by its first
// ten items. For example, twelve items show ten joined by "、" and then "…".
QString itemsTaken(const QStringList& items)
{
    if (items.isEmpty())
        return ConditionValueTexts::NoItem;
    if (consecutiveNumbers(items))
        return ConditionValueTexts::NumberItem.arg(items.first(), items.last());
    constexpr qsizetype Shown = 10;
    const QString shown = items.first(std::min(Shown, items.size())).join(u'、');
    return ConditionValueTexts::TextItem.arg(items.size() > Shown ? shown + u'…' : shown);
}

// The match is exact and case-sensitive, so "yes" or " Yes" does not count.
bool oneOf(const QString& value, std::initializer_list<const char*> allowed)
{
    for (const char* a : allowed) {
        if (value == QLatin1String(a))
            return true;
    }
    return false;
}

// The text the load puts into an editor: without the control characters and blanks around it where the save
// writes it trimmed, else without the blanks around it.
QStringView boxText(const KeySpec& key, QStringView value)
{
    // For the trimmed form, every code unit up to 0x20 is dropped from both ends, which covers the
    // control characters and the ASCII space.
    if (key.form != ValueForm::Trimmed)
        return ProfileLookup::trimmedBlanks(value);
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && value.at(end - 1).unicode() <= 0x20)
        --end;
    return value.sliced(begin, end - begin);
}

} // namespace

bool typedNumberForm(QStringView text)
{
    // A lone "-" leaves no digits and fails, and so does "+5". Only the ASCII digits 0 to 9 count.
    const QStringView digits = text.startsWith(u'-') ? text.sliced(1) : text;
    return !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<ValuePastLimit> conditionValuePastLimit(const KeySpec& key, QStringView value)
{
    // Only an editor has a box with limits; a list or a flag is never past one.
    if (key.load != LoadKind::EditorText)
        return std::nullopt;
    const ControlSpec* c = conditionTable().control(key.control);
    if (!c)
        return std::nullopt;
    const QStringView text = boxText(key, value);
    // A maxLength of zero or less sets no character limit.
    if (c->maxLength > 0 && text.size() > c->maxLength)
        return ValuePastLimit{ConditionValueTexts::MostCharacters.arg(c->maxLength), std::nullopt};
    // A box with a key filter takes no free text, but may hold one number of a range (the tolerance's bounds).
    const std::optional<ConditionTextField> field = conditionTextField(*c);
    // A control that takes no free text starts from a default rule, so the number range set next
    // still applies to it.
    TypedText::Rule rule = field ? field->rule : TypedText::Rule{};
    // The range comes from conditionNumberRange and overrides whatever range the field's rule
    // held.
    rule.number = conditionNumberRange(*c);
    return valuePastRule(rule, text);
}

std::optional<ValuePastLimit> valuePastRule(const TypedText::Rule& rule, QStringView text)
{
    // A number outside the range, as a typed one would be refused, by its range, however long; any other text
    // within the bytes is judged as the run reads it.
    if (rule.number && typedNumberForm(text) && !TypedText::numberBeginning(text, *rule.number))
        return ValuePastLimit{ConditionValueTexts::NumberRange.arg(rule.number->least).arg(rule.number->most),
                              rule.number};
    // No character takes more than two bytes: a value of no more characters than half the bytes is not counted.
    if (rule.maxBytes > 0 && text.size() > rule.maxBytes / 2 && TypedText::gbkBytes(text) > rule.maxBytes)
        return ValuePastLimit{ConditionValueTexts::MostBytes.arg(rule.maxBytes), std::nullopt};
    return std::nullopt;
}

QString pastLimitLine(const QString& section, const QString& key, const QString& value, const QString& field,
                      const ValuePastLimit& past)
{
    // A number outside its range is worded by TypedText from the trimmed value. Any other limit is
    // worded as field, limit and NotLoaded.
    const QString why = past.range ? TypedText::numberNotTakenMessage(field, *past.range, value.trimmed())
                                   : field + past.limit + ConditionValueTexts::NotLoaded;
    return unusableFileValue(section, key, value, why);
}

QString unusableFileValue(const QString& section, const QString& key, const QString& value, const QString& why)
{
    return u'[' + section + u']' + key + u'=' + quotedValue(value) + u'：' + why;
}

QString conditionValueTakes(const KeySpec& key, const QStringList& items)
{
    // Each load kind maps to one ConditionValueTexts phrase. Only the list kinds and the radio
    // groups fill it from the items.
    switch (key.load) {
    case LoadKind::EditorText:
        return ConditionValueTexts::Integer;
    case LoadKind::ItemByText:
        return itemsTaken(items);
    case LoadKind::ItemByIndex:
        // The last position is the item count minus one: three items give "0至2".
        return items.isEmpty() ? ConditionValueTexts::NoItem
                               : ConditionValueTexts::Position.arg(items.size() - 1).arg(items.first(), items.last());
    case LoadKind::YesFlag:
        return ConditionValueTexts::YesNo;
    case LoadKind::OneFlag:
        return ConditionValueTexts::OneZero;
    case LoadKind::GroupBy1:
    case LoadKind::GroupBy0:
        // A group given fewer than two items shows an empty name for the missing one.
        return ConditionValueTexts::Group.arg(items.value(0), items.value(1));
    case LoadKind::Method:
        return ConditionValueTexts::Method;
    }
    return {};
}

bool conditionValueFits(const KeySpec& key, const std::optional<QString>& value)
{
    // A missing key fits, whatever its kind.
    if (!value)
        return true;
    // Nothing is what a box the user emptied holds, and the run names it; blanks are no text a box of digits takes.
    if (key.required && !value->isEmpty() && value->trimmed().isEmpty())
        return false;
    // An empty value fits every kind.
    if (value->isEmpty())
        return true;
    switch (key.load) {
    case LoadKind::EditorText: {
        // Judged as the box holds it and the run reads it.
        const ControlSpec* c = conditionTable().control(key.control);
        const QStringView number = ProfileLookup::numberText(*value);
        int v = 0;
        // The value fits when the control is unknown, when it is not an integer editor, or when
        // nothing is left once the blanks are stripped.
        return !c || !conditionEditorHoldsInteger(*c) || number.isEmpty() || parseInteger(number, v);
    }
    case LoadKind::ItemByText:
    case LoadKind::ItemByIndex:
        return true;
    case LoadKind::YesFlag:
        return oneOf(*value, {"Yes", "No"});
    case LoadKind::OneFlag:
        return oneOf(*value, {"1", "0"});
    case LoadKind::GroupBy1:
    case LoadKind::GroupBy0:
        return oneOf(*value, {"0", "1"});
    case LoadKind::Method:
        return oneOf(*value, {"1", "2"});
    }
    return true;
}

QString nothingChosenValue(const KeySpec& key)
{
    // The by-index form writes -1 for no choice. The by-text form writes nothing.
    return key.load == LoadKind::ItemByIndex ? QStringLiteral("-1") : QString();
}

bool conditionEditorSwitchedOn(const ConditionState& state, const QString& control)
{
    const ControlSpec* c = conditionTable().control(control);
    // A control that is unknown or has no owner switch counts as on.
    return !c || c->owner.isEmpty() || state.checked(c->owner);
}

QString unusableValueLine(const SectionSpec& section, const KeySpec& key, const QString& value, const QString& takes)
{
    return unusableFileValue(section.name, key.key, value, conditionFieldName(section, key) + takes);
}

QString unusableEnabledLine(const SectionSpec& section, const QString& value)
{
    // The switch's own name is passed as both arguments, so it is named by its tab's words or by
    // itself.
    return unusableFileValue(section.name, EnabledKey, value,
                             conditionControlName(section.switchName, section.switchName) + ConditionValueTexts::YesNo);
}

bool enabledValueFits(const std::optional<QString>& value)
{
    return !value || value->isEmpty() || oneOf(*value, {"Yes", "No"});
}

QString unusableValuesText(const QStringList& lines)
{
    constexpr qsizetype Named = 20;
    // Only the first twenty lines are named. With 25 lines, twenty are shown and More reports the
    // other 5.
    QStringList shown = lines.first(std::min(Named, lines.size()));
    if (lines.size() > Named)
        shown << ConditionValueTexts::More.arg(lines.size() - Named);
    return ConditionTexts::BadValue + u'\n' + shown.join(u'\n');
}

PassedLines passedLines(const ProfileLookup& file, const std::function<QString(const QString&, const QString&)>& field)
{
    PassedLines out;
    // Each line is paired with its line number so it can be sorted into the file's order.
    QList<std::pair<qint64, QString>> lines;
    for (const ProfileLookup::PassedOver& passed : file.passedOver()) {
        const QString name = field(ProfileLookup::folded(passed.value.section), ProfileLookup::folded(passed.value.key));
        // A value that field names with an empty string was not used, so its lines are neither
        // listed nor counted.
        if (name.isEmpty())
            continue;
        for (const ProfileLookup::PassedLine& line : passed.lines)
            lines.append({line.line, ConditionTexts::PassedLine.arg(line.line).arg(name, line.text)});
        // passed.count may exceed the number of lines kept, and loadWarningText reports the
        // difference.
        out.count += passed.count;
    }
    // In the file's order, whatever order the reader took the values in.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& line : lines)
        out.named << line.second;
    return out;
}

QString loadWarningText(const QStringList& unusable, const PassedLines& passed)
{
    QStringList parts;
    if (!unusable.isEmpty())
        parts << unusableValuesText(unusable);
    if (!passed.isEmpty()) {
        constexpr qsizetype Named = 20;
        QStringList shown = passed.named.first(std::min(Named, passed.named.size()));
        // With a count of 30 and twenty lines shown, MorePassed reports 10.
        if (passed.count > shown.size())
            shown << ConditionTexts::MorePassed.arg(passed.count - shown.size());
        parts << ConditionTexts::PassedOver + u'\n' + shown.join(u'\n');
    }
    // Each part is separated by a blank line. The result is empty when neither part exists.
    return parts.join(QStringLiteral("\n\n"));
}

bool conditionKeyHoldsNumber(const KeySpec& key)
{
    const ControlSpec* c = conditionTable().control(key.control);
    switch (key.load) {
    case LoadKind::EditorText:
        return c && conditionEditorHoldsInteger(*c);
    case LoadKind::ItemByText:
        // A list read by text holds a number only when its items are consecutive numbers.
        return c && consecutiveNumbers(c->items);
    case LoadKind::ItemByIndex:
    case LoadKind::OneFlag:
    case LoadKind::GroupBy1:
    case LoadKind::GroupBy0:
    case LoadKind::Method:
        return true;
    case LoadKind::YesFlag:
        return false;
    }
    return false;
}

std::optional<QString> presentValue(const ProfileLookup& file, const QString& section, const QString& key)
{
    // No value a file holds reads as this text: a read gives it back only for a key that is missing.
    static const QString missing(QChar(0xFFFF));
    // The missing value is a single U+FFFF.
    QString value = file.readString(section, key, missing);
    if (value == missing)
        return std::nullopt;
    const ConditionKey condition = conditionKey(section, key);
    if ((condition.key && conditionKeyHoldsNumber(*condition.key)) || batchFilterFileNumber(section, key)) {
        // The stripped text replaces the value only when stripping removed something.
        if (const QStringView number = ProfileLookup::numberText(value); number.size() != value.size())
            return number.toString();
    }
    return value;
}

QStringList unusableSwitchValues(const ConditionFileValue& file, const std::function<bool(const SectionSpec&)>& read,
                                 const std::function<bool(const SectionSpec&)>& switched)
{
    QStringList lines;
    // Sections are visited in table order, and the lines follow that order.
    for (const SectionSpec& section : conditionTable().sections) {
        if (!read(section))
            continue;
        if (switched(section)) {
            const std::optional<QString> enabled = file(section.name, EnabledKey);
            // A missing 启用 fits, so the dereference below runs only on a value that is present.
            if (!enabledValueFits(enabled))
                lines << unusableEnabledLine(section, *enabled);
            // A 启用 that is missing, empty, "No" or unusable leaves the section off, and its keys
            // are skipped.
            if (enabled != QStringLiteral("Yes"))
                continue;
        }
        for (const KeySpec& key : section.keys) {
            // The editors and lists are left out here; only the switches, flags, radio groups and
            // methods are checked.
            if (key.load == LoadKind::EditorText || key.load == LoadKind::ItemByText ||
                key.load == LoadKind::ItemByIndex)
                continue;
            // A key behind a flag is checked only when that flag reads exactly Yes.
            if (!key.flagKey.isEmpty() && file(section.name, key.flagKey) != QStringLiteral("Yes"))
                continue;
            const std::optional<QString> value = file(section.name, key.key);
            // conditionValueFits accepts a missing value, so the value dereferenced here is always
            // present.
            if (!conditionValueFits(key, value)) {
                const ControlSpec* c = conditionTable().control(key.control);
                lines << unusableValueLine(section, key, *value,
                                           conditionValueTakes(key, c ? c->items : QStringList()));
            }
        }
    }
    return lines;
}

ConditionKey conditionKey(const QString& section, const QString& key)
{
    // The table is built on the first call. Each entry is the folded section name, a newline and
    // the folded key name.
    static const QHash<QString, ConditionKey> keys = [] {
        QHash<QString, ConditionKey> all;
        for (const SectionSpec& s : conditionTable().sections) {
            for (const KeySpec& k : s.keys)
                all.insert(ProfileLookup::folded(s.name) + u'\n' + ProfileLookup::folded(k.key), {&s, &k});
        }
        return all;
    }();
    // A pair the table does not hold gives a ConditionKey with both pointers null.
    return keys.value(ProfileLookup::folded(section) + u'\n' + ProfileLookup::folded(key));
}
