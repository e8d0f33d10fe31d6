/*
 * Turns a GridSnapshot into clipboard text, tab-separated export lines and an HTML table page,
 * steered by an ExportMember that says which rows and captions each grid's export holds. The
 * ExportMembers factories fix those settings for each grid through member(). GridExportText and
 * GridExportHtml then walk the snapshot's rows from the member's first row and leave out hidden
 * columns. ExportFileName and WriteExportFile complete the save.
 */
#include "analysis/gridExport.h"

#include "platform/TextWriting.h"

#include <algorithm>

namespace {

const QString Tab = QStringLiteral("\t");
const QString LineBreak = QStringLiteral("\r\n");
const QString HtmlRowStart = QStringLiteral("<TR height=\"18\" align=\"Right\" valign=\"middle\" bgcolor=\"White\">");
const QString HtmlHeaderStart =
    QStringLiteral("<TR height=\"18\" align=\"Center\" valign=\"middle\" bgcolor=\"White\">");

// Sets only the given fields; textTitleRowBlank and textWritingStatus keep their struct defaults.
ExportMember member(const QString& title, ExportMember::Header header, int htmlFirstRow, bool caption, bool wholeTitle,
                    int textFirstRow, int progressOffset)
{
    ExportMember m;
    m.htmlTitle = title;
    m.htmlHeader = header;
    m.htmlFirstRow = htmlFirstRow;
    m.textCaptionLine = caption;
    m.textWholeTitle = wholeTitle;
    m.textFirstRow = textFirstRow;
    m.progressOffset = progressOffset;
    return m;
}

// Both copy forms share this loop: terminated puts a TAB after every cell and CR LF after every
// row, otherwise separators go only between them.
QString copyText(const GridSnapshot& grid, const GridRect& selection, bool terminated)
{
    if (selection.isEmpty())
        return {};
    QString text;
    for (int r = selection.top; r <= selection.bottom; ++r) {
        QString line;
        bool first = true;
        for (int c = selection.left; c <= selection.right; ++c) {
            // Hidden columns are skipped before the separator is decided, so no doubled TAB
            // appears where a hidden column was.
            if (!grid.visible(c))
                continue;
            if (!first && !terminated)
                line += Tab;
            line += grid.cell(c, r);
            if (terminated)
                line += Tab;
            first = false;
        }
        // The break goes before every row but the first, so the untermined text has no trailing CR
        // LF.
        if (r > selection.top && !terminated)
            text += LineBreak;
        text += line;
        if (terminated)
            text += LineBreak;
    }
    return text;
}

} // namespace

int GridSnapshot::colCount() const
{
    // Starts from the hidden list's length, so a column listed only there still counts; rows of
    // unequal length give the widest.
    int count = static_cast<int>(hidden.size());
    for (const QStringList& row : rows)
        count = std::max(count, static_cast<int>(row.size()));
    return count;
}

QString GridSnapshot::cell(int col, int row) const
{
    // A row shorter than the column gives empty text instead of reading past the list.
    if (row < 0 || row >= rowCount() || col < 0 || col >= rows[row].size())
        return {};
    return rows[row][col];
}

QString ExportOverwriteQuestion(const QString& fileName)
{
    return QStringLiteral("文件[") + fileName + QStringLiteral("]已经存在。\n\n[确定]—覆盖保存  [取消]—放弃保存)");
}

QString ExportProgressText(int row, int rows)
{
    return QStringLiteral("读取数据中...第") + QString::number(row) + QStringLiteral("行，共") + QString::number(rows) +
           QStringLiteral("行");
}

QString ColumnCaption(const QString& title)
{
    // e.g. "统计数据|蓝球分析|遗漏" gives "遗漏"; a title without "|" comes back whole.
    const qsizetype bar = title.lastIndexOf(QLatin1Char('|'));
    return bar < 0 ? title : title.mid(bar + 1);
}

QString GridCopyText(const GridSnapshot& grid, const GridRect& selection)
{
    return copyText(grid, selection, false);
}

QString GridCopyTextTerminated(const GridSnapshot& grid, const GridRect& selection)
{
    return copyText(grid, selection, true);
}

namespace ExportMembers {

ExportMember detail()
{
    return member(QStringLiteral("号码分析表格"), ExportMember::Header::VisibleColumns, 1, true, false, 1, 0);
}

ExportMember rate()
{
    return member(QStringLiteral("号码概率数据表格"), ExportMember::Header::None, 0, false, false, 0, 0);
}

ExportMember follow()
{
    return member(QStringLiteral("号码伴随数据表格"), ExportMember::Header::AllColumnsWholeTitle, 1, true, true, 1, 0);
}

ExportMember followSort()
{
    // With offset 1 and first row 0, row r reports r + 1 of rowCount, so the rows report 1 …
    // rowCount.
    return member(QStringLiteral("号码伴随数据表格"), ExportMember::Header::None, 0, false, false, 0, 1);
}

ExportMember link()
{
    return member(QStringLiteral("号码关联数据表格"), ExportMember::Header::VisibleColumns, 1, true, false, 1, 0);
}

ExportMember blue()
{
    return member(QStringLiteral("蓝球分析数据"), ExportMember::Header::VisibleColumns, 1, false, false, 0, 0);
}

ExportMember detailMatch()
{
    ExportMember m =
        member(QStringLiteral("详细分析数据表格"), ExportMember::Header::VisibleColumns, 1, true, false, 1, 0);
    // This is the only member that turns the writing status off; the others keep true.
    m.textWritingStatus = false;
    return m;
}

} // namespace ExportMembers

QStringList GridExportText(const GridSnapshot& grid, const ExportMember& member,
                           const std::function<void(int, int)>& progress)
{
    QStringList lines;
    const int cols = grid.colCount();
    // The caption line is built from row 0's titles; with textFirstRow 1, row 0 is not written
    // again as data.
    if (member.textCaptionLine) {
        QString line;
        for (int c = 0; c < cols; ++c) {
            if (grid.visible(c))
                line += (member.textWholeTitle ? grid.cell(c, 0) : ColumnCaption(grid.cell(c, 0))) + Tab;
        }
        lines.append(line);
    }
    // e.g. 101 rows with offset 0: total is 100, and rows 1 … 100 report 1 … 100 of 100.
    const int total = grid.rowCount() - 1 + member.progressOffset;
    for (int r = std::max(0, member.textFirstRow); r < grid.rowCount(); ++r) {
        if (progress)
            progress(r + member.progressOffset, total);
        // Row 0 is blanked only when a member starts at row 0 and sets textTitleRowBlank.
        const bool blank = r == 0 && member.textTitleRowBlank;
        QString line;
        for (int c = 0; c < cols; ++c) {
            if (grid.visible(c))
                line += (blank ? QString() : grid.cell(c, r)) + Tab;
        }
        lines.append(line);
    }
    return lines;
}

QStringList GridExportHtml(const GridSnapshot& grid, const ExportMember& member)
{
    QStringList lines;
    lines.append(QStringLiteral("<HTML>"));
    lines.append(QStringLiteral("<HEAD><TITLE>") + member.htmlTitle.toHtmlEscaped() +
                 QStringLiteral("</TITLE></HEAD>"));
    lines.append(QStringLiteral("<BODY bgcolor=\"white\">"));
    lines.append(
        QStringLiteral("<TABLE align=\"center\" cellpadding=\"2\" cellspacing=\"0\" border=\"1\" bgcolor=\"Black\">"));
    const int cols = grid.colCount();
    if (member.htmlHeader != ExportMember::Header::None) {
        QString line = HtmlHeaderStart;
        for (int c = 0; c < cols; ++c) {
            QString caption;
            // AllColumnsWholeTitle heads every column, hidden ones too, with the whole trimmed
            // title, while the data rows below still drop hidden columns.
            if (member.htmlHeader == ExportMember::Header::AllColumnsWholeTitle)
                caption = grid.cell(c, 0).trimmed();
            else if (grid.visible(c))
                caption = ColumnCaption(grid.cell(c, 0));
            else
                continue;
            line += QStringLiteral("<TH>") + caption.toHtmlEscaped() + QStringLiteral("</TH>");
        }
        lines.append(line + QStringLiteral("</TR>"));
    }
    // Members with header None start at row 0, so the title row is written as a data row.
    for (int r = std::max(0, member.htmlFirstRow); r < grid.rowCount(); ++r) {
        QString line = HtmlRowStart;
        for (int c = 0; c < cols; ++c) {
            if (grid.visible(c))
                line += QStringLiteral("<TD>") + grid.cell(c, r).toHtmlEscaped() + QStringLiteral("</TD>");
        }
        lines.append(line + QStringLiteral("</TR>"));
    }
    lines.append(QStringLiteral("</TABLE>"));
    lines.append(QStringLiteral("</BODY>"));
    lines.append(QStringLiteral("</HTML>"));
    return lines;
}

QString ExportFileName(const QString& name, ExportForm form)
{
    // e.g. in Html form "data.xls" is kept, "data" becomes "data.XLS", and "data.txt" becomes
    // "data.txt.XLS".
    const QString extension = form == ExportForm::Html ? QStringLiteral(".XLS") : QStringLiteral(".txt");
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name;
    return name + extension;
}

bool WriteExportFile(const QString& path, const QStringList& lines)
{
    return writeExportLines(path, lines);
}
