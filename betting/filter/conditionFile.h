#pragma once

#include "betting/filter/ConditionState.h"
#include "betting/filter/UndoHistory.h"
#include "betting/filter/conditionValues.h"
#include "platform/ProfileLookup.h"
#include "platform/TextBounds.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class ConditionPanel;
class DialogService;
class QIODevice;
class QWidget;

namespace ConditionTexts {
inline const QString SaveFilter = QStringLiteral("文本文件(*.txt)|*.TXT");
inline const QString OpenFilter = QStringLiteral("投注列表(.txt)|*.TXT");
inline const QString OverwriteCaption = QStringLiteral("询问");
inline const QString OverwriteQuestion = QStringLiteral("是否覆盖已经存在的文件？");
inline const QString Caption = QStringLiteral("Tavrin");
inline const QString Saved = QStringLiteral("过滤条件保存成功!");
inline const QString Loading = QStringLiteral("载入过滤条件...");
inline const QString Loaded = QStringLiteral("载入条件完成!");
inline const QString LoadFailed = QStringLiteral("所选择的文件格式可能不正确，请检查!");
// A file that holds no condition of the table (a bet list, an empty file): followed by the file.
inline const QString NothingRead = QStringLiteral("所选择的文件中没有过滤条件，未作任何改动：");
// After the refusal of a save past the bounds a file is read within.
inline const QString Shorten = QStringLiteral("。\n请缩短较长的列表后再保存。");
// Heads the values of a file a load went past, one a line: section, key, value and what the field takes.
inline const QString BadValue = QStringLiteral("过滤条件文件中的值无法使用：");
// After Loaded, for the values an earlier version wrote on several lines: the fields, joined by "、".
inline const QString ReadWhole = QStringLiteral("%1在文件中写成了多行，已整个读入");
// Heads the lines below a value a load passed over, one a line (PassedLine): notes and comments, lines of numbers
// that no list above them could take, and the lines of keys the load does not read (a repeated one, "#备注=…").
inline const QString PassedOver =
    QStringLiteral("过滤条件文件中的这些行未读入（没有接入上面的列表，或是重复的、不使用的键）：");
// %1: the line's number, %2: the field of the value above it, %3: the line as the file holds it
inline const QString PassedLine = QStringLiteral("第%1行（%2）：%3");
// %1: how many more lines were passed over
inline const QString MorePassed = QStringLiteral("……另有%1行未读入");
} // namespace ConditionTexts

// The filter-condition file of the conditions now set: every section of the table, every line ending in CR LF, as
// savedTextBytes encodes it (GBK when GBK holds it).
QByteArray SaveFilterConditions(const ConditionState& state);

struct ConditionLoadResult
{
    bool ok = true;
    // The values the load could not use (unusableValueLine), in the order it took them: a list left with nothing
    // chosen, a flag, a radio group or an integer editor given something else. The load went on over them but
    // for the last one of a load that did not end (ok false).
    QStringList unusable;
    QString error; // the values it could not use, ending with the one that stopped the load (unusableValuesText)
    // A value longer than a whole read takes: the load refused the file before it changed anything.
    std::optional<ProfileLookup::LongValue> longValue;
    // A line that passes the bounds of a text file: the load refused the file before it changed anything.
    std::optional<TextDamage> damage;
    // The fields the load applied whose values the file held on several lines, read whole, as the notices name them
    // (conditionFieldName), in the table's order.
    QStringList joined;
    // The lines below the lists the load applied that it passed over (ProfileLookup::passedOver).
    PassedLines passedOver;
    // A file that failed while it was read, or whose bytes are neither UTF-8 nor GBK nor whole UTF-16: the refusal
    // (FileReading::refusal, FileReading::notTextRefusal); nothing was applied.
    QString unreadable;
    // The file holds no key of the table: nothing was applied.
    bool nothingRead = false;
};

// Applies a filter-condition file through the switch operations, read in the encoding its bytes tell
// (Gbk::TextEncoding). A file of another kind, with no key of the table, is refused and changes nothing
// (nothingRead); so are bytes neither UTF-8 nor GBK (unreadable). A divisor or zone count that cannot be used stops the load; what was applied before stays;
// every other value it cannot use is applied as the file's rules say and named in unusable. The device is
// read line by line, keeping only the keys of conditionFileKeys(), each value whole up to
// ProfileLookup::MaxWholeValueBytes: a longer one refuses the whole file, and nothing is applied; so does a line past
// the bounds of a text file (damage). A list that an earlier version wrote on several lines (pasted as a column)
// is read as one, its lines of items joined by blanks (ProfileLookup::Values::WholeJoined, conditionFileLists());
// a save writes it on one line. The lines below it that are no items (notes, comments) are named in passedOver.
ConditionLoadResult LoadFilterConditions(const QByteArray& bytes, ConditionPanel& panel);
ConditionLoadResult LoadFilterConditions(QIODevice& device, ConditionPanel& panel);

// The sections and keys a filter-condition file has, as its loader looks them up.
const ProfileLookup::Wanted& conditionFileKeys();
// Those of them whose values are lists of numbers, the editors that take a list: the only ones a line of items
// below goes on with.
const ProfileLookup::Wanted& conditionFileLists();
// The fields of the condition file's keys among the names (folded section and key), as the notices name them
// (conditionFieldName), in the table's order.
QStringList conditionFileFields(const QSet<std::pair<QString, QString>>& names);
// The field of one value of the file by its folded names, the switch's for 启用; empty for a value of no field.
QString conditionFileField(const QString& section, const QString& key);

// Why the save command refuses the conditions: for each written text that holds broken characters
// (TypedText::brokenCharacters: a text read from broken bytes), its field and those characters by code point, one
// field a line; empty when the whole file can be written as it is.
QString unencodableConditions(const ConditionState& state);

// The save command's name rule: ".txt" is appended unless the name ends in ".txt" in any letter case.
QString withTxtExtension(const QString& fileName);

// Btn_SaveFilterClick: refuses texts with broken characters (unencodableConditions), the whole file: the editors keep
// every condition, and a file the user names fresh has no earlier value to keep in their place. Then asks for a
// name, confirms an overwrite, writes the file and reports.
// A file that would pass the bounds its reader keeps (TextBounds) is refused the same way, before the name: saved,
// it could never be loaded again.
void saveFilterCommand(DialogService& dialogs, QWidget* parent, const ConditionState& state,
                       const TextBounds& bounds = {});
// Btn_LoadFilterClick: asks for a file and loads it; status receives the texts of the status line, where a load
// that joined a value's lines says so, naming the fields (ReadWhole). A file that cannot be read (FileReading), with
// a value too long to read whole (ProfileLookup::longValueMessage) or with a line past the bounds of a text file
// (textDamageRefusal), neither UTF-8 nor GBK nor whole UTF-16 (FileReading::notTextRefusal) or holding no condition of
// the table (NothingRead) is refused, and nothing changes. Every ending after the choice puts what happened on the
// status line: the refusal, LoadFailed or Loaded. The values a load could not use follow it in a warning, each with
// its field and what it takes, and the lines below lists it passed over, each with its number (loadWarningText).
void loadFilterCommand(DialogService& dialogs, QWidget* parent, ConditionPanel& panel,
                       const std::function<void(const QString&)>& status);

// The undo history's condition snapshots: the text of the condition file, which restores every character.
class FilterConditionSnapshots : public ConditionSnapshots
{
public:
    explicit FilterConditionSnapshots(ConditionPanel& panel) : m_panel(panel) {}
    QByteArray TakeConditionSnapshot() override;
    bool restoreConditionSnapshot(const QByteArray& snapshot) override;

private:
    ConditionPanel& m_panel;
};
