/*
 * Exercises the follow page of the analysis window, a matrix grid that counts, for each red
 * number, how often every red was drawn together with it and, on the next row, that count as a
 * share of the number's own draws. Number i owns rows 2i − 1 (counts) and 2i (shares), and
 * companion j sits in column j + 1, so cells are read as column first, row second. Each test opens
 * a fresh window over the ten-draw history built once in initTestCase, and picks a range through
 * the two combo boxes. missingRangeEnd builds its own 25-draw history instead. The click tests
 * check the second grid, which lists one number's companions in sorted order.
 */
#include "analysis/ui/FollowPage.h"
#include "platform/VclColor.h"
#include "platform/ui/ExtStringGrid.h"
#include "tests/analysis/ui/analysisWindow.h"
#include "tests/support/TestMain.h"
#include "tests/support/ui/widgetActions.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// 25 draws: draw k holds k % 28 + 1 … k % 28 + 6 and blue k % 16 + 1.
std::vector<DrawRecord> twentyFiveDraws()
{
    std::vector<DrawRecord> draws;
    for (int k = 0; k < 25; ++k) {
        DrawRecord d{2021001 + k};
        for (int p = 1; p <= 6; ++p)
            d[size_t(p)] = k % 28 + p;
        d[7] = k % 16 + 1;
        draws.push_back(d);
    }
    return draws;
}

} // namespace

class tst_mainFollowViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void matrixOverTheWholeHistory();
    void oneDraw();
    void reversedRangeGivesTheSameMatrix();
    void rowSumsAreSixTimesTheDiagonal();
    void missingRangeEnd();
    void clickSortsTheCompanions();
    void clickOnAnEmptyMatrixRow();
    void figuresFitTheirCells();

private:
    std::unique_ptr<TMainFrm> open() { return openAnalysisWindow(*m_dir, m_dialogs, m_launcher); }
    // Setting indexes from code emits no activated signal, so it is emitted by hand, and only
    // after both boxes hold their final indexes, so the recount sees both ends.
    static void chooseRange(TMainFrm* frm, int start, int end)
    {
        control<QComboBox>(frm, QStringLiteral("CB_FollowStart"))->setCurrentIndex(start);
        control<QComboBox>(frm, QStringLiteral("CB_FollowEnd"))->setCurrentIndex(end);
        emit control<QComboBox>(frm, QStringLiteral("CB_FollowStart"))->activated(start);
    }

    // Made once in initTestCase and used by every test except missingRangeEnd.
    std::unique_ptr<TempAppDir> m_dir;
    FakeDialogService m_dialogs;
    FakeLauncher m_launcher;
};

void tst_mainFollowViews::initTestCase()
{
    m_dir = std::make_unique<TempAppDir>(tenDraws());
    QVERIFY2(m_dir->isValid(), qPrintable(m_dir->errorString()));
}

void tst_mainFollowViews::matrixOverTheWholeHistory()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"));
    // 33 numbers × 2 rows + 1 = 67 rows; 2 fixed caption columns + 33 companions = 35 columns.
    QCOMPARE(grid->rowCount(), 67);
    QCOMPARE(grid->colCount(), 35);
    QCOMPARE(grid->fixedCols(), 2);
    QCOMPARE(grid->title(2), QStringLiteral("1"));
    // Column 0 names the number on its count row, 2 · 7 − 1 = 13, and column 1 captions the count
    // and share rows.
    QCOMPARE(grid->cells(0, 13), QStringLiteral("7"));
    QCOMPARE(grid->cells(1, 13), QStringLiteral("次数："));
    QCOMPARE(grid->cells(1, 14), QStringLiteral("概率："));
    // Red 7 was drawn three times, always with 8 … 12.
    QCOMPARE(grid->cells(8, 13), QStringLiteral("3"));
    QCOMPARE(grid->cells(9, 13), QStringLiteral("3"));
    QCOMPARE(grid->cells(14, 13), QStringLiteral("0"));
    // The share divides the count by the diagonal, the number's own draws: 3 / 3 = 1.00 for 8, 0 /
    // 3 = 0.00 for 13.
    QCOMPARE(grid->cells(9, 14), QStringLiteral("1.00"));
    QCOMPARE(grid->cells(14, 14), QStringLiteral("0.00"));
    // Red 33 never: counts 0 and the share "0".
    QCOMPARE(grid->cells(34, 65), QStringLiteral("0"));
    // With no draws there is no divisor, so the share row holds a bare "0" rather than "0.00".
    QCOMPARE(grid->cells(34, 66), QStringLiteral("0"));
}

void tst_mainFollowViews::oneDraw()
{
    auto frm = open();
    QVERIFY(frm);
    chooseRange(frm.get(), 0, 0); // 01 … 06
    const ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"));
    for (int i = 1; i <= 33; ++i) {
        for (int j = 1; j <= 33; ++j) {
            // Draw 0 holds reds 1 … 6, so only pairs inside that set were drawn together, each
            // once.
            const bool pair = i <= 6 && j <= 6;
            QCOMPARE(grid->cells(j + 1, 2 * i - 1), pair ? QStringLiteral("1") : QStringLiteral("0"));
            // Numbers above 6 were never drawn and get the bare "0"; a drawn number's share for an
            // undrawn companion is 0 / 1 = 0.00.
            const QString share = i > 6 ? QStringLiteral("0") : pair ? QStringLiteral("1.00") : QStringLiteral("0.00");
            QCOMPARE(grid->cells(j + 1, 2 * i), share);
        }
    }
}

void tst_mainFollowViews::reversedRangeGivesTheSameMatrix()
{
    auto frm = open();
    QVERIFY(frm);
    // Reads companion columns 2 … 34 on all 66 number rows, so the two ranges are compared cell by
    // cell.
    const auto matrix = [&frm] {
        QStringList cells;
        for (int r = 1; r <= 66; ++r) {
            for (int c = 2; c <= 34; ++c)
                cells << control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->cells(c, r);
        }
        return cells;
    };
    chooseRange(frm.get(), 2, 7);
    const QStringList forward = matrix();
    chooseRange(frm.get(), 7, 2);
    QCOMPARE(matrix(), forward);
    // Column 14 is companion 13 and row 25 = 2 · 13 − 1 is 13's count row, so this is 13's
    // diagonal.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->cells(14, 25),
             QStringLiteral("2")); // 13 with itself in draws 2 and 5
}

void tst_mainFollowViews::rowSumsAreSixTimesTheDiagonal()
{
    auto frm = open();
    QVERIFY(frm);
    // Every draw holding i adds one to i's count row for each of its six reds, i included, so the
    // row totals six times the diagonal; never-drawn numbers give 0 = 6 · 0.
    for (int i = 1; i <= 33; ++i) {
        int sum = 0;
        for (int c = 2; c <= 34; ++c)
            sum += control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->cells(c, 2 * i - 1).toInt();
        QCOMPARE(sum, 6 * control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->cells(i + 1, 2 * i - 1).toInt());
    }
}

void tst_mainFollowViews::missingRangeEnd()
{
    TempAppDir dir(twentyFiveDraws());
    QVERIFY2(dir.isValid(), qPrintable(dir.errorString()));
    auto frm = openAnalysisWindow(dir, m_dialogs, m_launcher);
    QVERIFY(frm);
    // With 25 draws a missing end becomes the start plus 19 (2 → 21) and a missing start the end
    // minus 19 (24 → 5); the handler is called directly, as setting indexes emits no signal.
    control<QComboBox>(frm, QStringLiteral("CB_FollowStart"))->setCurrentIndex(2);
    control<QComboBox>(frm, QStringLiteral("CB_FollowEnd"))->setCurrentIndex(-1);
    page<FollowPage>(frm)->CB_FollowStartChange();
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FollowEnd"))->currentIndex(), 21);

    control<QComboBox>(frm, QStringLiteral("CB_FollowStart"))->setCurrentIndex(-1);
    control<QComboBox>(frm, QStringLiteral("CB_FollowEnd"))->setCurrentIndex(24);
    page<FollowPage>(frm)->CB_FollowStartChange();
    QCOMPARE(control<QComboBox>(frm, QStringLiteral("CB_FollowStart"))->currentIndex(), 5);
    // Draws 5 … 24: red 6 is in draws 0 … 5, so once.
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->cells(7, 11), QStringLiteral("1"));
}

void tst_mainFollowViews::clickSortsTheCompanions()
{
    auto frm = open();
    QVERIFY(frm);
    // The follow tab is made current and the window waited on until exposed before clickCell
    // touches the grid.
    control<QTabWidget>(frm, QStringLiteral("PageCtr_Main"))
        ->setCurrentWidget(control<QWidget>(frm, QStringLiteral("TabS_Main6")));
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    clickCell(control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow")), 5, 26); // the share row of red 13
    QCOMPARE(control<QLabel>(frm, QStringLiteral("Label13"))->text(), QStringLiteral("〖13〗的伴随号码"));
    const ExtStringGrid* sorted = control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"));
    // Column 0 names the clicked number on the count and share rows; column k + 2 holds the k-th
    // companion in sorted order.
    QCOMPARE(sorted->cells(0, 1), QStringLiteral("13"));
    QCOMPARE(sorted->cells(0, 2), QStringLiteral("13"));
    const QStringList order{"13", "14", "15", "16", "17", "18", "7", "8", "9", "10", "11", "12", "1"};
    for (int k = 0; k < order.size(); ++k)
        QCOMPARE(sorted->title(k + 2), order.at(k));
    // 13 leads with its own three draws, share 3 / 3; the seventh entry, 7, in column 8, never
    // came with 13.
    QCOMPARE(sorted->cells(2, 1), QStringLiteral("3"));
    QCOMPARE(sorted->cells(2, 2), QStringLiteral("1.00"));
    QCOMPARE(sorted->cells(8, 1), QStringLiteral("0"));
    QCOMPARE(sorted->cells(8, 2), QStringLiteral("0.00"));
    // The colour is given as a VCL colour value and converted for the comparison.
    QCOMPARE(sorted->columnColor(13), VclColor::toQColor(11598323));
}

void tst_mainFollowViews::clickOnAnEmptyMatrixRow()
{
    auto frm = open();
    QVERIFY(frm);
    // Row 13 is 7's count row, so 7's companions are sorted with 7 itself first.
    page<FollowPage>(frm)->ESG_FollowCellClick(3, 13);
    QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->title(2), QStringLiteral("7"));
    // With companion 1 blanked on row 5, 3's count row, a click there must clear the label and
    // restore titles 1 … 33 with no figures.
    control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"))->setCells(2, 5, QString());
    page<FollowPage>(frm)->ESG_FollowCellClick(4, 5);
    QCOMPARE(control<QLabel>(frm, QStringLiteral("Label13"))->text(), QString());
    for (int k = 1; k <= 33; ++k) {
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->title(k + 1), QString::number(k));
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->cells(k + 1, 1), QString());
        QCOMPARE(control<ExtStringGrid>(frm, QStringLiteral("ESG_FollowSort"))->cells(k + 1, 2), QString());
    }
}

void tst_mainFollowViews::figuresFitTheirCells()
{
    auto frm = open();
    QVERIFY(frm);
    ExtStringGrid* grid = control<ExtStringGrid>(frm, QStringLiteral("ESG_Follow"));
    chooseRange(frm.get(), 0, 0); // shares of 1.00
    checkTextsFit(grid);
    // Range 0 … 9 covers the whole ten-draw history.
    chooseRange(frm.get(), 0, 9);
    checkTextsFit(grid);
}

TAVRIN_TEST_MAIN(tst_mainFollowViews)
#include "tst_mainFollowViews.moc"
