/*
 * Checks that the filter tabs' controls show exactly the condition state the next 过滤 reads, after
 * an undo rollback and after a condition file whose values overflow their editors.
 * shownOtherThanRead walks conditionTable()'s controls, reads each widget by its kind, compares it
 * with the panel's ConditionState and returns one fault line per mismatch. All tests share one
 * main window opened in initTestCase, and init unticks every switch, forgets recorded dialogs and
 * empties the bet list so each row starts alike. rollBackTo drives the undo chooser by its object
 * names and waits until the chooser has been deleted.
 */
#include "betting/filter/conditionFile.h"
#include "betting/filter/conditionTable.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/FilterPanel.h"
#include "betting/ui/UnFilterFrm.h"
#include "platform/ui/LongLineEdit.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/makeBet.h"
#include "tests/support/ui/MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Where a control of the filter tabs shows other than the condition state the next run reads: its objectName, then
// what it shows and what the state holds. Tabs not made yet show the state when they are made.
QStringList shownOtherThanRead(const QObject* window)
{
    const auto* panel = window->findChild<FilterPanel*>();
    // Without a panel, this returns one fault line instead of dereferencing null.
    if (!panel)
        return {QStringLiteral("no filter panel")};
    const ConditionState& state = panel->conditions();
    const auto flag = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    QStringList faults;
    for (const ControlSpec& c : conditionTable().controls) {
        // Controls with an empty objectName are skipped, as are widgets not found in the window,
        // such as those on tabs not built yet.
        auto* w = c.objectName.isEmpty() ? nullptr : window->findChild<QWidget*>(c.objectName);
        if (!w)
            continue;
        // The state is looked up by the same objectName, so each control in the table must have an
        // entry in the panel's state.
        const ControlState& s = state.at(c.objectName);
        QString shown;
        QString read;
        switch (c.kind) {
        case ControlKind::Switch:
        case ControlKind::RadioButton:
            // Switches and single radio buttons are both compared as "on" or "off" against the
            // state's checked flag.
            shown = flag(static_cast<QAbstractButton*>(w)->isChecked());
            read = flag(s.checked);
            break;
        case ControlKind::Edit:
            // A LongLineEdit is read through its own text(); any other Edit control is taken as a
            // QLineEdit.
            if (auto* list = qobject_cast<LongLineEdit*>(w))
                shown = list->text();
            else
                shown = static_cast<QLineEdit*>(w)->text();
            read = s.text;
            break;
        case ControlKind::List:
        case ControlKind::EditableList: {
            auto* box = static_cast<QComboBox*>(w);
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items.append(box->itemText(i));
            // Both sides use one format: the items joined by commas, the current index in
            // brackets, then the current text, e.g. items 3 and 10 with index 1 give "3,10 [1]
            // 10".
            shown = QStringLiteral("%1 [%2] %3").arg(items.join(u',')).arg(box->currentIndex()).arg(box->currentText());
            read = QStringLiteral("%1 [%2] %3").arg(s.items.join(u',')).arg(s.index).arg(s.text);
            break;
        }
        case ControlKind::RadioGroup:
            // A group is compared by the checked id of the first QButtonGroup under the widget
            // against the state's index; Qt gives -1 when no button is checked.
            shown = QString::number(w->findChild<QButtonGroup*>()->checkedId());
            read = QString::number(s.index);
            break;
        default:
            // Other control kinds are not compared at all.
            continue;
        }
        // The enabled flag is added only where the widget's own disabled attribute disagrees with
        // the state; isEnabledTo(parent) ignores a disabled tab above it, so the row is then
        // reported as a fault.
        if (c.kind != ControlKind::RadioButton && w->testAttribute(Qt::WA_ForceDisabled) == s.enabled) {
            shown += QStringLiteral(" enabled ") + flag(w->isEnabledTo(w->parentWidget()));
            read += QStringLiteral(" enabled ") + flag(s.enabled);
        }
        if (shown != read)
            faults.append(QStringLiteral("%1 shows \"%2\", the run reads \"%3\"")
                              .arg(c.objectName, shown.left(80), read.left(80)));
    }
    return faults;
}

// Named after their remainders by 3.
const Bet Bet110222 = makeBet({1, 4, 6, 8, 11, 14}, 1);
// 3,6,9,10,12,13 by 3 leave 0,0,0,1,0,1, hence 000101.
const Bet Bet000101 = makeBet({3, 6, 9, 10, 12, 13}, 2);
// 1 to 6 by 3 leave 1,2,0,1,2,0, hence 120120, a pattern that the list 110222,000101 lacks.
const Bet Bet120120 = makeBet({1, 2, 3, 4, 5, 6}, 3);

} // namespace

// Holds one main window for every test, with fake dialogs that record messages and hand out queued
// file names, in a temporary app directory.
class tst_BetFilterPageShownConditions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void rollbackShowsThePointsConditions_data();
    void rollbackShowsThePointsConditions();
    void longerThanTheEditorsShowWhole_data();
    void longerThanTheEditorsShowWhole();

private:
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    template <typename T> T* ctl(const QString& name) { return control<T>(m_frm.get(), name); }
    void untickAll();
    // 余数模式 by 3, 保留, with this list.
    void keepPatterns(const QString& list);
    void rollBackTo(int point, bool loadCondition);

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_BetFilterPageShownConditions::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_BetFilterPageShownConditions::untickAll()
{
    // Switches are unticked only when ticked; a missing box fails the test with its name.
    for (const SwitchSpec& s : conditionTable().switches) {
        auto* box = ctl<QCheckBox>(s.objectName);
        QVERIFY2(box, qPrintable(s.objectName));
        if (box->isChecked())
            box->setChecked(false);
    }
}

void tst_BetFilterPageShownConditions::init()
{
    untickAll();
    m_dialogs.clear();
    betPage()->setBetList(BetList());
}

void tst_BetFilterPageShownConditions::keepPatterns(const QString& list)
{
    auto* on = ctl<QCheckBox>("ck_Filter_Rmode2");
    // Clicking only when unticked leaves the condition on whether or not an earlier row switched
    // it off.
    if (!on->isChecked())
        on->click();
    auto* divisor = ctl<QComboBox>("CB_Filter_Rmode2");
    // activated is emitted as a user's pick would emit it; setting the index alone would not emit
    // activated.
    emit divisor->activated(divisor->findText("3"));
    ctl<QRadioButton>("RB_FIlter_Rmode22")->click();
    ctl<LongLineEdit>("ED_Filter_Rmode2")->setText(list);
}

void tst_BetFilterPageShownConditions::rollBackTo(int point, bool loadCondition)
{
    emit ctl<QPushButton>("Btn_UndoFilter")->clicked();
    auto* chooser = m_frm->findChild<TunFilterFrm*>();
    QVERIFY(chooser);
    // The row chosen is the undo point to go back to, and ck_LoadCondition decides whether that
    // point's conditions are put back into the tabs.
    control<QListWidget>(chooser, "ListB_Unfilter")->setCurrentRow(point);
    control<QCheckBox>(chooser, "ck_LoadCondition")->setChecked(loadCondition);
    emit control<QPushButton>(chooser, "BitBtn1")->clicked();
    // Running pending deferred deletions lets the next check see whether the chooser was closed
    // and scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_frm->findChild<TunFilterFrm*>());
}

// L1 110222,000101 filters 2 of 3 bets; L2 120120 is typed (and 余数模式 maybe switched off) after the point; the
// chooser goes back to point 0, with 载入当时的过滤条件 ticked or not. The tabs show what the next 过滤 applies.
void tst_BetFilterPageShownConditions::rollbackShowsThePointsConditions_data()
{
    QTest::addColumn<bool>("loadCondition");
    QTest::addColumn<bool>("switchedOffAfter");
    QTest::addColumn<QString>("shownList");
    QTest::addColumn<bool>("shownOn");
    QTest::addColumn<QString>("kept"); // the bets the next 过滤 keeps
    const QString l1 = QStringLiteral("110222,000101");
    const QString l2 = QStringLiteral("120120");
    const QString keptByL1 = BetList(std::vector<Bet>{Bet110222, Bet000101}).toText();
    // With conditions loaded, the list 110222,000101 and the ticked switch come back whether or
    // not the switch was turned off after the point.
    QTest::newRow("list typed after") << true << false << l1 << true << keptByL1;
    QTest::newRow("switched off after") << true << true << l1 << true << keptByL1;
    // Without loading, the editor keeps 120120, so the next 过滤 keeps only Bet120120.
    QTest::newRow("conditions not loaded")
        << false << false << l2 << true << BetList(std::vector<Bet>{Bet120120}).toText();
}

void tst_BetFilterPageShownConditions::rollbackShowsThePointsConditions()
{
    QFETCH(bool, loadCondition);
    QFETCH(bool, switchedOffAfter);
    QFETCH(QString, shownList);
    QFETCH(bool, shownOn);
    QFETCH(QString, kept);
    keepPatterns(QStringLiteral("110222,000101"));
    betPage()->setBetList(BetList(std::vector<Bet>{Bet110222, Bet000101, Bet120120}));
    betPage()->ResetUndoHistory();
    ctl<QPushButton>("Btn_Filter")->click();
    // 120120 is not in the list, so 过滤 keeps the first two of the three bets.
    QCOMPARE(betPage()->betList().toText(), BetList(std::vector<Bet>{Bet110222, Bet000101}).toText());

    auto* editor = ctl<LongLineEdit>("ED_Filter_Rmode2");
    auto* on = ctl<QCheckBox>("ck_Filter_Rmode2");
    // The editor and perhaps the switch change after the point, so a rollback that restores
    // conditions must undo these changes.
    editor->setText(QStringLiteral("120120"));
    if (switchedOffAfter)
        on->click();
    rollBackTo(0, loadCondition);
    // Point 0 gives back all three bets that stood before 过滤.
    QCOMPARE(betPage()->betList().count(), qint64(3));
    QCOMPARE(editor->text(), shownList);
    QCOMPARE(on->isChecked(), shownOn);
    const QStringList faults = shownOtherThanRead(m_frm.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    m_dialogs.clear();
    // The next 过滤 must raise no message and keep exactly the bets the shown conditions select.
    ctl<QPushButton>("Btn_Filter")->click();
    QCOMPARE(m_dialogs.messageTexts(), QStringList());
    QCOMPARE(betPage()->betList().toText(), kept);
    QCOMPARE(editor->text(), shownList);
    QCOMPARE(on->isChecked(), shownOn);
}

// Values longer than their editors' limits (2 for a red's bounds, 3 for the sum's) in a condition file: the load
// names them and the editors keep what they held, which the run reads and an undo point gives back.
void tst_BetFilterPageShownConditions::longerThanTheEditorsShowWhole_data()
{
    QTest::addColumn<bool>("throughRollback");
    QTest::newRow("载入条件") << false;
    QTest::newRow("undo point") << true;
}

void tst_BetFilterPageShownConditions::longerThanTheEditorsShowWhole()
{
    QFETCH(bool, throughRollback);
    // 1234 has four characters against the sum box's limit of 3, and 123 has three against a red
    // bound's limit of 2.
    ConditionState state = startUpConditionState();
    state["ck_Sum"].checked = true;
    state.setText("ED_minSum", "1234");
    state["ck_ball2"].checked = true;
    state["ck_R2F_position"].checked = true;
    state.setText("ED_MinBall2", "123");
    const QString name = m_dir->filePath(QStringLiteral("long.txt"));
    QFile file(name);
    const QByteArray bytes = SaveFilterConditions(state);
    // The test fails unless every byte SaveFilterConditions produced was written.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    // These values are what the editors must still hold after the refused load.
    ctl<QLineEdit>("ED_minSum")->setText("50");
    ctl<QLineEdit>("ED_MinBall2")->setText("5");
    m_dialogs.clear();
    m_dialogs.enqueueOpenFileName(name);
    ctl<QPushButton>("Btn_LoadFilter")->click();
    // One message names both refused values: the sum's with its section and key, the red bound's
    // by its value.
    QCOMPARE(m_dialogs.messages().size(), 1);
    for (const char* named : {"[红球和值]最小=1234：“基本过滤”页“红球和值”左框最多3个字符，这个值没有载入",
                              "=123：“红球1-3”页“红球2…定位”左框最多2个字符，这个值没有载入"})
        QVERIFY2(m_dialogs.lastMessage().text.contains(QString::fromUtf8(named)), qPrintable(m_dialogs.lastMessage().text));
    if (throughRollback) {
        // Here a point is pushed while the editors hold 50 and 5; they are changed to 60 and 6,
        // and rolling back to point 0 with its conditions must show 50 and 5 again.
        betPage()->setBetList(makeBets(20));
        betPage()->ResetUndoHistory();
        betPage()->PushUndoPoint(BetList());
        ctl<QLineEdit>("ED_minSum")->setText("60");
        ctl<QLineEdit>("ED_MinBall2")->setText("6");
        rollBackTo(0, true);
    }
    QCOMPARE(ctl<QLineEdit>("ED_minSum")->text(), QStringLiteral("50"));
    QCOMPARE(ctl<QLineEdit>("ED_MinBall2")->text(), QStringLiteral("5"));
    // The load does not widen the editor: its limit stays 3.
    QCOMPARE(ctl<QLineEdit>("ED_minSum")->maxLength(), 3);
    const QStringList faults = shownOtherThanRead(m_frm.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

TAVRIN_TEST_MAIN(tst_BetFilterPageShownConditions)
#include "tst_BetFilterPageShownConditions.moc"
