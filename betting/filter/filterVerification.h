#pragma once

#include "betting/filter/conditionValues.h"
#include "platform/ProfileLookup.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct DrawHistoryData;
struct UserSchemes;

namespace VerificationTexts {
inline const QString Caption = QStringLiteral("Tavrin—过滤条件验证");
inline const QString FileLabel = QStringLiteral("条件文件");
inline const QString ChooseButton = QStringLiteral("...");
inline const QString RunButton = QStringLiteral("校验");
inline const QString PeriodLabel = QStringLiteral("期号");
inline const QString ResultStart = QStringLiteral("校验结果");
inline const QString OpenerCaption = QStringLiteral("过滤条件验证");
inline const QString OpenerHint = QStringLiteral("验证过滤条件的准确性");
inline const QString ChooseFileTitle = QStringLiteral("选择过滤条件文件");
inline const QStringList ColumnTitles{QStringLiteral("序号"),   QStringLiteral("条件项"), QStringLiteral("参数一"),
                                      QStringLiteral("参数二"), QStringLiteral("参数三"), QStringLiteral("开出值"),
                                      QStringLiteral("校验")};
inline const QString NoFile = QStringLiteral("提示：未选择正确的过滤条件文件！");
inline const QString Met = QStringLiteral("√");
inline const QString Failed = QStringLiteral("×");
inline const QString ErrorCaption = QStringLiteral("出错提示");
inline const QString MatrixSchemeMissing = QStringLiteral("使用行列图过滤条件时找不到相应的行列图方案。");
inline const QString AreaSchemeMissing = QStringLiteral("使用自定义区间过滤条件时找不到相应的区间方案。");
inline const QString AreaZoneMissing = QStringLiteral("使用自定义区间过滤条件时找不到相应的区间名定义。");
// Row number, section, key, the value found, and the field with what it takes ("“…”页“…”框应为整数").
inline const QString NotAnInteger = QStringLiteral("第%1项校验中止：[%2] 中“%3”的值“%4”不是整数，%5。");
// The same, for a value past the limit of its box: %5 the field with its limit ("…左框最多3个字符").
inline const QString PastLimit = QStringLiteral("第%1项校验中止：[%2] 中“%3”的值“%4”超出了该框的限制，%5。");
inline const QString NotADivisorPosition = QStringLiteral("第%1项校验中止：[%2] 中“%3”的值“%4”不在除数列表中，%5。");
} // namespace VerificationTexts

enum class Verdict { None, Met, Failed };

// One row of the result: columns 1 … 6 of the grid (column 0 is number).
struct VerificationRow
{
    int number = 0;
    QString title;
    std::array<QString, 3> params;
    QString value;
    Verdict verdict = Verdict::None;
};

struct VerificationResult
{
    bool fileFound = true;
    QList<VerificationRow> rows;
    int met = 0;
    int failed = 0;
    // The run ended at its last row, which then shows only its number; errorText says why (a message box
    // with ErrorCaption and a warning icon). The summary is not shown then.
    bool ended = false;
    QString errorText;
    // A value of the file longer than a whole read takes: nothing was checked (ProfileLookup::longValueMessage).
    std::optional<ProfileLookup::LongValue> longValue;
    // A line of the file past the bounds of a text file: nothing was checked (textDamageRefusal).
    std::optional<TextDamage> damage;
    // The fields checked whose values the file held on several lines, as the notices name them: the condition file's
    // (conditionFieldName) in the table's order, then the number groups' (BatchFilterFields).
    QStringList joined;
    // The lines below the lists checked that the reading passed over (ProfileLookup::passedOver).
    PassedLines passedOver;
    // The switches, flags, radio groups and methods of the rows read whose values it could not use, and so took
    // for off or for the first choice (unusableValueLine); the window names them after the rows.
    QStringList unusable;
    // A file that cannot be opened or read to its end, whose bytes are neither UTF-8 nor GBK or that holds no key of
    // the conditions: nothing was checked; the refusal says why (FileReading, ConditionTexts::NothingRead).
    QString unreadable;

    // 总过滤条件数：n　　正确：m　　错误：f
    QString summary() const;
    // The file was refused (longValue, damage or unreadable): nothing was checked, and it has no rows.
    bool refused() const { return longValue || damage || !unreadable.isEmpty(); }
};

// Checks every condition the file at path enables against draw drawIndex of history, as if the filter had
// run just before that draw: the draws before it are its history. A file that enables none is read as a
// batch group file. Schemes are found by the names the file stores. A list an earlier version wrote on several
// lines is judged whole, as 载入条件 reads it (ProfileLookup::Values::WholeJoined), and named in joined; the lines
// below it that are no items are named in passedOver.
VerificationResult verifyFilterConditions(const QString& path, const DrawHistoryData& history, int drawIndex,
                                          const UserSchemes& schemes);

// The draw's reds as shown: two digits and one blank each; its blue as two digits.
QString verificationRedsText(const DrawHistoryData& history, int drawIndex);
QString verificationBlueText(const DrawHistoryData& history, int drawIndex);
