#pragma once

#include "betting/filter/conditionValues.h"
#include "platform/ProfileLookup.h"
#include "platform/TypedText.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One condition of the batch number-group filter, its two texts as typed: the number group (1..33) and the
// allowed counts (0..6), read only when used.
struct BatchCondition
{
    QString numbers;
    QString counts;
    bool operator==(const BatchCondition&) const = default;
};

// The batch filter's condition file: [F1], [F2], … with 号码 and 个数, and an optional [容错] section.
struct BatchFilterFileData
{
    std::vector<BatchCondition> conditions;
    bool toleranceOn = false;   // 启用 is exactly "Yes"
    QString toleranceMin;       // 个数一, read only when toleranceOn
    QString toleranceMax;       // 个数二, read only when toleranceOn
    // Of a read: a bound past the limit of its box (batchToleranceRule), named in unusable and left empty here;
    // the box keeps what it holds.
    bool toleranceMinPastLimit = false;
    bool toleranceMaxPastLimit = false;
    // Of a read: the conditions' texts the file held on several lines, read whole, as the notices name them
    // (BatchFilterFields), in the file's order.
    QStringList joined = {};
    // And the lines below them the read passed over (ProfileLookup::passedOver).
    PassedLines passedOver = {};
};

// The keys a reader of the conditions looks up (names folded as ProfileLookup folds them): every [Fn] section
// with 号码 and 个数, and [容错].
bool batchFilterFileKey(const QString& section, const QString& key);
// Those of them that hold lists of numbers: 号码 and 个数 of every [Fn].
bool batchFilterFileList(const QString& section, const QString& key);
// Those that hold a number: the tolerance's bounds 个数一 and 个数二 (any spelling of the names).
bool batchFilterFileNumber(const QString& section, const QString& key);
// The field of such a list (folded names) as the notices name it; empty for any other key.
QString batchFilterFileField(const QString& section, const QString& key);

// The conditions [F1], [F2], … in numeric order, up to the first number whose 号码 or 个数 is missing or empty;
// the order of the sections in the file does not matter. One that is there but empty is named in unusable; so is one
// whose 号码 or 个数 is past the limit typing keeps its box within (FieldLimits::redList, countList), which is left
// out, the conditions after it taken. sections: how many sections the conditions were read from.
std::vector<BatchCondition> batchConditions(const ProfileLookup& file, QStringList* unusable = nullptr,
                                            int* sections = nullptr);

// What the tolerance's boxes take, typed or loaded: a whole number of 0 … 2147483647 in at most 10 digits (a count
// of conditions; a minus sign is no part of one).
TypedText::Rule batchToleranceRule();

// A condition's text as 加入 keeps it: on one line (line breaks become blanks, as the file holds them), without
// the blanks around it.
QString batchConditionText(const QString& typed);

// The condition sections [F1], [F2], … as 保存 writes them, each value on one line.
QStringList batchConditionLines(const std::vector<BatchCondition>& conditions);

// The whole file by the same rules, every value whole up to ProfileLookup::MaxWholeValueBytes; nothing when the file
// cannot be opened or read, holds bytes neither UTF-8 nor GBK nor whole UTF-16 (FileReading::notTextRefusal) or no key
// of the batch conditions (BatchFilterFileTexts::NothingRead), which refusal then says, when it holds a longer value,
// which is then named in longValue, or a line past the bounds of a text file, named in damage. A list that an earlier
// version wrote on several lines (a line break typed into a condition) is read as one, its lines of items joined by
// blanks (ProfileLookup::Values::WholeJoined), as 保存 writes it now; joined names them, and passedOver the lines
// below them that are no items (notes, comments). The values read that the
// window cannot use go to unusable, each by its section, key and value, its field and what it takes
// (unusableFileValue): a condition left empty, which ends the conditions, a 启用 other than Yes or No, a tolerance
// bound that is no integer.
std::optional<BatchFilterFileData> readBatchFilterFile(const QString& path,
                                                       std::optional<ProfileLookup::LongValue>* longValue = nullptr,
                                                       QString* refusal = nullptr, QStringList* unusable = nullptr,
                                                       std::optional<TextDamage>* damage = nullptr);

// The batch window's texts as its notices name them: the two edits of a new condition, a condition of the grid by
// its row and column, the tolerance range.
namespace BatchFilterFields {
inline const QString NewNumbers = QStringLiteral("新增条件的号码组合");
inline const QString NewCounts = QStringLiteral("新增条件的开出个数");
inline const QString ToleranceMin = QStringLiteral("容错设置的最小值");
inline const QString ToleranceMax = QStringLiteral("容错设置的最大值");
QString numbers(int k); // "第k个条件的号码组合"
QString counts(int k);  // "第k个条件的开出个数"
inline const QString Tolerance = QStringLiteral("“容错设置”复选框");
} // namespace BatchFilterFields

namespace BatchFilterFileTexts {
// After a condition's field: why it ends the conditions the file gives, %1 its number.
inline const QString EmptyCondition = QStringLiteral("不应为空，第%1个条件及其后的条件未载入");
// After a condition's field and its limit: the condition left out, %1 its number.
inline const QString ConditionNotLoaded = QStringLiteral("，第%1个条件没有载入");
// A file that holds no key of the batch conditions (a bet list, an empty file): followed by the file.
inline const QString NothingRead = QStringLiteral("所选择的文件中没有批量过滤条件，未作任何改动：");
} // namespace BatchFilterFileTexts

// Why a save must refuse the data: for each text that holds broken characters (TypedText::brokenCharacters: a text
// read from broken bytes), its field and those characters by code point, one field a line; empty when every text
// can be written as it is.
QString batchFilterFileUnencodable(const BatchFilterFileData& data);

// The file as 保存 writes it (writeTextLines: GBK when GBK holds it, CRLF after every line, the old content
// replaced; line breaks in a value are written as blanks, so that a value never adds a line or a section; a value in
// quotes is written as profileValueText writes it, so that the read gives it back with its quotes). False when the
// file does not hold it; the old file then stays. A file its reader would stop in is not written: refusal, when
// given, then says so, naming the file and what to shorten.
bool writeBatchFilterFile(const QString& path, const BatchFilterFileData& data, QString* refusal = nullptr);
// What to shorten when a batch file would pass the bounds of its reader.
inline const QString BatchFilterShorten = QStringLiteral("请缩短较长的号码列表后再保存。");
