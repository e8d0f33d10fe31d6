/*
 * Drives the main window's grids with key clicks and checks what Ctrl+S writes and what Ctrl+C
 * copies, on the probability and companionship grids and on three further analysis grids. Each
 * test opens a fresh window over one shared folder of ten draws and queues answers in the fake
 * dialog service before the key press. It then reads back the file requests, the messages, the
 * status line, the clipboard and the written files. Decoded lines come through Gbk::readLines, and
 * raw bytes through bytes() where line ends matter. The export folder is emptied before every
 * test, so a folder listing sees only that test's output.
 */
#include "analysis/gridExport.h"
#include "analysis/ui/FollowPage.h"
#include "analysis/ui/ProbabilityPage.h"
#include "platform/Gbk.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QTemporaryDir>

// Ctrl+C and Ctrl+S on the grids of the probability and companionship tabs.
class tst_analysisGridCommands : public QObject
{
    Q_OBJECT

private slots:
    // Builds the ten-draw program folder once for the whole class; every test's window reads it,
    // so no test may change its draws.
    void initTestCase();
    // Runs before each test: it forgets queued answers and recorded requests, and empties the
    // export folder so that fileNames can compare its whole listing.
    void init();

    void rateAsText();
    void rateAsHtmlTable();
    void fileNames_data();
    void fileNames();
    void overwriteQuestion();
    void unwritableFile();
    void followMatrixAsText();
    void followMatrixAsHtmlTable();
    void sortedCompanionsAsText();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void copyOfTheSelection();
    void windowCopyEndsEveryCell();
    void hints();
    void otherGrids_data();
    void otherGrids();

private:
    // A new window per call over the shared folder, wired to this class's fake dialogs and
    // launcher; callers check it for null before using it.
    std::unique_ptr<TMainFrm> open() { return openAnalysisWindow(*m_dir, m_dialogs, m_launcher); }
    // Joins a file name onto the export folder; the save dialogs in these tests answer with such
    // paths.
    QString out(const QString& name) const { return m_out.path() + QLatin1Char('/') + name; }
    // Decodes a written file as GBK lines. A file that cannot be read gives an empty list plus a
    // warning, so the size checks that follow fail instead of the helper.
    static QStringList read(const QString& path)
    {
        QStringList lines;
        if (!Gbk::readLines(path, lines))
            qWarning("cannot read %s", qPrintable(path));
        return lines;
    }
    // Raw bytes, for checks on line ends that decoded lines hide; empty when the file cannot be
    // opened.
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Made in initTestCase, not at construction, and shared by all tests of the class.
    std::unique_ptr<TempAppDir> m_dir;
    // Emptied and remade by init; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_out;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_analysisGridCommands::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    // A failure in initTestCase skips every test; the folder's own error text is printed.
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    QVERIFY(m_out.isValid());
}

void tst_analysisGridCommands::init()
{
    m_dialogs.clear();
    // removeRecursively deletes the folder itself, so mkpath has to make it again before any save
    // can land in it.
    QDir(m_out.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_out.path()));
}

void tst_analysisGridCommands::rateAsText()
{
    auto frm = open();
    QVERIFY(frm);
    // Setting an index the box already has emits no change, so the handler is called directly to
    // rebuild the rate grid for this term range.
    control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->setCurrentIndex(0);
    control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->setCurrentIndex(0);
    page<ProbabilityPage>(frm)->CB_glStarTermChange();
    // The queued answer for the next save dialog is a name without extension and filter 0, the
    // text filter; the export appends ".txt", as rate.txt below shows.
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("rate")), 0);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);

    // Exactly one save dialog, opened at the program folder with the export filter and with the
    // first filter preselected.
    QCOMPARE(m_dialogs.fileRequests().size(), 1);
    const FakeDialogService::FileRequest request = m_dialogs.fileRequests().at(0);
    QVERIFY(request.save);
    QCOMPARE(request.caption, QStringLiteral("另存为文件..."));
    QCOMPARE(request.filter, ExportDialogFilter);
    QCOMPARE(request.dir, frm->state().AppDir);
    QCOMPARE(request.selectedFilter, 0);

    const QString path = out(QStringLiteral("rate.txt"));
    const QStringList lines = read(path);
    // The three lines are the number row, the count row and the probability row. Reds 1 and 2
    // count 1 each, and only draw 2020001 holds them.
    QCOMPARE(lines.size(), 3); // rows 0 … 2, no caption line
    QVERIFY(lines.at(0).startsWith(QStringLiteral("号码\t1\t2\t3\t")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("次数\t1\t1\t")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("概率\t16.7\t")));
    // Every cell, the last one included, is followed by a tab, so each line ends in one.
    for (const QString& line : lines)
        QVERIFY(line.endsWith(QLatin1Char('\t')));
    // On disk every row ends in CR LF: three in all, the last one after the final tab.
    QVERIFY(bytes(path).endsWith("\t\r\n"));
    QCOMPARE(Gbk::decode(bytes(path)).count(QStringLiteral("\r\n")), 3);

    // A single information message reports success, and the status line says so too; no overwrite
    // question came up, since rate.txt did not exist before.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功将分析数据导出到文件中！"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Information);
    QCOMPARE(frm->statusText(), QStringLiteral("写入成功!"));
}

void tst_analysisGridCommands::rateAsHtmlTable()
{
    auto frm = open();
    QVERIFY(frm);
    // Filter 1 is the spreadsheet filter. The name already ends in .xls, so it is kept, and the
    // content is an HTML table rather than tab text.
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("rate.xls")), 1);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
    const QStringList lines = read(out(QStringLiteral("rate.xls")));
    // Four opening lines, one table row for each grid row, and three closing lines.
    QCOMPARE(lines.size(), 4 + 3 + 3);
    QCOMPARE(lines.at(0), QStringLiteral("<HTML>"));
    QCOMPARE(lines.at(1), QStringLiteral("<HEAD><TITLE>号码概率数据表格</TITLE></HEAD>"));
    QCOMPARE(lines.at(2), QStringLiteral("<BODY bgcolor=\"white\">"));
    QCOMPARE(lines.at(3), QStringLiteral("<TABLE align=\"center\" cellpadding=\"2\" cellspacing=\"0\" border=\"1\" "
                                         "bgcolor=\"Black\">"));
    // Data rows are right-aligned, and every cell is a TD, the row captions included.
    const QString rowStart = QStringLiteral("<TR height=\"18\" align=\"Right\" valign=\"middle\" bgcolor=\"White\">");
    QVERIFY(lines.at(4).startsWith(rowStart + QStringLiteral("<TD>号码</TD><TD>1</TD>")));
    QVERIFY(lines.at(5).startsWith(rowStart + QStringLiteral("<TD>次数</TD><TD>1</TD>")));
    QVERIFY(lines.at(6).endsWith(QStringLiteral("</TD></TR>")));
    QCOMPARE(lines.mid(7), (QStringList{"</TABLE>", "</BODY>", "</HTML>"}));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功将分析数据导出到文件中！"));
    QCOMPARE(frm->statusText(), QStringLiteral("写入成功!"));
}

void tst_analysisGridCommands::fileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    // Extensions compare without regard to case and are kept only when they match the chosen
    // filter; otherwise ".XLS" or ".txt" is appended to the whole name, so "a.txt" under the
    // spreadsheet filter becomes "a.txt.XLS".
    QTest::newRow("spreadsheet keeps .xls") << "a.xls" << 1 << "a.xls";
    QTest::newRow("spreadsheet keeps .XlS") << "a.XlS" << 1 << "a.XlS";
    QTest::newRow("spreadsheet after .txt") << "a.txt" << 1 << "a.txt.XLS";
    QTest::newRow("text after .xls") << "a.xls" << 0 << "a.xls.txt";
    QTest::newRow("text without extension") << "a" << 0 << "a.txt";
    QTest::newRow("text keeps .TXT") << "a.TXT" << 0 << "a.TXT";
}

void tst_analysisGridCommands::fileNames()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    auto frm = open();
    QVERIFY(frm);
    m_dialogs.enqueueSaveFileName(out(typed), filter);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(out(written)));
    // The folder holds only the expected name, which rules out a second file written under the
    // typed name.
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files), QStringList{written});
    const QStringList lines = read(out(written));
    // Only the spreadsheet filter writes HTML, whatever the name ends in.
    QCOMPARE(lines.value(0) == QStringLiteral("<HTML>"), filter == 1);
}

void tst_analysisGridCommands::overwriteQuestion()
{
    auto frm = open();
    QVERIFY(frm);
    const QString path = out(QStringLiteral("old.txt"));
    // A file the export will hit once ".txt" is appended to the typed "old".
    QVERIFY(Gbk::writeLines(path, {QStringLiteral("old")}));

    m_dialogs.enqueueSaveFileName(out(QStringLiteral("old")), 0);
    // Cancel on the overwrite question must leave the old single line in place and show no success
    // message.
    m_dialogs.enqueueAnswer(DialogService::Cancel);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_dialogs.messages().size(), 1);
    const FakeDialogService::Message question = m_dialogs.lastMessage();
    // The question quotes the full path, with the extension that was appended.
    QCOMPARE(question.text,
             QStringLiteral("文件[") + path + QStringLiteral("]已经存在。\n\n[确定]—覆盖保存  [取消]—放弃保存)"));
    QCOMPARE(question.caption, QStringLiteral("提示"));
    QCOMPARE(question.icon, DialogService::Icon::Question);
    QCOMPARE(question.buttons, DialogService::Ok | DialogService::Cancel);
    QCOMPARE(read(path), QStringList{QStringLiteral("old")});

    m_dialogs.clear();
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("old")), 0);
    m_dialogs.enqueueAnswer(DialogService::Ok);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
    // Ok: the question plus the success message, and the file now holds the three rate rows.
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(read(path).size(), 3);

    // A cancelled dialog writes nothing and says nothing.
    m_dialogs.clear();
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
    // The one request shows that the dialog did open before the export gave up.
    QCOMPARE(m_dialogs.fileRequests().size(), 1);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_analysisGridCommands::unwritableFile()
{
    auto frm = open();
    QVERIFY(frm);
    // A path inside folders that do not exist, so the file cannot be created.
    const QString name = out(QStringLiteral("missing/folder/x"));
    m_dialogs.enqueueSaveFileName(name, 0);
    // Cleared first, so the comparison below proves that the failure wrote its message to the
    // status line.
    frm->setStatusText(QString());
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    // The warning names the file with the ".txt" that the export appended.
    QVERIFY(m_dialogs.lastMessage().text.contains(name + QStringLiteral(".txt")));
    QCOMPARE(frm->statusText(), m_dialogs.lastMessage().text);
}

void tst_analysisGridCommands::followMatrixAsText()
{
    auto frm = open();
    QVERIFY(frm);
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("follow")), 0);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow")), Qt::Key_S, Qt::ControlModifier);
    const QStringList lines = read(out(QStringLiteral("follow.txt")));
    // Unlike the rate grid, the companionship grid writes its caption row: 33 ball numbers after
    // two empty fixed columns. Then come a count row and a probability row for each of the 33
    // reds, so rows 2k−1 and 2k belong to red k.
    QCOMPARE(lines.size(), 1 + 66);
    QString captions = QStringLiteral("\t\t");
    for (int k = 1; k <= 33; ++k)
        captions += QString::number(k) + QLatin1Char('\t');
    QCOMPARE(lines.at(0), captions);
    QVERIFY(lines.at(1).startsWith(QStringLiteral("1\t次数：\t1\t1\t1\t1\t1\t1\t0\t")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("1\t概率：\t1.00\t")));
    QVERIFY(lines.at(66).startsWith(QStringLiteral("33\t概率：\t0\t")));
    QCOMPARE(frm->statusText(), QStringLiteral("写入成功!"));
}

void tst_analysisGridCommands::followMatrixAsHtmlTable()
{
    auto frm = open();
    QVERIFY(frm);
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("follow")), 1);
    // The window's own Ctrl+S gives the same file as the grid's.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    // FormKeyDown is called directly with an untargeted key event; the window accepts it and
    // exports the companionship grid, as the title read below shows.
    frm->FormKeyDown(&key);
    QVERIFY(key.isAccepted());
    const QStringList lines = read(out(QStringLiteral("follow.XLS")));
    // Four opening lines, the caption row, 66 data rows and three closing lines.
    QCOMPARE(lines.size(), 4 + 1 + 66 + 3);
    QCOMPARE(lines.at(1), QStringLiteral("<HEAD><TITLE>号码伴随数据表格</TITLE></HEAD>"));
    // Caption rows are centred and use TH cells, with two empty ones over the fixed columns.
    QString header = QStringLiteral("<TR height=\"18\" align=\"Center\" valign=\"middle\" bgcolor=\"White\">"
                                    "<TH></TH><TH></TH>");
    for (int k = 1; k <= 33; ++k)
        header += QStringLiteral("<TH>") + QString::number(k) + QStringLiteral("</TH>");
    QCOMPARE(lines.at(4), header + QStringLiteral("</TR>"));
    QVERIFY(lines.at(5).contains(QStringLiteral("<TD>1</TD><TD>次数：</TD><TD>1</TD>")));
}

void tst_analysisGridCommands::sortedCompanionsAsText()
{
    auto frm = open();
    QVERIFY(frm);
    // Row 13 is the count row of red 7 (2 × 7 − 1); the click fills the sorted grid with red 7's
    // companions.
    page<FollowPage>(frm)->ESG_FollowCellClick(3, 13);
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("sorted")), 0);
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort")), Qt::Key_S, Qt::ControlModifier);
    const QStringList lines = read(out(QStringLiteral("sorted.txt")));
    QCOMPARE(lines.size(), 3); // rows 0 … 2 without a caption line
    // Red 7 leads its own list with 3, from draws 2020002, 2020005 and 2020008, and red 8 follows.
    // Like the rate grid, this grid writes no caption line.
    QVERIFY(lines.at(0).startsWith(QStringLiteral("\t\t7\t8\t")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("7\t次数：\t3\t")));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("7\t概率：\t1.00\t")));
}

void tst_analysisGridCommands::otherKeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Each row differs from Ctrl+S or Ctrl+C by one extra modifier, one missing modifier or
    // another key.
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
}

void tst_analysisGridCommands::otherKeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto frm = open();
    QVERIFY(frm);
    // A marker on the clipboard and a queued file name: any copy would overwrite the marker, and
    // any save would open a dialog and show up as a file request.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    m_dialogs.enqueueSaveFileName(out(QStringLiteral("x")), 0);
    // The same key goes to all three grids and then to the window's own handler.
    for (ExtStringGrid* grid : {control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")),
                                control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow")),
                                control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))})
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    frm->FormKeyDown(&event);
    QVERIFY(m_dialogs.fileRequests().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void tst_analysisGridCommands::copyOfTheSelection()
{
    auto frm = open();
    QVERIFY(frm);
    control<QComboBox>(frm, QStringLiteral("CB_glStarTerm"))->setCurrentIndex(0);
    control<QComboBox>(frm, QStringLiteral("CB_glEndTerm"))->setCurrentIndex(0);
    page<ProbabilityPage>(frm)->CB_glStarTermChange();
    // Columns 6 … 8 of rows 0 … 1 hold the numbers and their counts. Reds 7 and 8 count 0, so the
    // term range leaves out draw 2020002. The copy puts tabs between cells and CR LF between rows,
    // with nothing after the last cell.
    control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate"))->setGridSelection(GridRect{6, 0, 8, 1});
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("6\t7\t8\r\n1\t0\t0"));

    // Whole rows of the matrix: the fixed columns stay out.
    control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->setGridSelection(GridRect{2, 1, 34, 2});
    // Columns 2 … 34 of rows 1 … 2 are red 1's count and probability rows over all 33 reds: 33
    // cells with 32 tabs per row, and no CR LF after the last row.
    QTest::keyClick(control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow")), Qt::Key_C, Qt::ControlModifier);
    const QStringList rows = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.at(0).startsWith(QStringLiteral("1\t1\t1\t1\t1\t1\t0\t")));
    QVERIFY(!rows.at(0).endsWith(QLatin1Char('\t')));
    QCOMPARE(rows.at(1).count(QLatin1Char('\t')), 32);
}

void tst_analysisGridCommands::windowCopyEndsEveryCell()
{
    auto frm = open();
    QVERIFY(frm);
    // The same 33 × 2 cells as in copyOfTheSelection, but copied through the window's handler.
    control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->setGridSelection(GridRect{2, 1, 34, 2});
    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    frm->FormKeyDown(&key);
    const QString text = QGuiApplication::clipboard()->text();
    // Here every cell ends with a tab and every row with CR LF, so a row holds 33 tabs and
    // splitting leaves an empty piece after the last CR LF.
    QVERIFY(text.endsWith(QStringLiteral("\t\r\n")));
    const QStringList rows = text.split(QStringLiteral("\r\n"));
    QCOMPARE(rows.size(), 3); // two rows, each ended by CR LF
    QCOMPARE(rows.at(0).count(QLatin1Char('\t')), 33);
    QVERIFY(rows.at(2).isEmpty());
}

void tst_analysisGridCommands::hints()
{
    auto frm = open();
    QVERIFY(frm);
    // Four grids share this hint, written with a full-width space between its two parts;
    // ESG_Detail and ESG_Link have their own texts.
    const QString hint = QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果");
    const QList<QPair<ExtStringGrid*, QString>> grids{
        {control<ExtStringGrid>(frm, QStringLiteral("ESG_Rate")), hint},
        {control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow")), hint},
        {control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort")), hint},
        {control<ExtStringGrid>(frm, QStringLiteral("ESG_Blue")), hint},
        {control<ExtStringGrid>(frm, QStringLiteral("ESG_Detail")),
         QStringLiteral("[Ctrl+C]-复制　[Ctrl+S]-导出　双击数据表中任意一格进行上下期详细分析")},
        {control<ExtStringGrid>(frm, QStringLiteral("ESG_Link")),
         QStringLiteral("提示：[Ctrl+C]-复制选定　[Ctrl+S]-导出结果　双击左键进入上下期详细分析")},
    };
    for (const auto& [grid, text] : grids) {
        // The grid's enter and leave signals alone drive the status line: the hint is set on
        // entering and emptied on leaving.
        emit grid->mouseEntered();
        QCOMPARE(frm->statusText(), text);
        emit grid->mouseLeft();
        QCOMPARE(frm->statusText(), QString());
    }
}

void tst_analysisGridCommands::otherGrids_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("text");
    // The expected text export of the grid set up below. For these two grids a caption keeps only
    // the part after its last "|", and the hidden column 2 is left out.
    const QStringList withCaptions{"期 号\t1\t", "2020001\t5\t", "平 均\t5.0\t"};
    QTest::newRow("number analysis") << "ESG_Detail"
                                     << "号码分析表格" << withCaptions;
    QTest::newRow("linkage") << "ESG_Link"
                             << "号码关联数据表格" << withCaptions;
    // The blue grid writes its captions whole, group path included.
    QTest::newRow("blue zone") << "ESG_Blue"
                               << "蓝球分析数据"
                               << QStringList{"开奖号码|期 号\t统计数据|红球分析|频次分析|频次分布图|1\t",
                                              "2020001\t5\t", "平 均\t5.0\t"};
}

void tst_analysisGridCommands::otherGrids()
{
    QFETCH(QString, grid);
    QFETCH(QString, title);
    QFETCH(QStringList, text);
    auto frm = open();
    QVERIFY(frm);
    auto* g = control<ExtStringGrid>(frm, grid);
    QVERIFY(g);
    // Row 0 holds the captions and rows 1 … 2 the data. Column 2 is hidden and never appears in
    // any output below.
    g->setColCount(3);
    g->setRowCount(3);
    g->setTitle(0, QStringLiteral("开奖号码|期 号"));
    g->setTitle(1, QStringLiteral("统计数据|红球分析|频次分析|频次分布图|1"));
    g->setTitle(2, QStringLiteral("hidden"));
    g->setColumnVisible(2, false);
    g->setCells(0, 1, QStringLiteral("2020001"));
    g->setCells(1, 1, QStringLiteral("5"));
    g->setCells(0, 2, QStringLiteral("平 均"));
    g->setCells(1, 2, QStringLiteral("5.0"));

    m_dialogs.enqueueSaveFileName(out(QStringLiteral("t")), 0);
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
    // One line per row, each cell ending in a tab, with the hidden column skipped.
    QCOMPARE(read(out(QStringLiteral("t.txt"))), text);

    m_dialogs.enqueueSaveFileName(out(QStringLiteral("h")), 1);
    QTest::keyClick(g, Qt::Key_S, Qt::ControlModifier);
    const QStringList html = read(out(QStringLiteral("h.XLS")));
    // Each grid gives its HTML page its own title. Header cells keep only the last caption part,
    // even for the blue grid, whose text export keeps them whole.
    QCOMPARE(html.value(1), QStringLiteral("<HEAD><TITLE>") + title + QStringLiteral("</TITLE></HEAD>"));
    QVERIFY(html.value(4).endsWith(QStringLiteral("<TH>期 号</TH><TH>1</TH></TR>")));
    QVERIFY(html.value(5).endsWith(QStringLiteral("<TD>2020001</TD><TD>5</TD></TR>")));

    // Columns 0 … 2 of rows 1 … 2 with column 2 hidden, so the copy holds two cells per row.
    g->setGridSelection(GridRect{0, 1, 2, 2});
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2020001\t5\r\n平 均\t5.0"));
}

TAVRIN_TEST_MAIN(tst_analysisGridCommands)
#include "tst_analysisGridCommands.moc"
