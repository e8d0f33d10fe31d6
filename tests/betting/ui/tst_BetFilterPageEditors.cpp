/*
 * Qt tests for the bet filter page's editors, run against one main window opened over a temporary
 * app directory and shared by every test. Before each test, init installs fresh fakes for the
 * analysis-tab link and the scheme-window opener and empties the bet list. After each test,
 * cleanup closes any sum-list editors and spacing pickers still open and flushes deferred deletes,
 * so the next findChild starts clean. Because the window outlives each test, every test unticks
 * and clears the controls it changed. The fakes count calls, and the dialog fake records each
 * message so tests can count them and inspect the last one.
 */
#include "analysis/ui/NumberAnalysisPage.h"
#include "betting/filter/conditionTable.h"
#include "betting/filter/filterEditors.h"
#include "betting/filter/pasteMenus.h"
#include "betting/ui/AnalysisTabLink.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/ComAreaFilterEdit.h"
#include "betting/ui/betterComAreaSumEdit.h"
#include "core/ui/RadioGroup.h"
#include "platform/IntegerText.h"
#include "platform/ui/LongLineEdit.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/FakeSchemeWindows.h"
#include "tests/support/ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Stands in for the number-analysis tab. It counts refresh requests and returns hot/cold and
// frequency-window texts that a test can change between pastes.
class FakeAnalysisTab : public AnalysisTabLink
{
public:
    void refreshFrequencyAnalysis() override { ++refreshes; }
    std::array<QString, 3> hotColdTexts() const override { return hotCold; }
    QString frequencyWindowText() const override { return frequencyWindow; }

    int refreshes = 0;
    // These defaults are used when a test does not override them. In analysisPastes the window "8"
    // is what the expected frequencyList is built from.
    std::array<QString, 3> hotCold{"6", "2", "10"};
    QString frequencyWindow = "8";
};

// Four draws seeded into the temporary app directory. In the numbers after each issue number, 1
// and 5 occur in three draws, which the hot-list paste in analysisPastes relies on.
std::vector<DrawRecord> editorDraws()
{
    return {{2020001, 1, 2, 3, 4, 5, 6, 1},
            {2020002, 7, 8, 9, 10, 11, 12, 2},
            {2020003, 1, 5, 6, 20, 32, 33, 3},
            {2020004, 1, 5, 13, 14, 15, 16, 4}};
}

void deleteClosedWindows()
{
    // Closed editors are only deleted once DeferredDelete events run. Until then findChild still
    // finds them, so tests call this before asserting that a window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_BetFilterPageEditors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void digitKeys_data();
    void digitKeys();
    void everyDigitControlRefreshesOnEnter();
    void enterRefreshesTheFrequencyAnalysis_data();
    void enterRefreshesTheFrequencyAnalysis();
    void doubleClickSelectsAll_data();
    void doubleClickSelectsAll();
    void sumListEditor();
    void sumListEditorRefusals();
    void spacingPickers();
    void managerLabelsAndBatchFilter();
    void analysisPastes();

private:
    // Both helpers look widgets up by object name under the main window, so a renamed control
    // makes them return null.
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* ctl(const QString& name) { return control<T>(m_frm.get(), name); }
    void tick(const QString& name, bool on = true) { ctl<QCheckBox>(name)->setChecked(on); }
    void pasteInto(QWidget* target, const QString& item);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    FakeAnalysisTab m_analysis;
    FakeSchemeWindows m_schemeWindows;
};

void tst_BetFilterPageEditors::initTestCase()
{
    // Seeding the directory before opening the window means the page's history is these four draws
    // for the whole run.
    m_dir = std::make_unique<TempAppDir>(editorDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_BetFilterPageEditors::init()
{
    m_dialogs.clear();
    // The fake is reassigned rather than replaced, so the pointer the page already holds stays
    // valid while counters and texts reset.
    m_analysis = FakeAnalysisTab();
    m_schemeWindows = FakeSchemeWindows();
    // The link is set again because analysisPastes points the page at the real analysis tab for
    // part of its run.
    betPage()->setAnalysisTabLink(&m_analysis);
    betPage()->setSchemeWindowOpener(&m_schemeWindows);
    // An empty bet list is the baseline that managerLabelsAndBatchFilter expects: the batch filter
    // opens nothing until a bet is added.
    betPage()->setBetList(BetList());
}

void tst_BetFilterPageEditors::cleanup()
{
    // Editors a failing test left open would otherwise be found by the next test's findChild.
    for (QWidget* w : m_frm->findChildren<TbetterComAreaSumEditFrm*>())
        w->close();
    for (QWidget* w : m_frm->findChildren<TComAreaFilterEditFrm*>())
        w->close();
    deleteClosedWindows();
}

void tst_BetFilterPageEditors::digitKeys_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // Letters and punctuation are dropped as they are typed, so "1a 2-" leaves only "12".
    QTest::newRow("sum bound") << QStringList{"ck_Sum"} << "ED_minSum"
                               << "1a 2-"
                               << "12";
    // A leading zero is kept, and the position bound only accepts keys once both of its switches
    // are ticked.
    QTest::newRow("position bound") << QStringList{"ck_ball1", "ck_R1F_position"} << "ED_MinBall1"
                                    << "x07"
                                    << "07";
    // Five digits survive, so this edit has no two-digit cap; the comma is filtered out like any
    // other non-digit.
    QTest::newRow("no length limit") << QStringList{"ck_Filter_CanError"} << "ed_filter_Canerror"
                                     << "12,345"
                                     << "12345";
    // No switch enables this edit on the filter page, so the test enables it directly and disables
    // it again afterwards.
    QTest::newRow("other tab") << QStringList() << "ed_analysis_frq"
                               << "3b0"
                               << "30";
}

void tst_BetFilterPageEditors::digitKeys()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    for (const QString& s : switches)
        tick(s);
    auto* edit = ctl<QLineEdit>(name);
    QVERIFY(edit);
    if (switches.isEmpty())
        edit->setEnabled(true);
    QVERIFY(edit->isEnabled());
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), text);
    // Ctrl+A and Backspace must still get through the digit filter, otherwise the edit could not
    // be corrected.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), text);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), text.chopped(1));
    edit->clear();
    // Switches are unticked in the reverse of the order they were ticked, returning the page to
    // its starting state for later rows.
    for (auto it = switches.crbegin(); it != switches.crend(); ++it)
        tick(*it, false);
    if (switches.isEmpty())
        edit->setEnabled(false);
}

void tst_BetFilterPageEditors::everyDigitControlRefreshesOnEnter()
{
    const QStringList names = digitKeyControls();
    // The count is pinned, so adding a control to digitKeyControls means updating this number as
    // well.
    QCOMPARE(names.size(), 94);
    for (const QString& name : names) {
        auto* w = ctl<QWidget>(name);
        QVERIFY2(w, qPrintable(name));
        const int before = m_analysis.refreshes;
        // Each control in the list must trigger exactly one frequency-analysis refresh on Enter.
        QTest::keyClick(w, Qt::Key_Enter);
        QVERIFY2(m_analysis.refreshes == before + 1, qPrintable(name));
    }
}

void tst_BetFilterPageEditors::enterRefreshesTheFrequencyAnalysis_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("refreshes");
    // Bounds, hot spans and the period combo boxes refresh the analysis on Return; the count and
    // free-list editors leave it alone.
    QTest::newRow("sum bound") << "ED_minSum" << 1;
    QTest::newRow("hot span") << "ED_analysis_hot1" << 1;
    QTest::newRow("period list") << "CB_glStarTerm" << 1;
    QTest::newRow("blue period list") << "CB_BlueEnd" << 1;
    QTest::newRow("follow period list") << "CB_FollowStart" << 1;
    QTest::newRow("count editor") << "ED_MinOdd" << 0;
    QTest::newRow("free editor") << "ED_Cfilter2" << 0;
}

void tst_BetFilterPageEditors::enterRefreshesTheFrequencyAnalysis()
{
    QFETCH(QString, name);
    QFETCH(int, refreshes);
    auto* w = ctl<QWidget>(name);
    QVERIFY(w);
    auto* edit = qobject_cast<QLineEdit*>(w);
    auto* list = qobject_cast<LongLineEdit*>(w);
    // Combo boxes are neither edit type, so they get no text and only the refresh count and the
    // letter check apply to them.
    const QString before = edit ? edit->text() : list ? list->text() : QString();
    if (edit)
        edit->setText("3");
    else if (list)
        list->setText("3");
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(m_analysis.refreshes, refreshes);
    if (edit) {
        // Return must not reformat or clear what was typed.
        QCOMPARE(edit->text(), QStringLiteral("3"));
        edit->setText(before);
    } else if (list) {
        QCOMPARE(list->text(), QStringLiteral("3"));
        list->setText(before);
    }
    // Letters do not pick an item of a period list either.
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        const int chosen = list->currentIndex();
        QTest::keyClicks(list, "z");
        QCOMPARE(list->currentIndex(), chosen);
    }
}

void tst_BetFilterPageEditors::doubleClickSelectsAll_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("一") << "ED_Cfilter2";
    QTest::newRow("二") << "ED_Cfilter3";
    QTest::newRow("三") << "ED_Cfilter4";
}

void tst_BetFilterPageEditors::doubleClickSelectsAll()
{
    QFETCH(QString, name);
    auto* edit = ctl<LongLineEdit>(name);
    edit->setEnabled(true);
    edit->setText("01 02 03,04");
    edit->deselect();
    // The click lands 4 pixels in, on the first number, yet the whole text is expected, spaces and
    // comma included, not just one word.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QCOMPARE(edit->selectedText(), QStringLiteral("01 02 03,04"));
    edit->clear();
}

void tst_BetFilterPageEditors::sumListEditor()
{
    tick("ck_Filter_betterComArea");
    tick("ck_Filter_betterComArea1");
    // The group 1 2 3 sets the bounds offered: the sums run from 0 to 1+2+3=6, which gives the
    // seven entries checked below.
    ctl<LongLineEdit>("ED_Filter_betterComArea1")->setText("1 2 3");
    ctl<QPushButton>("SB_Filter_betterComArea")->click();
    auto* editor = m_frm->findChild<TbetterComAreaSumEditFrm*>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The sum-list editor is window-modal, frameless, stays on top and has a fixed size, unlike
    // the non-modal spacing pickers.
    QCOMPARE(editor->windowModality(), Qt::WindowModal);
    QVERIFY(editor->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(editor->size(), QSize(256, 175));
    auto* low = editor->findChild<QComboBox*>("CB_1");
    auto* high = editor->findChild<QComboBox*>("CB_2");
    QCOMPARE(low->count(), 7);
    QCOMPARE(high->count(), 7);
    QCOMPARE(low->currentText(), QStringLiteral("0"));
    QCOMPARE(high->currentText(), QStringLiteral("6"));

    // Odd or divisible by 3, from 1 to 6.
    low->setCurrentIndex(1);
    editor->findChild<RadioGroup*>("RG_1")->setItemIndex(1);
    editor->findChild<RadioGroup*>("RG_3")->setItemIndex(1);
    // Confirming closes and deletes the editor, so after the flush findChild returns null.
    editor->findChild<QToolButton*>("SB_1")->click();
    deleteClosedWindows();
    QCOMPARE(ctl<LongLineEdit>("ED_Filter_betterComArea2")->text(), QStringLiteral("1 3 5 6"));
    QVERIFY(!m_frm->findChild<TbetterComAreaSumEditFrm*>());
    QVERIFY(m_dialogs.messages().isEmpty());
    tick("ck_Filter_betterComArea", false);
}

void tst_BetFilterPageEditors::sumListEditorRefusals()
{
    tick("ck_Filter_betterComArea");
    tick("ck_Filter_betterComArea1");
    auto* group = ctl<LongLineEdit>("ED_Filter_betterComArea1");
    auto* sums = ctl<LongLineEdit>("ED_Filter_betterComArea2");
    // Each refusal below is also checked to leave this existing "9" untouched.
    sums->setText("9");

    // A group without a number from 1 to 33: the message and no editor.
    group->setText("40 50");
    ctl<QPushButton>("SB_Filter_betterComArea")->click();
    // The message count grows by one per refusal, which shows each click raises exactly one
    // message.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::SumListNoGroup);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(!m_frm->findChild<TbetterComAreaSumEditFrm*>());

    // A bound that is no integer: the message, nothing written, the editor stays open.
    group->setText("27 28 29 30 31 32 33");
    ctl<QPushButton>("SB_Filter_betterComArea")->click();
    auto* editor = m_frm->findChild<TbetterComAreaSumEditFrm*>();
    QVERIFY(editor);
    // With seven numbers in the group, the top bound is the sum of the six largest:
    // 28+29+30+31+32+33 = 183.
    QCOMPARE(editor->findChild<QComboBox*>("CB_2")->currentText(), QStringLiteral("183"));
    editor->findChild<QComboBox*>("CB_1")->setEditText("1a");
    editor->findChild<QToolButton*>("SB_1")->click();
    deleteClosedWindows();
    QCOMPARE(m_dialogs.messages().size(), 2);
    // The refusal text carries the field name, the bad text and the range 0 to 183. The editor
    // stays open so the value can be corrected.
    QCOMPARE(m_dialogs.lastMessage().text, integerWithinRefusal(ConditionTexts::SumListLowField, "1a", 0, 183));
    QVERIFY(m_frm->findChild<TbetterComAreaSumEditFrm*>());
    QVERIFY(editor->isVisible());
    QCOMPARE(sums->text(), QStringLiteral("9"));

    // A bound past the group's largest sum, typed: refused by name with the range, before any sum is listed.
    editor->findChild<QComboBox*>("CB_1")->setEditText("0");
    editor->findChild<QComboBox*>("CB_2")->setEditText("99999999");
    editor->findChild<QToolButton*>("SB_1")->click();
    deleteClosedWindows();
    QCOMPARE(m_dialogs.messages().size(), 3);
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("“出号和值上限”定义有误（“99999999”超出0～183的范围），请修改！"));
    QVERIFY(editor->isVisible());
    QCOMPARE(sums->text(), QStringLiteral("9"));

    // Closed another way it writes nothing.
    editor->close();
    deleteClosedWindows();
    QVERIFY(!m_frm->findChild<TbetterComAreaSumEditFrm*>());
    QCOMPARE(sums->text(), QStringLiteral("9"));
    sums->clear();
    group->clear();
    tick("ck_Filter_betterComArea", false);
}

void tst_BetFilterPageEditors::spacingPickers()
{
    tick("ck_filter_dis2");
    tick("ck_filter_dis4");
    auto* second = ctl<LongLineEdit>("ed_filter_dis2");
    auto* fourth = ctl<LongLineEdit>("ed_filter_dis4");
    // Commas and spaces both separate values, 40 matches no item, and the stray letter before 7
    // does not stop 7 being ticked, so the picker opens with 3, 5 and 7.
    second->setText("3,5 40 x7");
    fourth->setText("1");
    ctl<QAbstractButton>("SB_filter_dis2")->click();
    ctl<QAbstractButton>("SB_filter_dis4")->click();
    // The pickers are non-modal, so both stay open at the same time and are told apart by EditMode
    // rather than by the order findChildren returns them in.
    const QList<TComAreaFilterEditFrm*> pickers = m_frm->findChildren<TComAreaFilterEditFrm*>();
    QCOMPARE(pickers.size(), 2);
    TComAreaFilterEditFrm* forSecond = pickers[0]->EditMode == 2 ? pickers[0] : pickers[1];
    TComAreaFilterEditFrm* forFourth = pickers[0]->EditMode == 2 ? pickers[1] : pickers[0];
    QCOMPARE(forFourth->EditMode, 4);
    QVERIFY(forSecond->isVisible() && forFourth->isVisible());
    QCOMPARE(forSecond->windowModality(), Qt::NonModal);
    QCOMPARE(forSecond->size(), QSize(332, 151));

    auto* list = forSecond->findChild<QListWidget*>("CheckListBox1");
    QCOMPARE(list->count(), 28);
    QStringList ticked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ticked.append(list->item(i)->text());
    QCOMPARE(ticked, (QStringList{"3", "5", "7"}));
    // The caption is looked up by the picker's mode, here 2.
    QCOMPARE(forSecond->findChild<QFrame*>("Panel1")->findChild<QLabel*>()->text(), spacingPickerCaption(2));

    // The fourth picker gets the odd values by its quick button and writes first; each into its own edit.
    for (QToolButton* b : forFourth->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("奇"))
            b->click();
    // Confirming the fourth picker first shows that each picker writes back to the edit it was
    // opened from, not to the last one opened.
    forFourth->findChild<QToolButton*>("SpeedButton1")->click();
    forSecond->findChild<QToolButton*>("SpeedButton1")->click();
    deleteClosedWindows();
    QCOMPARE(fourth->text(), QStringLiteral("1 3 5 7 9 11 13 15 17 19 21 23 25 27"));
    QCOMPARE(second->text(), QStringLiteral("3 5 7"));
    QVERIFY(m_frm->findChildren<TComAreaFilterEditFrm*>().isEmpty());
    second->clear();
    fourth->clear();
    tick("ck_filter_dis2", false);
    tick("ck_filter_dis4", false);
}

void tst_BetFilterPageEditors::managerLabelsAndBatchFilter()
{
    // A single left click on each label opens its manager exactly once, as the fake's counters
    // show.
    QTest::mouseClick(ctl<QLabel>("LB_Filter_HLT"), Qt::LeftButton);
    QTest::mouseClick(ctl<QLabel>("LB_Filter_ComArea"), Qt::LeftButton);
    QCOMPARE(m_schemeWindows.matrixManager, 1);
    QCOMPARE(m_schemeWindows.intervalManager, 1);

    auto* item = m_frm->findChild<QMenu*>("PM_ListMenu")->findChild<QAction*>("PopM_ComArea");
    QVERIFY(item);
    QCOMPARE(item->text(), ConditionTexts::BatchFilterMenu);
    item->trigger();
    // With an empty bet list the batch-filter item opens nothing; one bet is enough for it to
    // open.
    QCOMPARE(m_schemeWindows.batchFilter, 0);
    Bet bet;
    bet.reds = {1, 2, 3, 4, 5, 6};
    bet.blue = 7;
    betPage()->setBetList(BetList(std::vector<Bet>{bet}));
    item->trigger();
    QCOMPARE(m_schemeWindows.batchFilter, 1);
}

void tst_BetFilterPageEditors::pasteInto(QWidget* target, const QString& item)
{
    // Emitting the signal directly opens the page's shared context menu PM_1 without a real
    // right-click position.
    emit target->customContextMenuRequested(QPoint(1, 1));
    auto* menu = m_frm->findChild<QMenu*>("PM_1");
    // As a click does: the menu closes, then the item runs.
    menu->close();
    menu->findChild<QAction*>(item)->trigger();
}

void tst_BetFilterPageEditors::analysisPastes()
{
    // The history snapshot is taken once, so every expected list below is computed from the same
    // four draws.
    const auto history = betPage()->historySnapshot();
    auto* target = ctl<LongLineEdit>("ED_R3F_Comster");

    // The link the program wires reads the hot/cold values of the number-analysis tab.
    betPage()->setAnalysisTabLink(page<NumberAnalysisPage>(m_frm.get()));
    // Over the four draws: 1 and 5 come three times.
    const QString spanBefore = ctl<QLineEdit>("ED_analysis_hot1")->text();
    // A span of 4 covers all four draws, so the real analysis tab's hot values come from the whole
    // history.
    ctl<QLineEdit>("ED_analysis_hot1")->setText("4");
    const QString hotSpan = ctl<QLineEdit>("ED_analysis_hot1")->text();
    const QString hotMin = ctl<QLineEdit>("ED_analysis_hot2")->text();
    const QString coldSpan = ctl<QLineEdit>("ED_analysis_hot3")->text();
    target->setText("1");
    pasteInto(target, "Menu_PH");
    QVERIFY(m_dialogs.messages().isEmpty());
    // The expected list is built from the same inputs as the paste and replaces the "1" typed
    // before.
    QCOMPARE(target->text(), hotWarmColdList(*history, hotSpan, hotMin, coldSpan, 2).list);
    QVERIFY(!target->text().isEmpty());
    QCOMPARE(m_frm->statusText(), ConditionTexts::HotColdStatus);
    ctl<QLineEdit>("ED_analysis_hot1")->setText(spanBefore);
    betPage()->setAnalysisTabLink(&m_analysis);

    // From here on the fake link supplies the values, so each paste can be checked against chosen
    // inputs.
    m_analysis.hotCold = {"2", "1", "1"};
    pasteInto(target, "Menu_PC");
    QCOMPARE(target->text(), hotWarmColdList(*history, "2", "1", "1", 1).list);
    QVERIFY(!target->text().isEmpty());
    pasteInto(target, "Menu_PLN");
    QCOMPARE(target->text(), frequencyList(*history, "8", 2).list);

    // Values that are no integers: a message, nothing pasted, no status text.
    target->setText("1");
    // The status text is cleared so the check at the end shows that a refused paste sets none.
    m_frm->setStatusText(QString());
    // Only the hot count is made invalid, while the other two values stay integers.
    m_analysis.hotCold[1] = "x";
    pasteInto(target, "Menu_PW");
    QCOMPARE(m_dialogs.lastMessage().text,
             QStringLiteral("“冷热分析中热号出现的次数”定义有误（“x”不是有效的整数），请修改！"));
    m_analysis.frequencyWindow = "abc";
    pasteInto(target, "menu_pHN");
    // Two messages here means none of the earlier successful pastes raised one. The bad window
    // gets its own text and caption.
    QCOMPARE(m_dialogs.messages().size(), 2);
    QCOMPARE(m_dialogs.lastMessage().text, ConditionTexts::FrequencyWindowBad);
    QCOMPARE(m_dialogs.lastMessage().caption, ConditionTexts::FrequencyWindowCaption);
    // Both refusals left the target's "1" in place.
    QCOMPARE(target->text(), QStringLiteral("1"));
    QCOMPARE(m_frm->statusText(), QString());
    target->clear();
}

TAVRIN_TEST_MAIN(tst_BetFilterPageEditors)
#include "tst_BetFilterPageEditors.moc"
