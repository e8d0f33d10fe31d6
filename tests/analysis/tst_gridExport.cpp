/*
 * Tests how a grid snapshot becomes clipboard text, tab-separated text files and HTML tables, and
 * how export files are named, written and read back. sample() supplies a title row and four data
 * rows with one hidden column. Each export member decides which title form is used, whether a
 * header row is written and which rows are reported to the progress callback. Written files are
 * GBK-encoded lines ending in CRLF. The two message texts are also checked.
 */
#include "analysis/gridExport.h"

#include "platform/Gbk.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registered so QFETCH can carry these types through data rows.
Q_DECLARE_METATYPE(GridRect)
Q_DECLARE_METATYPE(ExportForm)

class tst_gridExport : public QObject
{
    Q_OBJECT

private slots:
    void copy_data();
    void copy();
    void copyTerminated();
    void caption_data();
    void caption();
    void fileName_data();
    void fileName();
    void textOfDetail();
    void textWithoutCaptionLine_data();
    void textWithoutCaptionLine();
    void htmlOfDetail();
    void htmlOfFollow();
    void htmlWithoutHeader();
    void writtenFilesReadBack_data();
    void writtenFilesReadBack();
    void unwritableFile();
    void texts();
};

namespace {

// Title row and four data rows; cell (c, r) reads "c,r"; column 3 hidden.
GridSnapshot sample()
{
    GridSnapshot grid;
    // Column 2's title has surrounding spaces and column 4's has characters HTML must escape; the
    // cases check trimming and escaping on them.
    grid.rows.push_back({QStringLiteral("开奖号码|期 号"), QStringLiteral("开奖号码|红|1"), QStringLiteral(" 统计 "),
                         QStringLiteral("统计数据|红球分析|和值分析|和"), QStringLiteral("x|<a&b>")});
    for (int r = 1; r <= 4; ++r) {
        QStringList row;
        for (int c = 0; c < 5; ++c)
            row.append(QStringLiteral("%1,%2").arg(c).arg(r));
        grid.rows.push_back(row);
    }
    // Hidden column 3 is skipped by copies and by the caption-based exports.
    grid.hidden = {false, false, false, true, false};
    return grid;
}

} // namespace

void tst_gridExport::copy_data()
{
    QTest::addColumn<GridRect>("selection");
    QTest::addColumn<QString>("text");
    // GridRect fields read as left, top, right, bottom. Cells are joined by tabs and rows by CRLF
    // with no trailing one, and hidden column 3 leaves no cell.
    QTest::newRow("columns 2 to 4 of rows 3 to 4, 3 hidden")
        << GridRect{2, 3, 4, 4} << QStringLiteral("2,3\t4,3\r\n2,4\t4,4");
    QTest::newRow("one cell") << GridRect{1, 1, 1, 1} << QStringLiteral("1,1");
    // A selection of only hidden cells over two rows still gives two lines, both empty, joined by
    // one CRLF.
    QTest::newRow("only hidden cells give empty lines") << GridRect{3, 1, 3, 2} << QStringLiteral("\r\n");
    QTest::newRow("empty selection") << GridRect{} << QString();
}

void tst_gridExport::copy()
{
    QFETCH(GridRect, selection);
    QFETCH(QString, text);
    QCOMPARE(GridCopyText(sample(), selection), text);
}

void tst_gridExport::copyTerminated()
{
    // The terminated form ends every cell with a tab and every row with CRLF; an empty selection
    // still gives an empty string.
    QCOMPARE(GridCopyTextTerminated(sample(), GridRect{2, 1, 4, 2}), QStringLiteral("2,1\t4,1\t\r\n2,2\t4,2\t\r\n"));
    QCOMPARE(GridCopyTextTerminated(sample(), GridRect{}), QString());
}

void tst_gridExport::caption_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    // The caption is the text after the last '|': a title without one is returned whole, and a
    // trailing bar gives an empty caption.
    QTest::newRow("deep") << QStringLiteral("统计数据|红球分析|频次分析|频次分布图|1") << QStringLiteral("1");
    QTest::newRow("plain") << QStringLiteral("期 号") << QStringLiteral("期 号");
    QTest::newRow("trailing bar") << QStringLiteral("a|") << QString();
}

void tst_gridExport::caption()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QCOMPARE(ColumnCaption(title), caption);
}

void tst_gridExport::fileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ExportForm>("form");
    QTest::addColumn<QString>("result");
    // Under Html, .xls is kept in any case and anything else gets ".XLS" appended. Under Text,
    // only .txt in any case is kept, otherwise ".txt" is appended.
    QTest::newRow("xls kept") << QStringLiteral("/t/a.xls") << ExportForm::Html << QStringLiteral("/t/a.xls");
    QTest::newRow("XLS kept") << QStringLiteral("/t/a.XlS") << ExportForm::Html << QStringLiteral("/t/a.XlS");
    QTest::newRow("txt under excel") << QStringLiteral("/t/a.txt") << ExportForm::Html
                                     << QStringLiteral("/t/a.txt.XLS");
    QTest::newRow("xls under text") << QStringLiteral("/t/a.xls") << ExportForm::Text << QStringLiteral("/t/a.xls.txt");
    QTest::newRow("TXT kept") << QStringLiteral("/t/a.TXT") << ExportForm::Text << QStringLiteral("/t/a.TXT");
    QTest::newRow("bare text") << QStringLiteral("/t/a") << ExportForm::Text << QStringLiteral("/t/a.txt");
    QTest::newRow("bare excel") << QStringLiteral("/t/a") << ExportForm::Html << QStringLiteral("/t/a.XLS");
}

void tst_gridExport::fileName()
{
    QFETCH(QString, name);
    QFETCH(ExportForm, form);
    QFETCH(QString, result);
    QCOMPARE(ExportFileName(name, form), result);
}

void tst_gridExport::textOfDetail()
{
    QList<QPair<int, int>> progress;
    // The callback is called once per data row with its number and the data row count, 1 to 4 of
    // 4.
    const QStringList lines = GridExportText(sample(), ExportMembers::detail(), [&progress](int i, int n) {
        progress.append({i, n});
    });
    QCOMPARE(lines.size(), 5);
    // The detail header uses captions untrimmed and unescaped, skips hidden column 3 and ends
    // every cell with a tab.
    QCOMPARE(lines[0], QStringLiteral("期 号\t1\t 统计 \t<a&b>\t"));
    QCOMPARE(lines[1], QStringLiteral("0,1\t1,1\t2,1\t4,1\t"));
    QCOMPARE(lines[4], QStringLiteral("0,4\t1,4\t2,4\t4,4\t"));
    QCOMPARE(progress, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    const QStringList follow = GridExportText(sample(), ExportMembers::follow());
    // The follow member writes whole titles instead of captions, still skipping the hidden column.
    QCOMPARE(follow[0], QStringLiteral("开奖号码|期 号\t开奖号码|红|1\t 统计 \tx|<a&b>\t"));
}

void tst_gridExport::textWithoutCaptionLine_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("total");
    QTest::newRow("rate") << 0 << QList<int>{0, 1, 2, 3, 4} << 4;
    QTest::newRow("sorted companions") << 1 << QList<int>{1, 2, 3, 4, 5} << 5;
    QTest::newRow("blue") << 2 << QList<int>{0, 1, 2, 3, 4} << 4;
}

void tst_gridExport::textWithoutCaptionLine()
{
    QFETCH(int, which);
    QFETCH(QList<int>, numbers);
    QFETCH(int, total);
    // These three members report different row ranges, 0 to 4 of 4 or 1 to 5 of 5. Each writes the
    // title row with whole titles.
    const ExportMember member = which == 0   ? ExportMembers::rate()
                                : which == 1 ? ExportMembers::followSort()
                                             : ExportMembers::blue();
    QList<int> seen;
    const QStringList lines = GridExportText(sample(), member, [&](int i, int n) {
        seen.append(i);
        QCOMPARE(n, total);
    });
    QCOMPARE(seen, numbers);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("开奖号码|期 号\t开奖号码|红|1\t 统计 \tx|<a&b>\t"));
}

void tst_gridExport::htmlOfDetail()
{
    const QStringList lines = GridExportHtml(sample(), ExportMembers::detail());
    const QStringList expected{
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD><TITLE>号码分析表格</TITLE></HEAD>"),
        QStringLiteral("<BODY bgcolor=\"white\">"),
        QStringLiteral("<TABLE align=\"center\" cellpadding=\"2\" cellspacing=\"0\" border=\"1\" bgcolor=\"Black\">"),
        QStringLiteral("<TR height=\"18\" align=\"Center\" valign=\"middle\" bgcolor=\"White\"><TH>期 号</TH><TH>1</TH>"
                       "<TH> 统计 </TH><TH>&lt;a&amp;b&gt;</TH></TR>"),
        QStringLiteral("<TR height=\"18\" align=\"Right\" valign=\"middle\" bgcolor=\"White\"><TD>0,1</TD><TD>1,1</TD>"
                       "<TD>2,1</TD><TD>4,1</TD></TR>"),
    };
    QCOMPARE(lines.mid(0, 6), expected);
    // Four opening lines, one header row, four data rows and three closing lines.
    QCOMPARE(lines.size(), 4 + 1 + 4 + 3);
    QCOMPARE(lines.mid(9),
             (QStringList{QStringLiteral("</TABLE>"), QStringLiteral("</BODY>"), QStringLiteral("</HTML>")}));
}

void tst_gridExport::htmlOfFollow()
{
    GridSnapshot grid = sample();
    grid.rows[2][4] = QStringLiteral("\"<script>\"");
    const QStringList lines = GridExportHtml(grid, ExportMembers::follow());
    QCOMPARE(lines[1], QStringLiteral("<HEAD><TITLE>号码伴随数据表格</TITLE></HEAD>"));
    // Every column, whole titles trimmed.
    QCOMPARE(lines[4], QStringLiteral("<TR height=\"18\" align=\"Center\" valign=\"middle\" bgcolor=\"White\">"
                                      "<TH>开奖号码|期 号</TH><TH>开奖号码|红|1</TH><TH>统计</TH>"
                                      "<TH>统计数据|红球分析|和值分析|和</TH><TH>x|&lt;a&amp;b&gt;</TH></TR>"));
    // Quotes and angle brackets are both escaped, so no raw script tag survives anywhere in the
    // output.
    QVERIFY(lines[6].contains(QStringLiteral("<TD>&quot;&lt;script&gt;&quot;</TD>")));
    QVERIFY(!lines.join(QString()).contains(QStringLiteral("<script>")));
}

void tst_gridExport::htmlWithoutHeader()
{
    const QStringList lines = GridExportHtml(sample(), ExportMembers::rate());
    // No header row; rows 0 … last.
    QCOMPARE(lines.size(), 4 + 5 + 3);
    QVERIFY(lines[4].startsWith(QStringLiteral("<TR height=\"18\" align=\"Right\"")));
    QVERIFY(lines[4].contains(QStringLiteral("<TD>开奖号码|期 号</TD>")));
    QCOMPARE(GridExportHtml(sample(), ExportMembers::blue()).size(), 4 + 1 + 4 + 3);
}

void tst_gridExport::writtenFilesReadBack_data()
{
    QTest::addColumn<ExportForm>("form");
    QTest::newRow("text") << ExportForm::Text;
    QTest::newRow("html") << ExportForm::Html;
}

void tst_gridExport::writtenFilesReadBack()
{
    QFETCH(ExportForm, form);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    GridSnapshot grid = sample();
    grid.rows[1][1] = QStringLiteral("<&>红");
    const QStringList lines = form == ExportForm::Text ? GridExportText(grid, ExportMembers::detail())
                                                       : GridExportHtml(grid, ExportMembers::detail());
    // ExportFileName adds the extension to the bare name, ".XLS" or ".txt", as the checks below
    // expect.
    const QString path = ExportFileName(dir.filePath(QStringLiteral("导出")), form);
    QVERIFY(WriteExportFile(path, lines));
    // Replaces an existing file.
    QVERIFY(WriteExportFile(path, lines));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    // Every line, the last included, ends with CRLF, so the CRLF count equals the line count.
    QCOMPARE(bytes.count("\r\n"), lines.size());
    QCOMPARE(bytes, Gbk::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    QStringList read;
    QVERIFY(Gbk::readLines(path, read));
    QCOMPARE(read, lines);
    if (form == ExportForm::Html) {
        QVERIFY(path.endsWith(QStringLiteral(".XLS")));
        QVERIFY(read[5].contains(QStringLiteral("<TD>&lt;&amp;&gt;红</TD>")));
    } else {
        QVERIFY(path.endsWith(QStringLiteral(".txt")));
        QCOMPARE(read[1], QStringLiteral("0,1\t<&>红\t2,1\t4,1\t"));
    }
}

void tst_gridExport::unwritableFile()
{
    QTemporaryDir dir;
    // Parent folders are not created, so writing under a missing folder returns false.
    QVERIFY(!WriteExportFile(dir.filePath(QStringLiteral("missing/folder/a.txt")), {QStringLiteral("x")}));
}

void tst_gridExport::texts()
{
    QCOMPARE(ExportOverwriteQuestion(QStringLiteral("/t/a.txt")),
             QStringLiteral("文件[/t/a.txt]已经存在。\n\n[确定]—覆盖保存  [取消]—放弃保存)"));
    // The progress text takes the current row and the total.
    QCOMPARE(ExportProgressText(3, 66), QStringLiteral("读取数据中...第3行，共66行"));
}

TAVRIN_TEST_MAIN(tst_gridExport)
#include "tst_gridExport.moc"
