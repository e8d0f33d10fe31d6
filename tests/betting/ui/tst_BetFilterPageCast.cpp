/*
 * Drives the main window's bet-filter page through its named controls to check each cast type
 * (full, shrinking, bankers, matrix, injection), the list shrink that runs off the user-interface
 * thread, the locking of list commands while it runs, and the master-file button. initTestCase
 * opens one main window over a temporary application directory, wired to fake dialog and launcher
 * services that every test shares. init resets those fakes, selects cast type 0 and empties the
 * list, so each test starts from the same page state. A test picks balls, chooses a type and
 * clicks cast, then reads the list, status text, recorded dialogs, launched URLs and child
 * windows. PaintedTexts records the status texts actually painted, so progress shown during
 * blocking work can be checked.
 */
#include "betting/cast/MasterStore.h"
#include "betting/cast/castTexts.h"
#include "betting/cast/casting.h"
#include "betting/shrink/wheelShrink.h"
#include "betting/ui/BetFilterPage.h"
#include "betting/ui/TMasterManFrm.h"
#include "betting/ui/TaffusionFrm.h"
#include "betting/ui/TdragFrm.h"
#include "betting/ui/TmasterFrm.h"
#include "core/ui/BallPanel.h"
#include "core/ui/PanelStatusBar.h"
#include "tests/betting/ui/betPageFixtures.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QtTest>

namespace {

// Every text the status line paints, in order: what the user saw, also of work that does not return to the
// event loop until it ends.
class PaintedTexts : public QObject
{
public:
    // Filters the label's events from construction; the destructor dereferences m_label, so the
    // label must outlive this object.
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    ~PaintedTexts() override { m_label->removeEventFilter(this); }
    // Distinct consecutive texts in paint order; a text painted several times in a row is kept
    // once.
    QStringList texts;

protected:
    // Appends the label's current text on a paint only when it differs from the last one kept, and
    // returns false so the label still paints normally.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_label->text()))
            texts << m_label->text();
        return false;
    }

private:
    QLabel* m_label;
};

} // namespace

class tst_BetFilterPageCast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void typeGroup();
    void fullCastOfSixReds();
    void shrinkCast_data();
    void shrinkCast();
    void warningNoLeavesTheList_data();
    void warningNoLeavesTheList();
    void bankers_data();
    void bankers();
    void matrixWithoutDatabase();
    void matrix_data();
    void matrix();
    void injection_data();
    void injection();

    void shrinkMenus();
    void shrinkOfAnEmptyList();
    void listShrink();
    void shrinkThatKeepsEverything();
    void largeListQuestion();
    void lockOnASmallScreen();
    void commandsLockedDuringShrink_data();
    void commandsLockedDuringShrink();
    void progressShownWhileCasting_data();
    void progressShownWhileCasting();

    void masterButton();

private:
    void pick(int reds, int blues);
    // The cast-type radio buttons are named RG_CastType_<n>, so clicking one selects type n.
    void chooseType(int type) { ctl<QRadioButton>(qPrintable(QStringLiteral("RG_CastType_%1").arg(type)))->click(); }
    void cast() { ctl<QPushButton>("Btn_Cast")->click(); }
    BetFilterPage* betPage() { return page<BetFilterPage>(m_frm.get()); }
    // The matrix tests create or remove this file to steer the matrix and master-button paths.
    QString masterPath() const { return QDir(m_dir->path()).filePath(QStringLiteral("DB/master.db")); }
    // Finds a control under the shared main window by object name.
    template <typename T> T* ctl(const char* name) { return control<T>(m_frm.get(), QString::fromLatin1(name)); }

    // Members are destroyed in reverse order, so the window goes first, before the fakes it uses
    // and the directory it was opened over.
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_BetFilterPageCast::initTestCase()
{
    // One directory and window serve every test; init, not this, restores per-test state.
    m_dir = std::make_unique<TempAppDir>(fewDraws());
    QVERIFY(m_dir->isValid());
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_BetFilterPageCast::init()
{
    m_dialogs.clear();
    m_launcher.clear();
    m_launcher.setResult(true);
    // Questions are answered Yes unless a test sets otherwise, so warnings let the work go on by
    // default.
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    chooseType(0);
    // An empty list keeps bets of the previous test out of counts and undo history.
    betPage()->setBetList(BetList());
}

// Picks reds 1..reds and blues 1..blues, nothing else.
void tst_BetFilterPageCast::pick(int reds, int blues)
{
    // A ball counts as picked when its font colour is not clWindowText; it is clicked only when
    // that state differs from the wanted one, so pick also clears earlier picks. For example,
    // pick(6, 1) after pick(7, 1) clicks only RedBall7.
    const auto set = [this](const QString& prefix, int last, int count) {
        for (int n = 1; n <= last; ++n) {
            auto* ball = ctl<BallPanel>(qPrintable(prefix + QString::number(n)));
            if ((ball->fontColor() != VclColor::clWindowText) != (n <= count))
                emit ball->clicked();
        }
    };
    set(QStringLiteral("RedBall"), 33, reds);
    set(QStringLiteral("BlueBall"), 16, blues);
}

void tst_BetFilterPageCast::typeGroup()
{
    QStringList captions;
    for (int i = 0; i < CastTypeCount; ++i)
        captions << ctl<QRadioButton>(qPrintable(QStringLiteral("RG_CastType_%1").arg(i)))->text();
    QCOMPARE(captions, castTypeCaptions());
    QVERIFY(ctl<QRadioButton>("RG_CastType_0")->isChecked());
}

void tst_BetFilterPageCast::fullCastOfSixReds()
{
    // Six reds and one blue give C(6,6) × 1 = 1 bet.
    pick(6, 1);
    betPage()->PushUndoPoint(BetList()); // a history the cast must start anew
    cast();
    QCOMPARE(betPage()->betList().count(), 1);
    QCOMPARE(betPage()->betList().at(0).blue, 1);
    QCOMPARE(m_frm->statusText(), QStringLiteral("完全组号投注共1注，需2元。"));
    QVERIFY(ctl<QPushButton>("Btn_Filter")->isEnabled());
    QVERIFY(ctl<QPushButton>("Btn_Shrin")->isEnabled());
    QVERIFY(!ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
    // A single point after the pushed one shows the cast reset the history, which is why undo is
    // off.
    QCOMPARE(betPage()->undoHistory().pointCount(), 1);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_BetFilterPageCast::shrinkCast_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("reds");
    QTest::addColumn<int>("kept");
    // Full casts are C(8,6) = 28, C(10,6) = 210 and C(12,6) = 924 bets per blue; kept is the count
    // left per blue after shrinking.
    QTest::newRow("6保5 of 8") << 3 << 8 << 4;
    QTest::newRow("6保5 of 10") << 3 << 10 << 19;
    QTest::newRow("6保4 of 12") << 2 << 12 << 22;
}

void tst_BetFilterPageCast::shrinkCast()
{
    QFETCH(int, type);
    QFETCH(int, reds);
    QFETCH(int, kept);
    pick(reds, 2);
    chooseType(type);
    cast();
    // With two blues the list holds kept bets per blue, e.g. 4 × 2 = 8 for eight reds; the wait
    // allows the result to arrive later.
    QTRY_COMPARE_WITH_TIMEOUT(betPage()->betList().count(), 2 * kept, ArrivalWaitMs);
    // Blue outer: the first half carries blue 1.
    QCOMPARE(betPage()->betList().at(kept - 1).blue, 1);
    QCOMPARE(betPage()->betList().at(kept).blue, 2);
    // The full count the status reports is two blues times C(reds,6).
    const qint64 full = 2 * (reds == 8 ? 28 : reds == 10 ? 210 : 924);
    QCOMPARE(m_frm->statusText(), shrunkCastStatus(full, 2 * kept));
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_BetFilterPageCast::warningNoLeavesTheList_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("reds");
    QTest::newRow("6保4 at 30") << 2 << 30;
    QTest::newRow("6保5 at 25") << 3 << 25;
}

void tst_BetFilterPageCast::warningNoLeavesTheList()
{
    QFETCH(int, type);
    QFETCH(int, reds);
    // Seven reds and one blue give C(7,6) = 7 bets; this list and its status must survive the
    // declined warning.
    pick(7, 1);
    cast();
    const QString status = m_frm->statusText();
    pick(reds, 1);
    chooseType(type);
    // No declines the warning, so the cast must leave everything as it was.
    m_dialogs.setDefaultAnswer(DialogService::No);
    cast();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("警告"));
    QCOMPARE(betPage()->betList().count(), 7);
    QCOMPARE(m_frm->statusText(), status);
    // One red fewer asks nothing (checked on the logic's threshold, no shrink run here).
    QVERIFY(!castNeedsWarning(CastType(type), reds - 1));
}

void tst_BetFilterPageCast::bankers_data()
{
    QTest::addColumn<QList<int>>("ticked"); // rows of RxCkL_drag
    QTest::addColumn<int>("perBlue");
    // No bankers casts the full C(8,6) = 28 per blue; three bankers leave three of the other five
    // reds, C(5,3) = 10; a fourth tick is ignored.
    QTest::newRow("none: as the full cast") << QList<int>{} << 28;
    QTest::newRow("three of 8") << QList<int>{0, 3, 7} << 10;
    QTest::newRow("four: the first three") << QList<int>{0, 3, 6, 7} << 10;
}

void tst_BetFilterPageCast::bankers()
{
    QFETCH(QList<int>, ticked);
    QFETCH(int, perBlue);
    pick(8, 2);
    chooseType(1);
    cast();
    // Type 1 opens the banker window instead of filling the list directly.
    auto* frm = m_frm->findChild<TdragFrm*>();
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->windowModality(), Qt::WindowModal);
    QCOMPARE(frm->windowTitle(), QStringLiteral("胆号选择(最多三个)"));
    QCOMPARE(control<QStatusBar>(frm, QStringLiteral("StatusBar1"))->currentMessage(),
             QStringLiteral("选好胆码后关闭，主界面产生投注列表"));
    auto* list = control<QListWidget>(frm, QStringLiteral("RxCkL_drag"));
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->item(0)->text(), QStringLiteral("1"));
    QCOMPARE(betPage()->betList().count(), 0); // nothing until the window closes
    for (int row : ticked)
        list->item(row)->setCheckState(Qt::Checked);
    QPointer<TdragFrm> guard(frm);
    frm->close();
    // Closing only schedules deletion; flushing DeferredDelete makes the window go now, and the
    // list is filled by then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    QCOMPARE(betPage()->betList().count(), 2 * perBlue);
    QCOMPARE(m_frm->statusText(), bankerCastStatus(2 * perBlue));
    if (ticked.size() >= 3) {
        const Bet first = betPage()->betList().at(0);
        // Rows are the numbers 1..8; the first three ticked are in every bet.
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::find(first.reds.begin(), first.reds.end(), ticked[i] + 1) != first.reds.end());
    }
}

void tst_BetFilterPageCast::matrixWithoutDatabase()
{
    // Without the master file a matrix cast asks; the default Yes sends the user to the download
    // page.
    QFile::remove(masterPath());
    pick(9, 1);
    chooseType(4);
    cast();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.lastMessage().text.startsWith(QStringLiteral("本地未检测到矩阵公式文件！")));
    QCOMPARE(m_launcher.urls(), QStringList{CastTexts::MasterDownloadPage});
    QCOMPARE(m_frm->statusText(), CastTexts::MasterDownloadStatus);
    QCOMPARE(betPage()->betList().count(), 0);
    QVERIFY(!m_frm->findChild<TmasterFrm*>());
}

void tst_BetFilterPageCast::matrix_data()
{
    QTest::addColumn<int>("reds");
    QTest::addColumn<int>("row"); // of LST_Master; -1: none selected
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("bets");
    // The formulas for nine reds are listed by their third value, so row 0 is (9,6,4) with 12
    // lines × 3 blues = 36 bets, and row 1 is (9,6,5), whose line holds 40, so it yields an error
    // message and no bets. -1 selects nothing; -2 marks ten reds, for which no formula exists.
    QTest::newRow("12 lines, 3 blues") << 9 << 0 << "使用公式：(选择=9) (选中=6) (保中=4) 成功生成投注列表，注数：36"
                                       << 36;
    QTest::newRow("none chosen") << 9 << -1 << "未选择矩阵公式！" << 0;
    QTest::newRow("a line beyond the reds") << 9 << 1 << "" << 0;
    QTest::newRow("no formula for 10") << 10 << -2 << "" << 0;
}

void tst_BetFilterPageCast::matrix()
{
    QFETCH(int, reds);
    QFETCH(int, row);
    QFETCH(QString, status);
    QFETCH(int, bets);
    QDir(m_dir->path()).mkpath(QStringLiteral("DB"));
    QFile::remove(masterPath());
    {
        MasterStore store;
        QVERIFY(store.open(masterPath(), true));
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("1 2 3 4 5 %1").arg(6 + i % 4);
        QVERIFY(store.commit({9, 6, 5}, QStringLiteral("1 2 3 4 5 40")));
        QVERIFY(store.commit({9, 6, 4}, lines.join(QStringLiteral("\r\n"))));
        QVERIFY(store.commit({8, 6, 5}, QStringLiteral("1 2 3 4 5 6")));
    }
    pick(reds, 3);
    chooseType(4);
    // No declines the question asked when no formula fits ten reds, so the launcher is never
    // called.
    m_dialogs.setDefaultAnswer(DialogService::No);
    cast();
    auto* frm = m_frm->findChild<TmasterFrm*>();
    if (row == -2) {
        QVERIFY(!frm);
        QCOMPARE(m_dialogs.messages().size(), 1);
        QCOMPARE(m_dialogs.lastMessage().text, noMatrixFormulaQuestion(10).text);
        QVERIFY(m_launcher.urls().isEmpty());
        QCOMPARE(betPage()->betList().count(), 0);
        return;
    }
    QVERIFY(frm);
    QCOMPARE(frm->windowModality(), Qt::WindowModal);
    auto* list = control<QListWidget>(frm, QStringLiteral("LST_Master"));
    QCOMPARE(list->count(), 2); // ordered by 保中
    QCOMPARE(list->item(0)->text(), QStringLiteral("(选择=9) (选中=6) (保中=4)"));
    if (row >= 0)
        list->setCurrentRow(row);
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(betPage()->betList().count(), bets);
    if (status.isEmpty()) {
        QCOMPARE(m_dialogs.messages().size(), 1);
        QVERIFY(m_dialogs.lastMessage().text.contains(QStringLiteral("1 2 3 4 5 40")));
    } else {
        QCOMPARE(m_frm->statusText(), status);
        QVERIFY(m_dialogs.messages().isEmpty());
    }
    // Bets are ordered line by line, and each line is repeated for blues 1 to 3.
    if (bets == 36) {
        // Line by line, each line with its three blues.
        QCOMPARE(betPage()->betList().text(0), QStringLiteral("01-02-03-04-05-06+01"));
        QCOMPARE(betPage()->betList().text(2), QStringLiteral("01-02-03-04-05-06+03"));
        QCOMPARE(betPage()->betList().text(3), QStringLiteral("01-02-03-04-05-07+01"));
    }
}

void tst_BetFilterPageCast::injection_data()
{
    QTest::addColumn<int>("untick"); // how many of the listed numbers are unticked, from the top
    QTest::addColumn<int>("minIndex");
    QTest::addColumn<int>("maxIndex");
    QTest::addColumn<int>("partsPerBlue");
    // untick counts list rows cleared from the top, so 25 leaves 27 − 25 = 2 ticked.
    QTest::newRow("27 ticked, 0 to 2") << 0 << 0 << 1 << 5428;
    QTest::newRow("2 ticked, min 3") << 25 << 3 << 4 << 0;
    QTest::newRow("min above max swap") << 25 << 2 << 0 << 6 * 2 + 15;
}

void tst_BetFilterPageCast::injection()
{
    QFETCH(int, untick);
    QFETCH(int, minIndex);
    QFETCH(int, maxIndex);
    QFETCH(int, partsPerBlue);
    pick(6, 2);
    chooseType(5);
    cast();
    // Type 5 opens the injection window, which stays on top.
    auto* frm = m_frm->findChild<TaffusionFrm*>();
    QVERIFY(frm);
    QVERIFY(frm->windowFlags() & Qt::WindowStaysOnTopHint);
    auto* list = control<QListWidget>(frm, QStringLiteral("checklist"));
    // The 27 rows are the reds not picked, 7 to 33, since pick(6, 2) took 1 to 6.
    QCOMPARE(list->count(), 27);
    QCOMPARE(list->item(0)->text(), QStringLiteral("7"));
    QCOMPARE(list->item(26)->checkState(), Qt::Checked);
    // N2 unticks rows and N1 ticks them again, so the list is fully ticked before rows are cleared
    // from the top.
    control<QAction>(frm, QStringLiteral("N2"))->trigger();
    QCOMPARE(list->item(26)->checkState(), Qt::Unchecked);
    control<QAction>(frm, QStringLiteral("N1"))->trigger();
    for (int i = 0; i < untick; ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    auto* max = control<QComboBox>(frm, QStringLiteral("CB_Max"));
    QCOMPARE(max->currentText(), QStringLiteral("2"));
    control<QComboBox>(frm, QStringLiteral("CB_Min"))->setCurrentIndex(minIndex);
    max->setCurrentIndex(maxIndex);
    frm->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two blues, so the list holds twice the count per blue.
    QCOMPARE(betPage()->betList().count(), 2 * partsPerBlue);
    QCOMPARE(m_frm->statusText(), injectionCastStatus(2 * partsPerBlue));
}

void tst_BetFilterPageCast::shrinkMenus()
{
    auto* button = ctl<QPushButton>("Btn_Shrin");
    QCOMPARE(button->toolTip(), QStringLiteral("对投注列表进行保五缩水"));
    QCOMPARE(ctl<QAction>("PM_SS4")->text(), QStringLiteral("中6保4缩水"));
    QCOMPARE(ctl<QAction>("PM_SS5")->text(), QStringLiteral("中6保5缩水"));
    QCOMPARE(ctl<QMenu>("PopM_SS")->title(), QStringLiteral("列表缩水"));
    QCOMPARE(ctl<QAction>("PopM_SS4")->text(), QStringLiteral("中6保4缩水"));
    QVERIFY(ctl<QMenu>("PM_ListMenu")->actions().contains(ctl<QMenu>("PopM_SS")->menuAction()));
    // Entering the shrink button shows its longer help in the status line; leaving clears it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(m_frm->statusText(),
             QStringLiteral("投注列表保五缩水，如果列表中有某注能中六红，缩水后至少保证一注能中五红。"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCOMPARE(m_frm->statusText(), QString());
}

void tst_BetFilterPageCast::shrinkOfAnEmptyList()
{
    pick(7, 1);
    cast();
    // Clearing the list turns the shrink button off; triggering the menu anyway must do nothing.
    ctl<QAction>("PopM_ListClear")->trigger();
    // A sentinel: an unchanged status proves the shrink command did not run.
    m_frm->setStatusText(QStringLiteral("x"));
    ctl<QAction>("PM_SS5")->trigger();
    QVERIFY(!ctl<QPushButton>("Btn_Shrin")->isEnabled());
    QCOMPARE(m_frm->statusText(), QStringLiteral("x"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

// 210 bets shrink to 19 off the user-interface thread; meanwhile the list commands are off.
void tst_BetFilterPageCast::listShrink()
{
    // Ten reds and one blue give C(10,6) = 210 bets, which shrink to the 19 kept in shrinkCast.
    pick(10, 1);
    cast();
    QCOMPARE(betPage()->betList().count(), 210);
    const BetList before = betPage()->betList();
    ctl<QAction>("PopM_SS5")->trigger();
    // The status is set at once, while the shrink is still running.
    QCOMPARE(m_frm->statusText(), QStringLiteral("中6保5缩水中..."));
    for (const char* name : {"Btn_Cast", "Btn_Filter", "Btn_Shrin", "Btn_listClear", "Btn_listLoad", "Btn_ListAdd"})
        QVERIFY2(!ctl<QWidget>(name)->isEnabled(), name);
    for (const char* name : {"PopM_ListClear", "PopM_ListAdd", "PM_SS5", "Menu_CastListClear", "detailAnalysis"})
        QVERIFY2(!ctl<QAction>(name)->isEnabled(), name);
    cast(); // refused while it runs
    // The detail window would mark bets of the list the shrink is about to replace.
    QTest::mouseDClick(ctl<QListWidget>("CastList")->viewport(), Qt::LeftButton);
    QCOMPARE(m_frm->statusText(), QStringLiteral("中6保5缩水中..."));
    QTRY_COMPARE_WITH_TIMEOUT(betPage()->betList().count(), 19, ArrivalWaitMs);
    QCOMPARE(m_frm->statusText(), QStringLiteral("缩水完成"));
    for (const char* name : {"Btn_Cast", "Btn_Filter", "Btn_Shrin", "Btn_UndoFilter", "Btn_listClear"})
        QVERIFY2(ctl<QWidget>(name)->isEnabled(), name);
    QVERIFY(ctl<QAction>("Menu_CastListClear")->isEnabled());
    // The shrink adds one undo point to the cast's single point.
    QCOMPARE(betPage()->undoHistory().pointCount(), 2);
    // Point 1 records the bets the shrink removed.
    const BetList removed = betPage()->undoHistory().killedBetsAt(1);
    QCOMPARE(removed.count(), 210 - 19);
    // The removed bets keep their old order.
    qint64 at = 0;
    // at only moves forward, so each removed bet must be found in before after the previous one;
    // this checks their relative order.
    for (qint64 i = 0; i < removed.count(); ++i) {
        while (at < before.count() && before.text(at) != removed.text(i))
            ++at;
        QVERIFY(at < before.count());
        ++at;
    }
}

void tst_BetFilterPageCast::shrinkThatKeepsEverything()
{
    pick(6, 2); // two bets differing only in the blue: one is dropped
    cast();
    ctl<QAction>("PM_SS4")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_frm->statusText(), QStringLiteral("缩水完成"), ArrivalWaitMs);
    // One of the two bets is dropped, and that change adds an undo point.
    QCOMPARE(betPage()->betList().count(), 1);
    QCOMPARE(betPage()->undoHistory().pointCount(), 2);
    // With a single bet nothing can be dropped, so no undo point is added and undo stays off.
    pick(6, 1);
    cast();
    ctl<QAction>("PM_SS4")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_frm->statusText(), QStringLiteral("缩水完成"), ArrivalWaitMs);
    QCOMPARE(betPage()->betList().count(), 1);
    QCOMPARE(betPage()->undoHistory().pointCount(), 1);
    QVERIFY(!ctl<QPushButton>("Btn_UndoFilter")->isEnabled());
}

void tst_BetFilterPageCast::largeListQuestion()
{
    // C(20,6) = 38,760 red sets × 4 blues = 155,040.
    pick(20, 4); // 155,040 bets
    cast();
    const QString status = m_frm->statusText();
    m_dialogs.setDefaultAnswer(DialogService::No);
    // A list this size raises a warning first; No keeps the list, the status and the cast button.
    ctl<QAction>("PM_SS5")->trigger();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("警告"));
    QVERIFY(m_dialogs.lastMessage().text.startsWith(QStringLiteral("投注列表太大")));
    QCOMPARE(m_frm->statusText(), status);
    QCOMPARE(betPage()->betList().count(), 155040);
    QVERIFY(ctl<QPushButton>("Btn_Cast")->isEnabled());
}

// The list panel on its own page is locked as well.
void tst_BetFilterPageCast::lockOnASmallScreen()
{
    // A separate window at 900 × 600 over its own directory and fakes, leaving the shared window
    // untouched.
    TempAppDir dir(fewDraws());
    FakeDialogService dialogs;
    FakeLauncher launcher;
    auto small = openMainWindow(dir, dialogs, launcher, QSize(900, 600));
    QVERIFY(small);
    showQuietly(*small);
    auto* p = page<BetFilterPage>(small);
    // Three hundred identical bets shrink to one.
    p->setBetList(BetList(std::vector<Bet>(300, Bet{{1, 2, 3, 4, 5, 6}, 1, 0})));
    control<QAction>(small, QStringLiteral("PM_SS5"))->trigger();
    // Checked straight after the trigger, while the shrink is still running.
    QVERIFY(!control<QWidget>(small, QStringLiteral("Btn_listClear"))->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(p->betList().count(), 1, ArrivalWaitMs);
    QVERIFY(control<QWidget>(small, QStringLiteral("Btn_listClear"))->isEnabled());
}

void tst_BetFilterPageCast::commandsLockedDuringShrink_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("handler");
    // Each command's object name with the page slot it reaches; several commands share one
    // handler.
    const char* const rows[][2] = {
        {"Btn_Cast", "Btn_CastClick"},
        {"Btn_Filter", "Btn_FilterClick"},
        {"Btn_UndoFilter", "Btn_UndoFilterClick"},
        {"PM_SS4", "PM_SS4Click"},
        {"Btn_listClear", "Btn_listClearClick"},
        {"PopM_ListClear", "Btn_listClearClick"},
        {"Menu_CastListClear", "Btn_listClearClick"},
        {"Btn_listDel", "Btn_listDelClick"},
        {"PopM_Delete", "Btn_listDelClick"},
        {"Menu_CastListDelete", "Btn_listDelClick"},
        {"Btn_listLoad", "Btn_listLoadClick"},
        {"PopM_ListOpen", "Btn_listLoadClick"},
        {"Menu_CastListOpen", "Btn_listLoadClick"},
        {"Btn_ListAdd", "PopM_ListAddClick"},
        {"PopM_ListAdd", "PopM_ListAddClick"},
        {"Menu_CastListAdd", "PopM_ListAddClick"},
        {"PopM_BlueReplace", "PopM_BlueReplaceClick"},
        {"Menu_BlueReplace", "PopM_BlueReplaceClick"},
        {"PopM_ComArea", "PopM_ComAreaClick"},
        {"detailAnalysis", "detailAnalysisClick"},
    };
    for (const auto& [command, handler] : rows)
        QTest::newRow(command) << QString::fromLatin1(command) << QString::fromLatin1(handler);
}

// While a shrink runs every command that changes the list is off, and its handler does nothing when reached
// all the same (a shortcut, a double click): no window, no question, and afterwards the list and its history
// are the shrink's.
void tst_BetFilterPageCast::commandsLockedDuringShrink()
{
    QFETCH(QString, command);
    QFETCH(QString, handler);
    pick(10, 1);
    cast();
    // The expected list comes from running shrinkBetList on the same list directly, to compare
    // after the shrink.
    const ListShrink expected = shrinkBetList(betPage()->betList(), ShrinkKeepsFive);
    betPage()->PushUndoPoint(BetList()); // a point the undo command could go back to
    const int points = betPage()->undoHistory().pointCount();
    // Selecting every bet gives the delete commands something to act on, were they to run.
    ctl<QListWidget>("CastList")->selectAll();
    const QString file = QDir(m_dir->path()).filePath(QStringLiteral("three.txt"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("1 2 3 4 5 6 7\r\n1 2 3 4 5 7 8\r\n1 2 3 4 5 8 9\r\n");
    }
    // One file queued twice, so a load or add that ran would get a file; fileRequests staying
    // empty shows none asked.
    m_dialogs.enqueueOpenFileName(file);
    m_dialogs.enqueueOpenFileName(file);
    // Counts visible top-level windows, to catch any window a handler might open.
    const auto shownWindows = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += w->isVisible() ? 1 : 0;
        return shown;
    };
    const int windows = shownWindows();

    QObject* target = ctl<QObject>(qPrintable(command));
    QVERIFY(target);
    // Stored before the shrink, to check the command's state is restored afterwards.
    const bool enabledBefore = target->property("enabled").toBool();
    ctl<QAction>("PopM_SS5")->trigger();
    QVERIFY(!target->property("enabled").toBool());
    // Qt ignores trigger on a disabled action and click on a disabled button, so invoking the slot
    // by name then reaches the handler itself; invokeMethod fails if no such slot exists.
    if (auto* action = qobject_cast<QAction*>(target))
        action->trigger();
    else
        qobject_cast<QAbstractButton*>(target)->click();
    QVERIFY(QMetaObject::invokeMethod(betPage(), qPrintable(handler)));
    QCOMPARE(shownWindows(), windows);
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(m_dialogs.fileRequests().isEmpty());

    // Once the shrink is done, the list must be exactly its result and the history one point
    // longer.
    QTRY_COMPARE_WITH_TIMEOUT(m_frm->statusText(), CastTexts::ShrinkDone, ArrivalWaitMs);
    QCOMPARE(betPage()->betList().toText(), expected.betList.toText());
    QCOMPARE(betPage()->undoHistory().pointCount(), points + 1);
    QCOMPARE(target->property("enabled").toBool(), enabledBefore);
}

void tst_BetFilterPageCast::progressShownWhileCasting_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("summary");
    QTest::newRow("full") << 0 << QStringLiteral("完全组号投注共");
    // The shrinking type also ends with a summary starting like the full cast's.
    QTest::newRow("shrink on the runner") << 3 << QStringLiteral("完全组号投注共");
}

// The status texts of the work show while it runs, before its summary; the detail hand-over counts its bets.
void tst_BetFilterPageCast::progressShownWhileCasting()
{
    QFETCH(int, type);
    QFETCH(QString, summary);
    // Only the window's direct child is taken, so a status bar of the same name in a child window
    // is not found.
    auto* status = m_frm->findChild<PanelStatusBar*>(QStringLiteral("StatusBar1"), Qt::FindDirectChildrenOnly);
    QVERIFY(status);
    // The filter is installed before casting, so texts painted while the work blocks the event
    // loop are recorded.
    PaintedTexts painted(status->panel(0));
    pick(8, 2);
    chooseType(type);
    cast();
    QTRY_VERIFY_WITH_TIMEOUT(m_frm->statusText().startsWith(summary), ArrivalWaitMs);
    // The progress text must have been painted before the final summary.
    const qsizetype making = painted.texts.indexOf(QStringLiteral("生成投注列表..."));
    QVERIFY2(making >= 0, qPrintable(painted.texts.join(u'|')));
    QVERIFY(making < painted.texts.indexOf(m_frm->statusText()));

    // Clearing first leaves only the texts painted by the detail hand-over, which counts bets from
    // 0.
    painted.texts.clear();
    ctl<QAction>("detailAnalysis")->trigger();
    QVERIFY2(painted.texts.contains(QStringLiteral("初始化投注列表...第0注")), qPrintable(painted.texts.join(u'|')));
}

void tst_BetFilterPageCast::masterButton()
{
    // Without the file the button asks; No means nothing is launched, and the message names the
    // application directory in native form.
    QFile::remove(masterPath());
    m_dialogs.setDefaultAnswer(DialogService::No);
    ctl<QPushButton>("Btn_Master")->click();
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY(m_dialogs.lastMessage().text.contains(QDir::toNativeSeparators(m_dir->path())));
    QVERIFY(m_launcher.urls().isEmpty());
    m_dialogs.setDefaultAnswer(DialogService::Yes);
    // The menu takes the same path; Yes opens the download page and no manager window appears.
    ctl<QAction>("Menu_MasterManager")->trigger();
    QCOMPARE(m_launcher.urls(), QStringList{CastTexts::MasterDownloadPage});
    QCOMPARE(m_frm->statusText(), CastTexts::MasterDownloadStatus);
    QVERIFY(!m_frm->findChild<TMasterManFrm*>());
    // Nothing on the machine opens the page: the user is given its address.
    m_dialogs.clear();
    // A launcher that fails makes the page show a second message carrying the page address.
    m_launcher.setResult(false);
    ctl<QAction>("Menu_MasterManager")->trigger();
    QCOMPARE(m_dialogs.messageTexts().size(), 2);
    QCOMPARE(m_dialogs.messageTexts().last(), PageNotOpenedText + CastTexts::MasterDownloadPage);
    m_launcher.setResult(true);

    // An empty store is enough for the button to open the manager window directly, non-modal and
    // without a question.
    QDir(m_dir->path()).mkpath(QStringLiteral("DB"));
    {
        MasterStore store;
        QVERIFY(store.open(masterPath(), true));
    }
    m_dialogs.clear();
    ctl<QPushButton>("Btn_Master")->click();
    auto* frm = m_frm->findChild<TMasterManFrm*>();
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    QCOMPARE(frm->windowModality(), Qt::NonModal);
    QCOMPARE(m_frm->statusText(), QString());
    QVERIFY(m_dialogs.messages().isEmpty());
    frm->close();
    // Flushing DeferredDelete deletes the closed window so findChild no longer finds it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_frm->findChild<TMasterManFrm*>());
}

TAVRIN_TEST_MAIN(tst_BetFilterPageCast)
#include "tst_BetFilterPageCast.moc"
