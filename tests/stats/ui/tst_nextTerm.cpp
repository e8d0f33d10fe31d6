/*
 * Drives the next-term statistics windows and reports of one main window, opened over a temporary
 * app directory that holds the six draws of nextTermDraws(). Windows open either by clicking a
 * ball picture of the shown draw or by triggering menu items. clickBall and windows() reach the
 * newest window through the main window's StatsWindows child. The main window lives for the whole
 * run, while cleanup deletes every next-term window and report after each test, so the child
 * counts each test checks start from zero. Tests that change shared state (shown draw, clock,
 * current list line, history) set it back before they end.
 */
#include "core/ui/ClickLabel.h"
#include "stats/nextTerm/nextTermCounts.h"
#include "stats/nextTerm/nextTermReport.h"
#include "stats/ui/NextTerm.h"
#include "stats/ui/ShowNextTerm.h"
#include "stats/ui/StatsWindows.h"
#include "tests/stats/nextTermDraws.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

// The next-term windows over six draws (tests/stats/nextTermDraws.h); the latest, 2020005 (1 3 5 7 9 11 + 7),
// is shown after loading.
class tst_nextTerm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void noShownDrawWarns_data();
    void noShownDrawWarns();
    void ballPictureOpensItsWindow();
    void everyItemOpensItsWindowOrReport();
    void rangeLinksAndStartListRecount();
    void reportRanges();
    void windowKeepsItsHistory();

private:
    // Looks the StatsWindows child up on each call; the tests read its nextTermFrm() and
    // reportFrm() as the window or report just opened.
    StatsWindows* windows() const { return m_frm->findChild<StatsWindows*>(); }
    // Clicks the named ClickLabel and returns the next-term window it opened, or nullptr when the
    // label is missing or the click opened no new window.
    TNextTermFrm* clickBall(const QString& picture);

    // Records each message box the main window shows, so tests read warnings instead of blocking
    // on a dialog.
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Declared before m_frm, so by C++ member order it is destroyed after the main window that
    // uses it.
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_nextTerm::initTestCase()
{
    // An invalid directory stops the whole test case and reports the directory's own error text.
    m_dir = std::make_unique<TempAppDir>(nextTermDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_nextTerm::cleanup()
{
    // Every next-term window and report is a child of the main window, so deleting them here
    // resets the counts later compared against p, i + 1 and 7.
    qDeleteAll(m_frm->findChildren<TNextTermFrm*>());
    qDeleteAll(m_frm->findChildren<TshowNextTermFrm*>());
    m_dialogs.clear();
}

TNextTermFrm* tst_nextTerm::clickBall(const QString& picture)
{
    auto* ball = control<ClickLabel>(m_frm, picture);
    if (!ball)
        return nullptr;
    // Counting children before and after the click tells a new window apart from one StatsWindows
    // already pointed at; with no new child the result is nullptr, not a stale window.
    const int before = int(m_frm->findChildren<TNextTermFrm*>().size());
    QTest::mouseClick(ball, Qt::LeftButton);
    return int(m_frm->findChildren<TNextTermFrm*>().size()) > before ? windows()->nextTermFrm() : nullptr;
}

void tst_nextTerm::noShownDrawWarns_data()
{
    // A row names either a menu item, marked by the Menu_ prefix the test checks, or a ball
    // picture: a red ball, the blue ball, a red item, a range report and the 全部 report.
    QTest::addColumn<QString>("command");
    QTest::newRow("red picture") << QStringLiteral("Rball1");
    QTest::newRow("blue picture") << QStringLiteral("BBall");
    QTest::newRow("red item") << QStringLiteral("Menu_NextTermRed3");
    QTest::newRow("report item") << QStringLiteral("Menu_NextTerm10");
    QTest::newRow("全部") << QStringLiteral("Menu_NextTermAll");
}

void tst_nextTerm::noShownDrawWarns()
{
    QFETCH(QString, command);
    MainState& state = m_frm->state();
    // The shown draw is saved and zeroed, so every command finds no draw to work from.
    const auto shown = state.ShownDraw;
    state.ShownDraw.fill(0);
    if (command.startsWith(QLatin1String("Menu_")))
        m_frm->menuItem(command)->trigger();
    else
        QTest::mouseClick(control<ClickLabel>(m_frm, command), Qt::LeftButton);
    // Restored before the checks, because a failing QCOMPARE returns at once and would otherwise
    // leave later tests with an empty shown draw.
    state.ShownDraw = shown;
    // Exactly one warning with the fixed caption, text and icon, and neither a window nor a report
    // was opened.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().caption, QStringLiteral("Tavrin"));
    QCOMPARE(m_dialogs.lastMessage().text, NextTermTexts::NoDrawWarning);
    QCOMPARE(m_dialogs.lastMessage().icon, DialogService::Icon::Warning);
    QVERIFY(m_frm->findChildren<TNextTermFrm*>().isEmpty());
    QVERIFY(m_frm->findChildren<TshowNextTermFrm*>().isEmpty());
}

void tst_nextTerm::ballPictureOpensItsWindow()
{
    TNextTermFrm* frm = clickBall(QStringLiteral("Rball4")); // red 7
    QVERIFY(frm);
    QVERIFY(frm->isVisible());
    // The 4 in the title is how many of the six draws hold red 7.
    QCOMPARE(frm->windowTitle(), QStringLiteral("智能统计 - [7]共出现4次"));
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_Title"))->text(),
             QStringLiteral("在红球出现7时,下期各号码出现的频率"));
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_EndTerm"))->text(), QStringLiteral("截止:2020005"));
    // The label must match countFollowers and followerStatsText run over the same draws, so window
    // and helpers count the same way.
    QCOMPARE(control<QLabel>(frm, QStringLiteral("LB_Detail"))->text(),
             followerStatsText(countFollowers(nextTermDraws(), 7, RedKind, 0, 5)));
    auto* start = control<QComboBox>(frm, QStringLiteral("CB_StartTerm"));
    // The start list holds one entry per stored draw, six, and begins at 2019151.
    QCOMPARE(start->count(), 6);
    QCOMPARE(start->currentText(), QStringLiteral("2019151"));
    // Beside the main window's right edge, its bottom on the main window's bottom.
    const QRect main = m_frm->frameGeometry();
    // The frame's right edge is exactly 2 pixels inside the main window's, and the bottoms
    // coincide.
    QCOMPARE(frm->frameGeometry().right(), main.right() - 2);
    QCOMPARE(frm->frameGeometry().bottom(), main.bottom());
    QVERIFY(m_dialogs.messages().isEmpty());

    // A second click opens a second window instead of reusing the first; BBall counts the blue 7,
    // found in two draws.
    TNextTermFrm* blue = clickBall(QStringLiteral("BBall"));
    QVERIFY(blue);
    QCOMPARE(blue->windowTitle(), QStringLiteral("智能统计 - [7]共出现2次"));
    QCOMPARE(control<QLabel>(blue, QStringLiteral("LB_Title"))->text(),
             QStringLiteral("在蓝球出现7时,下期各号码出现的频率"));
}

void tst_nextTerm::everyItemOpensItsWindowOrReport()
{
    // The expected item texts are the shown draw's reds in order, so item p carries the p-th red.
    const QStringList numbers{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"),
                              QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("11")};
    for (int p = 1; p <= 6; ++p) {
        QAction* item = m_frm->menuItem(QStringLiteral("Menu_NextTermRed%1").arg(p));
        QCOMPARE(item->text(), numbers[p - 1]);
        item->trigger();
        // Each trigger adds one window, so after item p exactly p exist; the blue item makes
        // seven.
        QCOMPARE(m_frm->findChildren<TNextTermFrm*>().size(), p);
        QVERIFY(windows()->nextTermFrm()->windowTitle().startsWith(QStringLiteral("智能统计 - [") + numbers[p - 1] +
                                                                   QStringLiteral("]")));
    }
    m_frm->menuItem(QStringLiteral("Menu_NextTermBlue"))->trigger();
    QCOMPARE(m_frm->findChildren<TNextTermFrm*>().size(), 7);
    QVERIFY(m_dialogs.messages().isEmpty());

    // Nine report items, from the last 5 draws up to the whole history, each paired with the title
    // its report must carry.
    const QList<std::pair<QString, QString>> reports{
        {QStringLiteral("Menu_NextTerm5"), QStringLiteral("Tavrin—下期概率统计(最近5期)")},
        {QStringLiteral("Menu_NextTerm10"), QStringLiteral("Tavrin—下期概率统计(最近10期)")},
        {QStringLiteral("Menu_NextTerm20"), QStringLiteral("Tavrin—下期概率统计(最近20期)")},
        {QStringLiteral("Menu_NextTerm30"), QStringLiteral("Tavrin—下期概率统计(最近30期)")},
        {QStringLiteral("Menu_NexTerm40"), QStringLiteral("Tavrin—下期概率统计(最近40期)")},
        {QStringLiteral("Menu_NextTerm50"), QStringLiteral("Tavrin—下期概率统计(最近50期)")},
        {QStringLiteral("Menu_NextTerm100"), QStringLiteral("Tavrin—下期概率统计(最近100期)")},
        {QStringLiteral("Menu_NextTermYear"), QStringLiteral("Tavrin—下期概率统计(全年)")},
        {QStringLiteral("Menu_NextTermAll"), QStringLiteral("Tavrin—下期概率统计(全部)")}};
    for (int i = 0; i < reports.size(); ++i) {
        m_frm->menuItem(reports[i].first)->trigger();
        // Reports accumulate like the windows, one more per item, each showing its text read-only
        // in Me_1.
        QCOMPARE(m_frm->findChildren<TshowNextTermFrm*>().size(), i + 1);
        TshowNextTermFrm* report = windows()->reportFrm();
        QCOMPARE(report->windowTitle(), reports[i].second);
        QVERIFY(report->isVisible());
        QVERIFY(control<QPlainTextEdit>(report, QStringLiteral("Me_1"))->isReadOnly());
    }
    // 全部: the whole history of the shown draw's numbers.
    QCOMPARE(windows()->reportFrm()->reportText(),
             nextTermReport(nextTermDraws(), {1, 3, 5, 7, 9, 11, 7}, 5, 0).text.replace(QStringLiteral("\r\n"),
                                                                                     QStringLiteral("\n")));
}

void tst_nextTerm::rangeLinksAndStartListRecount()
{
    TNextTermFrm* frm = clickBall(QStringLiteral("Rball4")); // red 7
    QVERIFY(frm);
    auto* start = control<QComboBox>(frm, QStringLiteral("CB_StartTerm"));
    auto* panel = control<QFrame>(frm, QStringLiteral("Panel1"));
    // 全年 of 2020, which has no draw 001: from 2020002; red 7 in 2020002 and 2020004.
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("Label48")), Qt::LeftButton);
    // The start list and the counts both follow the year link: start 2020002, title and counts()
    // agreeing on 2.
    QCOMPARE(start->currentText(), QStringLiteral("2020002"));
    QCOMPARE(frm->windowTitle(), QStringLiteral("智能统计 - [7]共出现2次"));
    QCOMPARE(frm->counts().Count, 2);
    // Ten draws asked, six stored: from the first.
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("Label54")), Qt::LeftButton);
    // No warning is raised for the shortfall, and the count returns to all four occurrences.
    QCOMPARE(start->currentIndex(), 0);
    QCOMPARE(frm->counts().Count, 4);
    QVERIFY(m_dialogs.messages().isEmpty());
    // The 100-draw link's tooltip states that the chosen end period is kept.
    QCOMPARE(control<ClickLabel>(frm, QStringLiteral("Label50"))->toolTip(),
             QStringLiteral("统计范围：100期（已选定的结束期不变）"));

    // The start at the end: nothing to count; the panel goes until a range with occurrences comes. The bottom
    // bar stays at the bottom, its links where they were.
    auto* bar = control<QFrame>(frm, QStringLiteral("Panel2"));
    auto* all = control<ClickLabel>(frm, QStringLiteral("Label49"));
    // Position of the 全部 link in window coordinates, taken before the panel hides, so its place
    // can be compared afterwards.
    const QPoint linkAt = all->mapTo(frm, QPoint(0, 0));
    QCOMPARE(bar->geometry().bottom(), frm->rect().bottom());
    start->setCurrentIndex(5);
    // setCurrentIndex does not emit activated, which Qt sends only for user picks, so the signal
    // is emitted by hand to run the window's recount.
    emit start->activated(5);
    // Start and end are both 2020005, and the warning names that one-draw range.
    QCOMPARE(m_dialogs.lastMessage().text, QStringLiteral("从第2020005期到第2020005期，7才出现一次!"));
    QVERIFY(!panel->isVisibleTo(frm));
    frm->layout()->activate();
    QCOMPARE(bar->geometry().bottom(), frm->rect().bottom());
    QCOMPARE(all->mapTo(frm, QPoint(0, 0)), linkAt);
    // The title keeps the 4 from before the refused range.
    QCOMPARE(frm->windowTitle(), QStringLiteral("智能统计 - [7]共出现4次"));
    // 全部 gives a range with occurrences again, so the panel returns with the count 4.
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("Label49")), Qt::LeftButton);
    QVERIFY(panel->isVisibleTo(frm));
    QCOMPARE(frm->counts().Count, 4);

    // A double click on the statistics closes the window.
    QTest::mouseDClick(panel, Qt::LeftButton);
    // Only visibility is checked here; cleanup deletes whatever children remain.
    QVERIFY(!frm->isVisible());
}

// The reports' ranges: 近N期 from the period list's current line, 全年 from the clock's year.
void tst_nextTerm::reportRanges()
{
    m_frm->menuItem(QStringLiteral("Menu_NextTerm5"))->trigger();
    // Five draws back from the current line end at 2020005 and start at 2019151.
    QVERIFY(windows()->reportFrm()->reportText().endsWith(QStringLiteral("统计起始：2019151\t截止：2020005")));

    // setToday fixes the date that 全年 takes its year from, so the result does not depend on when
    // the test runs.
    windows()->setToday([] { return QDate(2020, 6, 1); });
    m_frm->menuItem(QStringLiteral("Menu_NextTermYear"))->trigger();
    // In June 2020 the year starts at its first stored draw, 2020002.
    QVERIFY(windows()->reportFrm()->reportText().endsWith(QStringLiteral("统计起始：2020002\t截止：2020005")));
    windows()->setToday([] { return QDate(2021, 1, 3); });
    m_frm->menuItem(QStringLiteral("Menu_NextTermYear"))->trigger();
    // In 2021, a year with no stored draw, the range comes out as the single draw 2020005.
    QVERIFY(windows()->reportFrm()->reportText().endsWith(QStringLiteral("统计起始：2020005\t截止：2020005")));
    // An empty function clears the fixed date before later tests run.
    windows()->setToday({});

    // The seven numbers come from the current line, the end from the shown draw.
    auto* terms = control<QListWidget>(m_frm, QStringLiteral("TermList"));
    terms->setCurrentRow(2);
    m_frm->menuItem(QStringLiteral("Menu_NextTerm5"))->trigger();
    const QString text = windows()->reportFrm()->reportText();
    // Row 2's reds begin with 3, while the end period still comes from the shown draw.
    QVERIFY(text.startsWith(QStringLiteral("截止到第2020005期  红球：[3]")));
    // Row 5 is made current again, because later report checks depend on the current line.
    terms->setCurrentRow(5);
}

// A reload that leaves fewer draws: an open window counts on with the history it opened with.
void tst_nextTerm::windowKeepsItsHistory()
{
    TNextTermFrm* frm = clickBall(QStringLiteral("Rball4"));
    QVERIFY(frm);
    MainState& state = m_frm->state();
    const auto whole = state.historySnapshot();
    std::vector<DrawRecord> fewer = nextTermDraws();
    fewer.resize(2);
    // The main state now holds only the first two draws.
    state.setHistory(std::make_shared<const DrawHistoryData>(DrawHistoryData::build(fewer)));
    QTest::mouseClick(control<ClickLabel>(frm, QStringLiteral("Label49")), Qt::LeftButton);
    // The recount still finds red 7 four times and lists six periods, so the window keeps working
    // on the history it opened with.
    QCOMPARE(frm->counts().Count, 4);
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_StartTerm"))->count(), 6);
    // The full history is restored for later tests.
    state.setHistory(whole);
}

TAVRIN_TEST_MAIN(tst_nextTerm)
#include "tst_nextTerm.moc"
