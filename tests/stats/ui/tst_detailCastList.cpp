/*
 * Drives the bet list's detail analysis window end to end through one main window, opened over
 * three draws in a temporary application directory and shared by every test. Each test fills the
 * bet page with generated bets and opens the window from the main window's action or list. It then
 * works the window's check boxes, header, edits and delete and restore buttons, and checks the
 * grid, the status panel, the fake dialogs and the bet list left behind. cleanup closes the window
 * and flushes deferred deletes after every test, and init clears the recorded dialog messages, so
 * each test starts with no window and no messages. One test instead builds the window directly
 * over a fake list host with no draw history.
 */
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/BetListHost.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/Gbk.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"
#include "stats/ui/BetListWindows.h"
#include "stats/ui/detailCastList.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Three draws; the latest is 05-10-17-24-29-33.
std::vector<DrawRecord> threeDraws()
{
    // Each record is the draw number, six reds, then the blue; keepsTheHistoryItOpenedWith relies
    // on 2020001 sharing reds 01, 02 and 03 with bet 1.
    return {{2020001, 1, 2, 3, 4, 6, 7, 1}, {2020002, 8, 12, 14, 20, 25, 31, 2}, {2020003, 5, 10, 17, 24, 29, 33, 3}};
}

// n different bets; red 1 of bet k is (7k mod 31) + 1, so the list is not in the order of any column.
BetList makeBets(int n)
{
    // For k = 0..9, red 1 runs 01, 08, 15, 22, 29, 05, 12, 19, 26, 02, and the sort tests rely on
    // this order; the blue cycles through 1..16.
    std::vector<Bet> bets;
    for (int k = 0; k < n; ++k) {
        Bet b;
        // Reds 2, 3, 5 and 6 are fixed at 32, 33, 3 and 30, and red 4 is 2 while k is below 31, so
        // bet 1 reads 01 32 33 02 03 30 with blue 01.
        b.reds = {std::uint8_t(7 * k % 31 + 1), 32, 33, std::uint8_t(k / 31 % 28 + 2), 3, 30};
        b.blue = std::uint8_t(k % 16 + 1);
        bets.push_back(b);
    }
    return BetList(std::move(bets));
}

// Collects one column's texts from row 1 down, skipping title row 0, so entry i is the bet shown
// in grid row i + 1 in the grid's current order.
QStringList column(const ExtStringGrid* grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->rowCount(); ++r)
        texts << grid->cells(col, r);
    return texts;
}

// The list in the window's numbering (1-based), without the given numbers.
QStringList listWithout(const BetList& bets, const QSet<int>& numbers)
{
    QStringList texts;
    // Index i is bet i + 1 in the window's first column, so the set {3} drops the bet at index 2.
    for (qint64 i = 0; i < bets.count(); ++i)
        if (!numbers.contains(int(i) + 1))
            texts << bets.text(i);
    return texts;
}

QStringList listTexts(const BetList& bets)
{
    return listWithout(bets, {});
}

// The bet list of a window opened without the main window.
class FakeBetList : public BetListHost
{
public:
    const BetList& betList() const override { return bets; }
    // Deletions from the window land in bets; refreshes counts the view refreshes the window asks
    // for, and emptyHistory expects exactly one after a close.
    void removeBets(std::span<const qint64> indexes) override { bets.removeIndexes(indexes); }
    void RefreshBetListView() override { ++refreshes; }
    void setBetList(const BetList& list) override { bets = list; }
    // Undo points and the emptied-list controls are not recorded.
    void PushUndoPoint(const BetList&) override {}
    void listEmptiedControls() override {}
    void setStatusLine(const QString& text) override { status = text; }
    BetList bets;
    int refreshes = 0;
    QString status;
};

} // namespace

// m_frm lives from initTestCase to the end of the run, and m_detail is a QPointer, so it turns
// null once the window is deleted.
class tst_detailCastList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheList();
    void openingAgainKeepsTheOpenWindow();
    void fiveThousandOneRefused();
    void sortedThenRowsThreeToFiveDeleted();
    void everyRowDeleted();
    void restore();
    void untickAndTickAgain_data();
    void untickAndTickAgain();
    void titleClicks();
    void textExportAfterAnUntick();
    void hotColdEdits();
    void numberListAndZoneCount();
    void emptyHistory();
    void keepsTheHistoryItOpenedWith();

private:
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    TdetailCastListFrm* openDetail(int bets);
    // Asks the main window's window registry for the open detail window; this is null when none is
    // open or the last opening was refused.
    TdetailCastListFrm* openedDetail() { return m_frm->findChild<BetListWindows*>()->detailCastListFrm(); }
    void closeDetail();
    // Looks a control up by object name inside the open detail window only, so m_detail must
    // already be set.
    template <typename T> T* ctl(const char* name) { return m_detail->findChild<T*>(QString::fromLatin1(name)); }
    ExtStringGrid* grid() { return ctl<ExtStringGrid>("ESG_Detail"); }
    QString status() { return ctl<PanelStatusBar>("stat_1")->panelText(0); }
    void tick(const char* box, bool on) { ctl<QCheckBox>(box)->setChecked(on); }
    void clickTitle(int col, Qt::MouseButton button = Qt::LeftButton);
    void selectRows(int top, int bottom);

    std::unique_ptr<TempAppDir> m_dir;
    QTemporaryDir m_out;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    QPointer<TdetailCastListFrm> m_detail;
};

void tst_detailCastList::initTestCase()
{
    // The main window reads its draws from this directory; if the directory cannot be made, its
    // error text is reported.
    m_dir = std::make_unique<TempAppDir>(threeDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_detailCastList::init()
{
    m_dialogs.clear();
}

void tst_detailCastList::cleanup()
{
    closeDetail();
}

TdetailCastListFrm* tst_detailCastList::openDetail(int bets)
{
    // Replaces the page's list and triggers the list menu's action; the window, or null when the
    // list is refused, is kept in m_detail.
    betPage()->setBetList(makeBets(bets));
    control<QAction>(m_frm.get(), QStringLiteral("detailAnalysis"))->trigger();
    m_detail = openedDetail();
    return m_detail;
}

void tst_detailCastList::closeDetail()
{
    // Close schedules the deletion, and flushing DeferredDelete performs it now, so the registry
    // reports no window and the next test starts clean; the QVERIFY leaves only this helper but
    // still fails the running test.
    if (m_detail)
        m_detail->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!openedDetail());
}

void tst_detailCastList::clickTitle(int col, Qt::MouseButton button)
{
    MultiLevelHeader* header = grid()->titleHeader();
    // Aims at the horizontal middle of the column's section and 4 pixels above the header's bottom
    // edge, so the click hits the lowest title row of the multi-level header.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() - 4);
    QTest::mouseClick(header->viewport(), button, {}, at);
}

void tst_detailCastList::selectRows(int top, int bottom)
{
    // The rectangle is left, top, right, bottom, so whole rows from top to bottom are selected.
    grid()->setGridSelection({0, top, grid()->colCount() - 1, bottom});
}

// The list menu and a double click on the list open the window over the whole list, window-modal and
// maximised over the main window, with its controls as they start.
void tst_detailCastList::opensFromTheList()
{
    // Set in the main window before opening, to check that the detail window starts with the same
    // hot count.
    control<QLineEdit>(m_frm.get(), QStringLiteral("ED_analysis_hot1"))->setText(QStringLiteral("7"));
    BetList bets = makeBets(5000);
    // A bet from a file keeps the order of its reds and their repeats.
    std::vector<Bet> first{Bet{{33, 5, 5, 20, 1, 12}, 9, 0}};
    // Keeps bets 2..5000 of the generated list, so the count stays at 5000, the largest list the
    // window accepts.
    first.insert(first.end(), bets.begin() + 1, bets.end());
    betPage()->setBetList(BetList(std::move(first)));
    // A double click on the list's viewport opens the window just as the menu action does.
    QTest::mouseDClick(control<QListWidget>(m_frm.get(), QStringLiteral("CastList"))->viewport(), Qt::LeftButton);
    m_detail = openedDetail();
    QVERIFY(m_detail);

    QCOMPARE(m_detail->windowTitle(), QStringLiteral("投注列表详细分析(进行共：5000注的详细分析)"));
    QCOMPARE(m_detail->parentWidget(), m_frm.get());
    QCOMPARE(m_detail->windowModality(), Qt::WindowModal);
    QVERIFY(m_detail->isWindow());
    QVERIFY(m_detail->isMaximized());
    // 5000 bets plus the title row; the 8 columns are the number, the six reds and the blue.
    QCOMPARE(grid()->rowCount(), 5001);
    QCOMPARE(grid()->colCount(), 8);
    QCOMPARE(grid()->title(0), QStringLiteral("投注列表|序号"));
    QCOMPARE(grid()->title(7), QStringLiteral("投注列表|蓝"));
    QCOMPARE(column(grid(), 0).first(), QStringLiteral("1"));
    QCOMPARE(column(grid(), 0).last(), QStringLiteral("5000"));
    QStringList row1;
    for (int c = 1; c <= 7; ++c)
        row1 << grid()->cells(c, 1);
    // Row 1 shows the reds exactly as stored, unsorted and with 05 repeated.
    QCOMPARE(row1.join(QLatin1Char(' ')), QStringLiteral("33 05 05 20 01 12 09"));
    QCOMPARE(ctl<QLineEdit>("ED_analysis_hot1")->text(), QStringLiteral("7"));
    QCOMPARE(ctl<QLineEdit>("ED_analysis_hot2")->text(), QStringLiteral("2"));
    QVERIFY(!ctl<QPushButton>("Btn_undo")->isEnabled());
    QCOMPARE(ctl<QPushButton>("Btn_Delete")->text(), QStringLiteral("从投注列表中删除选定"));
    QVERIFY(ctl<QFrame>("PN_analysis_hot")->isHidden());
    for (const char* name : {"CB_analysis_area", "CB_analysis_div"}) {
        QVERIFY(!ctl<QComboBox>(name)->isEnabled());
        QCOMPARE(ctl<QComboBox>(name)->currentText(), QStringLiteral("8"));
    }
    QVERIFY(!ctl<QLineEdit>("ed_AnalysisList")->isEnabled());
    QCOMPARE(ctl<QTabWidget>("PageControl1")->count(), 2);
    QCOMPARE(m_detail->findChildren<QCheckBox*>().size(), 16);
    // Closing without deletions leaves all 5000 bets in the page's list.
    closeDetail();
    QCOMPARE(betPage()->betList().count(), 5000);

    // The same through the list menu.
    QVERIFY(openDetail(12));
    // 12 bets plus the title row.
    QCOMPARE(grid()->rowCount(), 13);
}

// While the window is open a second request opens no other: the open one holds the list by its indexes.
void tst_detailCastList::openingAgainKeepsTheOpenWindow()
{
    QVERIFY(openDetail(12));
    const QString title = m_detail->windowTitle();
    // The second trigger must neither replace m_detail nor rebuild the grid, so the title and the
    // 13 rows stay as they were.
    control<QAction>(m_frm.get(), QStringLiteral("detailAnalysis"))->trigger();
    QCOMPARE(openedDetail(), m_detail.data());
    QCOMPARE(m_frm->findChildren<TdetailCastListFrm*>().size(), 1);
    QCOMPARE(m_detail->windowTitle(), title);
    QCOMPARE(grid()->rowCount(), 13);
}

void tst_detailCastList::fiveThousandOneRefused()
{
    // One bet above the 5000 that opensFromTheList accepts: no window opens, a message is shown
    // and the list is left whole.
    QVERIFY(!openDetail(5001));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("投注列表格太大，不支持详细分析。"));
    QCOMPARE(betPage()->betList().count(), 5001);
}

// Rows are removed by the numbers they carry, whatever the order of the grid.
void tst_detailCastList::sortedThenRowsThreeToFiveDeleted()
{
    QVERIFY(openDetail(10));
    // Both are kept to compare the list and the undo history after the window closes.
    const BetList before = betPage()->betList();
    const int undoPoints = betPage()->undoHistory().pointCount();
    clickTitle(1);
    // Sorting ascending by red 1 (01, 02, 05, 08, ...) puts numbers 1, 10, 6, 2, ... in column 0,
    // so rows 3 to 5 hold bets 6, 2 and 7 rather than bets 3 to 5.
    QCOMPARE(column(grid(), 0).join(QLatin1Char(',')), QStringLiteral("1,10,6,2,7,3,8,4,9,5"));
    QSet<int> gone;
    // The numbers are read from the sorted grid, so the expected list follows whatever order the
    // sort produced.
    for (int r = 3; r <= 5; ++r)
        gone.insert(grid()->cells(0, r).toInt());
    selectRows(3, 5);
    emit ctl<QPushButton>("Btn_Delete")->clicked();
    QCOMPARE(status(), QStringLiteral("删除前列表共：10注,删除后剩余：7注"));
    QCOMPARE(grid()->rowCount(), 8);
    QVERIFY(ctl<QPushButton>("Btn_undo")->isEnabled());
    QCOMPARE(grid()->defaultRowHeight(), 16);
    // The list changes only when the window closes.
    QCOMPARE(betPage()->betList().count(), 10);
    closeDetail();
    QCOMPARE(listTexts(betPage()->betList()), listWithout(before, gone));
    // Writing the shortened list back adds no undo point.
    QCOMPARE(betPage()->undoHistory().pointCount(), undoPoints);
}

void tst_detailCastList::everyRowDeleted()
{
    QVERIFY(openDetail(6));
    selectRows(1, 6);
    emit ctl<QPushButton>("Btn_Delete")->clicked();
    // Deleting all 6 bets leaves the title row and one blank row.
    QCOMPARE(grid()->rowCount(), 2);
    QCOMPARE(grid()->cells(0, 1), QString());
    QCOMPARE(status(), QStringLiteral("删除前列表共：6注,删除后剩余：0注"));
    // The emptied row is no bet: another removal finds none, and a sort gives it no number.
    selectRows(1, 1);
    emit ctl<QPushButton>("Btn_Delete")->clicked();
    QCOMPARE(status(), QStringLiteral("未删除到任何一行，当前列表共：0注"));
    clickTitle(0);
    QCOMPARE(grid()->cells(0, 1), QString());
    closeDetail();
    QVERIFY(betPage()->betList().isEmpty());
}

void tst_detailCastList::restore()
{
    QVERIFY(openDetail(9));
    const BetList before = betPage()->betList();
    // Two ticked groups and a sort make the restore undo the extra columns and the order as well;
    // deleting rows 2 to 4 leaves 6 bets in 7 rows.
    tick("ck_Analysis_sum", true);
    tick("ck_analysis_area", true);
    clickTitle(1);
    selectRows(2, 4);
    emit ctl<QPushButton>("Btn_Delete")->clicked();

    // Answering Cancel to the confirmation keeps the 6 remaining bets.
    m_dialogs.enqueueAnswer(DialogService::Cancel);
    emit ctl<QPushButton>("Btn_undo")->clicked();
    QCOMPARE(grid()->rowCount(), 7);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("恢复投注列表到初始状态，是否继续？"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin－提示"));
    QCOMPARE(m_dialogs.lastMessage().buttons, DialogService::Ok | DialogService::Cancel);

    m_dialogs.enqueueAnswer(DialogService::Ok);
    emit ctl<QPushButton>("Btn_undo")->clicked();
    QCOMPARE(grid()->colCount(), 8);
    // The 9 bets return in their first order with only the base columns; cell (1,2) is red 1 of
    // bet 2, the first two characters of its text.
    QCOMPARE(grid()->rowCount(), 10);
    QCOMPARE(column(grid(), 0).join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8,9"));
    QCOMPARE(grid()->cells(1, 2), before.text(1).left(2));
    for (QCheckBox* box : m_detail->findChildren<QCheckBox*>())
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!ctl<QComboBox>("CB_analysis_area")->isEnabled());
    QCOMPARE(status(), QStringLiteral("初始化投注列表完成，当前列表共：9注"));
    // After a restore the undo button stays enabled.
    QVERIFY(ctl<QPushButton>("Btn_undo")->isEnabled());
    // A group ticked again is appended anew.
    tick("ck_Analysis_sum", true);
    // The 8 base columns plus the 3 of the sum group.
    QCOMPARE(grid()->colCount(), 11);
    closeDetail();
    // Deletions undone by the restore never reach the page's list.
    QCOMPARE(listTexts(betPage()->betList()), listTexts(before));
}

void tst_detailCastList::untickAndTickAgain_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("recomputes");
    QTest::addColumn<int>("currentColumn"); // after ticking again; -1: the group's first column
    // One row per analysis group, named by its check box; after ticking again, a plain group is
    // expected to leave column 1 current and any other group its own first column.
    for (const BetDetailGroup& g : BetDetailGroups()) {
        const bool plain = g.cellMove == BetDetailCellMove::PlainGroup;
        QTest::newRow(qPrintable(g.box)) << g.box << g.recompute << (plain ? 1 : -1);
    }
}

// A group ticked again shows the values it had; only 冷热, 区间, 余数 and 码组 compute them anew.
void tst_detailCastList::untickAndTickAgain()
{
    QFETCH(QString, box);
    QFETCH(bool, recomputes);
    QFETCH(int, currentColumn);
    QVERIFY(openDetail(5));
    // Gives the number-list group numbers to work on in case it is the group under test; 30
    // matches red 6 of every bet.
    ctl<QLineEdit>("ed_AnalysisList")->setText(QStringLiteral("1 2 3 30"));
    const BetDetailGroup* group = FindBetDetailGroup(box);
    auto* check = m_detail->findChild<QCheckBox*>(box);
    check->setChecked(true);
    // Each group, ticked alone, is appended after the 8 base columns, so its first column is 8.
    const int first = grid()->findColumnGroup(group->marker());
    QCOMPARE(first, 8);
    QCOMPARE(grid()->colCount(), 8 + group->columnCount());
    // The group's first two columns take two different shades of blue.
    QCOMPARE(grid()->columnColor(first), QColor(0xA8, 0xDC, 0xF4));
    QCOMPARE(grid()->columnColor(first + 1), QColor(0xCE, 0xEB, 0xF9));
    // Row 2's first value is saved, then overwritten with a marker that only a recompute would
    // replace.
    const QString computed = grid()->cells(first, 2);
    grid()->setCells(first, 2, QStringLiteral("marked"));

    check->setChecked(false);
    // Unticking hides the group's columns without removing them, which is why colCount is
    // unchanged after ticking again.
    for (int k = 0; k < group->columnCount(); ++k)
        QVERIFY(!grid()->columnVisible(first + k));
    check->setChecked(true);
    QCOMPARE(grid()->colCount(), 8 + group->columnCount());
    QVERIFY(grid()->columnVisible(first));
    // A recomputing group brings back the computed value; any other group still shows the marker.
    QCOMPARE(grid()->cells(first, 2), recomputes ? computed : QStringLiteral("marked"));
    QCOMPARE(grid()->currentCol(), currentColumn < 0 ? first : currentColumn);
    QVERIFY(ctl<QTabWidget>("PageControl1")->isEnabled());
}

// Ascending, descending, ascending, whatever column is clicked; a column of lists is refused but turns the
// direction; a right click does nothing.
void tst_detailCastList::titleClicks()
{
    QVERIFY(openDetail(6));
    clickTitle(1);
    // Red 1 of bets 1..6 is 01, 08, 15, 22, 29, 05, so ascending gives numbers 1, 6, 2, 3, 4, 5;
    // the next click reverses this and a third ascends again.
    QCOMPARE(column(grid(), 1).join(QLatin1Char(',')), QStringLiteral("01,05,08,15,22,29"));
    QCOMPARE(column(grid(), 0).join(QLatin1Char(',')), QStringLiteral("1,6,2,3,4,5"));
    QCOMPARE(status(), QStringLiteral("排序完成"));
    clickTitle(1);
    QCOMPARE(column(grid(), 0).join(QLatin1Char(',')), QStringLiteral("5,4,3,2,6,1"));
    clickTitle(1);
    QCOMPARE(column(grid(), 0).join(QLatin1Char(',')), QStringLiteral("1,6,2,3,4,5"));

    // 奇数分析 号码: some bets hold two odd reds or more ("01 33 03").
    tick("ck_Analysis_odd", true);
    const int list = grid()->findColumnGroup(QStringLiteral("投注列表分析|奇数分析|号码"));
    const QStringList rows = column(grid(), 0);
    clickTitle(list);
    // The refusal comes as a message box, and the row order stays as it was.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("该字段无法进行排序!"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin－提示"));
    QCOMPARE(column(grid(), 0), rows);
    QVERIFY(!column(grid(), list).contains(QStringLiteral("0")));
    // The status panel still holds the text the last sort left.
    QCOMPARE(status(), QStringLiteral("排序完成"));

    // A right click neither sorts nor turns the direction.
    clickTitle(1, Qt::RightButton);
    QCOMPARE(column(grid(), 0), rows);
    // The refused click turned the direction: this one sorts ascending.
    clickTitle(0);
    QCOMPARE(column(grid(), 0).join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6"));
}

void tst_detailCastList::textExportAfterAnUntick()
{
    QVERIFY(m_out.isValid());
    QVERIFY(openDetail(4));
    // Sum is ticked and then unticked, so its hidden columns sit between the base columns and the
    // odd group, and the export must skip them.
    tick("ck_Analysis_sum", true);
    tick("ck_Analysis_odd", true);
    tick("ck_Analysis_sum", false);
    const QString path = m_out.filePath(QStringLiteral("detail.txt"));
    // The fake dialog answers the save dialog with the temporary path and the first filter.
    m_dialogs.enqueueSaveFileName(path, 0);
    // Ctrl+S on the grid starts the export.
    QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
    QStringList lines;
    QVERIFY(Gbk::readLines(path, lines));
    // The title row plus the 4 bets.
    QCOMPARE(lines.size(), 5);
    // 8 base columns and the 5 of 奇数分析; the 3 of 和值分析 are hidden.
    QCOMPARE(lines[0], QString(13, QLatin1Char('\t')));
    QCOMPARE(lines[1].count(QLatin1Char('\t')), 13);
    // Bet 1's number, reds 01 32 33 02 03 30 and blue 01, then the odd group: the odd reds 01 33
    // 03, 3 of them, adding to 37.
    QVERIFY(lines[1].startsWith(QStringLiteral("1\t01\t32\t33\t02\t03\t30\t01\t01 33 03\t3\t37\t")));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功将分析数据导出到文件中！"));
    // Success is reported in the main window's status bar, and the window's own status panel is
    // cleared.
    QCOMPARE(m_frm->statusText(), QStringLiteral("写入成功!"));
    QCOMPARE(status(), QString());
}

void tst_detailCastList::hotColdEdits()
{
    QVERIFY(openDetail(3));
    auto* hot2 = ctl<QLineEdit>("ED_analysis_hot2");
    // Digits only.
    hot2->clear();
    // The edit keeps only the digit 3 of the typed a3-.
    QTest::keyClicks(hot2, QStringLiteral("a3-"));
    QCOMPARE(hot2->text(), QStringLiteral("3"));
    tick("ck_analysis_hot", true);
    QVERIFY(!ctl<QFrame>("PN_analysis_hot")->isHidden());
    QCOMPARE(status(), QStringLiteral("号码冷热分析完成！"));
    const int first = grid()->findColumnGroup(QStringLiteral("投注列表分析|冷热分析|热号|号码"));
    QVERIFY(first >= 8);

    // An empty edit is refused also when the box is unticked: the group stays as it was.
    hot2->clear();
    // Cleared so that the message count below covers only the refusals.
    m_dialogs.clear();
    tick("ck_analysis_hot", false);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("定义热号的次数不能为空！"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    // Focus goes to the empty edit, and the group's columns and panel stay shown.
    QCOMPARE(m_detail->focusWidget(), hot2);
    QVERIFY(grid()->columnVisible(first));
    QVERIFY(!ctl<QFrame>("PN_analysis_hot")->isHidden());

    // So is a count past an integer, named with its range, not read as 0.
    hot2->setText(QStringLiteral("2147483648"));
    emit ctl<QToolButton>("SBT_analysis_hot")->clicked();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("“冷热分析中热号出现的次数”定义有误（“2147483648”超出0～2147483647的范围），请修改！"));
    QVERIFY(grid()->columnVisible(first));

    // A valid count recomputes without a new message, so the count stays at 2.
    hot2->setText(QStringLiteral("1"));
    emit ctl<QToolButton>("SBT_analysis_hot")->clicked();
    QCOMPARE(m_dialogs.messages().size(), 2);
    // Ticked and then unticked with a valid count, the group's panel and columns hide.
    tick("ck_analysis_hot", true);
    tick("ck_analysis_hot", false);
    QVERIFY(ctl<QFrame>("PN_analysis_hot")->isHidden());
    QVERIFY(!grid()->columnVisible(first));
}

void tst_detailCastList::numberListAndZoneCount()
{
    QVERIFY(openDetail(3));
    auto* edit = ctl<QLineEdit>("ed_AnalysisList");
    // Ticking with an empty edit enables the edit, but no numbers are read and no columns are
    // added.
    tick("ck_AnalysisList", true);
    QVERIFY(edit->isEnabled());
    QCOMPARE(status(), QStringLiteral("自定义号码组合中未读取到有效的号码数据。"));
    QCOMPARE(grid()->colCount(), 8);
    // Return applies the list, and the group adds 3 columns, taking the count from 8 to 11.
    edit->setText(QStringLiteral("1, 34, 32"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(grid()->colCount(), 11);
    QCOMPARE(status(), QStringLiteral("自定号码组合分析完成"));
    // Of the numbers given, bet 1 holds 01 and 32.
    QCOMPARE(grid()->cells(8, 1), QStringLiteral("01 32"));
    // The analysis leaves the cursor on the group's first column and on the last of the 3 bet
    // rows.
    QCOMPARE(grid()->currentCol(), 8);
    QCOMPARE(grid()->currentRow(), 3);
    tick("ck_AnalysisList", false);
    QVERIFY(!edit->isEnabled());

    tick("ck_analysis_area", true);
    auto* zones = ctl<QComboBox>("CB_analysis_area");
    QVERIFY(zones->isEnabled());
    const int first = grid()->findColumnGroup(QStringLiteral("投注列表分析|区间分析|红1"));
    // The zone class columns are the 11 after the group's first 9, from first + 9 to first + 19;
    // only as many as the chosen zone count are shown.
    const auto shownClasses = [&] {
        int shown = 0;
        for (int k = 9; k < 20; ++k)
            shown += grid()->columnVisible(first + k) ? 1 : 0;
        return shown;
    };
    // The default is 8 zones of four numbers each, the last running from 29 to 33.
    QCOMPARE(shownClasses(), 8);
    QCOMPARE(status(),
             QStringLiteral("1[1～4]　2[5～8]　3[9～12]　4[13～16]　5[17～20]　6[21～24]　7[25～28]　8[29～33]"));
    zones->setCurrentIndex(zones->findText(QStringLiteral("11")));
    // setCurrentIndex does not emit activated, so the signal is sent by hand with the new index.
    emit zones->activated(zones->currentIndex());
    QCOMPARE(shownClasses(), 11);
    QCOMPARE(grid()->cells(first + 1, 1), QStringLiteral("11")); // 32 is in the last of eleven zones
    QVERIFY(status().startsWith(QStringLiteral("1[1～3]　2[4～6]")));
    tick("ck_analysis_area", false);
    QVERIFY(!zones->isEnabled());
}

// Without a draw the three groups that compare with the latest draw are off; the others compute.
void tst_detailCastList::emptyHistory()
{
    // The window is built directly over a fake list host and fake dialogs, with no parent and a
    // null last argument.
    FakeBetList list;
    list.bets = makeBets(2);
    FakeDialogService dialogs;
    auto* frm = new TdetailCastListFrm(nullptr, list, dialogs, QString(), nullptr);
    // guard turns null only when the window is deleted, which proves that closing deletes it.
    QPointer<TdetailCastListFrm> guard(frm);
    // Fills the grid before any group is ticked.
    frm->fillRows();
    for (const char* box : {"ck_analysis_constant", "ck_analysis_zf", "ck_analysis_like"})
        QVERIFY2(!frm->findChild<QCheckBox*>(QString::fromLatin1(box))->isEnabled(), box);
    frm->findChild<QCheckBox*>(QStringLiteral("ck_analysis_yl"))->setChecked(true);
    auto* detail = frm->findChild<ExtStringGrid*>(QStringLiteral("ESG_Detail"));
    // Group columns start at 8, so this is the group's seventh column for bet 1.
    QCOMPARE(detail->cells(8 + 6, 1), QStringLiteral("0"));
    frm->findChild<QCheckBox*>(QStringLiteral("ck_analysis_hot"))->setChecked(true);
    QCOMPARE(detail->cells(8 + 22 + 3, 1), QStringLiteral("6")); // every red warm
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    // Closing asks the host for one refresh and, with nothing deleted, keeps both bets.
    QCOMPARE(list.refreshes, 1);
    QCOMPARE(list.bets.count(), 2);
}

void tst_detailCastList::keepsTheHistoryItOpenedWith()
{
    QVERIFY(openDetail(2));
    // A one-draw history is swapped into the main window's state after the window opened, and the
    // old snapshot is kept to be put back.
    auto other = std::make_shared<const DrawHistoryData>(DrawHistoryData::build({{2021001, 1, 2, 3, 4, 5, 6, 1}}));
    const auto kept = m_frm->state().historySnapshot();
    m_frm->state().setHistory(other);
    tick("ck_analysis_like", true);
    const int first = grid()->findColumnGroup(QStringLiteral("投注列表分析|关联分析|偏度"));
    // Bet 1 (01 32 33 02 03 30) shares most with the first draw of the history it opened with.
    QCOMPARE(grid()->cells(first + 11, 1), QStringLiteral("2020001"));
    // Restores the history that every later test shares through m_frm.
    m_frm->state().setHistory(kept);
}

TAVRIN_TEST_MAIN(tst_detailCastList)
#include "tst_detailCastList.moc"
