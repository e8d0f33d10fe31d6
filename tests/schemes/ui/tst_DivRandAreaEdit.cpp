/*
 * Tests the editor dialog for remainder and zone conditions, reached from the batch filter window.
 * init builds a temporary app dir holding two draws and opens the main window with fake dialog and
 * launcher services. It gives the bet filter page a one-bet list, opens the batch window through
 * the PopM_ComArea action, adds one condition, then opens the editor with BitBtn2. Each test
 * drives the editor through the RG_T radio group, the combos, the check list and the BitBtn1
 * confirm button. It reads results from the fake dialog service's last message and from the batch
 * window's conditions.
 */
#include "betting/ui/BetFilterPage.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PanelStatusBar.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/main.h"
#include "platform/ui/ExtStringGrid.h"
#include "schemes/ui/ComAreaFilter.h"
#include "schemes/ui/DivRandAreaEdit.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// The latest draw is 13 .. 18.
std::vector<DrawRecord> generatorDraws()
{
    // Two records, so the latest one differs from the first; latestDrawTicks depends on which
    // zones the latest reds fall in.
    return {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 13, 14, 15, 16, 17, 18, 3}};
}

} // namespace

class tst_DivRandAreaEdit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsUnset();
    void remaindersReplaceTheConditions();
    void refusals();
    void latestDrawTicks();

private:
    // Looks controls up by object name under the editor, so every helper needs init to have found
    // m_editor first.
    template <typename T> T* ctl(const char* name) { return control<T>(m_editor, QString::fromLatin1(name)); }
    void choose(const char* box, const QString& text);
    QStringList ticked();
    QString panelText() { return ctl<QLabel>("Panel2")->text(); }

    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
    // Guarded pointers turn null when their widget is destroyed, which lets a test wait for the
    // editor to close and lets cleanup delete whatever is left.
    QPointer<TComAreaFilterFrm> m_batch;
    QPointer<TDivRandAreaEditFrm> m_editor;
};

void tst_DivRandAreaEdit::init()
{
    m_dir = std::make_unique<TempAppDir>(generatorDraws());
    // Cleared so that lastMessage cannot show a message left over from an earlier test.
    m_dialogs.clear();
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
    auto* page = ::page<BetFilterPage>(m_frm);
    page->setBetList(BetList(std::vector<Bet>(1)));
    control<QAction>(m_frm, QStringLiteral("PopM_ComArea"))->trigger();
    m_batch = m_frm->findChild<TComAreaFilterFrm*>();
    QVERIFY(m_batch);
    // One condition with numbers "1" and count "1"; refusals checks that it survives, and
    // remaindersReplaceTheConditions checks that it is replaced.
    control<QLineEdit>(m_batch, QStringLiteral("ED_ComArea"))->setText(QStringLiteral("1"));
    control<QLineEdit>(m_batch, QStringLiteral("ED_Count"))->setText(QStringLiteral("1"));
    control<QPushButton>(m_batch, QStringLiteral("Btn_add"))->click();
    QCOMPARE(m_batch->conditionCount(), 1);
    auto* button = control<QPushButton>(m_batch, QStringLiteral("BitBtn2"));
    // The tooltip check confirms that the button clicked is the one that opens the editor.
    QCOMPARE(button->toolTip(), QStringLiteral("通过批量过滤功能实现余数/区间出号或不出号个数的过滤"));
    button->click();
    m_editor = m_batch->findChild<TDivRandAreaEditFrm*>();
    QVERIFY(m_editor);
}

void tst_DivRandAreaEdit::cleanup()
{
    // The editor goes before its parent batch window; deleting through a null guard does nothing
    // if the editor has already closed itself.
    delete m_editor.data();
    delete m_batch.data();
    m_frm.reset();
    m_dir.reset();
}

// Emits activated by hand, since setCurrentIndex alone only signals currentIndexChanged. A failed
// QVERIFY here returns from the helper and marks the test failed.
void tst_DivRandAreaEdit::choose(const char* box, const QString& text)
{
    auto* combo = ctl<QComboBox>(box);
    const int index = combo->findText(text);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Collects the texts of the checked items in list order.
QStringList tst_DivRandAreaEdit::ticked()
{
    auto* list = ctl<QListWidget>("CheckListBox1");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    }
    return texts;
}

void tst_DivRandAreaEdit::startsUnset()
{
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("出号/不出号余数或区间数条件编辑器"));
    QCOMPARE(m_editor->size(), QSize(275, 306));
    QCOMPARE(m_editor->windowModality(), Qt::NonModal);
    // With no type chosen (index -1), both combos stay disabled.
    QCOMPARE(ctl<RadioGroup>("RG_T")->itemIndex(), -1);
    QVERIFY(!ctl<QComboBox>("CB_D")->isEnabled());
    QVERIFY(!ctl<QComboBox>("CB_A")->isEnabled());
    QCOMPARE(ctl<QComboBox>("CB_D")->currentText(), QStringLiteral("8"));
    QCOMPARE(ctl<QListWidget>("CheckListBox1")->count(), 0);
    ctl<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("请先完成设置。"));

    // Index 1 enables only CB_A; the other tests use index 0, which goes with CB_D.
    ctl<RadioGroup>("RG_T")->setItemIndex(1);
    QVERIFY(ctl<QComboBox>("CB_A")->isEnabled());
    QVERIFY(!ctl<QComboBox>("CB_D")->isEnabled());
    // Four zones fill the list with four ticked items and give CB_Max five entries, with 0
    // current.
    choose("CB_A", "4");
    QCOMPARE(ticked(), (QStringList{"第1区", "第2区", "第3区", "第4区"}));
    QCOMPARE(ctl<QComboBox>("CB_Max")->count(), 5);
    QCOMPARE(ctl<QComboBox>("CB_Max")->currentText(), QStringLiteral("0"));
    QCOMPARE(panelText(), QStringLiteral("当前选择数：4"));
    // The panel count follows each tick change at once, so 4 becomes 3.
    ctl<QListWidget>("CheckListBox1")->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(panelText(), QStringLiteral("当前选择数：3"));
    // LB_Select inverts the ticks: zones 2 to 4 were ticked, and afterwards only zone 1 is.
    emit ctl<ClickLabel>("LB_Select")->clicked();
    QCOMPARE(ticked(), QStringList{"第1区"});
    emit ctl<ClickLabel>("LB_ClearAll")->clicked();
    QCOMPARE(panelText(), QStringLiteral("当前选择数：0"));
    ctl<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("至少需要选择1个条件或1个区间。"));
}

void tst_DivRandAreaEdit::remaindersReplaceTheConditions()
{
    // Remainder mode with divisor 3, minimum 3 and maximum 2.
    ctl<RadioGroup>("RG_T")->setItemIndex(0);
    choose("CB_D", "3");
    choose("CB_Min", "3");
    choose("CB_Max", "2");
    // No keeps everything as it was.
    m_dialogs.enqueueAnswer(DialogService::No);
    ctl<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("是否添加条件"));
    QVERIFY(m_dialogs.lastMessage().text.startsWith(QStringLiteral("除3余数中：")));
    QCOMPARE(m_batch->conditionCount(), 1);
    QVERIFY(m_editor->isVisible());

    // On Yes, the single condition is replaced by one condition per remainder class of 1 to 33
    // under 3. Each class holds 11 numbers, e.g. 1, 4, ..., 31 for remainder 1.
    m_dialogs.enqueueAnswer(DialogService::Yes);
    ctl<QPushButton>("BitBtn1")->click();
    const std::vector<BatchCondition> expected = {
        {"3 6 9 12 15 18 21 24 27 30 33", "1 2 3 4 5 6"},
        {"1 4 7 10 13 16 19 22 25 28 31", "1 2 3 4 5 6"},
        {"2 5 8 11 14 17 20 23 26 29 32", "1 2 3 4 5 6"},
    };
    QCOMPARE(m_batch->conditions(), expected);
    auto* grid = control<ExtStringGrid>(m_batch, QStringLiteral("ESG_1"));
    QCOMPARE(grid->cells(0, 3), QStringLiteral("3"));
    QVERIFY(grid->cells(3, 1).isEmpty());
    // Accepting also turns on the error allowance in the batch window, with bounds 0 and 1.
    QVERIFY(control<QCheckBox>(m_batch, QStringLiteral("ck_canerror"))->isChecked());
    QVERIFY(control<QLineEdit>(m_batch, QStringLiteral("ed_minCanError"))->isEnabled());
    QCOMPARE(control<QLineEdit>(m_batch, QStringLiteral("ed_minCanError"))->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>(m_batch, QStringLiteral("ED_MaxCanerror"))->text(), QStringLiteral("1"));
    QCOMPARE(control<PanelStatusBar>(m_batch, QStringLiteral("StatusBar1"))->panelText(0),
             QStringLiteral("当前条件数：3"));
    // QTRY_VERIFY polls, so the editor may close after the click returns; the guard then reads
    // null.
    QTRY_VERIFY(!m_editor);
}

void tst_DivRandAreaEdit::refusals()
{
    ctl<RadioGroup>("RG_T")->setItemIndex(0);
    choose("CB_D", "3");
    // Two of the three remainder items stay ticked while Max is set to 3; the editor refuses this,
    // and the batch keeps its original condition.
    ctl<QListWidget>("CheckListBox1")->item(2)->setCheckState(Qt::Unchecked);
    choose("CB_Max", "3");
    ctl<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("条件值设定有误。"));
    QCOMPARE(m_batch->conditionCount(), 1);
    QCOMPARE(m_batch->conditions().front().numbers, QStringLiteral("1"));
}

void tst_DivRandAreaEdit::latestDrawTicks()
{
    // 8 zones: 1-4, 5-8, 9-12, 13-16, 17-20, 21-24, 25-28, 29-33; the latest draw's reds lie in zones 4 and 5.
    ctl<RadioGroup>("RG_T")->setItemIndex(1);
    // LB_Select0 ticks the zones holding the latest draw's reds: 13 to 16 fall in zone 4 and 17 to
    // 18 in zone 5.
    emit ctl<ClickLabel>("LB_Select0")->clicked();
    QCOMPARE(ticked(), (QStringList{"第4区", "第5区"}));
    QCOMPARE(panelText(), QStringLiteral("当前选择数：2"));
    // LB_Select1 ticks the complement, the six zones holding none of those reds.
    emit ctl<ClickLabel>("LB_Select1")->clicked();
    QCOMPARE(ticked(), (QStringList{"第1区", "第2区", "第3区", "第6区", "第7区", "第8区"}));
}

TAVRIN_TEST_MAIN(tst_DivRandAreaEdit)
#include "tst_DivRandAreaEdit.moc"
