/*
 * Drives the batch number-combination filter window, opened from the main window's list menu,
 * through its grid, runs and files. It covers adding and deleting conditions and the tolerance
 * boxes. It covers filter and check runs with their undo points and the removed-bet file. It
 * covers saving and loading batch files with the warnings they give, pasted text, pick lists, and
 * the number and count menus. init builds a temporary app directory holding three draws and a main
 * window wired to fake dialogs and a fake launcher. open() then puts n bets on the bet filter page
 * and triggers the menu action. The fake dialogs record every message and answer from queued
 * answers and file names, so a test queues a name before clicking save or load. cleanup frees the
 * window before the main window and the directory.
 */
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionValues.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/ComAreaFilterEdit.h"
#include "core/SchemeRecords.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/main.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "platform/QuotedValue.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/batch/TComAreaFilterThread.h"
#include "schemes/ui/ComAreaFilter.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/fileBytes.h"
#include "tests/support/handWrittenLists.h"
#include "tests/support/ui/GridTooltip.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

std::vector<DrawRecord> threeDraws()
{
    // The latest draw has reds 13 to 18, which the number menu's latest-draw items build on.
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 13, 14, 15, 16, 17, 18, 3}};
}

Bet bet(int first)
{
    Bet b;
    for (int i = 0; i < 6; ++i)
        b.reds[std::size_t(i)] = std::uint8_t(first + i);
    // Every bet has blue 1, so bet 1 reads "01-02-03-04-05-06+01".
    b.blue = 1;
    return b;
}

// Bets k = 1..n: the reds k .. k+5.
BetList bets(int n)
{
    std::vector<Bet> list;
    for (int k = 1; k <= n; ++k)
        list.push_back(bet(k));
    return BetList(std::move(list));
}

// Runs a check of the test's when a warning is shown.
class WarningDialogs : public FakeDialogService
{
public:
    // Set by a test and run only for warning messages, after the base class has recorded the
    // message and chosen its answer; when empty, nothing runs.
    std::function<void()> onWarning;
    Button message(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons = Ok,
                   Button closeAnswer = NoButton) override
    {
        const Button b = FakeDialogService::message(parent, caption, text, icon, buttons, closeAnswer);
        if (icon == Icon::Warning && onWarning)
            onWarning();
        return b;
    }
};

} // namespace

class tst_ComAreaFilter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensFromTheListMenu();
    void addAndDelete();
    void longConditionsShowWholeAsTooltips();
    void filterRun_data();
    void filterRun();
    void undoAfterABatchRun_data();
    void undoAfterABatchRun();
    void timeOutWarnsWithItsCount();
    void checkRunKeepsTheList();
    void toleranceBoundLeftEmptyRefusesBothRuns_data();
    void toleranceBoundLeftEmptyRefusesBothRuns();
    void saveAndLoad();
    void handWrittenListsLoadWithEveryLineNamed_data();
    void handWrittenListsLoadWithEveryLineNamed();
    void widestToleranceBeforeAndAfterLoad();
    void valuePastItsBoxIsNamedAndNotLoaded_data();
    void valuePastItsBoxIsNamedAndNotLoaded();
    void pastedLineBreaks_data();
    void pastedLineBreaks();
    void typedTextEntersByTheRule_data();
    void typedTextEntersByTheRule();
    void noticesFitTheWindow_data();
    void noticesFitTheWindow();
    void saveRefusesBrokenCharacters_data();
    void saveRefusesBrokenCharacters();
    void charactersGbkLacksAreSavedInUtf8();
    void brokenBytesAreNamedAndMendedInTheGrid();
    void deleteWithoutAClick();
    void closingDuringARunWaits();
    void killedBetsAreWrittenAfterTheRun();
    void pickListsWriteBack_data();
    void pickListsWriteBack();
    void gridCellPickList();
    void quickInput();
    void numberMenu();
    void countMenu();
    void analysisPastes();

private:
    // Looks up a control of the batch window by object name.
    template <typename T> T* ctl(const char* name) { return control<T>(m_window, QString::fromLatin1(name)); }
    void open(int betCount);
    void add(const QString& numbers, const QString& counts);
    // Status panel 0 holds the condition count, as in "当前条件数：5", or a notice.
    QString gridStatus() { return ctl<PanelStatusBar>("StatusBar1")->panelText(0); }
    // The pick list opened last, its ticks set to the values given, and written back.
    TComAreaFilterEditFrm* lastPicker();
    QStringList tickedTexts(TComAreaFilterEditFrm* picker);
    void tickAndWrite(TComAreaFilterEditFrm* picker, const QStringList& values);
    QAction* menuItem(QMenu* menu, const QStringList& path);

    // Rebuilt in every init, so each test starts from three fresh draws in a new directory.
    std::unique_ptr<TempAppDir> m_dir;
    WarningDialogs m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    BetFilterPage* m_page = nullptr;
    // Turns null when the window deletes itself, which closingDuringARunWaits waits for; cleanup's
    // delete then does nothing.
    QPointer<TComAreaFilterFrm> m_window;
};

void tst_ComAreaFilter::init()
{
    m_dir = std::make_unique<TempAppDir>(threeDraws());
    m_dialogs.clear();
    // Any question a test did not queue an answer for gets Ok.
    m_dialogs.setDefaultAnswer(DialogService::Ok);
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    m_page = page<BetFilterPage>(m_frm);
}

void tst_ComAreaFilter::cleanup()
{
    // The window goes first, while the main window it belongs to still exists.
    delete m_window.data();
    m_frm.reset();
    m_dir.reset();
}

void tst_ComAreaFilter::open(int betCount)
{
    m_page->setBetList(bets(betCount));
    // Clears the undo history, so it holds only the starting point and runs add points from 1.
    m_page->ResetUndoHistory();
    control<QAction>(m_frm, QStringLiteral("PopM_ComArea"))->trigger();
    // The window is found as a child of the main window.
    m_window = m_frm->findChild<TComAreaFilterFrm*>();
    QVERIFY(m_window);
}

void tst_ComAreaFilter::add(const QString& numbers, const QString& counts)
{
    ctl<QLineEdit>("ED_ComArea")->setText(numbers);
    ctl<QLineEdit>("ED_Count")->setText(counts);
    ctl<QPushButton>("Btn_add")->click();
}

void tst_ComAreaFilter::opensFromTheListMenu()
{
    open(3);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowModality(), Qt::WindowModal);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("批量号码组合过滤"));
    QCOMPARE(m_window->size(), QSize(477, 418));
    QCOMPARE(TComAreaFilterFrm::ComAreaFilterFrm, m_window.data());
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：0"));
    QVERIFY(!ctl<QLineEdit>("ed_minCanError")->isEnabled());
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    QVERIFY(ctl<QLineEdit>("ed_minCanError")->isEnabled());
    QVERIFY(ctl<QLineEdit>("ED_MaxCanerror")->isEnabled());
    // The box keeps only digits, so "1a-2" leaves "12".
    QTest::keyClicks(ctl<QLineEdit>("ED_MaxCanerror"), QStringLiteral("1a-2"));
    QCOMPARE(ctl<QLineEdit>("ED_MaxCanerror")->text(), QStringLiteral("12"));
}

void tst_ComAreaFilter::addAndDelete()
{
    open(3);
    // A blank group is refused with a message and adds nothing.
    add(QStringLiteral(" "), QStringLiteral("1"));
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("号码列表为空！"));
    QCOMPARE(m_window->conditionCount(), 0);
    for (int k = 1; k <= 5; ++k)
        add(QStringLiteral(" %1 ").arg(k), QStringLiteral("1"));
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：5"));
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    QCOMPARE(grid->cells(1, 1), QStringLiteral("1")); // trimmed
    // A rate is put in row 3 so the delete can be seen resetting the rates.
    grid->setCells(3, 4, QStringLiteral("50.00%"));
    // The rectangle selects rows 2 and 3 (conditions 2 and 3). Conditions 1, 4 and 5 remain,
    // renumbered 1 to 3, with every rate back to "?".
    grid->setGridSelection({0, 2, 3, 3});
    ctl<QPushButton>("Btn_delete")->click();
    QCOMPARE(m_window->conditionCount(), 3);
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(grid->cells(0, r), QString::number(r));
        QCOMPARE(grid->cells(3, r), QStringLiteral("?"));
    }
    QCOMPARE(grid->cells(1, 2), QStringLiteral("4"));

    // setConditions replaces the grid. Deleting its only row leaves a header and one blank row, as
    // the grid keeps a body row.
    m_window->setConditions({{QStringLiteral("1"), QStringLiteral("1")}});
    grid->setGridSelection({0, 1, 3, 1});
    ctl<QPushButton>("Btn_delete")->click();
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：0"));
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(grid->cells(1, 1).isEmpty());
}

// A number group or a list of counts longer than its column ends in "…" and shows whole as the cell's tooltip; a
// short one shows the grid's own hint.
void tst_ComAreaFilter::longConditionsShowWholeAsTooltips()
{
    open(3);
    QStringList numbers;
    for (int n = 1; n <= 33; ++n)
        numbers << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    const QString group = numbers.join(u' ');
    // Twenty-eight counts, far wider than their column.
    const QString counts = QStringLiteral("0 1 2 3 4 5 6 ").repeated(4).trimmed();
    add(group, counts);
    // A short second condition, to see the grid's own hint where nothing is cut.
    add(QStringLiteral("1 2"), QStringLiteral("1"));
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    QCOMPARE(grid->cells(1, 1), group);
    QCOMPARE(gridTooltip(*grid, 1, 1), group);
    // The long counts also show whole as their tooltip.
    QCOMPARE(gridTooltip(*grid, 2, 1), grid->cells(2, 1));
    QCOMPARE(gridTooltip(*grid, 1, 2), QStringLiteral("双击进行编辑"));
    QCOMPARE(gridTooltip(*grid, 2, 2), QStringLiteral("双击进行编辑"));
}

void tst_ComAreaFilter::filterRun_data()
{
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("kept");
    // No bet holds red 1 twice, so "0 1" keeps all five. "x" matches no count and removes every
    // bet; "0" removes only bet 1.
    QTest::newRow("nothing removed") << "0 1" << 5;
    QTest::newRow("all removed") << "x" << 0;
    QTest::newRow("some removed") << "0" << 4; // bet 1 holds red 1
}

void tst_ComAreaFilter::filterRun()
{
    QFETCH(QString, counts);
    QFETCH(int, kept);
    open(5);
    add(QStringLiteral("1"), counts);
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_page->betList().count(), qint64(kept));
    // A run that removes any bet, every bet included, can be undone.
    QCOMPARE(control<QPushButton>(m_frm, QStringLiteral("Btn_UndoFilter"))->isEnabled(), kept < 5);
    // With no bet left, the page's filter and shrink buttons are disabled.
    QCOMPARE(control<QPushButton>(m_frm, QStringLiteral("Btn_Filter"))->isEnabled(), kept > 0);
    QCOMPARE(control<QPushButton>(m_frm, QStringLiteral("Btn_Shrin"))->isEnabled(), kept > 0);
    // The status line ends with kept/started.
    QVERIFY(m_frm->statusText().endsWith(QStringLiteral("%1/5").arg(kept)));
    // The removed bets are written in the background, so the file is read only once the write is
    // over.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->writingKilledBets(), ArrivalWaitMs);
    QByteArray killed;
    QVERIFY(Gbk::readBytes(m_dir->filePath(QStringLiteral("temp/Killed.txt")), killed));
    // One line per removed bet.
    QCOMPARE(killed.count('\n'), 5 - kept);
    QVERIFY(m_window->isEnabled() && ctl<QPushButton>("Btn_filter")->isEnabled());
}

void tst_ComAreaFilter::undoAfterABatchRun_data()
{
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("kept");
    QTest::newRow("one removed") << "0" << 4; // bet 1 holds red 1
    QTest::newRow("all removed") << "x" << 0;
}

void tst_ComAreaFilter::undoAfterABatchRun()
{
    QFETCH(QString, counts);
    QFETCH(int, kept);
    open(5);
    add(QStringLiteral("1"), counts);
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_page->betList().count(), qint64(kept));
    // The point holds the new list and the removed bets; the one before it the list the run started from.
    const UndoHistory& undo = m_page->undoHistory();
    // Point 0 is the list before the run and point 1 the run itself.
    QCOMPARE(undo.pointCount(), 2);
    QCOMPARE(undo.betListAt(0).toText(), bets(5).toText());
    QCOMPARE(undo.betListAt(1).toText(), m_page->betList().toText());
    QCOMPARE(undo.killedBetsAt(1).count(), qint64(5 - kept));
    QCOMPARE(undo.killedBetsAt(1).text(0), QStringLiteral("01-02-03-04-05-06+01"));
    QVERIFY(control<QPushButton>(m_frm, QStringLiteral("Btn_UndoFilter"))->isEnabled());
}

void tst_ComAreaFilter::timeOutWarnsWithItsCount()
{
    open(5);
    add(QStringLiteral("1 2 3 4 5 6"), QStringLiteral("9"));
    // A time limit of zero makes the run give up on its worker at once.
    m_window->timeLimit = std::chrono::milliseconds(0);
    // The worker is held until the run asks it to stop, and finds the run stopped; the warning comes once it
    // has ended.
    const auto before = m_dialogs.messages().size();
    std::atomic<bool> ended{false};
    bool endedAtWarning = false;
    // Records whether the worker had already ended when the warning was shown.
    m_dialogs.onWarning = [&] { endedAtWarning = ended.load(); };
    m_window->workerMade = [&](TComAreaFilter& w) {
        // Blocks the worker while the stop flag is still false, so it can only go on once the run
        // asks it to stop.
        w.onStart = [&w] { w.stopFlag()->wait(false); };
        // A direct connection sets ended on the worker's thread as FilterDone is emitted, before
        // the window can show anything.
        QObject::connect(&w, &TComAreaFilter::FilterDone, &w, [&ended] { ended = true; }, Qt::DirectConnection);
    };
    ctl<QPushButton>("Btn_filter")->click();
    // Cleared right after the run, so no later warning touches locals of this test once it has
    // returned.
    m_dialogs.onWarning = nullptr;
    QCOMPARE(m_dialogs.messages().at(before).text,
             QStringLiteral("1个过滤线程超时结束，本次过滤完成后请再过滤一次，确保结果正确！"));
    QVERIFY(endedAtWarning);
    QCOMPARE(m_page->betList().count(), qint64(5)); // no bet was examined: all keep their start mark
}

void tst_ComAreaFilter::checkRunKeepsTheList()
{
    open(5);
    // {1, 2} with every count from 0 to 6 passes every draw (100.00%). {1} with count 1 passes
    // only the first draw (1 of 3, 33.33%). Both together pass one draw and fail two.
    add(QStringLiteral("1 2"), QStringLiteral("0 1 2 3 4 5 6"));
    add(QStringLiteral("1"), QStringLiteral("1"));
    ctl<QPushButton>("BitBtn1")->click();
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    QCOMPARE(grid->cells(3, 1), QStringLiteral("100.00%"));
    QCOMPARE(grid->cells(3, 2), QStringLiteral("33.33%"));
    // The widest rate shows whole in the grid's font.
    QVERIFY(grid->columnWidth(3) > grid->fontMetrics().horizontalAdvance(QStringLiteral("100.00%")));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("校验结果"));
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("校验完成全部历史开奖号码，按当前设置：\r\n\r\n　　命中：1\r\n　　失败：2"));
    // A check leaves the bet list as it was and the tolerance box unticked.
    QCOMPARE(m_page->betList().toText(), bets(5).toText());
    QVERIFY(!ctl<QCheckBox>("ck_canerror")->isChecked());
}

void tst_ComAreaFilter::toleranceBoundLeftEmptyRefusesBothRuns_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("why"); // what the refusal says of the text, before what to do
    QTest::newRow("empty") << "" << "容错设置的最大值不是整数（“”）";
    QTest::newRow("past the Integer") << "2147483648"
                                      << "容错设置的最大值超出整数范围（“2147483648”不在-2147483648～2147483647之间）";
}

// "1 → (empty)" would keep only the bets that failed nothing: both runs refuse it by the field's name, and the list,
// the grid and the rates stay. A number no Integer holds is refused as out of range.
void tst_ComAreaFilter::toleranceBoundLeftEmptyRefusesBothRuns()
{
    QFETCH(QString, typed);
    QFETCH(QString, why);
    open(5);
    add(QStringLiteral("1"), QStringLiteral("0"));
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    ctl<QLineEdit>("ed_minCanError")->setText(QStringLiteral("1"));
    ctl<QLineEdit>("ED_MaxCanerror")->clear();
    QTest::keyClicks(ctl<QLineEdit>("ED_MaxCanerror"), typed);
    // The box takes no key past its range, so the last figure of a number no Integer holds is refused as typed; the
    // runs still name such a number out of range, however it came into the box.
    if (typed.size() > 9) {
        QCOMPARE(ctl<QLineEdit>("ED_MaxCanerror")->text(), typed.chopped(1));
        ctl<QLineEdit>("ED_MaxCanerror")->setText(typed);
    }
    QCOMPARE(ctl<QLineEdit>("ED_MaxCanerror")->text(), typed);
    // Cleared so the count below holds the refusal alone.
    m_dialogs.clear();
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().text, why + QStringLiteral("，请改正后再过滤。本次过滤未进行！"));
    QCOMPARE(m_page->betList().toText(), bets(5).toText());
    // Still only the starting point: the refused run added no undo point.
    QCOMPARE(m_page->undoHistory().pointCount(), 1);
    ctl<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.lastMessage().text, why + QStringLiteral("，请改正后再校验。本次校验未进行！"));
    // The rate stays "?", showing the check did not run.
    QCOMPARE(ctl<ExtStringGrid>("ESG_1")->cells(3, 1), QStringLiteral("?"));
    QVERIFY(ctl<QPushButton>("Btn_filter")->isEnabled());

    // Mended, the run goes on: bet 1 alone fails the condition, and 1 → 1 keeps only it.
    ctl<QLineEdit>("ED_MaxCanerror")->setText(QStringLiteral("1"));
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_page->betList().toText(), QStringLiteral("01-02-03-04-05-06+01\n"));
}

// A tolerance maximum at or past the number of conditions keeps what that number keeps, typed and after the
// batch file's save and load, in the check and in the run.
void tst_ComAreaFilter::widestToleranceBeforeAndAfterLoad()
{
    // Bet k holds the reds k .. k+5: bet 1 fails none of "1", "2", "3" held once, bet 2 one, bet 3 two, the rest three.
    const auto prepare = [this](const QString& toleranceMax) {
        // Each call starts a new window on 8 bets, so earlier runs do not carry over.
        delete m_window.data();
        open(8);
        for (int k = 1; k <= 3; ++k)
            add(QString::number(k), QStringLiteral("1"));
        ctl<QCheckBox>("ck_canerror")->setChecked(true);
        ctl<QLineEdit>("ed_minCanError")->setText(QStringLiteral("2"));
        ctl<QLineEdit>("ED_MaxCanerror")->setText(toleranceMax);
        m_dialogs.clear();
    };
    // The check runs first, while the list is whole. The check message and the list after the
    // filter are returned together, so both can be compared in one step.
    const auto checkAndFilter = [this] {
        ctl<QPushButton>("BitBtn1")->click();
        const QString checked = m_dialogs.lastMessage().text;
        ctl<QPushButton>("Btn_filter")->click();
        return std::pair{checked, m_page->betList().toText()};
    };
    // A maximum of 3 is the count of conditions. With minimum 2, bets 3 to 8 are kept, the ones
    // that fail two or three conditions.
    prepare(QStringLiteral("3"));
    const auto byCount = checkAndFilter();
    QCOMPARE(byCount.second, BetList(std::vector<Bet>{bet(3), bet(4), bet(5), bet(6), bet(7), bet(8)}).toText());
    // Every larger maximum, up to the largest Integer, must act exactly as 3.
    for (const char* hi : {"30", "99999999", "2147483646", "2147483647"}) {
        prepare(QString::fromLatin1(hi));
        QCOMPARE(checkAndFilter(), byCount);

        const QString name = m_dir->filePath(QStringLiteral("wide.txt"));
        prepare(QString::fromLatin1(hi));
        m_dialogs.enqueueSaveFileName(name);
        ctl<QPushButton>("Btn_save")->click();
        // Set to 0 so the load has to put the saved maximum back.
        ctl<QLineEdit>("ED_MaxCanerror")->setText(QStringLiteral("0"));
        m_dialogs.enqueueOpenFileName(name);
        ctl<QPushButton>("Btn_load")->click();
        QCOMPARE(ctl<QLineEdit>("ED_MaxCanerror")->text(), QString::fromLatin1(hi));
        QCOMPARE(checkAndFilter(), byCount);
    }
}

void tst_ComAreaFilter::valuePastItsBoxIsNamedAndNotLoaded_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The grid's conditions after the load, as numbers and counts, and the tolerance's boxes.
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("toleranceMin");
    QTest::addColumn<QString>("toleranceMax");
    QTest::addColumn<QString>("named");
    QStringList reds;
    for (int red = 1; red <= 33; ++red)
        reds << QStringLiteral("%1").arg(red, 2, 10, QLatin1Char('0'));
    // Every red with a comma and a blank between them takes the 130 bytes; one more red passes them.
    const QString group = reds.join(QStringLiteral(", ")) + QStringLiteral(", 1");
    QTest::newRow("号码, past 33 reds")
        << "F1/号码" << group << QStringList{"4", "1"} << "0" << "5"
        << QStringLiteral("[F1]号码=%1：第1个条件的号码组合最多130字节（一个汉字占2字节），第1个条件没有载入")
               .arg(quotedValue(group));
    // Ten digits and nine ", " make 28 bytes, two past the 26 the box keeps. Short enough to be
    // quoted whole.
    const QString counts = QStringLiteral("0, 1, 2, 3, 4, 5, 6, 0, 1, 2");
    QTest::newRow("个数, 28 bytes") << "F1/个数" << counts << QStringList{"4", "1"} << "0"
                                  << "5"
                                  << QStringLiteral("[F1]个数=%1：第1个条件的开出个数最多26字节（一个汉字占2字节），"
                                                    "第1个条件没有载入")
                                         .arg(counts);
    // With F1's value fine, both conditions load. The minimum box keeps the 1 set before the load,
    // while the maximum loads 5.
    QTest::newRow("个数一 -1") << "容错/个数一"
                             << "-1" << QStringList{"1", "0", "4", "1"} << "1"
                             << "5"
                             << "[容错]个数一=-1：容错设置的最小值应为0至2147483647的整数，不能输入成“-1”";
    QTest::newRow("个数二 -1") << "容错/个数二"
                             << "-1" << QStringList{"1", "0", "4", "1"} << "0"
                             << "2"
                             << "[容错]个数二=-1：容错设置的最大值应为0至2147483647的整数，不能输入成“-1”";
    QTest::newRow("个数二 past the range")
        << "容错/个数二"
        << "2147483648" << QStringList{"1", "0", "4", "1"} << "0"
        << "2"
        << "[容错]个数二=2147483648：容错设置的最大值应为0至2147483647的整数，不能输入成“2147483648”";
    // Eleven letters pass the 10 bytes a bound's box keeps, so the load refuses the value by its
    // length, not as a number.
    QTest::newRow("个数一 of eleven letters")
        << "容错/个数一"
        << "abcdefghijk" << QStringList{"1", "0", "4", "1"} << "1"
        << "5"
        << "[容错]个数一=abcdefghijk：容错设置的最小值最多10字节（一个汉字占2字节），这个值没有载入";
    // Seven million digits: the message quotes only the cut beginning, in both places it names the
    // value.
    const QString digits(7'000'000, u'9');
    QTest::newRow("个数二 of 7,000,000 digits")
        << "容错/个数二" << digits << QStringList{"1", "0", "4", "1"} << "0"
        << "2"
        << QStringLiteral("[容错]个数二=%1：容错设置的最大值应为0至2147483647的整数，不能输入成“%1”")
               .arg(quotedValue(digits));
}

// A batch file's value past the limit its box keeps typing within: a condition's is left out, the others loaded; a
// tolerance bound stays as the box held it. The load names each by its field, the bound by the words typing gives.
void tst_ComAreaFilter::valuePastItsBoxIsNamedAndNotLoaded()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QStringList, conditions);
    QFETCH(QString, named);
    open(3);
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    ctl<QLineEdit>("ed_minCanError")->setText(QStringLiteral("1"));
    ctl<QLineEdit>("ED_MaxCanerror")->setText(QStringLiteral("2"));
    // The defaults a row may replace. The map keeps keys sorted, so the lines of a section follow
    // that order.
    QMap<QString, QString> values{{"F1/号码", "1"}, {"F1/个数", "0"},   {"F2/号码", "4"},
                                  {"F2/个数", "1"}, {"容错/个数一", "0"}, {"容错/个数二", "5"}};
    values[key] = value;
    QStringList lines;
    for (const char* section : {"F1", "F2", "容错"}) {
        lines << QStringLiteral("[%1]").arg(QString::fromUtf8(section));
        // Only the tolerance section gets the enable key.
        if (QString::fromUtf8(section) == u"容错")
            lines << QStringLiteral("启用=Yes");
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key().startsWith(QString::fromUtf8(section) + u'/'))
                lines << it.key().section(u'/', 1) + u'=' + it.value();
        }
    }
    const QString name = m_dir->filePath(QStringLiteral("past.txt"));
    QVERIFY(Gbk::writeLines(name, lines));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(name);
    ctl<QPushButton>("Btn_load")->click();
    // First the success message, then one warning naming the single refused value.
    QCOMPARE(m_dialogs.messageTexts(),
             (QStringList{QStringLiteral("条件成功载入!"), loadWarningText({named}, {})}));
    QStringList loaded;
    for (const BatchCondition& c : m_window->conditions())
        loaded << c.numbers << c.counts;
    QCOMPARE(loaded, conditions);
    QTEST(ctl<QLineEdit>("ed_minCanError")->text(), "toleranceMin");
    QTEST(ctl<QLineEdit>("ED_MaxCanerror")->text(), "toleranceMax");
}

void tst_ComAreaFilter::saveAndLoad()
{
    open(3);
    add(QStringLiteral("1 2"), QStringLiteral("1"));
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    ctl<QLineEdit>("ed_minCanError")->setText(QStringLiteral("1"));
    // The name has no extension; the save adds ".txt", as the next check shows.
    const QString name = m_dir->filePath(QStringLiteral("cond"));
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("条件已经保存!"));
    QVERIFY(QFile::exists(name + QStringLiteral(".txt")));

    // A write that fails is reported, not praised.
    m_dialogs.enqueueSaveFileName(m_dir->filePath(QStringLiteral("no/such/x.txt")));
    ctl<QPushButton>("Btn_save")->click();
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("no/such/x.txt")));

    // An unreadable file keeps the grid.
    m_dialogs.enqueueOpenFileName(m_dir->filePath(QStringLiteral("missing.txt")));
    ctl<QPushButton>("Btn_load")->click();
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("missing.txt")));
    // The failed load leaves the one condition in the grid.
    QCOMPARE(m_window->conditionCount(), 1);

    // So does a file with a value too long to read whole, which is named.
    const QString tooLong = m_dir->filePath(QStringLiteral("tooLong.txt"));
    {
        QFile file(tooLong);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Gbk::encode(QStringLiteral("[F1]\r\n个数=1\r\n号码=")));
        // One byte past the longest value the lookup reads whole, and no line end after it.
        file.write(QByteArray(ProfileLookup::MaxWholeValueBytes + 1, '1'));
    }
    m_dialogs.enqueueOpenFileName(tooLong);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin - 抱歉"));
    QCOMPARE(m_dialogs.lastMessage().text,
             ProfileLookup::longValueMessage(tooLong, {QStringLiteral("F1"), QStringLiteral("号码")}));
    QCOMPARE(m_window->conditions(), (std::vector<BatchCondition>{{QStringLiteral("1 2"), QStringLiteral("1")}}));
    QVERIFY(ctl<QCheckBox>("ck_canerror")->isChecked());
    QCOMPARE(ctl<QLineEdit>("ed_minCanError")->text(), QStringLiteral("1"));

    // So does a file with a line past the bounds of a text file, which is named with the file.
    const QString damaged = m_dir->filePath(QStringLiteral("damaged.txt"));
    // Two lines, so the long third line starts at head.size().
    const QByteArray head = Gbk::encode(QStringLiteral("[F1]\r\n个数=1\r\n"));
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head + QByteArray(TextBounds::MaxLineBytes + 1, '\0'));
    }
    m_dialogs.enqueueOpenFileName(damaged);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin - 抱歉"));
    QCOMPARE(m_dialogs.lastMessage().text, textDamageRefusal(damaged, {TextDamage::Kind::LongLine, 3, head.size()}));
    QCOMPARE(m_window->conditions(), (std::vector<BatchCondition>{{QStringLiteral("1 2"), QStringLiteral("1")}}));

    ctl<QPushButton>("Btn_Clear")->click();
    // Yes is queued for the second 清除's question; the first click gets the default answer.
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("Btn_Clear")->click();
    QCOMPARE(m_window->conditionCount(), 0);
    // Unticked, so the load has to tick it again.
    ctl<QCheckBox>("ck_canerror")->setChecked(false);
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(name + QStringLiteral(".txt"));
    ctl<QPushButton>("Btn_load")->click();
    // The tolerance was saved as 1 → (empty): loaded as it stands, and named, as a run would refuse it.
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.messages().first().text, QStringLiteral("条件成功载入!"));
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("过滤条件文件中的值无法使用：\n[容错]个数二=：容错设置的最大值应为整数"));
    QCOMPARE(m_window->conditions(), (std::vector<BatchCondition>{{QStringLiteral("1 2"), QStringLiteral("1")}}));
    QVERIFY(ctl<QCheckBox>("ck_canerror")->isChecked());
    QCOMPARE(ctl<QLineEdit>("ed_minCanError")->text(), QStringLiteral("1"));
    QCOMPARE(ctl<QLineEdit>("ED_MaxCanerror")->text(), QString());
    QCOMPARE(ctl<ExtStringGrid>("ESG_1")->cells(3, 1), QStringLiteral("?"));

    // A list an earlier version wrote on several lines, blanks and a tab on a line between, loads whole, and the
    // status line names it after the count.
    const QString onLines = m_dir->filePath(QStringLiteral("onLines.txt"));
    // True only when the open succeeds and some bytes are written.
    const auto writeOnLines = [&](const QString& text) {
        QFile file(onLines);
        return file.open(QIODevice::WriteOnly) && file.write(Gbk::encode(text)) > 0;
    };
    // The list carries on past a line of blanks and a tab, so 04 05 joins it.
    QVERIFY(writeOnLines(QStringLiteral("[F1]\r\n号码=01 02 03\r\n \t \r\n04 05\r\n个数=1\r\n")));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(onLines);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("条件成功载入!"));
    QCOMPARE(m_window->conditions(),
             (std::vector<BatchCondition>{{QStringLiteral("01 02 03 04 05"), QStringLiteral("1")}}));
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：1 第1个条件的号码组合在文件中写成了多行，已整个读入"));

    // A note below it is passed over and named with its line in a warning; the list is not said to be read whole.
    QVERIFY(writeOnLines(
        QStringLiteral("[F1]\r\n号码=01 02 03\r\n04 05\r\n01 02 03 # 2024-05-01\r\n06\r\n个数=1\r\n")));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(onLines);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.messages().first().text, QStringLiteral("条件成功载入!"));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("过滤条件文件中的这些行未读入（没有接入上面的列表，或是重复的、不使用的键）：\n"
                            "第4行（第1个条件的号码组合）：01 02 03 # 2024-05-01"));
    QCOMPARE(m_window->conditions(),
             (std::vector<BatchCondition>{{QStringLiteral("01 02 03 04 05 06"), QStringLiteral("1")}}));
    QCOMPARE(gridStatus(), QStringLiteral("当前条件数：1"));
}

void tst_ComAreaFilter::handWrittenListsLoadWithEveryLineNamed_data()
{
    // The rows are shared with the other windows that load hand-written files.
    handWrittenListsData();
}

// The lines of the hand-written condition files as a batch file's first condition, through 载入: the window takes the
// list as read, names every line it did not join in a warning by its number, and says on the status line that the
// list was read whole only when every line below joined it.
void tst_ComAreaFilter::handWrittenListsLoadWithEveryLineNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, list);
    QFETCH(bool, whole);
    QFETCH(QList<int>, namedLines);
    QFETCH(QStringList, namedTexts);
    open(3);
    const QString path = m_dir->filePath(QStringLiteral("handWritten.txt"));
    QVERIFY(writeHandWrittenBatchFile(file, path));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(path);
    ctl<QPushButton>("Btn_load")->click();
    // writeHandWrittenBatchFile gives the first condition the counts "0 1".
    QCOMPARE(m_window->conditions(), (std::vector<BatchCondition>{{list, QStringLiteral("0 1")}}));
    QCOMPARE(m_dialogs.messages().first().text, QStringLiteral("条件成功载入!"));
    QCOMPARE(gridStatus(), whole ? QStringLiteral("当前条件数：1 第1个条件的号码组合在文件中写成了多行，已整个读入")
                                 : QStringLiteral("当前条件数：1"));
    // With no line to name, the success message stands alone.
    if (namedLines.isEmpty()) {
        QCOMPARE(m_dialogs.messages().size(), 1);
    } else {
        QCOMPARE(m_dialogs.messages().size(), 2);
        QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
        QCOMPARE(m_dialogs.lastMessage().text,
                 handWrittenWarning(namedLines, namedTexts, QStringLiteral("第1个条件的号码组合"), -1));
    }
}

void tst_ComAreaFilter::pastedLineBreaks_data()
{
    QTest::addColumn<QString>("numbers"); // pasted into ED_ComArea by 粘贴（剪贴板）
    QTest::addColumn<QString>("shown");   // what the edit takes of them
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("numbersKept");
    QTest::addColumn<QString>("countsKept");
    QTest::newRow("CRLF between numbers")
        << "01 02 03\r\n04 05 06" << "01 02 03 04 05 06" << "1" << "01 02 03 04 05 06" << "1";
    // A leading break becomes a blank and the trailing one is dropped. Adding then trims the
    // numbers and turns the breaks in the counts into blanks.
    QTest::newRow("LF and CR, breaks at the ends") << "\r\n1\n2\r3\n" << " 1 2 3" << "\n0\r1" << "1 2 3" << "0 1";
    // The section header stays inside the counts text, so it cannot open a section of its own in
    // the saved file.
    QTest::newRow("a section in the counts")
        << "1 2" << "1 2" << "0 1\r\n[容错]\r\n启用=Yes" << "1 2" << "0 1 [容错] 启用=Yes";
}

// A pasted line break becomes the list's blank as it enters: the condition stays on its line, and loads back as
// it was added.
void tst_ComAreaFilter::pastedLineBreaks()
{
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    QFETCH(QString, numbersKept);
    QFETCH(QString, countsKept);
    open(3);
    QGuiApplication::clipboard()->setText(numbers);
    // N13 is the window's paste-from-clipboard action.
    control<QAction>(m_window, QStringLiteral("N13"))->trigger();
    QTEST(ctl<QLineEdit>("ED_ComArea")->text(), "shown");
    add(ctl<QLineEdit>("ED_ComArea")->text(), counts);
    add(QStringLiteral("7"), QStringLiteral("0"));
    const std::vector<BatchCondition> added{{numbersKept, countsKept}, {QStringLiteral("7"), QStringLiteral("0")}};
    QCOMPARE(m_window->conditions(), added);

    const QString name = m_dir->filePath(QStringLiteral("breaks.txt"));
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_save")->click();
    QByteArray bytes;
    QVERIFY(Gbk::readBytes(name, bytes));
    // Three lines for each of the two conditions and four more, all ending in \r\n. The equal
    // counts show that no bare break from the paste got into the file.
    QCOMPARE(bytes.count("\r\n"), 3 * 2 + 4);
    QCOMPARE(bytes.count('\n'), 3 * 2 + 4);
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("Btn_Clear")->click();
    m_dialogs.enqueueOpenFileName(name);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_window->conditions(), added);
    // Saved with the tolerance off, it loads back off.
    QVERIFY(!ctl<QCheckBox>("ck_canerror")->isChecked());
}

void tst_ComAreaFilter::typedTextEntersByTheRule_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("numbers") << "ED_ComArea"
                             << "1\r\n2🎯\r\n"
                             << "1 2"
                             << "新增条件的号码组合"
                             << "U+1F3AF（🎯）";
    QTest::newRow("counts") << "ED_Count"
                            << "0\n방1"
                            << "0 1"
                            << "新增条件的开出个数"
                            << "U+BC29（방）";
    QTest::newRow("tolerance") << "ED_MaxCanerror"
                               << "2🎯"
                               << "2"
                               << "容错设置的最大值"
                               << "U+1F3AF（🎯）";
}

// A paste with a character GBK lacks: a notice names the field and the character by its code point, and the
// rest is taken.
void tst_ComAreaFilter::typedTextEntersByTheRule()
{
    QFETCH(QString, edit);
    QFETCH(QString, pasted);
    QFETCH(QString, field);
    QFETCH(QString, named);
    open(3);
    ctl<QCheckBox>("ck_canerror")->setChecked(true);
    auto* editor = ctl<QLineEdit>(edit.toLatin1().constData());
    QGuiApplication::clipboard()->setText(pasted);
    // Pasted by the key sequence, as a user would, so the edit's own paste handling runs.
    QTest::keySequence(editor, QKeySequence::Paste);
    // Qt Test leaves the application's modifiers at Ctrl after the key's release (a later click in the grid would
    // extend its selection): a key without it clears them.
    QTest::keyRelease(editor, Qt::Key_Control);
    QTEST(editor->text(), "taken");
    // The single notice comes through the dialog service.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().text, TypedText::RefusedText.arg(field, named));
}

void tst_ComAreaFilter::noticesFitTheWindow_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("notice");
    QString reds;
    for (int r = 1; r <= 33; ++r)
        reds += QStringLiteral("%1 ").arg(r, 2, 10, QLatin1Char('0'));
    QTest::newRow("numbers cut") << "ED_ComArea" << reds + reds
                                 << TypedText::CutListText.arg(QStringLiteral("新增条件的号码组合")).arg(130);
    // Three repeats make 42 characters, past the 26 bytes of the box.
    QTest::newRow("counts cut") << "ED_Count" << QStringLiteral("0 1 2 3 4 5 6 ").repeated(3)
                                << TypedText::CutListText.arg(QStringLiteral("新增条件的开出个数")).arg(26);
}

// A note wider than the window wraps in a taller status bar, the window growing with it, so that its end is seen;
// the next short note gives the window its size back.
void tst_ComAreaFilter::noticesFitTheWindow()
{
    QFETCH(QString, edit);
    QFETCH(QString, pasted);
    QFETCH(QString, notice);
    open(3);
    const QSize usual = m_window->size();
    auto* editor = ctl<QLineEdit>(edit.toLatin1().constData());
    editor->clear();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(editor, QKeySequence::Paste);
    QTest::keyRelease(editor, Qt::Key_Control);
    auto* bar = ctl<PanelStatusBar>("StatusBar1");
    QLabel* panel = bar->panel(0);
    QCOMPARE(panel->text(), notice);
    QVERIFY(notice.endsWith(QStringLiteral("之后略去")));
    QVERIFY(m_window->height() > usual.height());
    QCOMPARE(m_window->width(), usual.width());
    // The status bar ends on the window's last pixel row.
    QCOMPARE(bar->geometry().bottom(), m_window->height() - 1);
    // Laid out as shown: the panel within the window, the wrapped text within the panel.
    QCoreApplication::sendPostedEvents();
    if (QLayout* layout = bar->layout())
        layout->activate();
    const QRect room = panel->contentsRect();
    QVERIFY(QRect(QPoint(), m_window->size()).contains(QRect(panel->mapTo(m_window, QPoint()), panel->size())));
    // The notice, wrapped to the panel's width, must fit inside the panel's contents.
    const QRect needed = panel->fontMetrics().boundingRect(room, Qt::TextWordWrap, notice);
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height())));

    // A short status line must give the window its usual size back.
    add(QStringLiteral("1"), QStringLiteral("0"));
    QVERIFY(panel->text().startsWith(QStringLiteral("当前条件数：")));
    QCOMPARE(m_window->size(), usual);
}

void tst_ComAreaFilter::saveRefusesBrokenCharacters_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("toleranceMax");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    // Only U+FFFD is named here, and only once in the counts row. The lone low surrogate in the
    // tolerance row is named by its code point alone.
    QTest::newRow("in the numbers") << "1 2 方案🎯\uFFFD"
                                    << "1"
                                    << ""
                                    << "第1个条件的号码组合"
                                    << "U+FFFD（\uFFFD）";
    QTest::newRow("in the counts, twice") << "1 2"
                                          << "0 1 방\uFFFD \uFFFD"
                                          << ""
                                          << "第1个条件的开出个数"
                                          << "U+FFFD（\uFFFD）";
    QTest::newRow("in the tolerance") << "1 2"
                                      << "1" << QStringLiteral("2") + QChar(0xDFAF) << "容错设置的最大值"
                                      << "U+DFAF";
}

// A text the program set with characters that stand for a file's broken bytes is not saved as another text: the
// save is refused, naming the field and the characters, before a file is asked for.
void tst_ComAreaFilter::saveRefusesBrokenCharacters()
{
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    QFETCH(QString, toleranceMax);
    QFETCH(QString, field);
    QFETCH(QString, named);
    open(3);
    add(numbers, counts);
    // Set directly, not typed, so the typing rules do not filter out the character.
    ctl<QLineEdit>("ED_MaxCanerror")->setText(toleranceMax);
    const QString name = m_dir->filePath(QStringLiteral("lacking.txt"));
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_save")->click();
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().text, TypedText::SaveRefusedText.arg(field, named));
    // The refusal comes before any file name is asked for.
    QVERIFY(m_dialogs.fileRequests().isEmpty());
    QVERIFY(!QFile::exists(name));
}

// A condition file an editor saved in UTF-8 with a character GBK lacks: the save keeps it, writing the file in
// UTF-8 and saying so, and the file loads back as it was.
void tst_ComAreaFilter::charactersGbkLacksAreSavedInUtf8()
{
    const QString numbers = QStringLiteral("4 \uBC29 5");
    const QString file = m_dir->filePath(QStringLiteral("utf8.txt"));
    writeFileBytes(file,
                   QStringLiteral("[F1]\r\n号码=1 2\r\n个数=1\r\n[F2]\r\n号码=%1\r\n个数=2\r\n[容错]\r\n启用=No\r\n")
                       .arg(numbers)
                       .toUtf8());
    open(3);
    m_dialogs.enqueueOpenFileName(file);
    ctl<QPushButton>("Btn_load")->click();
    const std::vector<BatchCondition> loaded{{QStringLiteral("1 2"), QStringLiteral("1")},
                                             {numbers, QStringLiteral("2")}};
    QCOMPARE(m_window->conditions(), loaded);

    m_dialogs.clear();
    const QString saved = m_dir->filePath(QStringLiteral("saved.txt"));
    m_dialogs.enqueueSaveFileName(saved);
    ctl<QPushButton>("Btn_save")->click();
    // The UTF-8 notice, naming the character and the file, comes before the usual saved message.
    QCOMPARE(m_dialogs.messageTexts(), QStringList({SavedAsUtf8Text.arg(QStringLiteral("U+BC29（\uBC29）"), saved),
                                                    QStringLiteral("条件已经保存!")}));
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("Btn_Clear")->click();
    m_dialogs.enqueueOpenFileName(saved);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_window->conditions(), loaded);
}

// A condition file an editor saved in UTF-8 with U+FFFD, which stands where a read met bytes it could not decode:
// the save names the condition's row and column and the character, the grid keeps every condition, and once the user
// writes the cell again from its pick list the save goes through.
void tst_ComAreaFilter::brokenBytesAreNamedAndMendedInTheGrid()
{
    const QString broken = QStringLiteral("4 \uFFFD 5");
    const QString file = m_dir->filePath(QStringLiteral("broken.txt"));
    writeFileBytes(file,
                   QStringLiteral("[F1]\r\n号码=1 2\r\n个数=1\r\n[F2]\r\n号码=%1\r\n个数=2\r\n[容错]\r\n启用=No\r\n")
                       .arg(broken)
                       .toUtf8());
    open(3);
    m_dialogs.enqueueOpenFileName(file);
    ctl<QPushButton>("Btn_load")->click();
    const std::vector<BatchCondition> loaded{{QStringLiteral("1 2"), QStringLiteral("1")}, {broken, QStringLiteral("2")}};
    QCOMPARE(m_window->conditions(), loaded);

    m_dialogs.clear();
    // No file name is queued: the refusal must come before the save asks for one.
    ctl<QPushButton>("Btn_save")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("提示"));
    QCOMPARE(m_dialogs.lastMessage().text,
             TypedText::SaveRefusedText.arg(QStringLiteral("第2个条件的号码组合"), QStringLiteral("U+FFFD（\uFFFD）")));
    QVERIFY(m_dialogs.fileRequests().isEmpty());
    QCOMPARE(m_window->conditions(), loaded);

    auto* grid = ctl<ExtStringGrid>("ESG_1");
    grid->setCurrentCell(1, 2);
    emit grid->cellDoubleClicked(1, 2);
    TComAreaFilterEditFrm* numbers = lastPicker();
    QVERIFY(numbers);
    // The picker ticks only 4 and 5, since U+FFFD is no number.
    QCOMPARE(tickedTexts(numbers), (QStringList{"4", "5"}));
    // Writing back "4 5" replaces the whole cell, U+FFFD included.
    tickAndWrite(numbers, {"4", "5"});
    const QString mended = m_dir->filePath(QStringLiteral("mended.txt"));
    m_dialogs.enqueueSaveFileName(mended);
    ctl<QPushButton>("Btn_save")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("条件已经保存!"));
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("Btn_Clear")->click();
    m_dialogs.enqueueOpenFileName(mended);
    ctl<QPushButton>("Btn_load")->click();
    QCOMPARE(m_window->conditions(), (std::vector<BatchCondition>{{QStringLiteral("1 2"), QStringLiteral("1")},
                                                                  {QStringLiteral("4 5"), QStringLiteral("2")}}));
}

// With whole rows selected the current row is always selected: 删除 takes it without a click first.
void tst_ComAreaFilter::deleteWithoutAClick()
{
    open(3);
    for (int k = 1; k <= 3; ++k)
        add(QString::number(k), QStringLiteral("1"));
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    auto* remove = ctl<QPushButton>("Btn_delete");
    // The first click removes condition 1, the current row.
    remove->click();
    QCOMPARE(m_window->conditions(),
             (std::vector<BatchCondition>{{QStringLiteral("2"), QStringLiteral("1")}, {QStringLiteral("3"), QStringLiteral("1")}}));
    grid->setCurrentRow(2); // the last row goes: the grid keeps a current row
    remove->click();
    QCOMPARE(m_window->conditionCount(), 1);
    remove->click();
    QCOMPARE(m_window->conditionCount(), 0);

    // After setConditions, one click removes one of the two.
    m_window->setConditions({{QStringLiteral("1"), QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("1")}});
    remove->click();
    QCOMPARE(m_window->conditionCount(), 1);
}

void tst_ComAreaFilter::closingDuringARunWaits()
{
    open(5);
    add(QStringLiteral("1"), QStringLiteral("0"));
    // Holds the worker until the timer callback releases it.
    QSemaphore release;
    bool visibleAfterClose = false;
    bool inputRefused = false;
    m_window->workerMade = [&](TComAreaFilter& w) { w.onStart = [&] { release.acquire(); }; };
    // Fires while the click is still under way, from the event loop the run keeps turning while
    // its worker waits.
    QTimer::singleShot(0, m_window, [&] {
        inputRefused = !ctl<QPushButton>("Btn_add")->isEnabled() && !ctl<QCheckBox>("ck_canerror")->isEnabled();
        m_window->close();
        // Closing during the run leaves the window shown.
        visibleAfterClose = m_window->isVisible();
        // Released only after the close attempt, so the run can finish and the close then goes
        // through.
        release.release();
    });
    ctl<QPushButton>("Btn_filter")->click();
    QVERIFY(inputRefused);
    QVERIFY(visibleAfterClose);
    QCOMPARE(m_page->betList().count(), qint64(4)); // the run finished
    // QTRY_VERIFY keeps spinning events until the window has freed itself and the pointer turns
    // null.
    QTRY_VERIFY(!m_window); // then the window closed (and freed itself)
}

// The removed bets go to their file while the window goes on; the next run and closing wait for the write.
void tst_ComAreaFilter::killedBetsAreWrittenAfterTheRun()
{
    open(5);
    add(QStringLiteral("1"), QStringLiteral("0")); // removes bet 1
    ctl<QPushButton>("Btn_filter")->click();
    // Right after the run, the write is still going on, yet 过滤 is enabled again.
    QVERIFY(m_window->writingKilledBets());
    QVERIFY(ctl<QPushButton>("Btn_filter")->isEnabled());
    m_window->setConditions({{QStringLiteral("2"), QStringLiteral("0")}}); // removes bet 2
    // Bet 2 holds red 2 and is removed, leaving bets 3 to 5.
    ctl<QPushButton>("Btn_filter")->click();
    QCOMPARE(m_page->betList().count(), qint64(3));
    m_window->close();
    // The close waits for the write, so the window is still there and shown.
    QVERIFY(m_window && m_window->isVisible());
    QTRY_VERIFY(!m_window);
    QByteArray killed;
    QVERIFY(Gbk::readBytes(m_dir->filePath(QStringLiteral("temp/Killed.txt")), killed));
    // The file holds only the latest run's removed bet, in GBK with \r\n.
    QCOMPARE(killed, QByteArray("02-03-04-05-06-07+01\r\n"));
    QCOMPARE(m_page->undoHistory().killedBetsAt(2).toText(), QStringLiteral("02-03-04-05-06-07+01\n"));
}

TComAreaFilterEditFrm* tst_ComAreaFilter::lastPicker()
{
    // The last child found is taken as the picker opened last.
    const QList<TComAreaFilterEditFrm*> pickers = m_window->findChildren<TComAreaFilterEditFrm*>();
    return pickers.isEmpty() ? nullptr : pickers.last();
}

QStringList tst_ComAreaFilter::tickedTexts(TComAreaFilterEditFrm* picker)
{
    auto* list = control<QListWidget>(picker, QStringLiteral("CheckListBox1"));
    QStringList ticked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            ticked << list->item(i)->text();
    }
    return ticked;
}

void tst_ComAreaFilter::tickAndWrite(TComAreaFilterEditFrm* picker, const QStringList& values)
{
    auto* list = control<QListWidget>(picker, QStringLiteral("CheckListBox1"));
    // Ticks exactly the given values and unticks the rest, then writes back through the picker's
    // SpeedButton1.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(values.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    control<QToolButton>(picker, QStringLiteral("SpeedButton1"))->click();
}

// Walks the menus by item text, taking the last match at each level. It returns null when a level
// has no match or an item before the end has no submenu.
QAction* tst_ComAreaFilter::menuItem(QMenu* menu, const QStringList& path)
{
    for (int k = 0; k < path.size(); ++k) {
        QAction* found = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->text() == path[k])
                found = a;
        }
        if (!found || k == path.size() - 1)
            return found;
        menu = found->menu();
        if (!menu)
            return nullptr;
    }
    return nullptr;
}

void tst_ComAreaFilter::pickListsWriteBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("items");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("written");
    // The counts picker lists 0 to 6, so 8 is not ticked. The numbers picker lists 1 to 33, so 40
    // and 0 are dropped.
    QTest::newRow("counts 1 3 8") << "SpeedButton1" << "ED_Count" << "1 3 8" << 7 << QStringList{"1", "3"}
                                  << QStringList{"1", "3"} << "1 3";
    QTest::newRow("numbers") << "SpeedButton2" << "ED_ComArea" << "05,33 40 0" << 33 << QStringList{"5", "33"}
                             << QStringList{"2", "33"} << "2 33";
    QTest::newRow("nothing ticked empties") << "SpeedButton2" << "ED_ComArea" << "1 2" << 33
                                            << QStringList{"1", "2"} << QStringList{} << "";
}

void tst_ComAreaFilter::pickListsWriteBack()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    open(3);
    ctl<QLineEdit>(edit.toLatin1().constData())->setText(text);
    ctl<QToolButton>(button.toLatin1().constData())->click();
    TComAreaFilterEditFrm* picker = lastPicker();
    QVERIFY(picker && picker->isVisible());
    QCOMPARE(picker->EditMode, 0);
    QCOMPARE(picker->TargetCol, 0);
    // An edit is no grid cell: column 0, with row 1 for the counts edit and row 0 for the numbers
    // edit.
    QCOMPARE(picker->TargetRow, edit == QLatin1String("ED_Count") ? 1 : 0);
    QTEST(int(control<QListWidget>(picker, QStringLiteral("CheckListBox1"))->count()), "items");
    QTEST(tickedTexts(picker), "ticked");
    // Every item can be seen and ticked, 33 included.
    auto* list = control<QListWidget>(picker, QStringLiteral("CheckListBox1"));
    // QTRY_VERIFY gives the list time to be laid out before the last item is checked.
    QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1))));
    QVERIFY(m_window->isEnabled()); // not modal: the batch window stays usable
    QFETCH(QStringList, chosen);
    tickAndWrite(picker, chosen);
    QTEST(ctl<QLineEdit>(edit.toLatin1().constData())->text(), "written");
}

void tst_ComAreaFilter::gridCellPickList()
{
    open(3);
    add(QStringLiteral("1 2 3"), QStringLiteral("0 1"));
    add(QStringLiteral("4 5"), QStringLiteral("2"));
    auto* grid = ctl<ExtStringGrid>("ESG_1");
    const auto pickers = [this] { return m_window->findChildren<TComAreaFilterEditFrm*>().size(); };

    // Column 0 and an empty cell open nothing.
    grid->setCurrentCell(0, 1);
    emit grid->cellDoubleClicked(0, 1);
    grid->setCells(2, 2, QString());
    grid->setCurrentCell(2, 2);
    emit grid->cellDoubleClicked(2, 2);
    // Neither double-click opened a picker.
    QCOMPARE(pickers(), 0);
    grid->setCells(2, 2, QStringLiteral("2"));

    grid->setCurrentCell(2, 2);
    emit grid->cellDoubleClicked(2, 2);
    TComAreaFilterEditFrm* counts = lastPicker();
    QVERIFY(counts);
    QCOMPARE(counts->TargetCol, 2);
    QCOMPARE(counts->TargetRow, 2);
    QCOMPARE(control<QFrame>(counts, QStringLiteral("Panel1"))->findChild<QLabel*>()->text(),
             QStringLiteral("正在编辑第2个条件的个数部分，关闭即写回数据。"));
    // Two lists at once, each with its own target.
    grid->setCurrentCell(1, 1);
    emit grid->cellDoubleClicked(1, 1);
    TComAreaFilterEditFrm* numbers = lastPicker();
    QVERIFY(numbers != counts);
    QCOMPARE(tickedTexts(numbers), (QStringList{"1", "2", "3"}));
    // The counts picker writes to its own cell while the numbers picker is also open.
    tickAndWrite(counts, {"5", "6"});
    QCOMPARE(grid->cells(2, 2), QStringLiteral("5 6"));

    // The row of the open list is deleted: the list no longer has its cell and writes nothing.
    grid->setGridSelection({0, 1, 3, 1});
    ctl<QPushButton>("Btn_delete")->click();
    QCOMPARE(grid->cells(1, 1), QStringLiteral("4 5"));
    tickAndWrite(numbers, {"9"});
    QCOMPARE(grid->cells(1, 1), QStringLiteral("4 5"));
    QCOMPARE(m_window->conditionCount(), 1);
}

void tst_ComAreaFilter::quickInput()
{
    open(3);
    auto* box = ctl<QComboBox>("ComboBox1");
    QCOMPARE(box->count(), 39);
    QCOMPARE(box->maxVisibleItems(), 20);
    QCOMPARE(box->currentIndex(), 0);
    auto* numbers = ctl<QLineEdit>("ED_ComArea");
    box->setCurrentIndex(11);
    emit box->activated(11);
    // Choosing an item fills the numbers edit; item 0 empties it.
    QCOMPARE(numbers->text(), QStringLiteral("17 19 23 29 31"));
    box->setCurrentIndex(0);
    emit box->activated(0);
    QVERIFY(numbers->text().isEmpty());
    numbers->setText(QStringLiteral("1"));
    ctl<QLineEdit>("ED_Count")->setText(QStringLiteral("2"));
    // Btn_Rush empties both edits.
    ctl<QPushButton>("Btn_Rush")->click();
    QVERIFY(numbers->text().isEmpty());
    QVERIFY(ctl<QLineEdit>("ED_Count")->text().isEmpty());
}

void tst_ComAreaFilter::numberMenu()
{
    // Schemes loaded before the window opens are in its menu; an "&" in a name is shown as typed.
    ComAreaFilter area;
    area.Name = QStringLiteral("A&B");
    area.aCount = 2;
    area.aName = {QStringLiteral("low&"), QStringLiteral("high")};
    area.aNo = {QStringLiteral("1 2 3"), QStringLiteral("30 31")};
    // Added to the main window's loading list before the window opens. An entry is pushed first
    // when the list is empty, so the named scheme sits past index 0.
    AreaSchemeList& areas = m_frm->state().schemesForLoading().AreaSchemes;
    if (areas.empty())
        areas.push_back(ComAreaFilter());
    areas.push_back(area);
    open(3);
    auto* menu = ctl<QMenu>("PM_1");
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(names, (QStringList{"PM_ComArea", "PM_HLT", "PM_Area", "PM_Div", "-", "PM_hot", "PM_HC", "PM_Cool", "-",
                                 "PM_Lxbh", "PM_Rxbh", "PM_xbh", "PM_gm", "-", "N9", "N10", "N11", "-", "N13"}));
    // A menu shows "&&" as a single "&", so the names are looked up doubled.
    QAction* low = menuItem(menu, {"自定义区间", "A&&B", "low&&"});
    QVERIFY(low);
    QCOMPARE(low->toolTip(), QStringLiteral("1 2 3"));
    low->trigger();
    QCOMPARE(ctl<QLineEdit>("ED_ComArea")->text(), QStringLiteral("1 2 3"));
    // The fourth of four zones is 25 to 33.
    QAction* zone = menuItem(menu, {"自动分区", "4区间", "4区间的第4区"});
    QVERIFY(zone);
    zone->trigger();
    QCOMPARE(ctl<QLineEdit>("ED_ComArea")->text(), QStringLiteral("25 26 27 28 29 30 31 32 33"));
    // Numbers from 1 to 33 that leave 1 when divided by 3.
    menuItem(menu, {"除【N】余数", "除3余数", "除3余1"})->trigger();
    QCOMPARE(ctl<QLineEdit>("ED_ComArea")->text(), QStringLiteral("1 4 7 10 13 16 19 22 25 28 31"));
    // The latest draw is 13 .. 18.
    control<QAction>(m_window, QStringLiteral("PM_Lxbh"))->trigger();
    // From the latest reds 13 to 18, PM_Lxbh gives 12 to 17, while PM_xbh gives 12 to 19.
    QCOMPARE(ctl<QLineEdit>("ED_ComArea")->text(), QStringLiteral("12 13 14 15 16 17"));
    control<QAction>(m_window, QStringLiteral("PM_xbh"))->trigger();
    QCOMPARE(ctl<QLineEdit>("ED_ComArea")->text(), QStringLiteral("12 13 14 15 16 17 18 19"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7 8"));
    // With the text selected, the paste replaces it.
    ctl<QLineEdit>("ED_ComArea")->selectAll();
    control<QAction>(m_window, QStringLiteral("N13"))->trigger();
    QCOMPARE(ctl<QLineEdit>("ED_ComArea")->text(), QStringLiteral("7 8"));
}

void tst_ComAreaFilter::countMenu()
{
    open(3);
    auto* menu = ctl<QMenu>("pmPM_ComNo");
    // The first item is a disabled title.
    QAction* title = menu->actions().first();
    QCOMPARE(title->text(), QStringLiteral("个数"));
    QVERIFY(!title->isEnabled());
    auto* count = ctl<QLineEdit>("ED_Count");
    // Item 5 under submenu 2 writes every count from 2 to 5.
    menuItem(menu, {"2", "5"})->trigger();
    QCOMPARE(count->text(), QStringLiteral("2 3 4 5"));
    QAction* six = menuItem(menu, {"6"});
    QVERIFY(six && !six->menu());
    six->trigger();
    QCOMPARE(count->text(), QStringLiteral("6"));
    // The submenu of 5 holds two items.
    QCOMPARE(menuItem(menu, {"5"})->menu()->actions().size(), 2);
    control<QAction>(m_window, QStringLiteral("N4"))->trigger();
    QCOMPARE(count->text(), QStringLiteral("0 1 4 6"));
}

void tst_ComAreaFilter::analysisPastes()
{
    open(3);
    auto* numbers = ctl<QLineEdit>("ED_ComArea");
    numbers->setText(QStringLiteral("kept"));
    // A malformed value in the main window's hot box: PM_hot warns, quotes it, and leaves the edit
    // alone.
    control<QLineEdit>(m_frm, QStringLiteral("ED_analysis_hot2"))->setText(QStringLiteral("2x"));
    control<QAction>(m_window, QStringLiteral("PM_hot"))->trigger();
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("2x")));
    QCOMPARE(numbers->text(), QStringLiteral("kept"));

    control<QLineEdit>(m_frm, QStringLiteral("ed_analysis_frq"))->setText(QStringLiteral("x"));
    control<QAction>(m_window, QStringLiteral("N9"))->trigger();
    // A bad frequency span is refused by name, and the edit keeps its text.
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("主窗口中“号码分析”中的“频次分布”的“期数”定义有误，请修改！"));
    QCOMPARE(numbers->text(), QStringLiteral("kept"));
    control<QLineEdit>(m_frm, QStringLiteral("ed_analysis_frq"))->setText(QStringLiteral("3"));
    control<QAction>(m_window, QStringLiteral("N9"))->trigger();
    // With a span of 3, N9 writes 11 numbers.
    QCOMPARE(numbers->text().split(u' ').size(), 11);
}

TAVRIN_TEST_MAIN(tst_ComAreaFilter)
#include "tst_ComAreaFilter.moc"
