/*
 * Qt Test suite that drives the streak auto-analysis window through its named controls, as a user
 * would from the main window. Each test starts in a fresh temporary app directory built from six
 * draws, with the main window shown and a fake dialog service that answers every unqueued dialog
 * with Ok. open() triggers menu item N59 and keeps the window in m_window. run() writes a group
 * file, starts the analysis and waits for analysisFinished. column() reads grid cells below the
 * header row. Tests queue file names and answers on the fake dialog service before the click that
 * asks for them.
 */
#include "betting/filter/batchFilterFile.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"
#include "platform/Gbk.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/streak/streakAnalysis.h"
#include "schemes/ui/autoAnalysis.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/GridTooltip.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Every test's TempAppDir is built from these six records, so the expected grid figures, averages
// and sort orders below hold only for these values.
std::vector<DrawRecord> streakDraws()
{
    return {{2020001, 1, 10, 11, 12, 13, 14, 1}, {2020002, 15, 16, 17, 18, 19, 20, 2},
            {2020003, 1, 2, 21, 22, 23, 24, 3},  {2020004, 1, 4, 25, 26, 27, 28, 4},
            {2020005, 2, 4, 29, 30, 31, 32, 5},  {2020006, 1, 4, 5, 6, 7, 8, 6}};
}

// Over those draws, with 连续有出号 and 历史出号: "1 2" (longest 1, current 4), "5" (0, 1), "2 4 6" (0, 4) and
// the last group (0, 2) are listed; "1" (2, 1) and "20 29" (1, 0) are not.
const QByteArray GroupFile = "1 2\r\n1\r\nno group here\r\n5\r\n2 4 6\r\n20 29\r\n5 6 7 8 29 30 31 32\r\n";

} // namespace

// QtTest runs each private slot with init() before it and cleanup() after it, so no window, file
// or dialog state carries from one test to the next.
class tst_autoAnalysis : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnceFromTheMenu();
    void settings();
    void missingFile();
    void runFillsTheGrid();
    void longGroupLeavesTheFiguresInView();
    void marksAndExport();
    void exportRefusals();
    void exportKeepsCountsOnOneLine();
    void exportKeepsCharactersOrRefusesBrokenOnes_data();
    void exportKeepsCharactersOrRefusesBrokenOnes();
    void sorting();
    void selectAndCopy();
    void closingDuringARunWaits();

private:
    // Looks controls up by object name inside the analysis window. m_window is null until open()
    // has run, so call open() first.
    template <typename T> T* ctl(const char* name) { return control<T>(m_window, QString::fromLatin1(name)); }
    void open();
    void run(const QByteArray& groups);
    // Panel 0 of the main window's status bar is where the analysis reports its found count and
    // the end of a sort.
    QString mainStatus() { return control<PanelStatusBar>(m_frm, QStringLiteral("StatusBar1"))->panelText(0); }
    QStringList column(int col);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    // A QPointer becomes null once the window is destroyed, which closingDuringARunWaits checks
    // after closing.
    QPointer<TautoAnalysisFrm> m_window;
};

void tst_autoAnalysis::init()
{
    m_dir = std::make_unique<TempAppDir>(streakDraws());
    m_dialogs.clear();
    // With Ok as the default, a message the test did not queue an answer for is answered at once
    // instead of waiting.
    m_dialogs.setDefaultAnswer(DialogService::Ok);
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_autoAnalysis::cleanup()
{
    // Deleting a null pointer does nothing. This covers tests that never opened the window and
    // tests in which it was already destroyed.
    delete m_window.data();
    m_frm.reset();
    m_dir.reset();
}

void tst_autoAnalysis::open()
{
    // A second trigger must show the same window again, so autoAnalysisFrm() yields the single
    // instance (checked in opensOnceFromTheMenu).
    m_frm->menuItem(QStringLiteral("N59"))->trigger();
    m_window = qobject_cast<TautoAnalysisFrm*>(m_frm->autoAnalysisFrm());
    QVERIFY(m_window);
}

void tst_autoAnalysis::run(const QByteArray& groups)
{
    const QString path = m_dir->path() + QStringLiteral("groups.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(groups);
    file.close();
    ctl<QLineEdit>("Edit1")->setText(path);
    // The spy is made before the click so that a run finishing synchronously inside click() is
    // still counted.
    QSignalSpy finished(m_window.data(), &TautoAnalysisFrm::analysisFinished);
    ctl<QPushButton>("BitBtn1")->click();
    // Either the start button is disabled while the run goes on, or the run had already finished
    // by the time click() returned.
    QVERIFY(!ctl<QPushButton>("BitBtn1")->isEnabled() || finished.size() == 1);
    // Waits only when the signal has not arrived yet, bounded by ArrivalWaitMs.
    QVERIFY(finished.size() == 1 || finished.wait(ArrivalWaitMs));
    QVERIFY(ctl<QPushButton>("BitBtn1")->isEnabled());
}

QStringList tst_autoAnalysis::column(int col)
{
    // Row 0 is the header, so reading starts at row 1. An unfilled grid still has one blank data
    // row, which gives {""}.
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    QStringList cells;
    for (int r = 1; r < grid->rowCount(); ++r)
        cells << grid->cells(col, r);
    return cells;
}

void tst_autoAnalysis::opensOnceFromTheMenu()
{
    open();
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("号码组合出号自动分析"));
    QCOMPARE(m_window->windowModality(), Qt::NonModal);
    QCOMPARE(m_window->parentWidget(), m_frm.get());
    QVERIFY(m_frm->isEnabled());
    QCOMPARE(column(1), QStringList{""});
    // Edit2 holds the counts each exported condition gets, as the 个数= lines in marksAndExport
    // show.
    QCOMPARE(ctl<QLineEdit>("Edit2")->text(), QStringLiteral("0 1 2"));
    const QPointer<TautoAnalysisFrm> first = m_window;
    open();
    // Reopening from the menu raises the existing window rather than creating a second child.
    QCOMPARE(m_window, first);
    QCOMPARE(m_frm->findChildren<TautoAnalysisFrm*>().size(), 1);
}

void tst_autoAnalysis::settings()
{
    open();
    auto* conditions = ctl<RadioGroup>("RadioGroup1");
    QCOMPARE(conditions->count(), 9);
    QCOMPARE(ctl<RadioGroup>("RadioGroup2")->itemIndex(), 0);
    auto* n = ctl<QComboBox>("ComboBox1");
    QCOMPARE(n->count(), 7);
    for (int c = 0; c < 9; ++c) {
        conditions->setItemIndex(c);
        // ComboBox1 is enabled only for conditions 2 to 4 of the nine.
        QCOMPARE(n->isEnabled(), c >= 2 && c <= 4);
    }
    // The queued name is returned by the next open-file dialog. The request is expected to start
    // in the app directory and carry the caption below.
    m_dialogs.enqueueOpenFileName(QStringLiteral("/some/groups.txt"));
    ctl<QToolButton>("SpeedButton1")->click();
    QCOMPARE(ctl<QLineEdit>("Edit1")->text(), QStringLiteral("/some/groups.txt"));
    QCOMPARE(m_dialogs.fileRequests().last().dir, m_dir->path());
    QCOMPARE(m_dialogs.fileRequests().last().caption, QStringLiteral("选择号码组合文件"));
}

void tst_autoAnalysis::missingFile()
{
    open();
    ctl<QLineEdit>("Edit1")->setText(m_dir->path() + QStringLiteral("none.txt"));
    ctl<QPushButton>("BitBtn1")->click();
    // A missing file is refused with a message before any run starts.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("未选定号码组合文件或文件不存在！"));
    QVERIFY(!m_window->running());
}

void tst_autoAnalysis::runFillsTheGrid()
{
    open();
    run(GroupFile);
    // Of the seven lines, "no group here" yields no numbers, and "1" and "20 29" fail the listing
    // test, so four rows remain, shown with two-digit reds.
    QCOMPARE(column(1), (QStringList{"01 02", "05", "02 04 06", "05 06 07 08 29 30 31 32"}));
    QCOMPARE(column(0), (QStringList{"1", "1", "1", "1"}));
    QCOMPARE(column(2), (QStringList{"1", "0", "0", "0"}));
    QCOMPARE(column(3), (QStringList{"4", "1", "4", "2"}));
    // Column 5 matches the group's hits in the six numbers after each record's first field, summed
    // over the draws and divided by six. "1 2" hits 1+0+2+1+1+1=6, giving 1.00. "05" is hit only
    // in the last draw, giving 1/6=0.17. The last group is hit 4+4 times, giving 1.33.
    QCOMPARE(column(5), (QStringList{"1.00", "0.17", "1.00", "1.33"}));
    QCOMPARE(column(10), (QStringList{"---", "---", "---", "---"}));
    QCOMPARE(mainStatus(), QStringLiteral("找到组合数：4"));

    // A file without groups is refused by name: the grid keeps the rows of the run before.
    const QString path = m_dir->path() + QStringLiteral("nothing.txt");
    QFile nothing(path);
    QVERIFY(nothing.open(QIODevice::WriteOnly) && nothing.write("nothing\r\n") > 0);
    nothing.close();
    ctl<QLineEdit>("Edit1")->setText(path);
    m_dialogs.clear();
    ctl<QPushButton>("BitBtn1")->click();
    QVERIFY(!m_window->running());
    // The message ends with the file's path in native separators.
    QCOMPARE(m_dialogs.messageTexts(), QStringList{StreakTexts::NoGroupsRead + QDir::toNativeSeparators(path)});
    QCOMPARE(column(1), (QStringList{"01 02", "05", "02 04 06", "05 06 07 08 29 30 31 32"}));
    QCOMPARE(mainStatus(), QStringLiteral("找到组合数：4"));
}

// A group of all 33 reds (every draw hits it, so it is listed) is cut where the window's width leaves room for it
// and shows whole as its tooltip: 平均出号 … 分析内容 stay in view without a scroll.
void tst_autoAnalysis::longGroupLeavesTheFiguresInView()
{
    open();
    QStringList numbers;
    QStringList shown;
    for (int n = 1; n <= 33; ++n) {
        numbers << QString::number(n);
        shown << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    run(numbers.join(u' ').toLatin1() + "\r\n");
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    const QString whole = shown.join(u' ');
    QCOMPARE(column(1), QStringList{whole});
    // Lets pending layout and resize events run, so the header length is measured after the grid
    // has fitted its columns.
    QCoreApplication::processEvents();
    // The summed width of all columns must fit in the viewport, meaning no horizontal scroll is
    // needed.
    const int columns = grid->horizontalHeader()->length();
    QVERIFY2(columns <= grid->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(grid->viewport()->width())));
    QCOMPARE(gridTooltip(*grid, 1, 1), whole);
    // A figure that fits in its cell gets no tooltip.
    QCOMPARE(gridTooltip(*grid, 5, 1), QString());
}

void tst_autoAnalysis::marksAndExport()
{
    open();
    run(GroupFile);
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    // Clicking column 0 of a row flips its mark. Rows 2 and 4 go from 1 to 0 here, and only marked
    // rows are exported.
    emit grid->cellClicked(0, 2);
    emit grid->cellClicked(0, 4);
    QCOMPARE(column(0), (QStringList{"1", "0", "1", "0"}));
    const QString path = m_dir->path() + QStringLiteral("out");
    // The name is given without an extension, and the file is read back as out.TXT.
    m_dialogs.enqueueSaveFileName(path);
    ctl<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("保存批量过滤条件成功!"));
    QStringList lines;
    QVERIFY(Gbk::readLines(path + QStringLiteral(".TXT"), lines));
    // Each marked row becomes a numbered section [F1], [F2] holding its numbers and Edit2's
    // counts.
    QCOMPARE(lines, (QStringList{"[F1]", "号码=01 02", "个数=0 1 2", "[F2]", "号码=02 04 06", "个数=0 1 2"}));

    // The mark menu: all rows from the current one down, then the rows above it.
    grid->setCurrentCell(0, 3);
    // With the current row at 3, N4 unmarks rows 3 and below, leaving 1,0,0,0. N1 then marks rows
    // 1 and 2 above it.
    control<QAction>(m_window, QStringLiteral("N4"))->trigger();
    QCOMPARE(column(0), (QStringList{"1", "0", "0", "0"}));
    control<QAction>(m_window, QStringLiteral("N1"))->trigger();
    QCOMPARE(column(0), (QStringList{"1", "1", "1", "0"}));

    // An existing file: No keeps it.
    m_dialogs.enqueueSaveFileName(path + QStringLiteral(".TXT"));
    // Answering No to the overwrite question leaves the earlier six-line file untouched.
    m_dialogs.enqueueAnswer(DialogService::No);
    ctl<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("选择的文件已经存在，是否覆盖？"));
    QVERIFY(Gbk::readLines(path + QStringLiteral(".TXT"), lines));
    QCOMPARE(lines.size(), 6);

    // A write that fails is reported with its path, not as a success.
    const QString blocked = m_dir->path() + QStringLiteral("folder.TXT");
    // A directory under the chosen file name makes the write fail.
    QVERIFY(QDir().mkpath(blocked));
    m_dialogs.enqueueSaveFileName(blocked);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("BitBtn2")->click();
    QVERIFY(m_dialogs.lastMessage().text.endsWith(blocked));
    // Only the first export reported success, so a failed write never produced a second success
    // message.
    QCOMPARE(m_dialogs.messageTexts().count(QStringLiteral("保存批量过滤条件成功!")), 1);
}

void tst_autoAnalysis::exportRefusals()
{
    open();
    // Exporting before any run has filled the grid is refused.
    ctl<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("没有内容！"));
    run(GroupFile);
    // The counts 7 and 8 are refused as not valid.
    ctl<QLineEdit>("Edit2")->setText(QStringLiteral("7 8"));
    ctl<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("未指定有效的“开出号码个数”！"));
    ctl<QLineEdit>("Edit2")->setText(QStringLiteral("1"));
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    grid->setCurrentCell(0, 4);
    // After the run every row is marked. N2 at row 4 must leave none marked, since the export then
    // refuses for lack of groups.
    control<QAction>(m_window, QStringLiteral("N2"))->trigger();
    m_dialogs.enqueueSaveFileName(m_dir->path() + QStringLiteral("none.txt"));
    ctl<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("未指定任何需要导出的组合!"));
    // The refusal comes before anything is written.
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("none.txt")));
}

// A line break pasted into the counts stays inside each condition: it adds no line and no section.
void tst_autoAnalysis::exportKeepsCountsOnOneLine()
{
    open();
    run(GroupFile);
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    grid->setCurrentCell(0, 2);
    control<QAction>(m_window, QStringLiteral("N4"))->trigger(); // only row 1 stays marked
    ctl<QLineEdit>("Edit2")->setText(QStringLiteral("0 1\r\n[容错]\r\n启用=Yes\n"));
    const QString path = m_dir->path() + QStringLiteral("breaks.txt");
    m_dialogs.enqueueSaveFileName(path);
    ctl<QPushButton>("BitBtn2")->click();
    QStringList lines;
    QVERIFY(Gbk::readLines(path, lines));
    // The pasted breaks come out as spaces, so the exported file keeps three lines.
    QCOMPARE(lines, (QStringList{"[F1]", "号码=01 02", "个数=0 1 [容错] 启用=Yes"}));
    const std::optional<BatchFilterFileData> read = readBatchFilterFile(path);
    QVERIFY(read);
    QCOMPARE(read->conditions, (std::vector<BatchCondition>{{"01 02", "0 1 [容错] 启用=Yes"}}));
    // The pasted "[容错]" text is only part of a value, so it does not switch tolerance on.
    QVERIFY(!read->toleranceOn);
}

void tst_autoAnalysis::exportKeepsCharactersOrRefusesBrokenOnes_data()
{
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("refused"); // the characters named; empty: exported
    QTest::newRow("a character GBK lacks") << QStringLiteral("0 1🎯") << QString();
    QTest::newRow("a broken byte's mark") << QStringLiteral("0 1\uFFFD") << QStringLiteral("U+FFFD（\uFFFD）");
}

// Counts with a character GBK lacks are exported whole, the file written in UTF-8, and read back as they were; one
// that stands for a file's broken bytes would be written as another text: the export is refused, naming the
// character, before a file is asked for.
void tst_autoAnalysis::exportKeepsCharactersOrRefusesBrokenOnes()
{
    QFETCH(QString, counts);
    QFETCH(QString, refused);
    open();
    run(GroupFile);
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    grid->setCurrentCell(0, 2);
    control<QAction>(m_window, QStringLiteral("N4"))->trigger(); // only row 1 stays marked
    ctl<QLineEdit>("Edit2")->setText(counts);
    const QString path = m_dir->path() + QStringLiteral("lacking.txt");
    m_dialogs.enqueueSaveFileName(path);
    ctl<QPushButton>("BitBtn2")->click();
    if (!refused.isEmpty()) {
        QCOMPARE(m_dialogs.lastMessage().text, TypedText::SaveRefusedText.arg(StreakTexts::CountsField, refused));
        // The refusal comes before the save dialog is asked for.
        QVERIFY(m_dialogs.fileRequests().isEmpty());
        QVERIFY(!QFile::exists(path));
        return;
    }
    // The exported file's message names the character outside GBK with its code point, plus the
    // path it was written to.
    QVERIFY(m_dialogs.messageTexts().contains(SavedAsUtf8Text.arg(QStringLiteral("U+1F3AF（🎯）"), path)));
    const std::optional<BatchFilterFileData> read = readBatchFilterFile(path);
    QVERIFY(read);
    QCOMPARE(read->conditions, (std::vector<BatchCondition>{{"01 02", counts}}));
}

void tst_autoAnalysis::sorting()
{
    open();
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    // The empty grid: nothing sorted, no "0" written.
    emit grid->fixedCellClicked(4, 0);
    QCOMPARE(column(4), QStringList{""});
    run(GroupFile);
    QCOMPARE(column(4), (QStringList{"3", "1", "4", "2"}));
    // The direction flipped at the first click: descending now, then ascending.
    emit grid->fixedCellClicked(4, 0);
    QCOMPARE(column(4), (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(mainStatus(), QStringLiteral("排序完成"));
    emit grid->fixedCellClicked(4, 0);
    QCOMPARE(column(4), (QStringList{"1", "2", "3", "4"}));
    // Rows move whole with their sort key, so each group stays beside its figures.
    QCOMPARE(column(1), (QStringList{"05", "05 06 07 08 29 30 31 32", "01 02", "02 04 06"}));

    const int shown = m_dialogs.messages().size();
    // Column 1 refuses to sort and shows exactly one message, with the caption below.
    emit grid->fixedCellClicked(1, 0);
    QCOMPARE(m_dialogs.messages().size(), shown + 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("该字段无法进行排序!"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin－提示"));
    QCOMPARE(column(1), (QStringList{"05", "05 06 07 08 29 30 31 32", "01 02", "02 04 06"}));
    // ... and the direction still flipped: this click sorts ascending.
    emit grid->fixedCellClicked(4, 0);
    QCOMPARE(column(4), (QStringList{"1", "2", "3", "4"}));
}

void tst_autoAnalysis::selectAndCopy()
{
    open();
    run(GroupFile);
    auto* grid = ctl<ExtStringGrid>("ExtStringGrid1");
    // A double-click selects the whole data area: columns 1 to 10, rows 1 to 4.
    emit grid->cellDoubleClicked(3, 2);
    QCOMPARE(grid->gridSelection(), (GridRect{1, 1, 10, 4}));
    grid->setGridSelection({1, 1, 3, 2});
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Copy joins columns with tabs and rows with CRLF, with no break after the last row.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("01 02\t1\t4\r\n05\t0\t1"));
}

void tst_autoAnalysis::closingDuringARunWaits()
{
    open();
    QByteArray many;
    for (int k = 0; k < 20000; ++k)
        many += QByteArray::number(k % 33 + 1) + ' ' + QByteArray::number((k * 7) % 33 + 1) + "\n";
    const QString path = m_dir->path() + QStringLiteral("many.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(many);
    file.close();
    ctl<QLineEdit>("Edit1")->setText(path);
    QSignalSpy finished(m_window.data(), &TautoAnalysisFrm::analysisFinished);
    ctl<QPushButton>("BitBtn1")->click();
    QVERIFY(m_window->running());
    // Export stays disabled while a run is in progress.
    QVERIFY(!ctl<QPushButton>("BitBtn2")->isEnabled());
    // close() returns only after the workers have stopped. It sends no analysisFinished and
    // restores the override cursor.
    QVERIFY(m_window->close());
    QCOMPARE(m_window->busyWorkers(), 0);
    QVERIFY(!m_window->running());
    // The window is destroyed after close() returns, so the test polls until the QPointer clears.
    QTRY_VERIFY(!m_window);
    QVERIFY(!m_frm->autoAnalysisFrm());
    QCOMPARE(finished.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Supplies main() for this test class.
TAVRIN_TEST_MAIN(tst_autoAnalysis)
#include "tst_autoAnalysis.moc"
