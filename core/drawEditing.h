#pragma once

#include "core/DrawRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class DrawStore;

// Editing the draw table by hand: the entry window's checks, import and export of draw text lines and the
// deletion of periods. Every function works on the store alone; the caller reloads the history afterwards.
namespace DrawEditing {

using StatusCallback = std::function<void(const QString& text)>;

// Status texts after the store refused a change (its own error is shown in a message).
inline const QString ImportStoreFailedText = QStringLiteral("导入失败，未存入任何开奖数据!");
inline const QString DeleteStoreFailedText = QStringLiteral("删除失败，未删除任何开奖数据!");
// 选择文件 of a file whose every line is empty or blank (an empty file): followed by the file.
inline const QString ImportNothingReadText = QStringLiteral("所选择的文件中没有开奖号码，未作任何改动：");
// The status line after a line stopped the import: the lines before it are stored, and it says how many draws.
inline const QString ImportStoppedText = QStringLiteral("导入过程因错误停止，请检查开奖数据文件!");
// %1: the draws stored before the line that stopped it
inline const QString ImportStoppedAfterText = QStringLiteral("出错行之前的%1期开奖数据已导入。");
inline const QString ImportStoppedAtFirstText = QStringLiteral("未导入任何开奖数据。");

// A number typed or pasted into an editor (a period, a ball): ASCII digits only (at most nine), else
// nothing, so that no other text ever reaches a statement.
std::optional<int> numberFromText(const QString& text);

// The fields of the entry window in this order: period, red 1 … red 6, blue.
using EntryFields = std::array<QString, 8>;

struct EntryFieldCheck
{
    int field = -1; // index into EntryFields of the editor to focus; -1 when every check passed
    QString message;
    QString caption;
};

// The entry window's checks in their order; the first failure is returned.
EntryFieldCheck checkEntryFields(const EntryFields& fields);

// The draw of fields that passed checkEntryFields.
DrawRecord entryDraw(const EntryFields& fields);

enum class StoreOutcome { Inserted, Updated, Failed };

// Adds the draw when its period is not stored yet, else changes that row.
StoreOutcome storeDraw(DrawStore& store, const DrawRecord& draw);

struct ImportResult
{
    int storedLines = 0;   // lines stored when the import ended (none after a database error)
    int storedDraws = 0;   // the periods among them: a period on two lines is one draw, changed by the later line
    int failedLine = 0;    // 1-based line that stopped the import; 0 when none did
    QString checkMessage;  // the draw check's message when that line's numbers failed it
    QString databaseError; // set when a statement or the final commit failed
    bool complete() const { return failedLine == 0 && databaseError.isEmpty(); }
};

// Imports draw text lines in order: each line is read by its fixed columns and checked like an entered
// draw, then added or changed. A line that cannot be read or fails the check stops the import there; the
// lines before it stay stored. A line the store refuses (locked, read-only) stops it too, and nothing of the
// import is stored. status gets "正在导入第<period>期的开奖数据..." before each line is stored.
ImportResult importDrawLines(DrawStore& store, const QStringList& lines, const StatusCallback& status = {});

// 选择文件: text becomes the lines of the chosen file, one a line, for the user to look over and mend before the
// import; a file of another kind is taken too, as the import names its first line that is no draw. A file whose
// every line is empty or blank holds nothing to import: text stays as it was, and false is returned.
bool applyImportFileLines(const QStringList& lines, QString& text);

// The message for a line that stopped the import (1-based line number).
QString importLineMessage(int line);
// The status line after such a line: ImportStoppedText and how many draws went in before it.
QString importStoppedText(const ImportResult& result);

// Every stored draw as a draw text line, in period order. False on a database failure.
bool exportDrawLines(DrawStore& store, QStringList& lines);

// The file name with ".txt" appended unless it already ends in ".txt" in any letter case.
QString withTxtExtension(const QString& fileName);

// Deletes the periods (lines of the period list) in order, in one transaction: on a failure nothing is
// deleted and false is returned with the database's error. status gets "正在删除第<period>期的开奖数据..."
// before each one.
bool deletePeriods(DrawStore& store, const QStringList& periods, const StatusCallback& status = {},
                   QString* error = nullptr);

} // namespace DrawEditing
