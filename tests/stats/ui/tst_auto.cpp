/*
 * Exercises TautoFrm, the window that ranks reds and blues for a chosen period, shows the
 * recommended numbers as pictures, hands them to the main window's MainState picks and back-tests
 * the ranking over every drawn period. One main window and one temporary application directory
 * serve all tests; cleanup deletes each auto window and clears the picks and the recorded dialogs.
 * Recommendations are checked against scoreRed and scoreBlue run directly on the history. Runs
 * happen on workers, so each change is followed by a wait on isRunning or on backtestFinished, and
 * setWorkerHook holds workers to reach the late and closing paths.
 */
#include "betting/cast/picks.h"
#include "betting/ui/BetFilterPage.h"
#include "core/ui/ClickLabel.h"
#include "core/ui/PanelStatusBar.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"
#include "stats/smart/smartBacktest.h"
#include "stats/smart/smartTexts.h"
#include "stats/ui/StatsWindows.h"
#include "stats/ui/auto.h"
#include "tests/support/ArrivalWait.h"
#include "tests/support/FakeDialogService.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/MainWindow.h"
#include "tests/support/ui/widgetActions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <atomic>

namespace {

QComboBox* combo(TautoFrm* frm, const char* name)
{
    return control<QComboBox>(frm, QString::fromLatin1(name));
}

ExtStringGrid* grid(TautoFrm* frm)
{
    return control<ExtStringGrid>(frm, QStringLiteral("ESG_1"));
}

// Looks up prefix1 to prefix<count> and keeps those the window would show; isVisibleTo judges
// against the window itself, not the screen.
QList<ClickLabel*> shownPictures(TautoFrm* frm, const QString& prefix, int count)
{
    QList<ClickLabel*> shown;
    for (int i = 1; i <= count; ++i) {
        auto* image = control<ClickLabel>(frm, prefix + QString::number(i));
        if (image->isVisibleTo(frm))
            shown << image;
    }
    return shown;
}

// Clicks go to the viewport at the cell's centre, so the cell has to lie in the visible area; the
// caller scrolls to it first.
void pressAndDoubleClick(ExtStringGrid* g, int col, int row)
{
    const QRect cell = g->visualRect(g->model()->index(row, col));
    QVERIFY(cell.isValid());
    // The press before the double click, as a real double click has it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

// Every cell of the back-test grid with its background.
QStringList gridContent(ExtStringGrid* g)
{
    QStringList cells;
    // Text and colour name are joined with '|', so two runs compare equal only when both match
    // cell by cell.
    for (int r = 0; r < g->rowCount(); ++r) {
        for (int c = 0; c < g->colCount(); ++c)
            cells << g->cells(c, r) + u'|' + g->cellColor(c, r).name();
    }
    return cells;
}

// Reads LB_<C><B> and returns the number after its first colon, so a text ending in ":12" gives
// 12. Callers sum C from 0 to 6 and B from 0 to 1, fourteen labels.
int labelCount(TautoFrm* frm, int C, int B)
{
    const QString text = control<QLabel>(frm, QStringLiteral("LB_%1%2").arg(C).arg(B))->text();
    return text.section(u':', 1).toInt();
}

} // namespace

class tst_auto : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void eachOpenerOpensANewWindow();
    void openingRecommendsForTheNextDraw();
    void periodAndCountChoices();
    void twoClicksOnAPictureRestoreThePick();
    void checkBoxesHandOverAndClearThePicks();
    void backtestFillsTheGridAndCounts();
    void gridDoubleClicks_data();
    void gridDoubleClicks();
    void lateSelectionRun();
    void lateBacktestWorkers();
    void closingDuringABacktestStopsTheWorkers();
    void reloadDuringARunChangesNothingForIt();
    void missingPicturesLeaveEmptySlots();

private:
    TautoFrm* open();
    std::vector<int> expectedReds(int a, int NR) const;
    std::vector<int> expectedBlues(int a, int NB) const;

    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
    // Created once in initTestCase and kept for every test.
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;
};

void tst_auto::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>();
    QVERIFY(m_dir->isValid());
    // The main window is opened and shown once; each test opens its own auto window from it.
    m_frm = openMainWindow(*m_dir, m_dialogs, m_launcher);
    QVERIFY(m_frm);
    showQuietly(*m_frm);
}

void tst_auto::cleanup()
{
    // Auto windows are children of the main window, so this also removes the ones a test only
    // closed and hid.
    qDeleteAll(m_frm->findChildren<TautoFrm*>());
    m_frm->state().setPicks({}, {});
    m_dialogs.clear();
}

TautoFrm* tst_auto::open()
{
    // The click creates a new window and starts its first run; null is returned if no window
    // appears or the run does not end within ArrivalWaitMs.
    QTest::mouseClick(control<QPushButton>(m_frm, QStringLiteral("Btn_autoSelectNo")), Qt::LeftButton);
    TautoFrm* frm = m_frm->findChild<StatsWindows*>()->autoFrm();
    if (!frm || !QTest::qWaitFor([frm] { return !frm->isRunning(); }, ArrivalWaitMs))
        return nullptr;
    return frm;
}

// The a argument is a period count: combo index 100 is checked with a = 101, and the default last
// entry with the full count D.
std::vector<int> tst_auto::expectedReds(int a, int NR) const
{
    return recommendedReds(scoreRed(m_frm->state().history(), a), NR);
}

std::vector<int> tst_auto::expectedBlues(int a, int NB) const
{
    return recommendedBlues(scoreBlue(m_frm->state().history(), a), NB);
}

void tst_auto::eachOpenerOpensANewWindow()
{
    TautoFrm* first = open();
    QVERIFY(first);
    // The menu item is a second opener and must give a different window.
    m_frm->menuItem(QStringLiteral("Menu_NextTermAutoSelect"))->trigger();
    TautoFrm* second = m_frm->findChild<StatsWindows*>()->autoFrm();
    QVERIFY(second && second != first);
    QTRY_VERIFY_WITH_TIMEOUT(!second->isRunning(), ArrivalWaitMs);
    for (TautoFrm* frm : {first, second}) {
        QVERIFY(frm->isVisible());
        QCOMPARE(frm->parentWidget(), m_frm.get());
        QVERIFY(frm->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(frm->size(), QSize(627, 396));
        QCOMPARE(frm->windowTitle(), SmartTexts::Caption);
    }
    // The windows are not modal: the main window stays enabled.
    QVERIFY(m_frm->isEnabled());
    // Closing only hides the window; both remain children of the main window.
    first->close();
    QVERIFY(first->isHidden());
    QCOMPARE(m_frm->findChildren<TautoFrm*>().size(), 2);
}

void tst_auto::openingRecommendsForTheNextDraw()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    const int D = m_frm->state().history().count();
    QCOMPARE(combo(frm, "CB_AutoCount")->currentText(), QStringLiteral("25"));
    QCOMPARE(combo(frm, "CB_BlueCount")->currentText(), QStringLiteral("5"));
    // CB_Terms lists one entry per draw and starts on the last, so the ranking uses the whole
    // history.
    QCOMPARE(combo(frm, "CB_Terms")->count(), D);
    QCOMPARE(combo(frm, "CB_Terms")->currentIndex(), D - 1);
    QCOMPARE(control<QTabWidget>(frm, QStringLiteral("PageControl1"))->currentWidget()->objectName(),
             QStringLiteral("TabSheet1"));
    QCOMPARE(control<PanelStatusBar>(frm, QStringLiteral("StaB_1"))->panelText(0), SmartTexts::DataNotice);

    QCOMPARE(frm->recommendedReds(), expectedReds(D, 25));
    QCOMPARE(frm->recommendedBlues(), expectedBlues(D, 5));
    // Thirty red slots and ten blue slots exist; only as many as the counts ask for are shown.
    const QList<ClickLabel*> reds = shownPictures(frm, QStringLiteral("RedBallImage"), 30);
    QCOMPARE(reds.size(), 25);
    QMap<int, int> rows;
    for (ClickLabel* image : reds) {
        ++rows[image->y()];
        QVERIFY(!image->pixmap().isNull());
    }
    // Ten pictures per row with rows 62 pixels apart: 25 reds fill rows of 10, 10 and 5.
    QCOMPARE(rows, (QMap<int, int>{{20, 10}, {82, 10}, {144, 5}}));
    QCOMPARE(shownPictures(frm, QStringLiteral("BlueBallImage"), 10).size(), 5);
    for (const char* name : {"CB_Terms", "CB_AutoCount", "CB_BlueCount"})
        QVERIFY(combo(frm, name)->isEnabled());
}

void tst_auto::periodAndCountChoices()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    const int D = m_frm->state().history().count();
    QComboBox* terms = combo(frm, "CB_Terms");

    // Index 100 is checked against scoring with a = 101.
    choose(terms, 100);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    QCOMPARE(frm->recommendedReds(), expectedReds(101, 25));
    QCOMPARE(terms->currentIndex(), 100);

    // The first period has no draws before it to rank from: the latest is taken instead.
    choose(terms, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    QCOMPARE(terms->currentIndex(), D - 1);
    QCOMPARE(frm->recommendedReds(), expectedReds(D, 25));

    // Index 0 of each count list asks for the fewest numbers: six reds and one blue.
    choose(combo(frm, "CB_AutoCount"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    choose(combo(frm, "CB_BlueCount"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    const RedScoreRec ranking = scoreRed(m_frm->state().history(), D);
    // Those six reds are entries 1 to 5 of the ranking plus entry 33, shown in ascending order.
    std::vector<int> sixReds(ranking.Numbers.begin() + 1, ranking.Numbers.begin() + 6);
    sixReds.push_back(ranking.Numbers[33]);
    std::sort(sixReds.begin(), sixReds.end());
    QCOMPARE(frm->recommendedReds(), sixReds);
    QCOMPARE(shownPictures(frm, QStringLiteral("RedBallImage"), 30).size(), 6);
    QCOMPARE(shownPictures(frm, QStringLiteral("BlueBallImage"), 10).size(), 1);
}

void tst_auto::twoClicksOnAPictureRestoreThePick()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    MainState& state = m_frm->state();
    // Picture 1 of each colour shows the first recommended number.
    const int red = frm->recommendedReds().front();
    const int blue = frm->recommendedBlues().front();
    // The red starts picked and the blue not, so one click must flip each, and a second click
    // restore each.
    state.setRedPicked(red, true);
    auto* redImage = control<ClickLabel>(frm, QStringLiteral("RedBallImage1"));
    auto* blueImage = control<ClickLabel>(frm, QStringLiteral("BlueBallImage1"));
    QTest::mouseClick(redImage, Qt::LeftButton);
    QTest::mouseClick(blueImage, Qt::LeftButton);
    QVERIFY(!state.isRedPicked(red));
    QVERIFY(state.isBluePicked(blue));
    QTest::mouseClick(redImage, Qt::LeftButton);
    QTest::mouseClick(blueImage, Qt::LeftButton);
    QVERIFY(state.isRedPicked(red));
    QVERIFY(!state.isBluePicked(blue));
}

void tst_auto::checkBoxesHandOverAndClearThePicks()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    MainState& state = m_frm->state();
    const std::vector<int> reds = frm->recommendedReds();
    // The smallest red outside the recommendation; losing it shows that the check box replaces the
    // reds rather than adding to them.
    int notRecommended = 1;
    while (std::find(reds.begin(), reds.end(), notRecommended) != reds.end())
        ++notRecommended;
    state.setRedPicked(notRecommended, true);
    // Blue 16 shows that a red hand-over leaves the blues alone.
    state.setBluePicked(16, true);
    auto* info = control<QLabel>(m_frm, QStringLiteral("PN_info"));
    QSignalSpy changes(&state, &MainState::picksChanged);

    control<QCheckBox>(frm, QStringLiteral("CK_Red"))->setChecked(true);
    // One picksChanged per toggle, not one per number.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(int(state.pickedReds().count()), 25);
    for (int n : reds)
        QVERIFY(state.isRedPicked(n));
    QVERIFY(state.isBluePicked(16));
    // The main window's info label follows the picks: 25 reds and the one blue.
    QCOMPARE(info->text(), selectionInfoText(25, 1));

    control<QCheckBox>(frm, QStringLiteral("CK_Red"))->setChecked(false);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(int(state.pickedReds().count()), 0);
    QCOMPARE(info->text(), selectionInfoText(0, 1));

    control<QCheckBox>(frm, QStringLiteral("CK_Blue"))->setChecked(true);
    // Exactly five blues means the old blue picks were replaced as well.
    QCOMPARE(int(state.pickedBlues().count()), 5);
    for (int n : frm->recommendedBlues())
        QVERIFY(state.isBluePicked(n));
}

void tst_auto::backtestFillsTheGridAndCounts()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    const int D = m_frm->state().history().count();
    auto* button = control<QPushButton>(frm, QStringLiteral("Btn_1"));
    QSignalSpy finished(frm, &TautoFrm::backtestFinished);
    QTest::mouseClick(button, Qt::LeftButton);
    // While the back-test runs, the button and the period list are disabled.
    QVERIFY(!button->isEnabled());
    QVERIFY(!combo(frm, "CB_Terms")->isEnabled());
    // A change while the back-test runs starts nothing.
    choose(combo(frm, "CB_AutoCount"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, ArrivalWaitMs);
    QVERIFY(button->isEnabled());
    // The list keeps index 0, yet the recommendation still holds 25 reds since no run followed the
    // change.
    QCOMPARE(combo(frm, "CB_AutoCount")->currentIndex(), 0);
    QCOMPARE(frm->recommendedReds().size(), std::size_t(25));
    QCOMPARE(control<PanelStatusBar>(frm, QStringLiteral("StaB_1"))->panelText(0), SmartTexts::TestDone);

    ExtStringGrid* g = grid(frm);
    // One title row, one row per draw, and row D + 1 for the next draw, which is selected and has
    // an unknown hit on white.
    QCOMPARE(g->rowCount(), D + 2);
    QCOMPARE(g->currentRow(), D + 1);
    QCOMPARE(g->cells(0, D + 1), SmartTexts::NextDraw);
    QCOMPARE(g->cells(3, D + 1), SmartTexts::UnknownHit);
    QCOMPARE(g->cellColor(3, D + 1), VclColor::toQColor(VclColor::clWhite));
    QCOMPARE(g->cells(0, 1), m_frm->state().periodTexts().front());
    // The list was changed while it ran: the back-test used the counts of its start.
    QCOMPARE(g->cells(1, D + 1).split(u' ').size(), 25);
    QCOMPARE(g->cells(2, D + 1).split(u' ').size(), 5);
    int total = 0;
    for (int C = 0; C <= 6; ++C) {
        for (int B = 0; B <= 1; ++B)
            total += labelCount(frm, C, B);
    }
    QCOMPARE(total, D);
    // A hit is marked red when it ends with +1 or starts with a digit of 4 or more: for texts such
    // as 4+0 and 3+1 it is red, for 3+0 white.
    for (int r = 1; r <= D; ++r) {
        const QString hit = g->cells(3, r);
        const bool marked = hit.endsWith(QStringLiteral("+1")) || hit.at(0) >= u'4';
        QCOMPARE(g->cellColor(3, r), VclColor::toQColor(marked ? VclColor::clRed : VclColor::clWhite));
    }

    // Every list shows whole: five blues in a column given 80 pixels.
    checkTextsFit(g);

    const QStringList firstRun = gridContent(g);
    // With index 0 giving six reds and index 24 thirty, index 19 is the 25 of the first run, so
    // the rerun must give the same grid.
    combo(frm, "CB_AutoCount")->setCurrentIndex(19);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, ArrivalWaitMs);
    QCOMPARE(gridContent(g), firstRun);

    // The longest lists, thirty reds and ten blues, show whole as well.
    choose(combo(frm, "CB_AutoCount"), 24);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    choose(combo(frm, "CB_BlueCount"), 9);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, ArrivalWaitMs);
    // Row 1 is the first period; its lists now hold the new counts.
    QCOMPARE(g->cells(1, 1).split(u' ').size(), 30);
    QCOMPARE(g->cells(2, 1).split(u' ').size(), 10);
    checkTextsFit(g);
}

void tst_auto::gridDoubleClicks_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("changes");
    QTest::newRow("title row") << 1 << true << false;
    QTest::newRow("period") << 0 << false << false;
    QTest::newRow("hit") << 3 << false << false;
    QTest::newRow("reds") << 1 << false << true;
    QTest::newRow("blues") << 2 << false << true;
}

void tst_auto::gridDoubleClicks()
{
    QFETCH(int, col);
    QFETCH(bool, title);
    QFETCH(bool, changes);
    TautoFrm* frm = open();
    QVERIFY(frm);
    // Tab 1 holds the grid, which must be shown for clicks to reach its cells.
    control<QTabWidget>(frm, QStringLiteral("PageControl1"))->setCurrentIndex(1);
    QSignalSpy finished(frm, &TautoFrm::backtestFinished);
    QTest::mouseClick(control<QPushButton>(frm, QStringLiteral("Btn_1")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, ArrivalWaitMs);
    MainState& state = m_frm->state();
    // Red 33 and blue 16 are picked beforehand so that a change, or its absence, can be seen.
    state.setRedPicked(33, true);
    state.setBluePicked(16, true);
    const auto reds = state.pickedReds();
    const auto blues = state.pickedBlues();

    ExtStringGrid* g = grid(frm);
    // The last row is the next draw; scrolling to it puts the cell in view.
    const int next = g->rowCount() - 1;
    g->scrollToBottom();
    if (title) {
        // Five pixels into the column's title section and five down from the header top.
        const int x = g->titleHeader()->sectionViewportPosition(col) + 5;
        QTest::mouseDClick(g->titleHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    } else {
        QSignalSpy doubleClicks(g, &ExtStringGrid::cellDoubleClicked);
        pressAndDoubleClick(g, col, next);
        // The press before the double click must not count: cellDoubleClicked fires once, with
        // column then row.
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(doubleClicks.front(), (QVariantList{col, next}));
    }
    if (!changes) {
        QCOMPARE(state.pickedReds(), reds);
        QCOMPARE(state.pickedBlues(), blues);
        return;
    }
    // Column 1 hands over reds and column 2 blues; the picked count must equal the recommended
    // size, so the old picks of that colour are gone.
    const bool red = col == 1;
    const std::vector<int> expected = red ? frm->recommendedReds() : frm->recommendedBlues();
    QCOMPARE(int(red ? state.pickedReds().count() : state.pickedBlues().count()), int(expected.size()));
    for (int n : expected)
        QVERIFY(red ? state.isRedPicked(n) : state.isBluePicked(n));
    // The other colour is left as it was.
    QCOMPARE(red ? state.isBluePicked(16) : state.isRedPicked(33), true);
}

void tst_auto::lateSelectionRun()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    // The red worker is held until the run gives up on it.
    frm->setWorkerHook([](const SmartSelectionRun& run, SmartColour colour, int) {
        if (colour == SmartColour::Red)
            run.waitForStop();
    });
    // Index 2 starts a new selection run whose red worker never finishes on its own.
    choose(combo(frm, "CB_AutoCount"), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!frm->isRunning(), ArrivalWaitMs);
    // The run gives up with one warning, leaves the reds empty and keeps the five blues.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QCOMPARE(m_dialogs.lastMessage().text, SmartTexts::SelectionLate);
    QCOMPARE(m_dialogs.lastMessage().caption, SmartTexts::CaptionNote);
    QCOMPARE(int(m_dialogs.lastMessage().icon), int(DialogService::Icon::Warning));
    QVERIFY(frm->recommendedReds().empty());
    QCOMPARE(shownPictures(frm, QStringLiteral("RedBallImage"), 30).size(), 0);
    QCOMPARE(frm->recommendedBlues().size(), std::size_t(5));
    // The controls are enabled again after the late run.
    QVERIFY(combo(frm, "CB_Terms")->isEnabled());
    QVERIFY(control<QPushButton>(frm, QStringLiteral("Btn_1"))->isEnabled());
}

void tst_auto::lateBacktestWorkers()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    const int D = m_frm->state().history().count();
    // T marks the end of the first third of the draws, the share whose red worker is held.
    const int T = D / 3;
    // Long enough for every other worker, even on a loaded machine.
    frm->setWaitLimits(1000, 3000);
    // The red worker of the first share is held from its first index on.
    frm->setWorkerHook([T](const SmartSelectionRun& run, SmartColour colour, int index) {
        if (colour == SmartColour::Red && index <= T)
            run.waitForStop();
    });
    QSignalSpy finished(frm, &TautoFrm::backtestFinished);
    QTest::mouseClick(control<QPushButton>(frm, QStringLiteral("Btn_1")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, ArrivalWaitMs);
    QCOMPARE(m_dialogs.lastMessage().text, SmartTexts::TestLate);
    QCOMPARE(m_dialogs.lastMessage().caption, SmartTexts::CaptionNote);

    ExtStringGrid* g = grid(frm);
    QCOMPARE(g->rowCount(), D + 2);
    // Rows 1 and T + 1 keep their period but get no reds and no hit from the held worker.
    for (int r : {1, T + 1}) {
        QVERIFY(!g->cells(0, r).isEmpty());
        QVERIFY(g->cells(1, r).isEmpty());
        QVERIFY(g->cells(3, r).isEmpty());
    }
    int total = 0;
    for (int C = 0; C <= 6; ++C) {
        for (int B = 0; B <= 1; ++B)
            total += labelCount(frm, C, B);
    }
    // The counts cover at most D - (T + 1) draws, so the rows left without a hit are not counted.
    QVERIFY(total <= D - (T + 1));
    // The next-draw row is still filled.
    QVERIFY(!g->cells(1, D + 1).isEmpty());
    delete frm;
}

void tst_auto::closingDuringABacktestStopsTheWorkers()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    // Every worker is held, so the run is still going when the window is deleted.
    frm->setWorkerHook([](const SmartSelectionRun& run, SmartColour, int) { run.waitForStop(); });
    QTest::mouseClick(control<QPushButton>(frm, QStringLiteral("Btn_1")), Qt::LeftButton);
    QVERIFY(frm->isRunning());
    delete frm; // joins the held workers
    // Stopping through deletion shows no late notice.
    QVERIFY(m_dialogs.messages().isEmpty());
}

void tst_auto::reloadDuringARunChangesNothingForIt()
{
    TautoFrm* frm = open();
    QVERIFY(frm);
    MainState& state = m_frm->state();
    // The run starts from this snapshot; it is also put back afterwards for later tests.
    const auto whole = state.historySnapshot();
    const int D = whole->count();
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Each worker blocks until release turns true, keeping the run open while the history is
    // replaced.
    frm->setWorkerHook([release](const SmartSelectionRun&, SmartColour, int) { release->wait(false); });
    QSignalSpy finished(frm, &TautoFrm::backtestFinished);
    QTest::mouseClick(control<QPushButton>(frm, QStringLiteral("Btn_1")), Qt::LeftButton);

    std::vector<DrawRecord> fewer(whole->DrawHistory.begin(), whole->DrawHistory.begin() + 100);
    // Only the first 100 draws are set while the run is held.
    state.setHistory(std::make_shared<const DrawHistoryData>(DrawHistoryData::build(fewer)));
    release->store(true);
    release->notify_all();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, ArrivalWaitMs);
    // The full history is put back for the tests that follow, which share the main window.
    state.setHistory(whole);

    ExtStringGrid* g = grid(frm);
    // The grid still has a row for each of the D draws, ends on the last period of the whole
    // history, and its counts sum to D: the run kept the history it started with.
    QCOMPARE(g->rowCount(), D + 2);
    QCOMPARE(g->cells(0, D), QString::number(whole->DrawHistory.back()[0]));
    int total = 0;
    for (int C = 0; C <= 6; ++C) {
        for (int B = 0; B <= 1; ++B)
            total += labelCount(frm, C, B);
    }
    QCOMPARE(total, D);
}

void tst_auto::missingPicturesLeaveEmptySlots()
{
    QDir balls(m_dir->filePath(QStringLiteral("balls")));
    // The red pictures are moved aside only while the window opens, then restored for later tests.
    const QStringList pictures = balls.entryList({QStringLiteral("r*.bmp")}, QDir::Files);
    QVERIFY(!pictures.isEmpty());
    QTemporaryDir aside;
    for (const QString& name : pictures)
        QVERIFY(QFile::rename(balls.filePath(name), aside.filePath(name)));
    TautoFrm* frm = open();
    QVERIFY(frm);
    for (const QString& name : pictures)
        QVERIFY(QFile::rename(aside.filePath(name), balls.filePath(name)));

    // A missing picture raises no dialog.
    QVERIFY(m_dialogs.messages().isEmpty());
    const QList<ClickLabel*> reds = shownPictures(frm, QStringLiteral("RedBallImage"), 30);
    QCOMPARE(reds.size(), 25);
    // Every red slot is shown but empty; the blue pictures, still on disk, load as before.
    for (ClickLabel* image : reds)
        QVERIFY(image->pixmap().isNull());
    QVERIFY(!control<ClickLabel>(frm, QStringLiteral("BlueBallImage1"))->pixmap().isNull());
    QVERIFY(combo(frm, "CB_Terms")->isEnabled());
    QVERIFY(combo(frm, "CB_AutoCount")->isEnabled());
}

TAVRIN_TEST_MAIN(tst_auto)
#include "tst_auto.moc"
