#pragma once

#include "platform/GridRect.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Clipboard copy and file exports of a grid, taken from a plain snapshot of its cells. Row 0 holds the title
// captions (levels joined by "|"); hidden columns are left out of every output but the member's header rule
// says otherwise.

struct GridSnapshot
{
    std::vector<QStringList> rows; // rows[r][c]
    std::vector<bool> hidden;      // per column; missing entries are shown

    int rowCount() const { return static_cast<int>(rows.size()); }
    int colCount() const;
    QString cell(int col, int row) const;
    bool visible(int col) const { return col >= static_cast<int>(hidden.size()) || !hidden[col]; }
};

inline const QString ExportDialogTitle = QStringLiteral("另存为文件...");
// The text entry (0) first, then the spreadsheet entry (1), in the dialog service's "name|patterns" form; both
// cases of the extensions are listed because file names on Linux are case-sensitive.
inline const QString ExportDialogFilter = QStringLiteral("文本文件(*.txt)|*.txt;*.TXT|Excel文件(*.xls)|*.xls;*.XLS");
inline const QString ExportCaption = QStringLiteral("提示");
inline const QString ExportDoneMessage = QStringLiteral("已经成功将分析数据导出到文件中！");
inline const QString ExportDoneStatus = QStringLiteral("写入成功!");
inline const QString ExportHtmlStartStatus = QStringLiteral("初始化...请稍候");
inline const QString ExportTextStartStatus = QStringLiteral("开始导出数据...");
inline const QString ExportWritingStatus = QStringLiteral("写入文件中...");
inline const QString GridHintCopyExport = QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果");

// "文件[" name "]已经存在。" two line breaks "[确定]—覆盖保存  [取消]—放弃保存)"
QString ExportOverwriteQuestion(const QString& fileName);
// "读取数据中...第" i "行，共" n "行"
QString ExportProgressText(int row, int rows);

// The part of a title caption after its last "|".
QString ColumnCaption(const QString& title);

// The selected cells of visible columns, a TAB between cells, CR LF between rows, nothing after the last.
QString GridCopyText(const GridSnapshot& grid, const GridRect& selection);
// The same with a TAB after every cell and CR LF after every row (the companionship matrix's own copy).
QString GridCopyTextTerminated(const GridSnapshot& grid, const GridRect& selection);

// What a grid's exports hold.
struct ExportMember
{
    enum class Header { None, VisibleColumns, AllColumnsWholeTitle };
    QString htmlTitle;
    Header htmlHeader = Header::VisibleColumns;
    int htmlFirstRow = 1;
    bool textCaptionLine = true;
    bool textWholeTitle = false; // the caption line holds the whole title, not its last level
    int textFirstRow = 1;
    bool textTitleRowBlank = false; // row 0, when written, holds empty cells (the titles are not data)
    bool textWritingStatus = true;  // "写入文件中..." shows before the text file is saved
    int progressOffset = 0;         // the progress shows row + offset of rowCount − 1 + offset
};

namespace ExportMembers {
ExportMember detail();     // 号码分析表格
ExportMember rate();       // 号码概率数据表格
ExportMember follow();     // 号码伴随数据表格, the matrix
ExportMember followSort(); // 号码伴随数据表格, the sorted companions
ExportMember link();       // 号码关联数据表格
ExportMember blue();       // 蓝球分析数据
ExportMember detailMatch(); // 详细分析数据表格: the detail window's match table, no "写入文件中..."
} // namespace ExportMembers

// Tab-separated lines (each cell followed by a TAB); progress(i, n) is called before each exported row.
QStringList GridExportText(const GridSnapshot& grid, const ExportMember& member,
                           const std::function<void(int, int)>& progress = {});
// The lines of the HTML table page; every inserted text is HTML-escaped.
QStringList GridExportHtml(const GridSnapshot& grid, const ExportMember& member);

enum class ExportForm { Text, Html };
// The name with ".txt" (text) or ".XLS" (HTML) appended unless it already ends so, in any case; the chosen
// form decides, not the typed extension.
QString ExportFileName(const QString& name, ExportForm form);
// Writes the lines, each ended by CR LF, replacing the file (writeExportLines: GBK when GBK holds them); false when
// the file does not hold them.
bool WriteExportFile(const QString& path, const QStringList& lines);
