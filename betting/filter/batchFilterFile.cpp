/*
 * Reads and writes the batch filter's condition file in profile form: [F1], [F2], … with 号码 and
 * 个数, plus a [容错] section. The key predicates tell ProfileLookup which folded names to keep and
 * which hold lists. readBatchFilterFile refuses damaged, over-long, unreadable, non-text or empty
 * reads, then takes the conditions through batchConditions and collects joined values, passed-over
 * lines and the tolerance bounds. Unusable values are gathered as notices rather than refusals.
 * Writing builds the same sections with batchConditionLines and keyLine and hands them to
 * writeTextLines.
 */
#include "betting/filter/batchFilterFile.h"

#include "betting/filter/conditionValues.h"
#include "platform/FieldLimits.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/IntegerText.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <limits>

namespace {

const QString NumbersKey = QStringLiteral("号码");
const QString CountsKey = QStringLiteral("个数");
const QString ToleranceSection = QStringLiteral("容错");
const QString OnKey = QStringLiteral("启用");
const QString MinKey = QStringLiteral("个数一");
const QString MaxKey = QStringLiteral("个数二");

bool isConditionSection(const QString& section)
{
    // Names arrive folded, so only a lowercase 'f' followed by at least one digit matches: "f12"
    // passes, while "f" and "fx" do not.
    if (section.size() < 2 || section.front() != u'f')
        return false;
    for (qsizetype i = 1; i < section.size(); ++i) {
        if (section.at(i) < u'0' || section.at(i) > u'9')
            return false;
    }
    return true;
}

QString keyLine(const QString& key, const QString& value)
{
    return key + u'=' + profileValueText(profileSingleLine(value));
}

} // namespace

bool batchFilterFileKey(const QString& section, const QString& key)
{
    if (isConditionSection(section))
        return key.isEmpty() || key == NumbersKey || key == CountsKey;
    if (section == ToleranceSection)
        return key.isEmpty() || key == OnKey || key == MinKey || key == MaxKey;
    return false;
}

bool batchFilterFileList(const QString& section, const QString& key)
{
    return isConditionSection(section) && (key == NumbersKey || key == CountsKey);
}

bool batchFilterFileNumber(const QString& section, const QString& key)
{
    // The names hold no ASCII letter: they are spelled one way only.
    return section == ToleranceSection && (key == MinKey || key == MaxKey);
}

QString batchFilterFileField(const QString& section, const QString& key)
{
    if (!batchFilterFileList(section, key))
        return QString();
    // The digits after 'f' give the condition number: "f3" gives 3, the field of the third
    // condition.
    const int k = QStringView(section).sliced(1).toInt();
    return key == NumbersKey ? BatchFilterFields::numbers(k) : BatchFilterFields::counts(k);
}

std::vector<BatchCondition> batchConditions(const ProfileLookup& file, QStringList* unusable, int* sections)
{
    std::vector<BatchCondition> conditions;
    // The loop has no bound of its own; it ends only at the first number whose 号码 or 个数 is missing
    // or empty.
    for (int n = 1;; ++n) {
        const QString section = QStringLiteral("F%1").arg(n);
        const std::optional<QString> numbersRead = presentValue(file, section, NumbersKey);
        const std::optional<QString> countsRead = presentValue(file, section, CountsKey);
        BatchCondition c{numbersRead.value_or(QString()), countsRead.value_or(QString())};
        // sections is first set to n − 1 and raised to n only when both values are present. With
        // F1 and F2 complete and F3 missing, it ends at 2, and a condition left out for its length
        // still counts.
        if (sections)
            *sections = n - 1;
        if (!c.numbers.isEmpty() && !c.counts.isEmpty()) {
            if (sections)
                *sections = n;
            // A condition that could not have been typed is left out, by its length before any work on it.
            const std::optional<ValuePastLimit> numbers = valuePastRule(FieldLimits::redList(), c.numbers);
            const std::optional<ValuePastLimit> counts =
                numbers ? std::nullopt : valuePastRule(FieldLimits::countList(), c.counts);
            if (numbers || counts) {
                if (unusable)
                    *unusable << unusableFileValue(section, numbers ? NumbersKey : CountsKey,
                                                   numbers ? c.numbers : c.counts,
                                                   (numbers ? BatchFilterFields::numbers(n) : BatchFilterFields::counts(n)) +
                                                       (numbers ? numbers : counts)->limit +
                                                       BatchFilterFileTexts::ConditionNotLoaded.arg(n));
                // The condition is left out, but the walk goes on to n + 1.
                continue;
            }
            conditions.push_back(std::move(c));
            continue;
        }
        // A section with a key written empty ends the list where its maker meant more.
        const bool numbers = numbersRead && numbersRead->isEmpty();
        if (unusable && (numbers || (countsRead && countsRead->isEmpty()))) {
            const QString field = numbers ? BatchFilterFields::numbers(n) : BatchFilterFields::counts(n);
            *unusable << unusableFileValue(section, numbers ? NumbersKey : CountsKey, QString(),
                                           field + BatchFilterFileTexts::EmptyCondition.arg(n));
        }
        return conditions;
    }
}

std::optional<BatchFilterFileData> readBatchFilterFile(const QString& path,
                                                       std::optional<ProfileLookup::LongValue>* longValue,
                                                       QString* refusal, QStringList* unusable,
                                                       std::optional<TextDamage>* damage)
{
    // Clearing these first keeps a value from an earlier call from surviving a read that fails for
    // another reason.
    if (longValue)
        longValue->reset();
    if (damage)
        damage->reset();
    QFile file(path);
    if (!FileReading::openForReading(file, refusal))
        return std::nullopt;
    static const ProfileLookup::Wanted wanted = batchFilterFileKey;
    static const ProfileLookup::Wanted lists = batchFilterFileList;
    // The window writes its conditions as they were typed or loaded, of any length: they are read whole.
    const ProfileLookup lookup(file, &wanted, ProfileLookup::Values::WholeJoined, ProfileLookup::MaxWholeValueBytes,
                               &lists);
    // Each refusal returns nothing, in this order: damage, long value, file error, non-text bytes,
    // nothing kept; only the first that applies is reported.
    if (lookup.damage()) {
        if (damage)
            *damage = lookup.damage();
        return std::nullopt;
    }
    if (lookup.longValue()) {
        if (longValue)
            *longValue = lookup.longValue();
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        if (refusal)
            *refusal = FileReading::refusal(file);
        return std::nullopt;
    }
    if (lookup.notText()) {
        if (refusal)
            *refusal = FileReading::notTextRefusal(path, lookup.encoding(), lookup.notTextLine());
        return std::nullopt;
    }
    // Loaded, it would empty the grid and praise the load.
    if (!lookup.keptAny()) {
        if (refusal)
            *refusal = BatchFilterFileTexts::NothingRead + QDir::toNativeSeparators(path);
        return std::nullopt;
    }
    BatchFilterFileData data;
    QStringList named;
    int sections = 0;
    // Notices are collected in named and copied to unusable only at the end, so a refused read
    // leaves unusable untouched.
    data.conditions = batchConditions(lookup, &named, &sections);
    // Only the conditions read: a list after the first missing one is none of them.
    const auto readField = [&](const QString& section, const QString& key) {
        const QString field = batchFilterFileField(section, key);
        const int k = field.isEmpty() ? 0 : QStringView(section).sliced(1).toInt();
        // The section must be exactly "f" followed by its number and within the sections read. For
        // example, "f01" parses as 1 but is not "f1", so it gives no field, and neither does a
        // list beyond the first missing condition.
        return k >= 1 && k <= sections && section == QStringLiteral("f%1").arg(k) ? field : QString();
    };
    for (const ProfileLookup::ValueName& v : lookup.joinedValues()) {
        if (const QString field = readField(ProfileLookup::folded(v.section), ProfileLookup::folded(v.key));
            !field.isEmpty())
            data.joined << field;
    }
    const QString on = lookup.readString(ToleranceSection, OnKey);
    // The comparison is exact and case-sensitive: "yes" leaves the tolerance off and is then named
    // below.
    data.toleranceOn = on == u"Yes";
    // The lines passed over below a value read, the tolerance's among them.
    data.passedOver = passedLines(lookup, [&](const QString& section, const QString& key) {
        if (section != ProfileLookup::folded(ToleranceSection))
            return readField(section, key);
        if (key == ProfileLookup::folded(OnKey))
            return BatchFilterFields::Tolerance;
        if (!data.toleranceOn)
            return QString();
        return key == ProfileLookup::folded(MinKey)   ? BatchFilterFields::ToleranceMin
               : key == ProfileLookup::folded(MaxKey) ? BatchFilterFields::ToleranceMax
                                                      : QString();
    });
    // Empty, "Yes" and "No" pass silently; any other value of 启用 is named as unusable.
    if (!on.isEmpty() && !data.toleranceOn && on != u"No")
        named << unusableFileValue(ToleranceSection, OnKey, on,
                                   BatchFilterFields::Tolerance + ConditionValueTexts::YesNo);
    if (data.toleranceOn) {
        const auto bound = [&](const QString& key, const QString& field, QString& text, bool& pastLimit) {
            text = presentValue(lookup, ToleranceSection, key).value_or(QString());
            // A bound typing could not have given (a minus sign, more digits than the box takes) is not put into
            // the box, by the words typing gives.
            if (const std::optional<ValuePastLimit> past = valuePastRule(batchToleranceRule(), text)) {
                named << pastLimitLine(ToleranceSection, key, text, field, *past);
                text.clear();
                pastLimit = true;
                return;
            }
            // A tolerant run refuses a bound that is no integer: the load names it already.
            int v = 0;
            // A bound that passes the rule but does not parse as an integer is only named; its
            // text is kept in the data.
            if (!parseInteger(text, v))
                named << unusableFileValue(ToleranceSection, key, text, field + ConditionValueTexts::Integer);
        };
        bound(MinKey, BatchFilterFields::ToleranceMin, data.toleranceMin, data.toleranceMinPastLimit);
        bound(MaxKey, BatchFilterFields::ToleranceMax, data.toleranceMax, data.toleranceMaxPastLimit);
    }
    if (unusable)
        *unusable = named;
    return data;
}

TypedText::Rule batchToleranceRule()
{
    TypedText::Rule rule = FieldLimits::integer();
    // Narrows the integer rule to 0 … 2147483647, so a minus sign falls outside it.
    rule.number = TypedText::NumberRange{0, std::numeric_limits<qint32>::max()};
    return rule;
}

QString batchConditionText(const QString& typed)
{
    // Line breaks are made single-line first, so blanks they leave at either end are trimmed as
    // well.
    return profileSingleLine(typed).trimmed();
}

QStringList batchConditionLines(const std::vector<BatchCondition>& conditions)
{
    QStringList lines;
    for (std::size_t k = 0; k < conditions.size(); ++k) {
        // Sections are numbered by position from 1, so the conditions are always written without
        // gaps.
        lines << QStringLiteral("[F%1]").arg(k + 1) << keyLine(NumbersKey, conditions[k].numbers)
              << keyLine(CountsKey, conditions[k].counts);
    }
    return lines;
}

QString BatchFilterFields::numbers(int k)
{
    return QStringLiteral("第%1个条件的号码组合").arg(k);
}

QString BatchFilterFields::counts(int k)
{
    return QStringLiteral("第%1个条件的开出个数").arg(k);
}

QString batchFilterFileUnencodable(const BatchFilterFileData& data)
{
    QStringList refusals;
    const auto check = [&refusals](const QString& field, const QString& text) {
        if (const QString refusal = TypedText::saveRefusal(field, text); !refusal.isEmpty())
            refusals << refusal;
    };
    for (std::size_t k = 0; k < data.conditions.size(); ++k) {
        check(BatchFilterFields::numbers(int(k) + 1), data.conditions[k].numbers);
        check(BatchFilterFields::counts(int(k) + 1), data.conditions[k].counts);
    }
    check(BatchFilterFields::ToleranceMin, data.toleranceMin);
    check(BatchFilterFields::ToleranceMax, data.toleranceMax);
    // One refusal per line, in field order; the result is empty when every text can be written.
    return refusals.join(u'\n');
}

bool writeBatchFilterFile(const QString& path, const BatchFilterFileData& data, QString* refusal)
{
    QStringList lines = batchConditionLines(data.conditions);
    // The [容错] section and both bounds are always written, even when the tolerance is off.
    lines << u'[' + ToleranceSection + u']'
          << OnKey + (data.toleranceOn ? QStringLiteral("=Yes") : QStringLiteral("=No"))
          << keyLine(MinKey, data.toleranceMin) << keyLine(MaxKey, data.toleranceMax);
    return writeTextLines(path, lines, refusal, BatchFilterShorten);
}
