/*
 * Drives the bet filter page of a real main window through its named controls. It checks list
 * paging, ball picks, bet counts, pick files, list load, merge, delete, save and export, and
 * undo-history rollback. initTestCase opens one window over a temporary folder with two draws, a
 * fake dialog service and a fake launcher, and installs FakeOpener so detail and matrix windows
 * are only counted. The window lives for the whole run, and init resets ball picks, the list, the
 * recorded dialogs and the opener before each test. Each test queues file names and answers on the
 * fake dialog service before it triggers a command, then checks the resulting messages, status
 * texts and list.
 */
#include "betting/betTexts.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/BetListWindowOpener.h"
#include "betting/ui/ExportListFrm.h"
#include "betting/ui/UnFilterFrm.h"
#include "core/ui/BallPanel.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/Gbk.h"
#include "platform/TypedText.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A file that cannot be opened reads as empty. Latin-1 maps each byte to one character, so raw GBK
// bytes can be compared with escaped literals and turned back into bytes with toLatin1.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

// True only when the file opens and every byte is written; an empty array writes an empty file.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Records how many bets it is handed instead of opening a window; -1 in a count means the command
// never reached the opener.
class FakeOpener : public BetListWindowOpener
{
public:
    void openBetListDetail(QWidget*, BetListHost& list) override { detailBets = list.betList().count(); }
    void openMatrixDistribution(QWidget*, const BetList& bets, int s) override
    {
        matrixBets = bets.count();
        scheme = s;
    }
    qint64 detailBets = -1;
    qint64 matrixBets = -1;
    int scheme = 0;
};

} // namespace

class tst_BetFilterPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void paging_data();
    void paging();
    void listButtonsStayWhereThePagerComesAndGoes();
    void copyOfThreeLinesOfPageTwo();
    void detailAnalysisLimit_data();
    void detailAnalysisLimit();
    void matrixDistributionLimits_data();
    void matrixDistributionLimits();

    void quickPicks();
    void invertWithNothingPicked();
    void typedNumbersAndEnter();
    void countAndCost_data();
    void countAndCost();
    void redLayouts();
    void selectionFileRoundTrip();
    void selectionFileErrors_data();
    void selectionFileErrors();

    void loadReplacesTheList();
    void loadStopsAtTheFirstBadLine();
    void mergeTwiceWithDedup();
    void deleteRemovesTheFirstEqualBet();
    void saveAsksBeforeReplacing();
    void mainMenuRunsTheListCommands();
    void copyOfAnEditorSelection();
    void formattedExport_data();
    void formattedExport();
    void exportRefusesSeparatorsGbkLacks_data();
    void exportRefusesSeparatorsGbkLacks();
    void exportOfAnEmptyList();
    void exportButtonChoosesTheFirstSeparators();

    void rollback_data();
    void rollback();
    void closingWithoutAChoice();
    void partialRestoreAcrossPages();
    void partialRestoreLimits_data();
    void partialRestoreLimits();

private:
    // A history of three points: 300 bets, 200 after removing the last 100, 150 after removing 50 more.
    void threePoints();
    TunFilterFrm* openChooser();
    // Delivers pending deferred deletes, so objects released with deleteLater are gone before a
    // findChild check.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* ctl(const char* name) { return control<T>(m_frm.get(), QString::fromLatin1(name)); }
    // Emits clicked directly, so no mouse event or geometry is involved.
    void click(const char* name) { emit ctl<ClickLabel>(name)->clicked(); }
    // Reads the first panel of the second status bar, which holds the bet count and page text.
    QString status2() { return ctl<PanelStatusBar>("StatusBar2")->panelText(0); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    FakeOpener m_opener;
};

// Runs once, and every test shares this window, so any state init does not reset carries over from
// one test to the next.
void tst_BetFilterPage::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    // Comes after the window is open because the page exists only then; from here on, detail and
    // matrix requests go to the fake opener.
    betPage()->setWindowOpener(&m_opener);
}

void tst_BetFilterPage::init()
{
    m_dialogs.clear();
    m_opener = FakeOpener();
    // A ball whose font is not clWindowText is picked, and clicking toggles it, so this unpicks
    // every ball; toggles such as PN_SR_P are not reset here.
    for (int n = 1; n <= 33; ++n)
        if (ctl<BallPanel>(qPrintable(QStringLiteral("RedBall%1").arg(n)))->fontColor() != VclColor::clWindowText)
            emit ctl<BallPanel>(qPrintable(QStringLiteral("RedBall%1").arg(n)))->clicked();
    for (int n = 1; n <= 16; ++n)
        if (ctl<BallPanel>(qPrintable(QStringLiteral("BlueBall%1").arg(n)))->fontColor() != VclColor::clWindowText)
            emit ctl<BallPanel>(qPrintable(QStringLiteral("BlueBall%1").arg(n)))->clicked();
    // Handing the page an empty list also resets the list view and the count text for the next
    // test.
    betPage()->setBetList(BetList());
}

void tst_BetFilterPage::paging_data()
{
    QTest::addColumn<int>("bets");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("firstPageLines");
    QTest::addColumn<QString>("firstStatus");
    QTest::addColumn<int>("lastPageLines");
    QTest::addColumn<QString>("lastStatus");
    // A page holds 100 bets: 101 bets make two pages with one line on the second, and the status
    // adds page numbers only when there is more than one page.
    QTest::newRow("0") << 0 << 1 << 0 << "共0注" << 0 << "共0注";
    QTest::newRow("100") << 100 << 1 << 100 << "共100注" << 100 << "共100注";
    QTest::newRow("101") << 101 << 2 << 100 << "共101注，第1页/共2页" << 1 << "共101注，第2页/共2页";
    QTest::newRow("300") << 300 << 3 << 100 << "共300注，第1页/共3页" << 100 << "共300注，第3页/共3页";
}

void tst_BetFilterPage::paging()
{
    QFETCH(int, bets);
    QFETCH(int, pages);
    QFETCH(int, firstPageLines);
    QFETCH(QString, firstStatus);
    QFETCH(int, lastPageLines);
    QFETCH(QString, lastStatus);

    auto* filter = ctl<QPushButton>("Btn_Filter");
    // Disabled first, so the check below sees only what setBetList itself does to the button.
    filter->setEnabled(false);
    betPage()->setBetList(makeBets(bets));
    auto* selector = ctl<QComboBox>("CB_ListPageCtrl");
    auto* list = ctl<QListWidget>("CastList");
    QCOMPARE(selector->count(), pages);
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(selector->itemText(pages - 1), QString::number(pages));
    // The pager frame is hidden whenever there is a single page.
    QCOMPARE(ctl<QFrame>("PN_ListCtrl")->isHidden(), pages == 1);
    QCOMPARE(list->count(), firstPageLines);
    QCOMPARE(status2(), firstStatus);
    // An empty list leaves the filter button as it was; a list with bets enables it.
    QCOMPARE(filter->isEnabled(), bets > 0);
    if (bets > 0)
        QCOMPARE(list->item(0)->text(), betPage()->betList().text(0));

    emit ctl<QToolButton>("SBT_end")->clicked();
    QCOMPARE(selector->currentIndex(), pages - 1);
    QCOMPARE(list->count(), lastPageLines);
    QCOMPARE(status2(), lastStatus);
    if (pages > 1)
        QCOMPARE(list->item(lastPageLines - 1)->text(), betPage()->betList().text(bets - 1));
    // On the last page the next and end buttons do nothing.
    list->setCurrentRow(0);
    const int row = list->currentRow();
    emit ctl<QToolButton>("SBT_Next")->clicked();
    emit ctl<QToolButton>("SBT_end")->clicked();
    QCOMPARE(selector->currentIndex(), pages - 1);
    QCOMPARE(list->currentRow(), row);

    emit ctl<QToolButton>("SBT_Pre")->clicked();
    // With one page, the previous button stays on page 0.
    QCOMPARE(selector->currentIndex(), std::max(pages - 2, 0));
    emit ctl<QToolButton>("SBT_Home")->clicked();
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(status2(), firstStatus);

    if (pages == 3) {
        selector->setCurrentIndex(1);
        // Setting the index alone does not reload the page; the activated signal does, after which
        // page 2 starts with bet 100.
        emit selector->activated(1);
        QCOMPARE(status2(), QStringLiteral("共300注，第2页/共3页"));
        QCOMPARE(list->item(0)->text(), betPage()->betList().text(100));
    }
}

void tst_BetFilterPage::listButtonsStayWhereThePagerComesAndGoes()
{
    const char* const names[] = {"Btn_listClear", "Btn_listDel", "Btn_listSave",
                                 "Btn_listLoad",  "Btn_ListAdd", "Btn_listChk"};
    // Flushes layout requests first so the buttons have settled geometry; positions are taken in
    // window coordinates so the pager's own moves do not matter.
    const auto positions = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QPoint> at;
        for (const char* name : names)
            at << ctl<QToolButton>(name)->mapTo(m_frm.get(), QPoint(0, 0));
        return at;
    };
    auto* pager = ctl<QFrame>("PN_ListCtrl");
    const QList<QPoint> without = positions();
    betPage()->setBetList(makeBets(150));
    const QList<QPoint> with = positions();
    QVERIFY(pager->isVisible());
    QVERIFY(pager->height() > 0);
    // The pager's bottom edge must not reach below the top of the first list button, and the
    // buttons must not move when the pager appears or hides.
    QVERIFY(pager->mapTo(m_frm.get(), QPoint(0, pager->height())).y() <= with.front().y());
    QCOMPARE(with, without);
    betPage()->setBetList(makeBets(20));
    QVERIFY(pager->isHidden());
    QCOMPARE(positions(), without);
}

void tst_BetFilterPage::copyOfThreeLinesOfPageTwo()
{
    // 250 bets make three pages; after Next the list shows bets 100..199, so rows 2, 40 and 99
    // hold bets 102, 140 and 199.
    betPage()->setBetList(makeBets(250));
    emit ctl<QToolButton>("SBT_Next")->clicked();
    auto* list = ctl<QListWidget>("CastList");
    for (int row : {2, 40, 99})
        list->item(row)->setSelected(true);
    const BetList& bets = betPage()->betList();
    // Casting enables the copy items; the page's handler is run directly here.
    QVERIFY(QMetaObject::invokeMethod(betPage(), "Btn_ListAddClick"));
    QCOMPARE(QApplication::clipboard()->text(), bets.text(102) + "\n" + bets.text(140) + "\n" + bets.text(199) + "\n");
    QApplication::clipboard()->clear();
    QVERIFY(m_frm->menuItem(QStringLiteral("Menu_CastListCopy")));
    // Its shortcut works while the list has the focus.
    m_frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
    list->setFocus();
    QVERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    // The shortcut's copy puts spaces where the list text has its dash and plus; only the first
    // line is compared.
    QCOMPARE(QApplication::clipboard()->text().section('\n', 0, 0), bets.text(102).replace('-', ' ').replace('+', ' '));
}

void tst_BetFilterPage::detailAnalysisLimit_data()
{
    QTest::addColumn<int>("bets");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    // The detail window opens for up to 5000 bets; at 5001 a message is shown and nothing opens,
    // and an empty list opens nothing without a message.
    QTest::newRow("empty") << 0 << false << QString();
    QTest::newRow("5000") << 5000 << true << QString();
    QTest::newRow("5001") << 5001 << false << QStringLiteral("投注列表格太大，不支持详细分析。");
}

void tst_BetFilterPage::detailAnalysisLimit()
{
    QFETCH(int, bets);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    betPage()->setBetList(makeBets(bets));
    // The double click and the menu action must reach the same outcome, so the opener and the
    // dialogs are reset between the two checks.
    QTest::mouseDClick(ctl<QListWidget>("CastList")->viewport(), Qt::LeftButton);
    QCOMPARE(m_opener.detailBets, opens ? qint64(bets) : -1);
    m_opener = FakeOpener();
    m_dialogs.clear();
    ctl<QAction>("detailAnalysis")->trigger();
    QCOMPARE(m_opener.detailBets, opens ? qint64(bets) : -1);
    QCOMPARE(m_dialogs.lastMessage().text, message);
    if (!message.isEmpty()) {
        // The refusal appears both as a dialog and in the window's status text.
        QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin－提示"));
        QCOMPARE(m_frm->statusText(), message);
    }
}

void tst_BetFilterPage::matrixDistributionLimits_data()
{
    QTest::addColumn<int>("bets");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("opens");
    // Up to 600 bets opens without a question, 601 to 1000 asks and follows the answer, and above
    // 1000 the command refuses without asking.
    QTest::newRow("600") << 600 << int(DialogService::Yes) << 0 << true;
    QTest::newRow("601 yes") << 601 << int(DialogService::Yes) << 1 << true;
    QTest::newRow("601 no") << 601 << int(DialogService::No) << 1 << false;
    QTest::newRow("1001") << 1001 << int(DialogService::Yes) << 0 << false;
}

void tst_BetFilterPage::matrixDistributionLimits()
{
    QFETCH(int, bets);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, opens);
    betPage()->setBetList(makeBets(bets));
    // Every question this command asks gets the row's answer; the default goes back to Ok
    // afterwards so later dialogs in the run are not answered No.
    m_dialogs.setDefaultAnswer(DialogService::Button(answer));
    ctl<QAction>("PopM_HLT")->trigger();
    m_dialogs.setDefaultAnswer(DialogService::Ok);
    int asked = 0;
    // Questions are counted by their text because refusals and scheme messages are recorded in the
    // same list.
    for (const auto& m : m_dialogs.messages())
        asked += m.text == QStringLiteral("投注列表较大，使用矩阵模拟分布功能可能较慢，是否继续？");
    QCOMPARE(asked, questions);
    if (bets > 1000)
        QCOMPARE(m_dialogs.lastMessage().text,
                 QStringLiteral("投注列表太大，不要使用矩阵分布功能，否则占用大量资源容易产生无法响应！"));
    // The test folder has the default matrix schemes or none: either the window gets one or the user is told.
    if (opens && m_opener.matrixBets < 0)
        QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("无可用行列图(矩阵)方案可供调用，请先设置！"));
    else if (opens)
        QCOMPARE(m_opener.matrixBets, qint64(bets));
    else
        QCOMPARE(m_opener.matrixBets, qint64(-1));
}

void tst_BetFilterPage::quickPicks()
{
    auto* info = ctl<QLabel>("PN_info");
    // PN_SR_P picks the eleven reds shown; PN_SR_NP then adds the other 22, and turning PN_SR_P
    // off again leaves those 22.
    click("PN_SR_P");
    QCOMPARE(ctl<QPlainTextEdit>("Memo_SelectRed")->toPlainText(), QStringLiteral("02 03 05 07 11 13 17 19 23 29 31"));
    QCOMPARE(ctl<BallPanel>("PN_SR_P")->backgroundColor(), VclColor::clRed);
    click("PN_SR_NP");
    QVERIFY(info->text().startsWith(QStringLiteral("红球 33 个")));
    click("PN_SR_P");
    QCOMPARE(ctl<BallPanel>("PN_SR_P")->backgroundColor(), VclColor::clBtnFace);
    QVERIFY(info->text().startsWith(QStringLiteral("红球 22 个")));
    // A picked ball is red, bold and size 10; an unpicked one uses the window text colour at size
    // 8.
    auto* one = ctl<BallPanel>("RedBall1");
    QCOMPARE(one->fontColor(), VclColor::clRed);
    QVERIFY(one->isBold());
    QCOMPARE(one->fontSize(), 10);
    QCOMPARE(ctl<BallPanel>("RedBall2")->fontColor(), VclColor::clWindowText);
    QCOMPARE(ctl<BallPanel>("RedBall2")->fontSize(), 8);
    // 全 off clears picks that came from the other toggles.
    click("PN_SR_All");
    click("PN_SR_All");
    QVERIFY(info->text().startsWith(QStringLiteral("红球 0 个")));
    // Turns PN_SR_NP off and clears the picks again, since init resets balls but not these
    // toggles.
    click("PN_SR_NP"); // back off for the next test
    click("PN_SR_All");
    click("PN_SR_All");
}

void tst_BetFilterPage::invertWithNothingPicked()
{
    // Inverting with no blues picked picks all 16, and the invert toggle does not stay
    // highlighted.
    click("PN_SB_RE");
    QCOMPARE(ctl<QPlainTextEdit>("Memo_SelectBlue")->toPlainText().split(' ').size(), 16);
    QCOMPARE(ctl<BallPanel>("PN_SB_RE")->backgroundColor(), VclColor::clBtnFace);
    // With every red and blue picked a bet can be formed; inverting both back leaves nothing
    // picked and disables casting.
    click("PN_SR_RE");
    QVERIFY(ctl<QPushButton>("Btn_Cast")->isEnabled());
    click("PN_SR_RE");
    click("PN_SB_RE");
    QVERIFY(!ctl<QPushButton>("Btn_Cast")->isEnabled());
}

void tst_BetFilterPage::typedNumbersAndEnter()
{
    auto* memo = ctl<QPlainTextEdit>("Memo_SelectRed");
    // 40 is outside 1..33 and is dropped on Enter; the rest are rewritten as two digits each,
    // separated by spaces.
    memo->setPlainText(QStringLiteral("5, 12 33 40"));
    QVERIFY(!ctl<BallPanel>("RedBall5")->isBold()); // typed text is no pick before Enter
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), QStringLiteral("05 12 33"));
    QCOMPARE(ctl<BallPanel>("RedBall12")->fontColor(), VclColor::clRed);
    // Enter without a number in range keeps the picks and reaches the memo.
    memo->setPlainText(QStringLiteral("40 x"));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), QStringLiteral("40 x\n"));
    QVERIFY(ctl<BallPanel>("RedBall5")->isBold());
    // A double click selects the whole text.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    // QTextCursor::selectedText reports a block break as U+2029, so the whole text ends in a
    // paragraph separator.
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("40 x") + QChar::ParagraphSeparator);
    // Picks only red 1 and then unpicks it, leaving no reds picked.
    memo->setPlainText(QStringLiteral("1"));
    QTest::keyClick(memo, Qt::Key_Return);
    click("RedBall1");
}

void tst_BetFilterPage::countAndCost_data()
{
    QTest::addColumn<int>("reds");
    QTest::addColumn<int>("blues");
    QTest::addColumn<bool>("castable");
    QTest::addColumn<QString>("info");
    // Bets are C(reds, 6) times blues at a cost of 2 each. Seven reds and two blues give 7 × 2 =
    // 14 bets costing 28; 33 and 16 give 1107568 × 16 = 17721088 bets costing 35442176. Five reds
    // make no bet.
    QTest::newRow("5R16B") << 5 << 16 << false
                           << QStringLiteral("红球 5 个　　蓝球 16 个　　不足以组成1注　　『投注』按钮不可用");
    QTest::newRow("6R1B") << 6 << 1 << true << QStringLiteral("红球 6 个　　蓝球 1 个　　可组成 1 注　　需投入 2 元");
    QTest::newRow("7R2B") << 7 << 2 << true << QStringLiteral("红球 7 个　　蓝球 2 个　　可组成 14 注　　需投入 28 元");
    QTest::newRow("33R16B") << 33 << 16 << true
                            << QStringLiteral("红球 33 个　　蓝球 16 个　　可组成 17721088 注　　需投入 35442176 元");
}

void tst_BetFilterPage::countAndCost()
{
    QFETCH(int, reds);
    QFETCH(int, blues);
    QFETCH(bool, castable);
    QFETCH(QString, info);
    // Balls are clicked from 1 upward, starting from the cleared picks that init leaves.
    for (int n = 1; n <= reds; ++n)
        click(qPrintable(QStringLiteral("RedBall%1").arg(n)));
    for (int n = 1; n <= blues; ++n)
        click(qPrintable(QStringLiteral("BlueBall%1").arg(n)));
    QCOMPARE(ctl<QLabel>("PN_info")->text(), info);
    QCOMPARE(ctl<QPushButton>("Btn_Cast")->isEnabled(), castable);
    // A picked blue ball uses the blue font colour, and every row picks blue 1.
    QCOMPARE(ctl<BallPanel>("BlueBall1")->fontColor(), VclColor::clBlue);
}

void tst_BetFilterPage::redLayouts()
{
    auto* last = ctl<BallPanel>("RedBall33");
    // Each layout action moves the balls; the expected place of ball 33 is written as an origin
    // plus a count of column and row steps.
    ctl<QAction>("N3x111")->trigger();
    QCOMPARE(last->pos(), QPoint(10 + 10 * 25, 30 + 2 * 35));
    ctl<QAction>("N7x52")->trigger();
    QCOMPARE(last->pos(), QPoint(20 + 2 * 45, 16 + 5 * 22));
    ctl<QAction>("N7x51")->trigger();
    QCOMPARE(last->pos(), QPoint(20 + 4 * 38, 20 + 4 * 26));
    auto* menu = ctl<QMenu>("PM_RedBall");
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("红球排列方式选择"));
    QVERIFY(menu->actions().at(1)->isSeparator());
    // The menu holds a heading, a separator and five more entries.
    QCOMPARE(menu->actions().size(), 7);
}

void tst_BetFilterPage::selectionFileRoundTrip()
{
    for (const char* name : {"RedBall3", "RedBall17", "RedBall33"})
        click(name);
    const QString path = m_dir->filePath(QStringLiteral("picks"));
    // The name is given without an extension; the save appends .txt, which is the file read back
    // below.
    m_dialogs.enqueueSaveFileName(path);
    emit ctl<QPushButton>("Btn_SaveSelectedBall")->clicked();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("选号结果保存成功!"));
    // Written as raw bytes with CRLF endings: a header line, each picked red on its own line, then
    // a second header with no blues after it.
    QCOMPARE(readText(path + ".txt"), QStringLiteral("=\xBA\xEC\xC7\xF2=\r\n3\r\n17\r\n33\r\n=\xC0\xB6\xC7\xF2=\r\n"));

    // The picks are changed before loading, so the load can be seen to replace both reds and
    // blues.
    click("RedBall17");
    click("BlueBall4");
    m_dialogs.enqueueOpenFileName(path + ".txt");
    emit ctl<QPushButton>("Btn_LoadSelectedBall")->clicked();
    QCOMPARE(ctl<QPlainTextEdit>("Memo_SelectRed")->toPlainText(), QStringLiteral("03 17 33"));
    QCOMPARE(ctl<QPlainTextEdit>("Memo_SelectBlue")->toPlainText(), QString());

    // Saving over it asks; No leaves the file alone.
    m_dialogs.clear();
    click("RedBall3");
    m_dialogs.enqueueSaveFileName(path + ".txt");
    // The overwrite question is answered No, so the file still holds red 3 even though the new
    // picks dropped it.
    m_dialogs.enqueueAnswer(DialogService::No);
    emit ctl<QPushButton>("Btn_SaveSelectedBall")->clicked();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("是否覆盖已经存在的文件？")});
    QVERIFY(readText(path + ".txt").contains("\r\n3\r\n"));
}

void tst_BetFilterPage::selectionFileErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reds");
    QTest::addColumn<QString>("blues");
    const QByteArray red = Gbk::encode(QStringLiteral("=红球=\r\n"));
    const QByteArray blue = Gbk::encode(QStringLiteral("=蓝球=\r\n"));
    // The picks stay as they were.
    QTest::newRow("wrong first line") << QByteArray("1\r\n2\r\n") << QStringLiteral("文件格式不正确!")
                                      << QStringLiteral("20") << QString();
    // The load stops at 40, which is out of range: the reds end up as 05, read before it, and the
    // 6 after it is not picked.
    QTest::newRow("red 40") << red + "5\r\n40\r\n6\r\n"
                            << QStringLiteral("文件格式可能不正确!请检查。") << QStringLiteral("05") << QString();
    // A number too large for an integer is treated like an out-of-range red.
    QTest::newRow("red too large") << red + "5\r\n99999999999\r\n6\r\n"
                                   << QStringLiteral("文件格式可能不正确!请检查。") << QStringLiteral("05")
                                   << QString();
    // A file with both headers and no bad numbers gives no message.
    QTest::newRow("blues 3 and 16") << red + "1\r\n" + blue + "3\r\n16\r\n"
                                    << QString() << QStringLiteral("01") << QStringLiteral("03 16");
}

void tst_BetFilterPage::selectionFileErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QString, reds);
    QFETCH(QString, blues);
    // Red 20 is picked first, so a row that still shows 20 proves the load changed nothing.
    click("RedBall20");
    const QString path = m_dir->filePath(QStringLiteral("sel.txt"));
    QVERIFY(writeBytes(path, file));
    m_dialogs.enqueueOpenFileName(path);
    emit ctl<QPushButton>("Btn_LoadSelectedBall")->clicked();
    // Only the first line of the message is compared; a row with no message expects an empty one.
    QCOMPARE(m_dialogs.lastMessage().text.section(u'\n', 0, 0), message);
    if (!message.isEmpty())
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Error);
    QCOMPARE(ctl<QPlainTextEdit>("Memo_SelectRed")->toPlainText(), reds);
    QCOMPARE(ctl<QPlainTextEdit>("Memo_SelectBlue")->toPlainText(), blues);
}

void tst_BetFilterPage::loadReplacesTheList()
{
    const QString path = m_dir->filePath(QStringLiteral("load.txt"));
    // Three line forms: seven numbers, a prefixed number followed by dashed balls, and six reds
    // alone, which the expected text gives blue 01. Reds keep their file order.
    QVERIFY(writeBytes(path, "6 5 4 3 2 1 9\r\n2004088:02-10-19-22-24-32-14\r\n01 02 03 04 05 06\r\n"));
    // Disabled first, so the check after loading shows that the load enabled it.
    ctl<QPushButton>("Btn_Filter")->setEnabled(false);
    m_dialogs.enqueueOpenFileName(path);
    ctl<QAction>("PopM_ListOpen")->trigger();
    QCOMPARE(betPage()->betList().toText(),
             QStringLiteral("06-05-04-03-02-01+09\n02-10-19-22-24-32+14\n01-02-03-04-05-06+01\n"));
    QCOMPARE(ctl<QListWidget>("CastList")->count(), 3);
    QVERIFY(ctl<QPushButton>("Btn_Filter")->isEnabled());
    QVERIFY(ctl<QAction>("PopM_Delete")->isEnabled());
    QVERIFY(m_frm->menuItem(QStringLiteral("Menu_CastListCopy"))->isEnabled());
    QVERIFY(!ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
    // A load starts a fresh history with a single point, so undo stays disabled.
    QCOMPARE(betPage()->undoHistory().pointCount(), 1);
    QCOMPARE(m_frm->statusText(), QStringLiteral("载入投注列表...完成"));

    // A file without lines is refused by name: the list and its history stay.
    betPage()->undoHistory().PushUndoPoint(makeBets(2), makeBets(1));
    const QString empty = m_dir->filePath(QStringLiteral("empty.txt"));
    QVERIFY(writeBytes(empty, ""));
    m_dialogs.enqueueOpenFileName(empty);
    ctl<QAction>("PopM_ListOpen")->trigger();
    QCOMPARE(betPage()->betList().count(), 3);
    QCOMPARE(betPage()->undoHistory().pointCount(), 2);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("所选择的文件中没有投注，未作任何改动：") + empty);
    QCOMPARE(m_frm->statusText(), m_dialogs.lastMessage().text);

    // Clear empties the list and disables what follows it.
    ctl<QAction>("PopM_ListClear")->trigger();
    // Clear empties the list, disables filtering, and disables both the page's copy and the main
    // menu copy.
    QCOMPARE(betPage()->betList().count(), 0);
    QCOMPARE(status2(), QStringLiteral("共0注"));
    QVERIFY(!ctl<QPushButton>("Btn_Filter")->isEnabled());
    QVERIFY(!ctl<QAction>("PopM_ListCopy")->isEnabled());
    QVERIFY(!m_frm->menuItem(QStringLiteral("Menu_CastListCopy"))->isEnabled());
}

void tst_BetFilterPage::loadStopsAtTheFirstBadLine()
{
    betPage()->setBetList(makeBets(5));
    const QString path = m_dir->filePath(QStringLiteral("bad.txt"));
    // The first line is valid and the second has blue 20; the whole file is refused and the five
    // bets stay.
    QVERIFY(writeBytes(path, "1 2 3 4 5 6 7\r\n1 2 3 4 5 6 20\r\n\r\n"));
    m_dialogs.enqueueOpenFileName(path);
    emit ctl<QToolButton>("Btn_listLoad")->clicked();
    // Load errors end with a blank line, the no-change note and the file path.
    const QString unchanged = QStringLiteral("\r\n\r\n未作任何改动：") + path;
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("第2注的蓝球号码不在1～16间！") + unchanged);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin－提示"));
    QCOMPARE(m_frm->statusText(), QStringLiteral("第2注的蓝球号码不在1～16间！"));
    QCOMPARE(betPage()->betList().count(), 5);

    // Eight numbers on a line is a count error; the status bar shows a general format text rather
    // than the dialog's text.
    QVERIFY(writeBytes(path, "1 2 3 4 5 6 7 8\r\n"));
    m_dialogs.enqueueOpenFileName(path);
    emit ctl<QToolButton>("Btn_listLoad")->clicked();
    QVERIFY(m_dialogs.lastMessage().text.startsWith(QStringLiteral("第1注的候选号码个数不正确！")));
    QCOMPARE(m_frm->statusText(), QStringLiteral("错误的投注列表格式！"));
    QCOMPARE(betPage()->betList().count(), 5);

    // A number too large for an integer stops the load as well; the list and its history stay.
    betPage()->undoHistory().PushUndoPoint(makeBets(4), makeBets(1));
    const int points = betPage()->undoHistory().pointCount();
    QVERIFY(writeBytes(path, "1 2 3 4 5 6 7\r\n01 02 03 04 05 06 07 99999999999\r\n"));
    m_dialogs.enqueueOpenFileName(path);
    emit ctl<QToolButton>("Btn_listLoad")->clicked();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("第2注的号码“99999999999”超出整数范围！") + unchanged);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin－提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Error);
    QCOMPARE(betPage()->betList().count(), 5);
    QCOMPARE(betPage()->undoHistory().pointCount(), points);
}

void tst_BetFilterPage::mergeTwiceWithDedup()
{
    const QString path = m_dir->filePath(QStringLiteral("merge.txt"));
    // The file holds the same bet twice, and the list starts empty.
    QVERIFY(writeBytes(path, "1 2 3 4 5 6 7\r\n8 9 10 11 12 13 14\r\n1 2 3 4 5 6 7\r\n"));
    // Removed first so the content checked below comes only from these merges.
    QFile::remove(m_dir->filePath(QStringLiteral("temp/Deleted.txt")));
    m_dialogs.enqueueOpenFileName(path);
    // Yes answers the de-duplication question, so the repeated line is dropped: three lines give
    // two bets.
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QAction>("PopM_ListAdd")->trigger();
    QCOMPARE(m_dialogs.messages().first().caption, QStringLiteral("请选择"));
    QCOMPARE(betPage()->betList().count(), 2);
    QCOMPARE(m_frm->statusText(), QStringLiteral("合并投注列表...完成"));

    m_dialogs.enqueueOpenFileName(path);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    emit ctl<QToolButton>("Btn_ListAdd")->clicked();
    QCOMPARE(betPage()->betList().count(), 2);
    // After the second merge the file holds the three lines of the merged file, all of which were
    // already in the list.
    QCOMPARE(readText(m_dir->filePath(QStringLiteral("temp/Deleted.txt"))),
             QStringLiteral("01-02-03-04-05-06+07\r\n08-09-10-11-12-13+14\r\n01-02-03-04-05-06+07\r\n"));

    // Without de-duplication every line is added.
    m_dialogs.enqueueOpenFileName(path);
    m_dialogs.enqueueAnswer(DialogService::No);
    ctl<QAction>("PopM_ListAdd")->trigger();
    // Without de-duplication all three lines are added, 2 + 3 = 5, and merges leave the history at
    // one point.
    QCOMPARE(betPage()->betList().count(), 5);
    QCOMPARE(betPage()->undoHistory().pointCount(), 1);

    // Deleted.txt that cannot be written is reported; the merge stands all the same.
    QDir app(m_dir->path());
    // temp is moved aside and replaced by a plain file, so Deleted.txt cannot be written; the
    // folder is put back afterwards so later tests find it.
    QVERIFY(app.rename(QStringLiteral("temp"), QStringLiteral("temp.kept")));
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("temp")), "in the way"));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(path);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QAction>("PopM_ListAdd")->trigger();
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("temp"))));
    QVERIFY(app.rename(QStringLiteral("temp.kept"), QStringLiteral("temp")));
    // Two messages are expected, the de-duplication question and a warning naming Deleted.txt; the
    // list stays at 5 because every merged line is already in it.
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("Deleted.txt")));
    QCOMPARE(betPage()->betList().count(), 5);
}

void tst_BetFilterPage::deleteRemovesTheFirstEqualBet()
{
    const QString path = m_dir->filePath(QStringLiteral("dup.txt"));
    QVERIFY(writeBytes(path, "1 2 3 4 5 6 7\r\n8 9 10 11 12 13 14\r\n1 2 3 4 5 6 7\r\n"));
    m_dialogs.enqueueOpenFileName(path);
    ctl<QAction>("PopM_ListOpen")->trigger();
    auto* list = ctl<QListWidget>("CastList");
    // Row 2 is the second copy of the first bet; deleting it removes the first equal bet, row 0,
    // so the list becomes the second line followed by the third.
    list->item(2)->setSelected(true);
    ctl<QAction>("PopM_Delete")->trigger();
    QCOMPARE(betPage()->betList().toText(), QStringLiteral("08-09-10-11-12-13+14\n01-02-03-04-05-06+07\n"));

    ctl<QAction>("PopM_ListSelectAll")->trigger();
    list->item(0)->setSelected(false);
    // Select-other inverts the selection, leaving only row 0 selected.
    ctl<QAction>("PopM_ListSelectOther")->trigger();
    QVERIFY(list->item(0)->isSelected());
    QVERIFY(!list->item(1)->isSelected());
    emit ctl<QToolButton>("Btn_listDel")->clicked();
    emit ctl<QToolButton>("Btn_listDel")->clicked(); // nothing selected: nothing goes
    QCOMPARE(betPage()->betList().count(), 1);
    list->selectAll();
    emit ctl<QToolButton>("Btn_listDel")->clicked();
    QCOMPARE(betPage()->betList().count(), 0);
    // With the list empty, the shrink button and the list copy are disabled.
    QVERIFY(!ctl<QPushButton>("Btn_Shrin")->isEnabled());
    QVERIFY(!ctl<QAction>("PopM_ListCopy")->isEnabled());
}

void tst_BetFilterPage::saveAsksBeforeReplacing()
{
    // An empty list only sets the status text and opens no file dialog.
    ctl<QAction>("PopM_ListSave")->trigger();
    QCOMPARE(m_frm->statusText(), QStringLiteral("投注列表为空,不用保存!"));
    QCOMPARE(m_dialogs.fileRequests().size(), 0);

    betPage()->setBetList(makeBets(3));
    const QString path = m_dir->filePath(QStringLiteral("saved"));
    m_dialogs.enqueueSaveFileName(path);
    ctl<QAction>("PopM_ListSave")->trigger();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("投注列表保存成功!"));
    // The saved file has CRLF line ends where the list text has LF.
    QCOMPARE(readText(path + ".txt"), betPage()->betList().toText().replace("\n", "\r\n"));

    m_dialogs.clear();
    betPage()->setBetList(makeBets(1));
    m_dialogs.enqueueSaveFileName(path + ".txt");
    // Overwrite is answered No, so the file keeps its three lines instead of the single new bet.
    m_dialogs.enqueueAnswer(DialogService::No);
    emit ctl<QToolButton>("Btn_listSave")->clicked();
    QCOMPARE(m_dialogs.messageTexts(), QStringList{QStringLiteral("是否覆盖已经存在的文件？")});
    QCOMPARE(readText(path + ".txt").count("\r\n"), 3);

    // A folder that cannot be written is reported, with no success message.
    m_dialogs.clear();
    // The save dialog returns a path inside folders that do not exist; the failure shows one
    // warning and no success message.
    m_dialogs.enqueueSaveFileName(m_dir->filePath(QStringLiteral("missing/dir/list.txt")));
    ctl<QAction>("PopM_ListSave")->trigger();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
}

void tst_BetFilterPage::formattedExport_data()
{
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<bool>("redsOnly");
    QTest::addColumn<QString>("expected");
    // Entries with a label, such as |竖线, write only their symbol, and 空格 writes a space; reds only
    // drops the blue and its separator.
    QTest::newRow("plus and bar") << "+"
                                  << "|竖线" << 0 << false
                                  << "01+02+03+04+05+06|07\r\n08+09+10+11+12+13|14\r\n01+02+03+04+05+06|08\r\n";
    QTest::newRow("reds only, blank") << "空格"
                                      << "|竖线" << 0 << true
                                      << "01 02 03 04 05 06\r\n08 09 10 11 12 13\r\n01 02 03 04 05 06\r\n";
    // Combo index 1 puts two bets on a line, each followed by a tab; the odd third bet ends a line
    // of its own.
    QTest::newRow("two a line") << "-"
                                << "+" << 1 << false
                                << "01-02-03-04-05-06+07\t08-09-10-11-12-13+14\t\r\n01-02-03-04-05-06+08\t\r\n";
}

void tst_BetFilterPage::formattedExport()
{
    QFETCH(QString, red);
    QFETCH(QString, blue);
    QFETCH(int, perLine);
    QFETCH(bool, redsOnly);
    QFETCH(QString, expected);
    const QString source = m_dir->filePath(QStringLiteral("three.txt"));
    QVERIFY(writeBytes(source, "1 2 3 4 5 6 7\r\n8 9 10 11 12 13 14\r\n1 2 3 4 5 6 8\r\n"));
    m_dialogs.enqueueOpenFileName(source);
    ctl<QAction>("PopM_ListOpen")->trigger();

    ctl<QAction>("PopM_ListExport")->trigger();
    auto* window = ctl<TExportListFrm>("ExportListFrm");
    QVERIFY(window);
    // The export window is modal, and its option group stays disabled until the export radio
    // button is chosen.
    QVERIFY(QApplication::activeModalWidget());
    QVERIFY(!ctl<QGroupBox>("GroupB_1")->isEnabled());
    QCOMPARE(ctl<QComboBox>("CB_Rmark")->currentText(), QStringLiteral(",逗号"));
    QCOMPARE(ctl<QComboBox>("CB_bmark")->currentText(), QStringLiteral("|竖线"));
    // The combos show a text while no entry is selected.
    QCOMPARE(ctl<QComboBox>("CB_Rmark")->currentIndex(), -1);
    ctl<QRadioButton>("RadioB_Export")->click();
    QVERIFY(ctl<QGroupBox>("GroupB_1")->isEnabled());
    ctl<QComboBox>("CB_Rmark")->setCurrentText(red);
    ctl<QComboBox>("CB_bmark")->setCurrentText(blue);
    ctl<QComboBox>("CB_1")->setCurrentIndex(perLine);
    ctl<QCheckBox>("ck_1")->setChecked(redsOnly);
    const QString path = m_dir->filePath(QStringLiteral("export"));
    QFile::remove(path + ".txt");
    m_dialogs.enqueueSaveFileName(path);
    emit ctl<QPushButton>("Btn_Export")->clicked();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功导出投注列表！"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("恭喜"));
    // The file is read back byte for byte and decoded as UTF-8 for the comparison.
    QCOMPARE(QString::fromUtf8(readText(path + ".txt").toLatin1()), expected);
    // After a successful export the window closes itself and is deleted once deferred deletes run.
    settle();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!m_frm->findChild<TExportListFrm*>());
}

void tst_BetFilterPage::exportRefusesSeparatorsGbkLacks_data()
{
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<bool>("redsOnly");
    QTest::addColumn<QString>("named"); // empty: the export goes ahead
    // The refusal text names the separator's field and gives the character as its code point
    // followed by the character itself.
    QTest::newRow("red") << QStringLiteral("🎯") << QStringLiteral("+") << false
                         << TypedText::GbkSaveRefusedText.arg(BetTexts::ExportRedSeparatorLabel,
                                                              QStringLiteral("U+1F3AF（🎯）"));
    QTest::newRow("blue") << QStringLiteral("-") << QStringLiteral("방") << false
                          << TypedText::GbkSaveRefusedText.arg(BetTexts::ExportBlueSeparatorLabel,
                                                               QStringLiteral("U+BC29（방）"));
    // With reds only, the blue separator is never written, so a blue outside GBK does not stop the
    // export.
    QTest::newRow("blue, reds only") << QStringLiteral("-") << QStringLiteral("방") << true << QString();
}

// A separator GBK cannot hold is not exported as a substitute: the export is refused, naming it, before a file is
// asked for; a blue separator that is not written does not count.
void tst_BetFilterPage::exportRefusesSeparatorsGbkLacks()
{
    QFETCH(QString, red);
    QFETCH(QString, blue);
    QFETCH(bool, redsOnly);
    QFETCH(QString, named);
    betPage()->setBetList(makeBets(2));
    ctl<QAction>("PopM_ListExport")->trigger();
    ctl<QRadioButton>("RadioB_Export")->click();
    ctl<QComboBox>("CB_Rmark")->setCurrentText(red);
    ctl<QComboBox>("CB_bmark")->setCurrentText(blue);
    ctl<QCheckBox>("ck_1")->setChecked(redsOnly);
    const QString path = m_dir->filePath(QStringLiteral("separators"));
    QFile::remove(path + ".txt");
    m_dialogs.enqueueSaveFileName(path);
    emit ctl<QPushButton>("Btn_Export")->clicked();
    if (named.isEmpty()) {
        QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功导出投注列表！"));
        QVERIFY(QFile::exists(path + ".txt"));
        return;
    }
    QCOMPARE(m_dialogs.lastMessage().text, named);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    // The export is refused before any file dialog, so no file is created.
    QCOMPARE(m_dialogs.fileRequests().size(), 0);
    QVERIFY(!QFile::exists(path + ".txt"));
    // A refused export leaves the window open; it is closed here so later tests start without it.
    m_frm->findChild<TExportListFrm*>()->close();
    settle();
}

void tst_BetFilterPage::exportOfAnEmptyList()
{
    ctl<QAction>("PopM_ListExport")->trigger();
    // With an empty list, the export button reports it in the status text and asks for no file.
    emit ctl<QPushButton>("Btn_Export")->clicked();
    QCOMPARE(m_frm->statusText(), QStringLiteral("投注列表为空！"));
    QCOMPARE(m_dialogs.fileRequests().size(), 0);
    // 直接保存 runs the plain save and leaves the window open.
    betPage()->setBetList(makeBets(2));
    const QString path = m_dir->filePath(QStringLiteral("plain.txt"));
    QFile::remove(path);
    m_dialogs.enqueueSaveFileName(path);
    // Without the export radio chosen, the button runs the plain save.
    emit ctl<QPushButton>("Btn_Export")->clicked();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("投注列表保存成功!"));
    QVERIFY(m_frm->findChild<TExportListFrm*>()->isVisible());
    m_frm->findChild<TExportListFrm*>()->close();
    settle();
    QVERIFY(!QApplication::activeModalWidget());
}

// The speed button opens the same window with the first entry of each separator list chosen. The question
// for a large list, the save dialog and the message that follows open above the export window.
void tst_BetFilterPage::exportButtonChoosesTheFirstSeparators()
{
    // 10000 bets make the export ask first, so Yes is queued ahead of the file name because the
    // question comes first.
    betPage()->setBetList(makeBets(10000));
    auto* button = ctl<QToolButton>("Btn_ListExport");
    QCOMPARE(button->toolTip(), QStringLiteral("导出列表"));
    QVERIFY(button->isEnabled());
    button->click();
    auto* window = m_frm->findChild<TExportListFrm*>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(ctl<QComboBox>("CB_Rmark")->currentIndex(), 0);
    QCOMPARE(ctl<QComboBox>("CB_bmark")->currentIndex(), 0);
    QCOMPARE(ctl<QComboBox>("CB_Rmark")->currentText(), QStringLiteral(",逗号"));
    QCOMPARE(ctl<QComboBox>("CB_bmark")->currentText(), QStringLiteral("|竖线"));

    ctl<QRadioButton>("RadioB_Export")->click();
    const QString path = m_dir->filePath(QStringLiteral("button"));
    QFile::remove(path + ".txt");
    m_dialogs.enqueueAnswer(DialogService::Yes);
    m_dialogs.enqueueSaveFileName(path);
    emit ctl<QPushButton>("Btn_Export")->clicked();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.messages().first().caption, QStringLiteral("询问"));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("已经成功导出投注列表！"));
    // Every dialog raised during the export has the export window as its parent.
    for (const FakeDialogService::Message& message : m_dialogs.messages())
        QCOMPARE(message.parent, window);
    QCOMPARE(m_dialogs.fileRequests().size(), 1);
    QCOMPARE(m_dialogs.fileRequests().first().parent, window);
    // The first bet's line uses the default comma and bar separators.
    QVERIFY(readText(path + ".txt").startsWith(makeBets(1).text(0).replace(u'-', u',').replace(u'+', u'|')));
    settle();
    QVERIFY(!m_frm->findChild<TExportListFrm*>());
    // Outside the window's commands the list's own dialogs belong to the main window again.
    m_dialogs.clear();
    ctl<QAction>("PopM_ListSave")->trigger();
    QCOMPARE(m_dialogs.fileRequests().first().parent, m_frm.get());
}

void tst_BetFilterPage::threePoints()
{
    // After ResetUndoHistory the 300-bet list is point 0; each PushUndoPoint is given the bets
    // just removed, after the list already shows what was kept.
    const BetList all = makeBets(300);
    betPage()->setBetList(all);
    betPage()->ResetUndoHistory();
    // With only one point in the history, undo stays disabled.
    QVERIFY(!ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
    std::vector<Bet> kept(all.begin(), all.begin() + 200);
    std::vector<Bet> removed(all.begin() + 200, all.end());
    betPage()->setBetList(BetList(std::move(kept)));
    betPage()->PushUndoPoint(BetList(std::move(removed)));
    std::vector<Bet> kept2(all.begin(), all.begin() + 150);
    std::vector<Bet> removed2(all.begin() + 150, all.begin() + 200);
    betPage()->setBetList(BetList(std::move(kept2)));
    betPage()->PushUndoPoint(BetList(std::move(removed2)));
    QVERIFY(ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
}

TunFilterFrm* tst_BetFilterPage::openChooser()
{
    // The chooser is shown modally, but this call still returns, so the chooser can be found and
    // driven from here.
    emit ctl<QPushButton>("Btn_UndoFilter")->clicked();
    return m_frm->findChild<TunFilterFrm*>();
}

void tst_BetFilterPage::rollback_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<int>("bets");
    // Rolling back to a point gives its bet count. With killed checked, the bets that point
    // removed are loaded instead: point 0 removed none and point 2 removed 50.
    QTest::newRow("point 1") << 1 << false << 200;
    QTest::newRow("point 0") << 0 << false << 300;
    QTest::newRow("point 0 killed") << 0 << true << 0;
    QTest::newRow("point 2 killed") << 2 << true << 50;
}

void tst_BetFilterPage::rollback()
{
    QFETCH(int, point);
    QFETCH(bool, killed);
    QFETCH(int, bets);
    threePoints();
    TunFilterFrm* chooser = openChooser();
    QVERIFY(chooser);
    QVERIFY(QApplication::activeModalWidget());
    auto* points = ctl<QListWidget>("ListB_Unfilter");
    QCOMPARE(points->count(), 3);
    QCOMPARE(points->item(0)->text(), QStringLiteral("未执行任何过滤 [300]注"));
    QCOMPARE(points->item(2)->text(), QStringLiteral("第2次过滤后 [150]注"));
    // The option to load conditions starts checked.
    QVERIFY(ctl<QCheckBox>("ck_LoadCondition")->isChecked());
    points->setCurrentRow(point);
    ctl<QCheckBox>("CK_LoadKilled")->setChecked(killed);
    // BitBtn1 confirms; the chooser is gone once deferred deletes run.
    emit control<QPushButton>(chooser, "BitBtn1")->clicked();
    settle();
    QVERIFY(!m_frm->findChild<TunFilterFrm*>());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(betPage()->betList().count(), qint64(bets));
    QCOMPARE(m_frm->statusText(), QStringLiteral("成功执行摊销操作!"));
    // The history stays; the next step appends its point after the last one.
    QCOMPARE(betPage()->undoHistory().pointCount(), 3);
    betPage()->PushUndoPoint(makeBets(1));
    QCOMPARE(betPage()->undoHistory().pointCount(), 4);
}

void tst_BetFilterPage::closingWithoutAChoice()
{
    threePoints();
    TunFilterFrm* chooser = openChooser();
    // Closing without choosing keeps the 150-bet list.
    chooser->close();
    settle();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(betPage()->betList().count(), qint64(150));
}

void tst_BetFilterPage::partialRestoreAcrossPages()
{
    threePoints();
    TunFilterFrm* chooser = openChooser();
    auto* points = ctl<QListWidget>("ListB_Unfilter");
    // The last point has nothing to restore from.
    points->setCurrentRow(2);
    // From the last point nothing is restorable, so no partial window opens.
    emit control<QPushButton>(chooser, "BitBtn2")->clicked();
    QVERIFY(!m_frm->findChild<TunFilter2Frm*>());
    points->setCurrentRow(0);
    emit control<QPushButton>(chooser, "BitBtn2")->clicked();
    auto* partial = m_frm->findChild<TunFilter2Frm*>();
    QVERIFY(partial);
    QVERIFY(partial->isVisible());
    QVERIFY(!m_frm->findChild<TunFilterFrm*>()->isVisible());
    // From point 0 there are 300 - 150 = 150 restorable bets, shown 100 per page.
    QCOMPARE(control<QLabel>(partial, "Label1")->text(), QStringLiteral("可恢复注数：150"));
    auto* boxes = control<QListWidget>(partial, "CheckListBox1");
    QCOMPARE(boxes->count(), 100);
    QVERIFY(control<QToolButton>(partial, "SBT_Next")->isEnabled());
    boxes->item(0)->setCheckState(Qt::Checked);
    emit control<QToolButton>(partial, "SBT_Next")->clicked();
    QCOMPARE(boxes->count(), 50);
    // N1 checks every row of the current page: one row on page 1 plus all 50 of page 2 give 51,
    // and checks survive paging.
    control<QAction>(partial, "N1")->trigger();
    emit control<QToolButton>(partial, "SBT_Home")->clicked();
    QCOMPARE(boxes->item(0)->checkState(), Qt::Checked);
    QCOMPARE(boxes->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(control<QLabel>(partial, "Label2")->text(), QStringLiteral("选定要恢复注数：51"));

    // 取消 returns to the chooser; a second 部分恢复 starts afresh.
    emit control<QPushButton>(partial, "BitBtn2")->clicked();
    QVERIFY(chooser->isVisible());
    // Searching direct children only finds the chooser's own BitBtn2 rather than a button of the
    // same name deeper in its tree.
    emit chooser->findChild<QPushButton*>(QStringLiteral("BitBtn2"), Qt::FindDirectChildrenOnly)->clicked();
    settle();
    partial = m_frm->findChild<TunFilter2Frm*>();
    boxes = control<QListWidget>(partial, "CheckListBox1");
    // N1 checks page 1's 100 rows, unchecking row 0 leaves 99, and N3 flips the page so only row 0
    // stays checked: one bet.
    control<QAction>(partial, "N1")->trigger();
    boxes->item(0)->setCheckState(Qt::Unchecked);
    control<QAction>(partial, "N3")->trigger();
    QCOMPARE(control<QLabel>(partial, "Label2")->text(), QStringLiteral("选定要恢复注数：1"));
    // Restorable bets start at index 150 of the original 300, so row 0 of page 1 is bet 150.
    const Bet chosen = makeBets(300).at(150);
    control<QCheckBox>(partial, "ck_1")->setChecked(true);
    emit control<QPushButton>(partial, "BitBtn1")->clicked();
    settle();
    QVERIFY(!m_frm->findChild<TunFilterFrm*>());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(betPage()->betList().count(), qint64(1));
    // With ck_1 checked, the list ends up holding only the chosen bet, and the history keeps its
    // three points.
    QVERIFY(sameBet(betPage()->betList().at(0), chosen));
    QCOMPARE(betPage()->undoHistory().pointCount(), 3);
}

void tst_BetFilterPage::partialRestoreLimits_data()
{
    QTest::addColumn<int>("pointBets");
    QTest::addColumn<int>("listBets");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("opens");
    // Over 10000 restorable bets refuses with a message, a list of over 5000 bets disables partial
    // restore, and 101 restorable bets need two pages.
    QTest::newRow("10000 apart") << 15000 << 5000 << true << true;
    QTest::newRow("10001 apart") << 15001 << 5000 << true << false;
    QTest::newRow("5001 in the list") << 5101 << 5001 << false << false;
    QTest::newRow("101 candidates") << 201 << 100 << true << true;
}

void tst_BetFilterPage::partialRestoreLimits()
{
    QFETCH(int, pointBets);
    QFETCH(int, listBets);
    QFETCH(bool, enabled);
    QFETCH(bool, opens);
    const BetList all = makeBets(pointBets);
    betPage()->setBetList(all);
    betPage()->ResetUndoHistory();
    // The list is the first listBets bets and the single pushed point holds the rest, so point 0
    // has pointBets - listBets restorable bets.
    betPage()->setBetList(BetList(std::vector<Bet>(all.begin(), all.begin() + listBets)));
    betPage()->PushUndoPoint(BetList(std::vector<Bet>(all.begin() + listBets, all.end())));
    TunFilterFrm* chooser = openChooser();
    QCOMPARE(control<QPushButton>(chooser, "BitBtn2")->isEnabled(), enabled);
    ctl<QListWidget>("ListB_Unfilter")->setCurrentRow(0);
    if (enabled)
        emit control<QPushButton>(chooser, "BitBtn2")->clicked();
    auto* partial = m_frm->findChild<TunFilter2Frm*>();
    QCOMPARE(bool(partial), opens);
    if (enabled && !opens) {
        QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("部分回退超出10000注的限制，请选择较近的回退点！"));
        QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    }
    if (partial && pointBets - listBets == 101) {
        QCOMPARE(control<QComboBox>(partial, "CB_ListPageCtrl")->count(), 2);
        QVERIFY(control<QComboBox>(partial, "CB_ListPageCtrl")->isEnabled());
    }
    // Closing without a choice: nothing is rolled back.
    m_frm->findChild<TunFilterFrm*>()->SkipRollback = 1;
    m_frm->findChild<TunFilterFrm*>()->close();
    settle();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(betPage()->betList().count(), qint64(listBets));
}

void tst_BetFilterPage::mainMenuRunsTheListCommands()
{
    const QString path = m_dir->filePath(QStringLiteral("menu.txt"));
    QVERIFY(writeBytes(path, "1 2 3 4 5 6 7\r\n"));
    m_dialogs.enqueueOpenFileName(path);
    // The main menu entries run the same list commands as the page's own actions and buttons.
    m_frm->menuItem(QStringLiteral("Menu_CastListOpen"))->trigger();
    QCOMPARE(betPage()->betList().count(), qint64(1));
    ctl<QListWidget>("CastList")->item(0)->setSelected(true);
    m_frm->menuItem(QStringLiteral("Menu_CastListCopy"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("01-02-03-04-05-06+07\n"));
    m_frm->menuItem(QStringLiteral("Menu_CastListClear"))->trigger();
    QCOMPARE(betPage()->betList().count(), qint64(0));
    m_frm->menuItem(QStringLiteral("Menu_SelectedBallLoad"))->trigger();
    // The pick-loading entry asks for a file with this filter.
    QCOMPARE(m_dialogs.fileRequests().last().filter, QStringLiteral("投注列表(.txt)|*.TXT"));
    m_frm->menuItem(QStringLiteral("Menu_CastListSave"))->trigger();
    QCOMPARE(m_frm->statusText(), QStringLiteral("投注列表为空,不用保存!"));
}

void tst_BetFilterPage::copyOfAnEditorSelection()
{
    QLineEdit edit(QStringLiteral("01 02 03"));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Copies only the editor's selected text; with nothing selected the clipboard keeps its
    // earlier text.
    betPage()->Menu_CClick(&edit);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    // Selects two characters from offset 3, which is the 02.
    edit.setSelection(3, 2);
    betPage()->Menu_CClick(&edit);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("02"));
}

TAVRIN_TEST_MAIN(tst_BetFilterPage)
#include "tst_BetFilterPage.moc"
