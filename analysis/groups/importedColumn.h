#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// 任意导入数据: a column of the number-analysis grid filled from a text file of the user's, one value a line,
// the file's last line against the range's last draw row.
inline const QString ImportedColumnTitle = QStringLiteral("统计数据|红球分析|导入的数据");
inline constexpr int ImportedColumnWidth = 100;
// The most a long line of the file widens the column; it shows whole as the cell's tooltip.
inline constexpr int ImportedColumnMostWidth = 200;
inline const QString ImportedColumnHint = QStringLiteral("从文件载入数据");
inline const QString ImportedColumnFilter = QStringLiteral("投注列表(.txt)|*.TXT");
inline const QString ImportedColumnLoadingStatus = QStringLiteral("从文件载入数据...");
inline const QString ImportedColumnDoneStatus = QStringLiteral("完成");
// A file whose every line is empty or blank (an empty file): followed by the file.
inline const QString ImportedColumnNothingRead = QStringLiteral("所选择的文件中没有数据，未作任何改动：");

// The values of a column file: its text (Gbk::decodeText: GBK, or UTF-8 as an editor saves it) split at LF, CRLF
// or CR; a line end after the last line adds no value. Values are kept as they stand, empty ones included.
QStringList ImportedColumnLines(const QByteArray& bytes);

// The cells of draw rows 1 … rows: the last value in the last row, the one before it a row higher, and so on;
// rows above the first value placed are empty, values above row 1 are left out.
std::vector<QString> ImportedColumnCells(const QStringList& values, int rows);

// What a read of the column file does to the column's cells of draw rows 1 … cells.size(): they become
// ImportedColumnCells of the values, unless no value holds more than blanks (an empty file), which would only
// empty the column: then they stay, and false is returned.
bool applyImportedColumn(const QStringList& values, std::vector<QString>& cells);
