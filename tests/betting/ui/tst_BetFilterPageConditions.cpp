/*
 * Drives the bet filter page of a main window through its own widgets and checks what each action
 * leaves behind. It ticks switches, types or pastes into editors, emits combo activations and
 * clicks buttons. It then checks widget state, the messages recorded by a fake dialog service, the
 * bet list, the undo history and the bytes of saved condition files. Most tests share one shown
 * window opened once in a temporary app directory. Before each test, init unticks every switch,
 * clears the recorded messages and empties the bet list, but editor texts and combo choices carry
 * over from test to test. Save and load go through the save and load buttons, so a file name must
 * be queued on the fake dialog service before each click. Tests about tabs that are not built yet
 * open a window of their own with openFreshWindow.
 */
#include "betting/filter/ConditionPanel.h"
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/conditionValues.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/UnFilterFrm.h"
#include "platform/Gbk.h"
#include "platform/TypedText.h"
#include "platform/ui/LongLineEdit.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/longLists.h"
#include "tests/support/makeBet.h"
#include "tests/support/ui/MainWindow.h"

#include "betting/filter/filterTexts.h"
#include "betting/filter/pasteMenus.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <limits>

namespace {

} // namespace

// QtTest runs the private slots in their declared order, and the shared window keeps editor texts
// and combo choices from one slot to the next. A test that leaves a divisor changed therefore puts
// it back for the tests that follow.
class tst_BetFilterPageConditions : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test, and opens the shared window.
    void initTestCase();
    // Runs before every test function, and before each data row of a data-driven one.
    void init();

    void everyControlIsBuiltInItsStartState();
    void positionSwitchCascade();
    void editorsAndListsReachTheState();
    // Supplies the rows for advisories: a bet count and whether ticking the expression switch must
    // raise a message.
    void advisories_data();
    void advisories();
    void selectAllOnTheActivePage();
    void saveAndLoadThroughTheWidgets();
    void longPatternListFiltersTheSameAfterSaveAndLoad();
    void editorsKeepListsOfAnyLength_data();
    void editorsKeepListsOfAnyLength();
    void listTooLongToReadChangesNothing();
    void handMendedFilesNameWhatTheyCannotUse();
    void filterRunWithTheSumCondition();
    void filterThatEmptiesTheListCanBeUndone();
    void filterRunRefusedOnABadBound();
    void tolerantRunRefusedOnAnEmptyBound();
    void pasteMenus();
    void schemePasteMenusAreFilledWhenShown();
    void laterTabsAreMadeWhenFirstShown();
    void unmadeTabsSaveAndLoadAsMadeOnes();
    void ownStateSavesAndLoadsWithoutAWord();
    void overLongCountIsRefusedAsTyped();

private:
    // A window of its own, shown, whose filter tabs after the first are not made yet.
    std::unique_ptr<TMainFrm> openFreshWindow(const TempAppDir& dir);
    // Saves the conditions of frm through its save button to name plus ".txt" and returns that
    // file's bytes. Two equal results mean the two states saved alike, including tabs whose
    // widgets are never inspected by name.
    QByteArray savedConditions(TMainFrm& frm, const QString& name);
    // The filter page of the shared window. Tests on windows of their own reach their page through
    // page<BetFilterPage> directly.
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    // Looks controls up by object name in the shared window only. Fresh windows use
    // control(window, name) instead, so a ctl call in a test with two windows always reads or
    // changes m_frm.
    template <typename T> T* ctl(const QString& name) { return control<T>(m_frm.get(), name); }
    // Clears every switch in the condition table, which also disables the editors that hang on
    // them.
    void untickAll();

    // The temporary app directory behind the shared window. It holds the draw data, the temp
    // folder where killed bets are written, and the condition files the tests save.
    std::unique_ptr<TempAppDir> m_dir;
    // Records every message shown and hands out queued save and open file names. Fresh windows are
    // opened with it too, so its queue and record are shared across all windows.
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Declared last, so it is destroyed first, before the dialog service and launcher it was
    // opened with.
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_BetFilterPageConditions::initTestCase()
{
    // fewDraws supplies the draw data the directory is filled with.
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    // The window must be shown, because later filter tabs are only built when first shown.
    showQuietly(*m_frm);
}

void tst_BetFilterPageConditions::untickAll()
{
    // Walks every switch of every page. Unbuilt tabs have no boxes to find, so this relies on the
    // shared window having had them built by an earlier show.
    for (const SwitchSpec& s : conditionTable().switches) {
        auto* box = ctl<QCheckBox>(s.objectName);
        // A switch missing from the window fails the current test and names the switch.
        QVERIFY2(box, qPrintable(s.objectName));
        if (box->isChecked())
            box->setChecked(false);
    }
}

void tst_BetFilterPageConditions::init()
{
    // Unticking comes first so that dependent editors go back to disabled. Their texts stay as the
    // last test left them (see positionSwitchCascade).
    untickAll();
    m_dialogs.clear();
    // An empty list starts each test, so that bet-count advisories and filter runs only see the
    // bets the test sets.
    betPage()->setBetList(BetList());
}

void tst_BetFilterPageConditions::everyControlIsBuiltInItsStartState()
{
    // The state the page is expected to be in when it starts, compared control by control below.
    const ConditionState start = startUpConditionState();
    auto* tabs = ctl<QTabWidget>("PageCtrl_Filter");
    // Eight filter tabs, each captioned as the condition table lists it.
    QCOMPARE(tabs->count(), 8);
    for (int p = 0; p < 8; ++p)
        QCOMPARE(tabs->tabText(p), conditionTable().pages[p].caption);
    for (const ControlSpec& c : conditionTable().controls) {
        // Table entries without an object name have no widget to check.
        if (c.objectName.isEmpty())
            continue;
        auto* w = ctl<QWidget>(c.objectName);
        QVERIFY2(w, qPrintable(c.objectName));
        if (c.kind == ControlKind::Switch)
            QCOMPARE(static_cast<QCheckBox*>(w)->text(), c.caption);
        // An editor with neither a length limit nor a key filter holds a list, and must be the
        // LongLineEdit that takes text of any length.
        if (c.kind == ControlKind::Edit && c.maxLength <= 0 && c.filter == KeyFilter::None) {
            // A list: the editor of any length.
            auto* list = qobject_cast<LongLineEdit*>(w);
            QVERIFY2(list, qPrintable(c.objectName));
            QCOMPARE(list->text(), start.text(c.objectName));
        } else if (c.kind == ControlKind::Edit) {
            QCOMPARE(static_cast<QLineEdit*>(w)->text(), start.text(c.objectName));
            // An edit with no limit in the table must have been raised to int's maximum. Qt's own
            // QLineEdit default is 32767, so a plain QLineEdit would fail here.
            QCOMPARE(static_cast<QLineEdit*>(w)->maxLength(),
                     c.maxLength > 0 ? c.maxLength : std::numeric_limits<int>::max());
        }
        if (c.kind == ControlKind::List)
            QCOMPARE(static_cast<QComboBox*>(w)->currentIndex(), start.index(c.objectName));
        // A control must be force-disabled exactly when the start state says it is disabled. Radio
        // buttons are left out of this check.
        if (c.kind != ControlKind::RadioButton)
            QVERIFY2(w->testAttribute(Qt::WA_ForceDisabled) != start.enabled(c.objectName), qPrintable(c.objectName));
    }
    // The three start-enabled editors of 组合互斥.
    for (int k = 1; k <= 3; ++k)
        QVERIFY(ctl<QLineEdit>(QStringLiteral("ED_ComMutex%1_2").arg(k))->isEnabled());
}

void tst_BetFilterPageConditions::positionSwitchCascade()
{
    auto* ball = ctl<QCheckBox>("ck_ball3");
    // Ticking the position switch enables its panel. The sub-switches are then ticked so that the
    // bound editor under them is enabled too.
    ball->setChecked(true);
    QVERIFY(ctl<QFrame>("PN_R3F")->isEnabled());
    const QStringList subs = conditionTable().switchSpec("ck_ball3")->subSwitches;
    for (const QString& sub : subs)
        ctl<QCheckBox>(sub)->setChecked(true);
    ctl<QLineEdit>("ED_R3F_minYL")->setText("4");
    QVERIFY(ctl<QLineEdit>("ED_R3F_minYL")->isEnabled());

    // Unticking the position switch cascades: the panel is disabled, every sub-switch is unticked,
    // and the editor is disabled with its text kept.
    ball->setChecked(false);
    QVERIFY(!ctl<QFrame>("PN_R3F")->isEnabled());
    for (const QString& sub : subs)
        QVERIFY2(!ctl<QCheckBox>(sub)->isChecked(), qPrintable(sub));
    QVERIFY(!ctl<QLineEdit>("ED_R3F_minYL")->isEnabled());
    QCOMPARE(ctl<QLineEdit>("ED_R3F_minYL")->text(), QStringLiteral("4"));

    // Ticking the position switch again does not bring the sub-switches back, so their editors
    // stay disabled until the user ticks them.
    ball->setChecked(true);
    for (const QString& sub : subs)
        QVERIFY(!ctl<QCheckBox>(sub)->isChecked());
    QVERIFY(!ctl<QLineEdit>("ED_R3F_minYL")->isEnabled());
}

void tst_BetFilterPageConditions::editorsAndListsReachTheState()
{
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    QVERIFY(ctl<QLineEdit>("ED_minSum")->isEnabled());
    // The minimum sum editor is enabled once its switch is ticked.
    ctl<QLineEdit>("ED_minSum")->setText("91");
    // The count editors take 0-6 only.
    const auto* v = ctl<QLineEdit>("ED_MinOdd")->validator();
    QVERIFY(v);
    // validate takes its string and position by non-const reference, so it needs lvalues.
    QString seven = "7";
    int at = 0;
    QCOMPARE(v->validate(seven, at), QValidator::Invalid);
    QString six = "6";
    QCOMPARE(v->validate(six, at), QValidator::Acceptable);

    // A divisor chosen by the user refills the remainder list and the caption.
    ctl<QCheckBox>("ck_CDiv3")->setChecked(true);
    auto* divisor = ctl<QComboBox>("CB_CDiv3");
    const int five = divisor->findText("5");
    divisor->setCurrentIndex(five);
    // QComboBox only emits activated for user interaction, not for setCurrentIndex, so the signal
    // is emitted by hand to run the page's handler.
    emit divisor->activated(five);
    // Divisor 5 gives the five remainders 0 to 4.
    QCOMPARE(ctl<QComboBox>("CB_CDivR3")->count(), 5);
    QVERIFY(ctl<QLabel>(ConditionPanel::remainderCountCaptionLabel(3))->text().startsWith("≤除5余"));
}

void tst_BetFilterPageConditions::advisories_data()
{
    QTest::addColumn<int>("bets");
    QTest::addColumn<bool>("advised");
    // 50000 bets is the largest count that raises no advisory; one bet more raises exactly one.
    QTest::newRow("50000") << 50000 << false;
    QTest::newRow("50001") << 50001 << true;
}

void tst_BetFilterPageConditions::advisories()
{
    QFETCH(int, bets);
    QFETCH(bool, advised);
    betPage()->setBetList(makeBets(bets));
    ctl<QCheckBox>("ck_Filter_Expression")->setChecked(true);
    QCOMPARE(m_dialogs.messages().size(), advised ? 1 : 0);
    if (advised)
        QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::ExpressionAdvisory);
    // The advisory only informs: the switch stays ticked either way.
    QVERIFY(ctl<QCheckBox>("ck_Filter_Expression")->isChecked());
}

void tst_BetFilterPageConditions::selectAllOnTheActivePage()
{
    auto* tabs = ctl<QTabWidget>("PageCtrl_Filter");
    // Select all and select none act only on the tab that is current.
    tabs->setCurrentIndex(0);
    ctl<QAction>("PM_CK_SelectAll")->trigger();
    int ticked = 0;
    for (const SwitchSpec& s : conditionTable().switches)
        ticked += ctl<QCheckBox>(s.objectName)->isChecked();
    // Select all on the first tab ticks 22 switches, and no switch elsewhere is counted.
    QCOMPARE(ticked, 22);
    // Ticking through select all enables dependent editors just as a click would.
    QVERIFY(ctl<QLineEdit>("ED_MaxLikeEnd2")->isEnabled());
    tabs->setCurrentIndex(1);
    // Select none on the second tab, which had nothing ticked, followed by select none on the
    // first, leaves no switch ticked anywhere.
    ctl<QAction>("PM_CK_SelectNone")->trigger();
    tabs->setCurrentIndex(0);
    ctl<QAction>("PM_CK_SelectNone")->trigger();
    ticked = 0;
    for (const SwitchSpec& s : conditionTable().switches)
        ticked += ctl<QCheckBox>(s.objectName)->isChecked();
    QCOMPARE(ticked, 0);
}

void tst_BetFilterPageConditions::saveAndLoadThroughTheWidgets()
{
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    // The spaces around 91 are dropped by the save and load; the editor later reads back "91".
    ctl<QLineEdit>("ED_minSum")->setText(" 91 ");
    ctl<QCheckBox>("ck_CDiv3")->setChecked(true);
    auto* divisor = ctl<QComboBox>("CB_CDiv3");
    const int five = divisor->findText("5");
    // Only activated is emitted, with no setCurrentIndex. The check after loading shows the combo
    // ends up on "5" either way.
    emit divisor->activated(five);
    auto* remainder = ctl<QComboBox>("CB_CDivR3");
    // Place 4 of the list refilled for divisor 5 is remainder "4".
    emit remainder->activated(4);

    const QString name = m_dir->filePath("conditions");
    // The name is queued before the click that asks for it. The save adds ".txt" because the name
    // has no extension.
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_SaveFilter")->click();
    QVERIFY(QFile::exists(name + ".txt"));
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);

    untickAll();
    // Changed after saving, so that the load below is seen to overwrite it.
    ctl<QLineEdit>("ED_minSum")->setText("80");
    QVERIFY(!ctl<QCheckBox>("ck_CDiv3")->isChecked());
    m_dialogs.enqueueOpenFileName(name + ".txt");
    ctl<QPushButton>("Btn_LoadFilter")->click();
    QVERIFY(ctl<QCheckBox>("ck_Sum")->isChecked());
    QVERIFY(ctl<QLineEdit>("ED_minSum")->isEnabled());
    QCOMPARE(ctl<QLineEdit>("ED_minSum")->text(), QStringLiteral("91"));
    QVERIFY(ctl<QCheckBox>("ck_CDiv3")->isChecked());
    QCOMPARE(ctl<QComboBox>("CB_CDiv3")->currentText(), QStringLiteral("5"));
    // Loading the divisor refills the remainder list before its choice is applied. Otherwise place
    // 4 would not exist and the caption could not read 5 and 4.
    QCOMPARE(ctl<QComboBox>("CB_CDivR3")->count(), 5);
    QCOMPARE(ctl<QComboBox>("CB_CDivR3")->currentText(), QStringLiteral("4"));
    QCOMPARE(ctl<QLabel>(ConditionPanel::remainderCountCaptionLabel(3))->text(), remainderCountCaption("5", "4"));
}

// 余数模式 by 3, kept, with the first 400 sequences 000000 … 112210 (2,799 bytes): the same two bets stay after the
// conditions are saved and loaded again, and the editor holds the whole list.
void tst_BetFilterPageConditions::longPatternListFiltersTheSameAfterSaveAndLoad()
{
    const Bet first = makeBet({1, 4, 6, 8, 11, 14}, 1);   // 110222, sequence 351
    const Bet second = makeBet({3, 6, 9, 10, 12, 13}, 2); // 000101, sequence 11
    const Bet third = makeBet({1, 2, 3, 4, 5, 6}, 3);     // 120120, sequence 421
    // Each call restores the same three bets and a fresh undo history, so the runs before and
    // after the save start alike. The call returns the list left by 过滤.
    const auto filtered = [&] {
        betPage()->setBetList(BetList(std::vector<Bet>{first, second, third}));
        betPage()->ResetUndoHistory();
        ctl<QPushButton>("Btn_Filter")->click();
        return betPage()->betList().toText();
    };
    const QString kept = BetList(std::vector<Bet>{first, second}).toText();
    // The first 400 base-3 six-digit sequences, comma joined. Sequences 351 and 11 fall inside and
    // 421 does not, so the first two bets are kept.
    const QString patterns = sixDigitSequences(400, 3, 0).join(u',');
    ctl<QCheckBox>("ck_Filter_Rmode2")->setChecked(true);
    auto* divisor = ctl<QComboBox>("CB_Filter_Rmode2");
    emit divisor->activated(divisor->findText("3"));
    // Chooses the keeping method of 余数模式, so bets whose sequence is in the list stay.
    ctl<QRadioButton>("RB_FIlter_Rmode22")->click();
    ctl<LongLineEdit>("ED_Filter_Rmode2")->setText(patterns);
    QCOMPARE(filtered(), kept);

    // This name already ends in ".txt", and the file is found under the same name, so the save
    // adds no second extension.
    const QString name = m_dir->filePath("patterns.txt");
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_SaveFilter")->click();
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    untickAll();
    // Overwritten so that the load must bring back the whole list and not leave what was typed
    // last.
    ctl<LongLineEdit>("ED_Filter_Rmode2")->setText("000000");
    m_dialogs.enqueueOpenFileName(name);
    ctl<QPushButton>("Btn_LoadFilter")->click();
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    QCOMPARE(ctl<LongLineEdit>("ED_Filter_Rmode2")->text(), patterns);
    QCOMPARE(filtered(), kept);
}

// A list of any length typed into its editor is held whole, saved and loaded back whole: longer than any limit an
// editor or a settings look-up has (余数模式 by 5 has 15,625 sequences, 109,374 bytes).
void tst_BetFilterPageConditions::editorsKeepListsOfAnyLength_data()
{
    QTest::addColumn<QString>("toTick");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("text");
    // Every one of the 5^6 = 15,625 base-5 sequences: the longest list 余数模式 by 5 can have.
    const QString all = sixDigitSequences(15625, 5, 0).join(u',');
    // The length handed to repeatedList for each row built by repetition.
    const qsizetype past = 70000;
    QTest::newRow("余数模式") << "ck_Filter_Rmode2"
                              << "ED_Filter_Rmode2" << all;
    QTest::newRow("区间模式") << "ck_filter_Amode"
                              << "ED_filter_Amode" << sixDigitSequences(8000, 9, 1).join(u' ');
    QTest::newRow("余数比") << "ck_Filter_Rmode"
                            << "ED_Filter_Rmode" << repeatedList(numberTexts(6, 600), " ", past);
    // Rows use the separator their editor takes, including the full-width comma here.
    QTest::newRow("表达式列表") << "ck_Filter_Expression"
                                << "ed_filter_ExpressionList" << repeatedList(numberTexts(100, 999), "，", past);
    QTest::newRow("组合互斥") << "ck_ListMutex"
                              << "ed_List1" << repeatedList(numberTexts(1, 33), " ", past);
    QTest::newRow("号码组合") << "ck_Cfilter3"
                              << "ED_Cfilter3" << repeatedList(numberTexts(1, 33), " ", past);
    QTest::newRow("号码组合增强") << "ck_Filter_betterComArea"
                                  << "ED_Filter_betterComArea2" << repeatedList(numberTexts(21, 183), ",", past);
    QTest::newRow("间距") << "ck_filter_dis4"
                          << "ed_filter_dis4" << repeatedList(numberTexts(1, 28), " ", past);
    QTest::newRow("自定义尾数个数") << "ck_filter_ComEnds"
                                    << "ED_filter_Comends" << repeatedList(numberTexts(0, 9), " ", past);
}

void tst_BetFilterPageConditions::editorsKeepListsOfAnyLength()
{
    QFETCH(QString, toTick);
    QFETCH(QString, editor);
    QFETCH(QString, text);
    ctl<QCheckBox>(toTick)->setChecked(true);
    auto* edit = ctl<LongLineEdit>(editor);
    edit->setText(text);
    QCOMPARE(edit->text(), text);

    const QString name = m_dir->filePath("lists.txt");
    // Every row saves under the same name, so an earlier row's file is removed first and cannot be
    // read back instead.
    QFile::remove(name);
    m_dialogs.enqueueSaveFileName(name);
    ctl<QPushButton>("Btn_SaveFilter")->click();
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);
    untickAll();
    // A short text, so that the load must restore the whole list.
    edit->setText("1");
    m_dialogs.enqueueOpenFileName(name);
    ctl<QPushButton>("Btn_LoadFilter")->click();
    QVERIFY(ctl<QCheckBox>(toTick)->isChecked());
    QCOMPARE(edit->text(), text);
}

// A file with a list longer than a whole read takes is refused with a message naming it and the key: no switch,
// editor or point of the undo history changes.
void tst_BetFilterPageConditions::listTooLongToReadChangesNothing()
{
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    ctl<QLineEdit>("ED_minSum")->setText("91");
    ctl<QCheckBox>("ck_Filter_Rmode2")->setChecked(true);
    ctl<LongLineEdit>("ED_Filter_Rmode2")->setText("000000");
    betPage()->setBetList(BetList(std::vector<Bet>{makeBet({1, 2, 3, 4, 5, 6}, 1), makeBet({1, 2, 3, 4, 5, 7}, 1)}));
    betPage()->ResetUndoHistory();
    // A saved snapshot of every condition before the load, compared byte for byte afterwards.
    const QByteArray before = savedConditions(*m_frm, m_dir->filePath("before"));
    const int points = betPage()->undoHistory().pointCount();
    const bool undo = ctl<QPushButton>("Btn_UndoFilter")->isEnabled();
    const QString divisor = ctl<QComboBox>("CB_Filter_Rmode2")->currentText();

    const QString name = m_dir->filePath("tooLong.txt");
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Condition files are GBK encoded with CRLF line ends. This one turns off 红球和值 and then starts
    // an over-long 模式 value.
    file.write(
        Gbk::encode(QStringLiteral("[红球和值]\r\n启用=No\r\n[余数模式]\r\n启用=Yes\r\n方法=2\r\n除数=10\r\n模式=")));
    // (n / 7 + 1) copies of 7 bytes give more than n bytes for any n, so the value passes the
    // whole-read limit by at most 7 bytes.
    file.write(QByteArray("012345,").repeated(ProfileLookup::MaxWholeValueBytes / 7 + 1));
    file.close();
    // Cleared so that the one message counted below is the load's.
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(name);
    ctl<QPushButton>("Btn_LoadFilter")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, ConditionTexts::Caption);
    // The refusal names the file together with both the section and the key of the value that
    // could not be read.
    QCOMPARE(m_dialogs.lastMessage().text,
             ProfileLookup::longValueMessage(name, {QStringLiteral("余数模式"), QStringLiteral("模式")}));
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    // The file's 红球和值=No does not reach the page: the refusal comes before any value is applied.
    QVERIFY(ctl<QCheckBox>("ck_Sum")->isChecked());
    QCOMPARE(ctl<QLineEdit>("ED_minSum")->text(), QStringLiteral("91"));
    QCOMPARE(ctl<LongLineEdit>("ED_Filter_Rmode2")->text(), QStringLiteral("000000"));
    QCOMPARE(ctl<QComboBox>("CB_Filter_Rmode2")->currentText(), divisor);
    QCOMPARE(savedConditions(*m_frm, m_dir->filePath("after")), before);
    // A refused load takes no undo point and leaves the undo button as it was.
    QCOMPARE(betPage()->undoHistory().pointCount(), points);
    QCOMPARE(ctl<QPushButton>("Btn_UndoFilter")->isEnabled(), undo);
}

// Two files mended by hand: a divisor chosen by its text that is none of the list's, named at the load with what it
// takes, and 过滤 then quotes the blank box the user sees; a divisor stored as its place in the list, whose message
// says so, so that the mend the message asks for gives the divisor meant.
void tst_BetFilterPageConditions::handMendedFilesNameWhatTheyCannotUse()
{
    const QString name = m_dir->filePath("mended.txt");
    // Writes text as the whole file, truncating an earlier one, then loads it with the message
    // record cleared first.
    const auto loadFile = [&](const QString& text) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Gbk::encode(text));
        file.close();
        m_dialogs.clear();
        m_dialogs.enqueueOpenFileName(name);
        ctl<QPushButton>("Btn_LoadFilter")->click();
    };

    // Under 余数模式 the divisor is stored as its text, and "x" is none of 2 to 10.
    loadFile(QStringLiteral("[余数模式]\r\n启用=Yes\r\n方法=1\r\n除数=x\r\n模式=000111\r\n"));
    // The load still completes: the usable values are applied, and the one that is not is named in
    // a single warning.
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    const QString box = QStringLiteral("“自定义三”页“除□余数…列表中的模式”框");
    QCOMPARE(m_dialogs.lastMessage().text,
             unusableValuesText({QStringLiteral("[余数模式]除数=x：") + box + QStringLiteral("应为2至10中的一个数")}));
    QVERIFY(ctl<QCheckBox>("ck_Filter_Rmode2")->isChecked());
    // The divisor combo is left with nothing chosen, which is the blank box the message names.
    QCOMPARE(ctl<QComboBox>("CB_Filter_Rmode2")->currentIndex(), -1);
    QCOMPARE(ctl<LongLineEdit>("ED_Filter_Rmode2")->text(), QStringLiteral("000111"));
    betPage()->setBetList(makeBets(20));
    m_dialogs.clear();
    ctl<QPushButton>("Btn_Filter")->click();
    // 过滤 is refused with the same box name and the empty text the user sees, and no bet is
    // removed.
    QCOMPARE(m_dialogs.lastMessage().text, FilterTexts::NotAnInteger.arg(box, QString()));
    QCOMPARE(betPage()->betList().count(), 20);

    const QString sums = QStringLiteral("[余数和值]\r\n启用=Yes\r\n除数=%1\r\n最小=\r\n最大=\r\n");
    loadFile(sums.arg(QStringLiteral("x")));
    QCOMPARE(m_dialogs.messages().size(), 1);
    // Under 余数和值 the divisor is stored as its place in the list. A text that is no place gives a
    // failed-load message spelling out the range 0 to 9.
    QCOMPARE(m_dialogs.lastMessage().text,
             ConditionTexts::LoadFailed + u'\n' +
                 unusableValuesText({QStringLiteral("[余数和值]除数=x：“自定义二”页“除□余数和值”框"
                                                    "应为所选项在该框中的位置：0至9（0为“2”，9为“11”）")}));
    // Mended as the message says: the place of divisor 5.
    loadFile(sums.arg(QStringLiteral("3")));
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(m_frm->statusText(), ConditionTexts::Loaded);
    QCOMPARE(ctl<QComboBox>("CB_DivRsum")->currentText(), QStringLiteral("5"));
    // A place outside the list is named too, and leaves the box blank.
    loadFile(sums.arg(QStringLiteral("12")));
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(
        m_dialogs.lastMessage().text.startsWith(ConditionTexts::BadValue + QStringLiteral("\n[余数和值]除数=12：")));
    // A place outside 0 to 9 leaves the combo blank, just as an unknown text does.
    QCOMPARE(ctl<QComboBox>("CB_DivRsum")->currentIndex(), -1);
    // The lists back as they started, for the tests after.
    loadFile(sums.arg(QStringLiteral("1")) + QStringLiteral("[余数模式]\r\n启用=Yes\r\n除数=3\r\n"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_BetFilterPageConditions::filterRunWithTheSumCondition()
{
    // Builds a bet with exactly the reds and blue given, so that each red sum is known: 21, 45, 75
    // and 183.
    const auto bet = [](std::array<int, 6> reds, int blue) {
        Bet b;
        for (size_t i = 0; i < 6; ++i)
            b.reds[i] = std::uint8_t(reds[i]);
        b.blue = std::uint8_t(blue);
        return b;
    };
    const Bet low = bet({1, 2, 3, 4, 5, 6}, 1);          // 21
    const Bet inside = bet({1, 2, 3, 4, 5, 30}, 2);      // 45
    const Bet middle = bet({10, 11, 12, 13, 14, 15}, 3); // 75
    const Bet high = bet({28, 29, 30, 31, 32, 33}, 4);   // 183
    betPage()->setBetList(BetList(std::vector<Bet>{low, inside, middle, high}));
    betPage()->ResetUndoHistory();
    // Removed so that the file read below can only be the one this run writes.
    QFile::remove(m_dir->filePath("temp/Killed.txt"));

    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    ctl<QLineEdit>("ED_minSum")->setText("40");
    ctl<QLineEdit>("ED_MaxSum")->setText("100");
    auto* filter = ctl<QPushButton>("Btn_Filter");
    QVERIFY(filter->isEnabled());
    filter->click();

    // Bounds 40 to 100 keep the sums 45 and 75 and remove 21 and 183.
    QCOMPARE(betPage()->betList().toText(), BetList(std::vector<Bet>{inside, middle}).toText());
    QFile killed(m_dir->filePath("temp/Killed.txt"));
    QVERIFY(killed.open(QIODevice::ReadOnly));
    // The killed-bets file has CRLF line ends, which are turned into LF before it is compared with
    // the list text.
    QCOMPARE(QString::fromLatin1(killed.readAll()).replace("\r\n", "\n"),
             BetList(std::vector<Bet>{low, high}).toText());
    QVERIFY(ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
    // One point for the start of the history and one for this run.
    QCOMPARE(betPage()->undoHistory().pointCount(), 2);
    // The window is enabled again once the run ends.
    QVERIFY(m_frm->isEnabled());
    QVERIFY(m_dialogs.messages().isEmpty());
}

// A run that keeps no bet takes an undo point like any other, so that 撤销过滤操作 brings the list back.
void tst_BetFilterPageConditions::filterThatEmptiesTheListCanBeUndone()
{
    const BetList before = makeBets(30);
    betPage()->setBetList(before);
    betPage()->ResetUndoHistory();
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    // None of these 30 bets has a red sum from 190 to 200, so the run removes them all.
    ctl<QLineEdit>("ED_minSum")->setText("190");
    ctl<QLineEdit>("ED_MaxSum")->setText("200");
    ctl<QPushButton>("Btn_Filter")->click();
    QVERIFY(betPage()->betList().isEmpty());
    // With the list empty, 过滤 and Btn_Shrin are disabled, but undo stays available.
    QVERIFY(!ctl<QPushButton>("Btn_Filter")->isEnabled());
    QVERIFY(!ctl<QPushButton>("Btn_Shrin")->isEnabled());
    QVERIFY(ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
    QCOMPARE(betPage()->undoHistory().pointCount(), 2);
    // Point 1 records all 30 removed bets, which is what undo restores.
    QCOMPARE(betPage()->undoHistory().killedBetsAt(1).toText(), before.toText());

    // Opens the chooser of undo points.
    emit ctl<QPushButton>("Btn_UndoFilter")->clicked();
    auto* chooser = m_frm->findChild<TunFilterFrm*>();
    QVERIFY(chooser);
    auto* points = ctl<QListWidget>("ListB_Unfilter");
    QCOMPARE(points->count(), 2);
    // Item 1 is the point after the first run, which left 0 bets.
    QCOMPARE(points->item(1)->text(), QStringLiteral("第1次过滤后 [0]注"));
    // Row 0 is the start of the history, before any filter.
    points->setCurrentRow(0);
    emit control<QPushButton>(chooser, "BitBtn1")->clicked();
    // The chooser goes away after its confirm button, so the wait lasts until no chooser is found.
    QTRY_VERIFY(!m_frm->findChild<TunFilterFrm*>());
    QCOMPARE(betPage()->betList().toText(), before.toText());
    QCOMPARE(ctl<QListWidget>("CastList")->count(), 30);
    QVERIFY(ctl<QPushButton>("Btn_Filter")->isEnabled());
    QVERIFY(ctl<QPushButton>("Btn_Shrin")->isEnabled());
    // The conditions of that point come back with it: none was ticked when the history started.
    QVERIFY(!ctl<QCheckBox>("ck_Sum")->isChecked());
}

void tst_BetFilterPageConditions::filterRunRefusedOnABadBound()
{
    betPage()->setBetList(makeBets(20));
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    ctl<QLineEdit>("ED_minSum")->setText("");
    ctl<QLineEdit>("ED_MaxSum")->setText("");
    // Blank bounds are filled with their defaults, 60 and 140, and the run goes ahead.
    ctl<QPushButton>("Btn_Filter")->click();
    // Blank bounds take their defaults and the run goes on.
    QCOMPARE(ctl<QLineEdit>("ED_minSum")->text(), QStringLiteral("60"));
    QCOMPARE(ctl<QLineEdit>("ED_MaxSum")->text(), QStringLiteral("140"));

    // A pasted bound that is no integer refuses the run: nothing is removed and the window stays usable.
    const BetList before = makeBets(20);
    betPage()->setBetList(before);
    m_dialogs.clear();
    // Set as a paste could set it: the key filter of typing is bypassed.
    ctl<QLineEdit>("ED_minSum")->setText("1x");
    ctl<QPushButton>("Btn_Filter")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    // It names the field as the tabs show it, so that the user can find it.
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("“基本过滤”页“红球和值”左框不是整数（“1x”），请改正后再过滤。本次过滤未进行！"));
    QCOMPARE(betPage()->betList().count(), before.count());
    QVERIFY(m_frm->isEnabled());

    // Mended as asked, the next 过滤 runs.
    ctl<QLineEdit>("ED_minSum")->setText("200");
    ctl<QPushButton>("Btn_Filter")->click();
    // The run may end after click returns, so the count is waited for, up to ArrivalWaitMs.
    QTRY_VERIFY_WITH_TIMEOUT(betPage()->betList().count() < before.count(), ArrivalWaitMs);
    // Still the one message from before: the mended run raises none.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(ctl<QLineEdit>("ED_MaxSum")->text(), QStringLiteral("140"));
}

// "1 → (empty)" would filter as strictly as no tolerance with no word: the run is refused by the field's name, as a
// range bound is, and 1 → 1 then keeps the bets that failed one condition.
void tst_BetFilterPageConditions::tolerantRunRefusedOnAnEmptyBound()
{
    const BetList before = makeBets(40);
    betPage()->setBetList(before);
    ctl<QCheckBox>("ck_Sum")->setChecked(true);
    ctl<QLineEdit>("ED_minSum")->setText("50");
    ctl<QLineEdit>("ED_MaxSum")->setText("200");
    ctl<QCheckBox>("ck_Odd")->setChecked(true);
    ctl<QLineEdit>("ED_MinOdd")->setText("0");
    ctl<QLineEdit>("ED_MaxOdd")->setText("2");
    // Tolerance from 1 to empty: the empty right bound must refuse the run.
    ctl<QCheckBox>("ck_Filter_CanError")->setChecked(true);
    ctl<QLineEdit>("ed_filter_Canerror")->setText("1");
    ctl<QLineEdit>("ed_filter_Canerror2")->setText("");
    m_dialogs.clear();
    ctl<QPushButton>("Btn_Filter")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, FilterTexts::CaptionHint);
    QCOMPARE(
        m_dialogs.lastMessage().text,
        QStringLiteral("“自定义一”页“允许错误条件数(不含表达式)”右框不是整数（“”），请改正后再过滤。本次过滤未进行！"));
    // The refused run leaves the list exactly as it was.
    QCOMPARE(betPage()->betList().toText(), before.toText());
    QVERIFY(m_frm->isEnabled());

    // With 1 to 1, bets that fail exactly one of the two conditions are kept and all others
    // removed.
    ctl<QLineEdit>("ed_filter_Canerror2")->setText("1");
    ctl<QPushButton>("Btn_Filter")->click();
    // The accepted run adds no message to the one from the refusal.
    QCOMPARE(m_dialogs.messages().size(), 1);
    qint64 oneFailure = 0;
    for (const Bet& b : before) {
        int sum = 0, odd = 0;
        for (std::uint8_t red : b.reds) {
            sum += red;
            odd += red % 2;
        }
        // + binds before ==, so a bet counts when its two failures add up to 1. For example, sum
        // 45 with 3 odd reds fails both and is not counted.
        oneFailure += int(sum < 50 || sum > 200) + int(odd > 2) == 1;
    }
    // Guards that these bets include some failing exactly once and some not, so the count below
    // proves something.
    QVERIFY(oneFailure > 0 && oneFailure < before.count());
    QCOMPARE(betPage()->betList().count(), oneFailure);
}

void tst_BetFilterPageConditions::pasteMenus()
{
    // Emitting the request opens the paste menu for that widget, which becomes the target of the
    // paste.
    const auto openOn = [](QWidget* target) { emit target->customContextMenuRequested(QPoint(1, 1)); };
    // PM_1 is looked up afresh each time it is used.
    const auto pm1 = [this] { return m_frm->findChild<QMenu*>("PM_1"); };

    // A paste into Memo_SelectRed replaces its lines: the left neighbours of 07 08 09 10 11 12.
    auto* memo = ctl<QPlainTextEdit>("Memo_SelectRed");
    memo->setPlainText("01\n02");
    openOn(memo);
    // N68 pastes into the memo, replacing its two lines with the numbers shown.
    pm1()->findChild<QAction*>("N68")->trigger();
    pm1()->close();
    QCOMPARE(memo->toPlainText(), QStringLiteral("6 7 8 9 10 11"));
    memo->clear();

    // The generated sub-menus: 自动余数 > 除3余数 > 除3余1 into a position editor, which reaches the state.
    auto* comster = ctl<LongLineEdit>("ED_R1F_Comster");
    openOn(comster);
    auto* autoDiv = pm1()->findChild<QMenu*>("Menu_AutoDiv");
    QVERIFY(autoDiv);
    emit autoDiv->aboutToShow(); // a generated menu is filled when it is first shown
    // The menu for divisor 3 is found by its caption, among the sub-menus made when its parent was
    // shown.
    QMenu* byThree = nullptr;
    for (QAction* a : autoDiv->actions())
        if (a->text() == QStringLiteral("除3余数"))
            byThree = a->menu();
    QVERIFY(byThree);
    emit byThree->aboutToShow();
    for (QAction* a : byThree->actions())
        if (a->text() == QStringLiteral("除3余1"))
            a->trigger();
    pm1()->close();
    // The editor holds exactly the numbers with remainder 1 on division by 3.
    QCOMPARE(comster->text(), remainderNumbers(3, 1));

    // pmPM_ComNo: 个数 from 1 to 4.
    auto* nos = ctl<LongLineEdit>("ED_Filter_ComNos1");
    openOn(nos);
    auto* menu = m_frm->findChild<QMenu*>("pmPM_ComNo");
    // N46 pastes the count range 1 to 4.
    menu->findChild<QAction*>("N46")->trigger();
    menu->close();
    QCOMPARE(nos->text(), countRange(1, 4));
}

void tst_BetFilterPageConditions::schemePasteMenusAreFilledWhenShown()
{
    // Nothing of the schemes is made at start; each menu level is made once, when it is first shown.
    TempAppDir dir(fewDraws());
    QStringList areas;
    // Three schemes, each with two entries. The first entry of scheme n holds the numbers "n 2".
    for (int n = 1; n <= 3; ++n)
        areas << QStringLiteral("[Area%1]").arg(n) << QStringLiteral("Name=方案%1").arg(n) << "aCount=2"
              << "aName1=甲" << QStringLiteral("aNo1=%1 2").arg(n) << "aName2=乙" << "aNo2=30 31";
    // Written before the window opens, so the schemes are read from this file.
    QVERIFY(Gbk::writeLines(dir.filePath("UserSet/Areas.txt"), areas));
    auto frm = openFreshWindow(dir);
    QVERIFY(frm);
    auto* areaMenu = frm->findChild<QMenu*>("PM_1")->findChild<QMenu*>("Menu_ComArea");
    QVERIFY(areaMenu);
    // The scheme menu is empty until first shown.
    QVERIFY(areaMenu->actions().isEmpty());
    emit areaMenu->aboutToShow();
    QCOMPARE(areaMenu->actions().size(), 3);
    QMenu* second = areaMenu->actions().at(1)->menu();
    QCOMPARE(second->title(), QStringLiteral("方案2"));
    QVERIFY(second->actions().isEmpty());
    emit second->aboutToShow();
    // Showing a level again adds nothing: after two shows the second scheme still has 2 entries
    // and the menu still has 3.
    emit second->aboutToShow(); // shown again: nothing is added twice
    emit areaMenu->aboutToShow();
    QCOMPARE(areaMenu->actions().size(), 3);
    QCOMPARE(second->actions().size(), 2);
    QCOMPARE(second->actions().at(0)->text(), QStringLiteral("甲"));

    auto* target = frm->findChild<QPlainTextEdit*>("Memo_SelectRed");
    // Opening the menu on the memo makes it the target. The menu is closed before triggering, and
    // the action still pastes into it.
    emit target->customContextMenuRequested(QPoint(1, 1));
    frm->findChild<QMenu*>("PM_1")->close();
    second->actions().at(0)->trigger();
    // Scheme 2's first entry holds "2 2", which replaces the memo's text.
    QCOMPARE(target->toPlainText(), QStringLiteral("2 2"));
}

std::unique_ptr<TMainFrm> tst_BetFilterPageConditions::openFreshWindow(const TempAppDir& dir)
{
    // Opened with the shared dialog service and launcher. A window that fails to open is returned
    // null, unshown, and each caller checks it.
    auto frm = openMainWindow(dir, m_dialogs, m_launcher);
    if (frm)
        showQuietly(*frm);
    return frm;
}

QByteArray tst_BetFilterPageConditions::savedConditions(TMainFrm& frm, const QString& name)
{
    // The save name is queued before the click that asks for it.
    m_dialogs.enqueueSaveFileName(name);
    control<QPushButton>(&frm, "Btn_SaveFilter")->click();
    QFile file(name + ".txt");
    // A file that cannot be opened gives empty bytes, which callers rule out where it matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void tst_BetFilterPageConditions::laterTabsAreMadeWhenFirstShown()
{
    TempAppDir dir(fewDraws());
    auto frm = openFreshWindow(dir);
    QVERIFY(frm);
    auto* tabs = frm->findChild<QTabWidget*>("PageCtrl_Filter");
    // The first tab is built as soon as the window is shown.
    QVERIFY(frm->findChild<QCheckBox*>("ck_Sum"));
    const ConditionState start = startUpConditionState();
    // Each later tab: its first named control is absent until the tab is made current, and then
    // every named control of that tab exists and is visible.
    for (int p = 1; p < 8; ++p) {
        QStringList names;
        for (const ControlSpec& c : conditionTable().controls) {
            if (c.page == p && !c.objectName.isEmpty())
                names.append(c.objectName);
        }
        QVERIFY(!names.isEmpty());
        QVERIFY2(!frm->findChild<QWidget*>(names.first()), qPrintable(names.first()));
        tabs->setCurrentIndex(p);
        for (const QString& name : std::as_const(names)) {
            auto* w = frm->findChild<QWidget*>(name);
            QVERIFY2(w && w->isVisible(), qPrintable(name));
            // Each built control shows its tooltip for 5000 ms.
            QCOMPARE(w->toolTipDuration(), 5000);
            const ControlSpec& c = *conditionTable().control(name);
            if (c.kind == ControlKind::Switch)
                QCOMPARE(static_cast<QCheckBox*>(w)->isChecked(), start.checked(name));
            if (c.pasteMenu != PasteMenu::None) {
                auto* box = qobject_cast<QComboBox*>(w);
                // An editable combo takes its paste menu on its line edit, not on the combo
                // itself.
                QWidget* target = box && box->lineEdit() ? box->lineEdit() : w;
                QCOMPARE(target->contextMenuPolicy(), Qt::CustomContextMenu);
            }
        }
    }
}

void tst_BetFilterPageConditions::unmadeTabsSaveAndLoadAsMadeOnes()
{
    TempAppDir dir(fewDraws());
    auto unmade = openFreshWindow(dir);
    // Two windows on the same directory: one keeps its later tabs unbuilt, the other has every tab
    // built.
    auto made = openFreshWindow(dir);
    QVERIFY(unmade && made);
    page<BetFilterPage>(made.get())->buildAllContent();
    const QByteArray fromMade = savedConditions(*made, dir.filePath("made"));
    QVERIFY(!fromMade.isEmpty());
    // A window with unbuilt tabs saves the same bytes as one with every tab built.
    QCOMPARE(savedConditions(*unmade, dir.filePath("unmade")), fromMade);

    // Conditions of a later tab loaded while it is not made: saved unchanged, shown once it is made.
    ctl<QCheckBox>("ck_CDiv3")->setChecked(true);
    emit ctl<QComboBox>("CB_CDiv3")->activated(ctl<QComboBox>("CB_CDiv3")->findText("5"));
    emit ctl<QComboBox>("CB_CDivR3")->activated(4);
    const QByteArray changed = savedConditions(*m_frm, dir.filePath("changed"));
    QVERIFY(!unmade->findChild<QCheckBox*>("ck_CDiv3"));
    m_dialogs.enqueueOpenFileName(dir.filePath("changed.txt"));
    control<QPushButton>(unmade.get(), "Btn_LoadFilter")->click();
    // Loading does not build the tab. The loaded values are kept so that a save gives back the
    // same bytes.
    QVERIFY(!unmade->findChild<QCheckBox*>("ck_CDiv3"));
    QCOMPARE(savedConditions(*unmade, dir.filePath("reloaded")), changed);
    // Making the tab current builds it with the loaded values applied.
    unmade->findChild<QTabWidget*>("PageCtrl_Filter")->setCurrentIndex(conditionTable().control("ck_CDiv3")->page);
    QVERIFY(unmade->findChild<QCheckBox*>("ck_CDiv3")->isChecked());
    QCOMPARE(unmade->findChild<QComboBox*>("CB_CDiv3")->currentText(), QStringLiteral("5"));
    QCOMPARE(unmade->findChild<QComboBox*>("CB_CDivR3")->currentText(), QStringLiteral("4"));
}

// 保存条件 then 载入条件 of what the user set names nothing and gives it back: the formula switch ticked with no
// formula chosen, a bound at the end of its range kept under 介于 unticked, the tolerance at its most and emptied.
void tst_BetFilterPageConditions::ownStateSavesAndLoadsWithoutAWord()
{
    TempAppDir dir(fewDraws());
    auto frm = openFreshWindow(dir);
    QVERIFY(frm);
    page<BetFilterPage>(frm.get())->buildAllContent();
    TMainFrm* f = frm.get();
    QComboBox* formula = control<QComboBox>(f, "CB_Filter_Expression");
    // No formula is chosen at start.
    QCOMPARE(formula->currentIndex(), -1);
    control<QCheckBox>(f, "ck_Filter_Expression")->setChecked(true);
    QVERIFY(!control<QCheckBox>(f, "ck_filter_Expression_between")->isChecked());
    // int's minimum, kept even though 介于 is unticked.
    const QString endOfRange = QStringLiteral("-2147483648");
    control<LongLineEdit>(f, "ed_filter_minExpression")->setText(endOfRange);
    control<QCheckBox>(f, "ck_Filter_CanError")->setChecked(true);
    // An empty least tolerance and int's maximum as its most are both saved and loaded without a
    // message.
    control<QLineEdit>(f, "ed_filter_Canerror")->setText(QString());
    control<QLineEdit>(f, "ed_filter_Canerror2")->setText(QStringLiteral("2147483647"));
    const QByteArray saved = savedConditions(*frm, dir.filePath("own"));
    QVERIFY(!saved.isEmpty());
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::Saved);

    // Changed before loading, so the load must restore each value.
    for (const char* name : {"ck_Filter_Expression", "ck_Filter_CanError"})
        control<QCheckBox>(f, name)->setChecked(false);
    control<LongLineEdit>(f, "ed_filter_minExpression")->setText(QStringLiteral("0"));
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(dir.filePath("own.txt"));
    control<QPushButton>(frm.get(), "Btn_LoadFilter")->click();
    // Loading the page's own save raises no message at all.
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    QCOMPARE(frm->statusText(), ConditionTexts::Loaded);
    QVERIFY(control<QCheckBox>(f, "ck_Filter_Expression")->isChecked());
    QCOMPARE(formula->currentIndex(), -1);
    QVERIFY(!control<QCheckBox>(f, "ck_filter_Expression_between")->isChecked());
    QCOMPARE(control<LongLineEdit>(f, "ed_filter_minExpression")->text(), endOfRange);
    QVERIFY(control<QCheckBox>(f, "ck_Filter_CanError")->isChecked());
    QCOMPARE(control<QLineEdit>(f, "ed_filter_Canerror")->text(), QString());
    QCOMPARE(control<QLineEdit>(f, "ed_filter_Canerror2")->text(), QStringLiteral("2147483647"));
    // Saving again gives the same bytes as the first save.
    QCOMPARE(savedConditions(*frm, dir.filePath("again")), saved);
}

// A count past the most the run reads is refused as it is typed or pasted, by the field's name and range; the box
// keeps what it held. 介于's bounds take any integer the run reads, a minus sign first.
void tst_BetFilterPageConditions::overLongCountIsRefusedAsTyped()
{
    ctl<QCheckBox>("ck_Filter_CanError")->setChecked(true);
    auto* most = ctl<QLineEdit>("ed_filter_Canerror2");
    most->setText(QString());
    most->setFocus();
    m_dialogs.clear();
    // Typed key by key, int's maximum is accepted with no message.
    QTest::keyClicks(most, QStringLiteral("2147483647"));
    QCOMPARE(most->text(), QStringLiteral("2147483647"));
    QVERIFY(m_dialogs.messages().isEmpty());
    // One more digit would pass int's maximum, so the key is refused and the text stays as it was.
    QTest::keyClicks(most, QStringLiteral("0"));
    QCOMPARE(most->text(), QStringLiteral("2147483647"));
    const QString field = QStringLiteral("“自定义一”页“允许错误条件数(不含表达式)”右框");
    // A typed key is refused on the status line; a paste by a box.
    QVERIFY(m_dialogs.messages().isEmpty());
    // A refused key is reported on the status line with the field's name, its range and the text
    // it would have made.
    QCOMPARE(m_frm->statusText(),
             TypedText::numberNotTakenMessage(field, {0, 2147483647}, QStringLiteral("21474836470")));

    most->clear();
    m_dialogs.clear();
    // A 40-digit paste is refused whole: the box stays empty and a message box names the field,
    // the range and the pasted text.
    QGuiApplication::clipboard()->setText(QString(40, u'9'));
    QTest::keySequence(most, QKeySequence::Paste);
    QCOMPARE(most->text(), QString());
    QCOMPARE(m_dialogs.messageTexts(),
             QStringList{TypedText::numberNotTakenMessage(field, {0, 2147483647}, QString(40, u'9'))});

    ctl<QCheckBox>("ck_Filter_Expression")->setChecked(true);
    ctl<QCheckBox>("ck_filter_Expression_between")->setChecked(true);
    auto* least = ctl<LongLineEdit>("ed_filter_minExpression");
    least->setText(QString());
    least->setFocus();
    m_dialogs.clear();
    // The last 9 would take the text below int's minimum, so it is refused and the text stops at
    // -2147483648.
    QTest::keyClicks(least, QStringLiteral("-21474836489"));
    QCOMPARE(least->text(), QStringLiteral("-2147483648"));
    QVERIFY(m_dialogs.messages().isEmpty());
    // The range shown for 介于's bounds is the whole int range, minus sign included.
    QVERIFY(m_frm->statusText().contains(QStringLiteral("应为-2147483648至2147483647的整数")));
    ctl<QCheckBox>("ck_filter_Expression_between")->setChecked(false);
    ctl<QCheckBox>("ck_Filter_Expression")->setChecked(false);
}

TAVRIN_TEST_MAIN(tst_BetFilterPageConditions)
#include "tst_BetFilterPageConditions.moc"
