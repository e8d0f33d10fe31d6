/*
 * Exercises ExtStringGrid, its ExtGridModel and its MultiLevelHeader title row through Qt Test,
 * one private slot per case, with each *_data slot supplying the rows for the slot of the same
 * name. Many cases build two grids, one filled cell by cell and one through a bulk path (whole
 * grid, columns, row-major source, codes into a text table), then require equal texts, title
 * levels, widths and looks. The header cases check how '|'-separated titles split into levels,
 * which columns merge at each level, where a heading's text is drawn and how tall each level must
 * be. The helpers below share one rule: a grid is read only after process(), because model notices
 * and column fitting arrive through the event loop.
 */
#include "platform/ui/ExtStringGrid.h"
#include "platform/ui/MultiLevelHeader.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <algorithm>
#include <numeric>

// The test object; QTest runs its private slots in declaration order, and each row of a *_data
// slot runs its test slot once.
class tst_ExtStringGrid : public QObject
{
    Q_OBJECT

private slots:
    void modelPassesTester();
    void titleRowIsRowZero();
    void columnGroups();
    void titleSplitting_data();
    void titleSplitting();
    void mergedRuns_data();
    void mergedRuns();
    void headerDrawsLevels();
    void textSpans_data();
    void textSpans();
    void headingsKeepTheirLinesWhenScrolled_data();
    void headingsKeepTheirLinesWhenScrolled();
    void headerTakesTheHeightItsLevelsNeed_data();
    void headerTakesTheHeightItsLevelsNeed();
    void headerHeightsFollowTheFontAndWidths();
    void headingRunsTakeTheirNeighboursWidths_data();
    void headingRunsTakeTheirNeighboursWidths();
    void headerFollowsRetitledAndHiddenColumns_data();
    void headerFollowsRetitledAndHiddenColumns();
    void titleReplacedAtTheSameWidthIsMeasuredAnew();
    void mergedCells();
    void cellAndColumnLooks();
    void computedColumns();
    void fixedCellsAndSelection();
    void fixedColumnsFollowTheRows_data();
    void fixedColumnsFollowTheRows();
    void scrollsToTheEndWithoutFixedColumns();
    void widthsChangedWhilePaintingIsHeldPaintOnce();
    void scrollsWhilePaintingIsHeldFindTheCellUnderThePointer();
    void focusedCurrentCellKeepsItsLook();
    void clicksAndKeys();
    void clearKeepsSizes();
    void resetCellsIsCellByCellFillAtOnce_data();
    void resetCellsIsCellByCellFillAtOnce();
    void columnCellsAreCellByCellAtOnce_data();
    void columnCellsAreCellByCellAtOnce();
    void rowCellsAreColumnByColumnAtOnce_data();
    void rowCellsAreColumnByColumnAtOnce();
    void unstoredCellsReadEmpty();
    void rowsDeletedAndReordered_data();
    void rowsDeletedAndReordered();
    void sortByNumber_data();
    void sortByNumber();
    void codedColumnsReadAsTheirTexts_data();
    void codedColumnsReadAsTheirTexts();
    void largeGrid();
    void columnsWidenToTheirTexts();
    void codedColumnsWidenAsTheirTexts_data();
    void codedColumnsWidenAsTheirTexts();
    void storedTextsVisitedOncePerCode();
    void hiddenGridFitsAsAShownOne_data();
    void hiddenGridFitsAsAShownOne();
    void mostWidthCutsLongTextsIntoTooltips();
    void hugeTextsShowTheirBeginning();
    void mostWidthGoesWithItsColumn();
};

namespace {

// The cells (columns[c][r], row 0 the titles) as codes into a table that holds each distinct text once.
void adoptAsCodes(ExtStringGrid& grid, const std::vector<QStringList>& columns)
{
    // Index 0 of the table is the empty text, so any empty cell gets code 0 and is never pushed
    // again; e.g. columns {{"a","b"},{"a",""}} give texts {"", "a", "b"} and codes {1, 2, 1, 0}.
    std::vector<QString> texts{QString()};
    std::vector<quint32> codes;
    for (const QStringList& column : columns) {
        for (const QString& text : column) {
            // std::find scans the whole table for each cell, so a text already met reuses its
            // index and the table keeps each distinct text once.
            const auto found = std::find(texts.begin(), texts.end(), text);
            // The code is taken before any push, so a new text gets texts.size(), which is exactly
            // the index push_back is about to give it.
            codes.push_back(quint32(found - texts.begin()));
            if (found == texts.end())
                texts.push_back(text);
        }
    }
    // Codes are pushed column after column, row 0 first, so the code of cell (c, r) sits at c ×
    // rows + r; the row count comes from the first column, so the list must not be empty.
    grid.adoptCodedCells(int(columns.front().size()), int(columns.size()), std::move(texts), std::move(codes));
}

// The same cells written one by one, or adopted as codes.
void fillGrid(ExtStringGrid& grid, const std::vector<QStringList>& columns, bool coded)
{
    // The coded path returns at once, leaving the row and column counts to adoptCodedCells rather
    // than to the setColCount/setRowCount calls below.
    if (coded) {
        adoptAsCodes(grid, columns);
        return;
    }
    // Columns are set before rows, and the loops read columns[c][r] for every row of the grid, so
    // each column needs at least as many texts as the first one.
    grid.setColCount(int(columns.size()));
    grid.setRowCount(int(columns.front().size()));
    // Cells are written column by column, titles (row 0) included, matching the order in which
    // adoptAsCodes lays out its codes.
    for (int c = 0; c < grid.colCount(); ++c) {
        for (int r = 0; r < grid.rowCount(); ++r)
            grid.setCells(c, r, columns[std::size_t(c)][r]);
    }
}

// The grid at 400 × 300 with the columns and rows given, shown.
bool shownSmallGrid(ExtStringGrid& grid, int cols, int rows)
{
    // A fixed 400 × 300 size keeps viewport widths and scroll ranges alike from run to run;
    // callers wrap the result in QVERIFY so a window that never becomes exposed fails the test.
    grid.resize(400, 300);
    grid.setColCount(cols);
    grid.setRowCount(rows);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

void process(ExtStringGrid& grid)
{
    // The model holds change notices back (cellAndColumnLooks sees no dataChanged straight after
    // setCells); flushing them first lets the views see every change before events run.
    grid.gridModel()->flushChanges();
    // Runs the queued layout, column fitting and header measuring, so widths and level heights
    // read afterwards reflect the changes just made.
    QCoreApplication::processEvents();
}

} // namespace

void tst_ExtStringGrid::modelPassesTester()
{
    ExtStringGrid grid;
    // The tester is attached before the first change, so every insert, remove and reset that the
    // size changes below cause is checked as it happens.
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setColCount(5);
    grid.setRowCount(4);
    grid.setCells(1, 2, QStringLiteral("x"));
    grid.setCellColor(1, 2, Qt::red);
    grid.setCellFont(1, 2, Qt::yellow, true);
    grid.setColumnColor(3, Qt::green);
    grid.setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grid.addColumnGroup(QStringLiteral("a|b"), 3);
    // A provider is installed while other looks and a group are present, so the later shrinking
    // and clearing must drop or keep all of them without breaking the model's rules.
    grid.setColumnProvider(6, [](int, int row, ExtGridCell& cell) { cell.text = QString::number(row); });
    process(grid);
    // Rows grow, columns grow, rows shrink, the grid is cleared, both counts drop to zero and come
    // back, giving the tester every kind of insert and removal.
    grid.setRowCount(10);
    grid.setColCount(6);
    grid.setRowCount(2);
    grid.clear();
    grid.setRowCount(0);
    grid.setColCount(0);
    grid.setColCount(3);
    grid.setRowCount(3);
    process(grid);
    // The model's row count equals the grid's three rows, so the hidden title row is still a model
    // row.
    QCOMPARE(grid.gridModel()->rowCount(), 3);
}

void tst_ExtStringGrid::titleRowIsRowZero()
{
    ExtStringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(4);
    // Row 0 of a column is its title; row 1 is the first data row.
    grid.setCells(0, 0, QStringLiteral("期 号"));
    grid.setCells(0, 1, QStringLiteral("2003001"));
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.gridModel()->rowCount(), 4);
    QCOMPARE(grid.title(0), QStringLiteral("期 号"));
    // The title text reaches the view as horizontal header data of the model, not only as a cell.
    QCOMPARE(grid.gridModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("期 号"));
    QCOMPARE(grid.cells(0, 1), QStringLiteral("2003001"));
    // In the default layout the title row is hidden in the body while the horizontal header, which
    // draws it, is shown.
    QVERIFY(grid.isRowHidden(0));
    QVERIFY(grid.horizontalHeader()->isVisibleTo(&grid));

    // With fixedRows set to 0 the roles swap: row 0 is shown and selectable as an ordinary body
    // row and the header is hidden.
    grid.setFixedRows(0);
    QVERIFY(!grid.isRowHidden(0));
    QVERIFY(!grid.horizontalHeader()->isVisibleTo(&grid));
    QVERIFY(grid.gridModel()->flags(grid.gridModel()->index(0, 0)) & Qt::ItemIsSelectable);

    // Out-of-range addresses read empty and write nothing.
    grid.setCells(7, 7, QStringLiteral("z"));
    // Column 7 is outside the three columns, so the write is dropped and the read returns an empty
    // string; a negative column reads empty too.
    QCOMPARE(grid.cells(7, 7), QString());
    QCOMPARE(grid.cells(-1, 0), QString());
}

void tst_ExtStringGrid::columnGroups()
{
    ExtStringGrid grid;
    grid.setColCount(8);
    grid.setRowCount(3);
    const QString sumKey = QStringLiteral("统计数据|红球分析|和值分析|和");
    QCOMPARE(grid.findColumnGroup(sumKey), -1);

    // addColumnGroup appends the group after the last column and returns its first index: with 8
    // columns and size 3 the group takes 8, 9 and 10 and the count becomes 11.
    const int sum = grid.addColumnGroup(sumKey, 3);
    QCOMPARE(sum, 8);
    QCOMPARE(grid.colCount(), 11);
    QCOMPARE(grid.columnGroupSize(sum), 3);
    // The group's key is the title of its first column, the four-level title here.
    QCOMPARE(grid.title(sum), sumKey);
    const int expr = grid.addColumnGroup(QStringLiteral("表达式分析【甲】|变量替换后"), 3);
    // The next group starts right after the previous one, at 8 + 3 = 11.
    QCOMPARE(expr, 11);
    QCOMPARE(grid.findColumnGroup(sumKey), sum);
    // Groups can be found by a piece of their key or by its start, not only by the whole key.
    QCOMPARE(grid.findColumnGroupContaining(QStringLiteral("表达式分析")), expr);
    QCOMPARE(grid.findColumnGroupStartingWith(QStringLiteral("统计数据|红球")), sum);
    // The second argument of findColumn acts as a starting column: from 7 the match at 8 is found,
    // from 9 there is none.
    QCOMPARE(grid.findColumn(sumKey, 7), sum);
    QCOMPARE(grid.findColumn(sumKey, 9), -1);

    // Hiding a group hides each of its three columns both in the grid's own flags and in the view.
    grid.setColumnGroupVisible(sum, false);
    for (int c = sum; c < sum + 3; ++c) {
        QVERIFY(!grid.columnVisible(c));
        QVERIFY(grid.isColumnHidden(c));
    }
    QVERIFY(!grid.isColumnHidden(expr));
    // Hidden groups are still found.
    QCOMPARE(grid.findColumnGroup(sumKey), sum);
    grid.setColumnGroupVisible(sum, true);
    QVERIFY(!grid.isColumnHidden(sum + 2));

    // A group follows the title its first column has now.
    grid.setTitle(expr, QStringLiteral("表达式分析【乙】|变量替换后"));
    // Lookups use the title the group's first column has now, so the old text no longer finds the
    // group.
    QCOMPARE(grid.findColumnGroupContaining(QStringLiteral("【乙】")), expr);
    QCOMPARE(grid.findColumnGroupContaining(QStringLiteral("【甲】")), -1);

    // Cutting the columns back drops the groups that no longer fit.
    grid.setColCount(8);
    // Both groups started at 8 or later, so cutting back to 8 columns forgets them; the same key
    // then adds a group at 8 again, its columns shown.
    QCOMPARE(grid.findColumnGroup(sumKey), -1);
    QCOMPARE(grid.addColumnGroup(sumKey, 3), 8);
    QVERIFY(!grid.isColumnHidden(9));

    // appendColumn adds one column after the new group (8 to 10), here 11, with the given width
    // and background colour.
    const int single = grid.appendColumn(QStringLiteral("x|y"), 40, QColor(Qt::cyan));
    QCOMPARE(single, 11);
    QCOMPARE(grid.columnWidth(single), 40);
    QCOMPARE(grid.columnColor(single), QColor(Qt::cyan));
}

void tst_ExtStringGrid::titleSplitting_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("levels");
    QTest::newRow("plain") << QStringLiteral("期 号") << QStringList{QStringLiteral("期 号")};
    QTest::newRow("two") << QStringLiteral("开奖号码|蓝球")
                         << QStringList{QStringLiteral("开奖号码"), QStringLiteral("蓝球")};
    QTest::newRow("four") << QStringLiteral("统计数据|红球分析|和值分析|和")
                          << QStringList{QStringLiteral("统计数据"), QStringLiteral("红球分析"),
                                         QStringLiteral("和值分析"), QStringLiteral("和")};
    // Empty parts are kept: a trailing '|' yields an empty last level rather than dropping it.
    QTest::newRow("empty last") << QStringLiteral("a|") << QStringList{QStringLiteral("a"), QString()};
    // An empty title still has one level, an empty one, so no column has zero levels.
    QTest::newRow("empty") << QString() << QStringList{QString()};
}

void tst_ExtStringGrid::titleSplitting()
{
    QFETCH(QString, title);
    QFETCH(QStringList, levels);
    // The static splitter and the model's levels for a title stored in row 0 must agree.
    QCOMPARE(MultiLevelHeader::splitTitle(title), levels);
    ExtGridModel model;
    model.setColCount(1);
    model.setRowCount(1);
    model.setCells(0, 0, title);
    QCOMPARE(model.titleLevels(0), levels);
}

void tst_ExtStringGrid::mergedRuns_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<bool>>("shown");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // Seven columns: four under one top level (two of them under a second-level heading), three
    // under another top level with two different third levels.
    const QStringList base{QStringLiteral("开奖号码|期 号"),
                           QStringLiteral("开奖号码|红|1"),
                           QStringLiteral("开奖号码|红|2"),
                           QStringLiteral("开奖号码|蓝球"),
                           QStringLiteral("统计数据|红球分析|和值分析|和"),
                           QStringLiteral("统计数据|红球分析|和值分析|振幅"),
                           QStringLiteral("统计数据|红球分析|奇数分析|个数")};
    const QList<bool> all(base.size(), true);
    // Columns 0 to 3 share the top level, so the run through column 2 at level 0 covers 0 to 3.
    QTest::newRow("top level spans the draw columns") << base << all << 2 << 0 << 0 << 3;
    // Columns 1 and 2 share both level 0 and level 1, so level 1 of column 1 merges with column 2
    // only.
    QTest::newRow("second level red") << base << all << 1 << 1 << 1 << 2;
    // Level 1 is column 0's last level, which stays a single cell even where a neighbour shares
    // the same text at that level.
    QTest::newRow("last level never merges") << base << all << 0 << 1 << 0 << 0;
    QTest::newRow("last level of a deep title") << base << all << 1 << 2 << 1 << 1;
    // Columns 4 and 5 share levels 0 to 2; column 6 differs at level 2, so the run is 4 to 5.
    QTest::newRow("group name") << base << all << 4 << 2 << 4 << 5;
    QTest::newRow("analysis level") << base << all << 6 << 1 << 4 << 6;
    // At level 0, column 3 has the other top level, so the run through column 4 starts at 4 and
    // ends at 6.
    QTest::newRow("different top levels") << base << all << 4 << 0 << 4 << 6;
    QList<bool> hidden = all;
    hidden[5] = false;
    // Column 5 hidden does not break the run: columns 4 and 6 still merge across it at level 1.
    QTest::newRow("hidden column skipped") << base << hidden << 4 << 1 << 4 << 6;
    // Asked about a hidden column itself, the run is just that column.
    QTest::newRow("hidden column itself") << base << hidden << 5 << 1 << 5 << 5;
    const QStringList equalLast{QStringLiteral("a|x"), QStringLiteral("a|x")};
    // Two identical titles: the last level, 1, stays apart for each column while level 0 merges
    // both.
    QTest::newRow("equal last levels stay apart") << equalLast << QList<bool>{true, true} << 0 << 1 << 0 << 0;
    QTest::newRow("equal heading levels merge") << equalLast << QList<bool>{true, true} << 1 << 0 << 0 << 1;
    const QStringList uneven{QStringLiteral("a|b"), QStringLiteral("a|b|c")};
    // Level 1 is a heading for column 1 but the last level of column 0, so the two do not merge
    // even with equal text.
    QTest::newRow("heading against last level") << uneven << QList<bool>{true, true} << 1 << 1 << 1 << 1;
}

void tst_ExtStringGrid::mergedRuns()
{
    QFETCH(QStringList, titles);
    QFETCH(QList<bool>, shown);
    QFETCH(int, col);
    QFETCH(int, level);
    QFETCH(int, first);
    QFETCH(int, last);
    std::vector<QStringList> levels;
    for (const QString& title : titles)
        levels.push_back(MultiLevelHeader::splitTitle(title));
    const std::vector<bool> shownColumns(shown.begin(), shown.end());
    // The result is the inclusive pair of first and last column of the run at the given level.
    const auto run = MultiLevelHeader::mergedRun(levels, shownColumns, col, level);
    QCOMPARE(run.first, first);
    QCOMPARE(run.second, last);
}

void tst_ExtStringGrid::headerDrawsLevels()
{
    ExtStringGrid grid;
    grid.resize(400, 300);
    grid.setColCount(4);
    grid.setRowCount(3);
    grid.setTitle(0, QStringLiteral("开奖号码|期 号"));
    grid.setTitle(1, QStringLiteral("开奖号码|红|1"));
    grid.setTitle(2, QStringLiteral("开奖号码|红|2"));
    process(grid);
    // The level count is the deepest title among the columns: three levels here.
    QCOMPARE(grid.titleHeader()->levelCount(), 3);
    const int threeLevels = grid.titleHeader()->sizeHint().height();
    grid.setTitle(3, QStringLiteral("统计数据|红球分析|和值分析|和"));
    process(grid);
    QCOMPARE(grid.titleHeader()->levelCount(), 4);
    // A fourth level makes the header's preferred height larger.
    QVERIFY(grid.titleHeader()->sizeHint().height() > threeLevels);
    // Hidden columns do not count.
    grid.setColumnVisible(3, false);
    // Hiding the only four-level column brings the count back to three.
    QCOMPARE(grid.titleHeader()->levelCount(), 3);
    grid.setColumnVisible(3, true);
    grid.setMultiLevelTitles(false);
    // With multi-level titles off, every title is one level.
    QCOMPARE(grid.titleHeader()->levelCount(), 1);
    grid.setMultiLevelTitles(true);
    // A set title row height of 120 becomes the header's preferred height for these titles.
    grid.setTitleRowHeight(120);
    QCOMPARE(grid.titleHeader()->sizeHint().height(), 120);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Scrolling by 30 pixels puts sections partly out of view before the grab, so painting runs
    // over cut headings.
    grid.horizontalScrollBar()->setValue(30);
    const QImage image = grid.grab().toImage();
    QVERIFY(!image.isNull());
}

void tst_ExtStringGrid::textSpans_data()
{
    QTest::addColumn<QList<int>>("place"); // left, right, shown left, shown right, text width
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // textSpan(left, right, shownLeft, shownRight, textWidth) gives the pixels the text is centred
    // in: a fully shown cell gives the whole cell.
    QTest::newRow("whole cell") << QList<int>{100, 300, 100, 300, 60} << 100 << 300;
    // The shown part 200 to 300 is 100 wide, room for the 60-pixel text, so the text uses the
    // shown part.
    QTest::newRow("cut, the text fits the shown part") << QList<int>{100, 300, 200, 300, 60} << 200 << 300;
    // Only 40 pixels show at the right end, too few for 60, so the span is the text's width ending
    // at the cell's right edge: 300 − 60 = 240.
    QTest::newRow("cut at the left, too narrow") << QList<int>{100, 300, 260, 300, 60} << 240 << 300;
    // Cut at the right with 30 pixels shown, the span starts at the cell's left edge and runs the
    // text's width: 100 + 60 = 160.
    QTest::newRow("cut at the right, too narrow") << QList<int>{100, 300, 100, 130, 60} << 100 << 160;
    // The shown part 180 to 220 is centred on 200 but too narrow, so a 60-wide span is centred
    // there: 170 to 230.
    QTest::newRow("shown part in the middle") << QList<int>{100, 300, 180, 220, 60} << 170 << 230;
    // A text wider than the 50-pixel cell gets the whole cell, 100 to 150, whatever part is shown.
    QTest::newRow("text wider than the cell") << QList<int>{100, 150, 130, 150, 80} << 100 << 150;
}

void tst_ExtStringGrid::textSpans()
{
    QFETCH(QList<int>, place);
    QFETCH(int, first);
    QFETCH(int, last);
    const auto span = MultiLevelHeader::textSpan(place[0], place[1], place[2], place[3], place[4]);
    QCOMPARE(span.first, first);
    QCOMPARE(span.second, last);
}

void tst_ExtStringGrid::headingsKeepTheirLinesWhenScrolled_data()
{
    QTest::addColumn<int>("shown"); // pixels of the heading's cell on screen; 0: the whole cell
    QTest::addColumn<bool>("atLeft"); // the cell is cut at the grid's left edge, else at its right edge
    QTest::newRow("whole") << 0 << true;
    QTest::newRow("half out at the left, the text fits") << 90 << true;
    QTest::newRow("mostly out at the left") << 30 << true;
    QTest::newRow("mostly out at the right") << 30 << false;
    QTest::newRow("a sliver at the left") << 3 << true;
}

// A heading over several columns scrolled partly out of view: its text keeps the one line it has in the whole
// cell, in the part on screen when it fits there, else sliding out with the cell's end.
void tst_ExtStringGrid::headingsKeepTheirLinesWhenScrolled()
{
    QFETCH(int, shown);
    QFETCH(bool, atLeft);
    ExtStringGrid grid;
    grid.resize(320, 200);
    // Ten columns before the heading and six under it, each 30 pixels, so the heading's cell is
    // 180 wide; twenty columns follow so it can scroll fully out at the left.
    constexpr int Before = 10;
    constexpr int Under = 6;
    grid.setColCount(Before + Under + 20);
    grid.setRowCount(3);
    for (int c = 0; c < grid.colCount(); ++c) {
        const bool under = c >= Before && c < Before + Under;
        // Only columns 10 to 15 share the middle level; the last level is the column number, so
        // every column keeps its own last level.
        grid.setTitle(c, QStringLiteral("统计数据|") + (under ? QStringLiteral("频次分布图") : QStringLiteral("其他")) +
                             QLatin1Char('|') + QString::number(c));
        grid.setColumnWidth(c, 30);
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    process(grid);
    MultiLevelHeader* header = grid.titleHeader();
    const QString text = QStringLiteral("频次分布图");
    const QFontMetrics metrics(header->font());
    const int textWidth = metrics.horizontalAdvance(text);
    // The height of the text laid out in a large box is one line; a rectangle that wraps the text
    // would give a greater height.
    const int oneLine = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, text).height();
    const int cellLeft = header->sectionPosition(Before);
    const int cellWidth = Under * 30;
    const int viewWidth = header->viewport()->width();
    // With shown 0 the cell's left edge is scrolled to the viewport's left, so the whole 180-pixel
    // cell is in view.
    int scroll = cellLeft;
    // Cut at the left, the last shown pixels stay in view: scroll = cellLeft + 180 − shown, so
    // shown 30 leaves the cell's final 30 pixels at the viewport's left edge; cut at the right,
    // cellLeft + shown − viewWidth leaves its first shown pixels at the right edge.
    if (shown > 0)
        scroll = atLeft ? cellLeft + cellWidth - shown : cellLeft + shown - viewWidth;
    grid.horizontalScrollBar()->setValue(scroll);
    process(grid);
    // The scroll bar keeps the value, so the range reached far enough and the geometry below is
    // the one intended.
    QCOMPARE(grid.horizontalScrollBar()->value(), scroll);

    const int left = header->sectionViewportPosition(Before);
    const int right = left + cellWidth;
    // The text rectangle is asked through both end columns of the run; both must meet the same
    // rules.
    for (int col : {Before, Before + Under - 1}) {
        const QRect rect = header->titleTextRect(col, 1);
        // One line: the whole text in the rectangle's width, within the heading's cell.
        QVERIFY2(rect.width() >= textWidth, qPrintable(QString::number(rect.width())));
        // Laid out with word wrap in that rectangle, the text still takes one line.
        QCOMPARE(metrics.boundingRect(rect, Qt::AlignCenter | Qt::TextWordWrap, text).height(), oneLine);
        QVERIFY(rect.left() >= left && rect.right() < right);
        const int shownLeft = std::max(left, 0);
        const int shownRight = std::min(right, viewWidth);
        // Two pixels of margin: when the shown part has room for the text, the rectangle lies
        // within it; otherwise the text slides with the cell's end, its right edge at right − 2
        // when cut at the left and its left edge at left + 1 when cut at the right.
        if (shownRight - shownLeft >= textWidth + 2)
            QVERIFY(rect.left() >= shownLeft && rect.right() < shownRight);
        else if (atLeft)
            QCOMPARE(rect.right(), right - 2);
        else
            QCOMPARE(rect.left(), left + 1);
    }
    const QImage image = header->grab().toImage();
    QVERIFY(!image.isNull());
}

void tst_ExtStringGrid::headerTakesTheHeightItsLevelsNeed_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("wrappedLevel"); // a level whose text needs two lines; -1: every text on one line
    QTest::newRow("two levels fit the set height")
        << QStringList{"开奖号码|期 号", "开奖号码|红", "开奖号码|蓝球"} << -1;
    QTest::newRow("five levels") << QStringList{"开奖号码|期 号", "统计数据|红球分析|恒值号分析|本期|恒值号",
                                                "统计数据|红球分析|恒值号分析|本期|组",
                                                "统计数据|红球分析|恒值号分析|上下期|组"}
                                 << -1;
    // The first-level heading of column 1 differs from column 0's, so it stands over one 20-pixel
    // column and must wrap.
    QTest::newRow("a narrow heading wraps") << QStringList{"开奖号码|期", "统计数据红球分析|组"} << 0;
}

// The title row of a grid with several title levels: each level as high as its texts, the row as high as
// its levels together (at least the height the grid sets), the fixed columns' part as high as the rest.
void tst_ExtStringGrid::headerTakesTheHeightItsLevelsNeed()
{
    QFETCH(QStringList, titles);
    QFETCH(int, wrappedLevel);
    ExtStringGrid grid;
    grid.resize(500, 300);
    grid.setColCount(int(titles.size()));
    grid.setRowCount(4);
    // One fixed column makes the grid keep a second MultiLevelHeader for the fixed part, checked
    // by the count of two below.
    grid.setFixedCols(1);
    for (int c = 0; c < int(titles.size()); ++c) {
        grid.setTitle(c, titles[c]);
        // Twenty-pixel columns are narrower than most of these texts, so level heights depend on
        // how the text wraps.
        grid.setColumnWidth(c, 20);
    }
    // 55 pixels is the least height the grid asks for; the levels may need more.
    grid.setTitleRowHeight(55);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    process(grid);
    MultiLevelHeader* header = grid.titleHeader();
    const std::vector<int> levels = header->levelHeights();
    QCOMPARE(int(levels.size()), header->levelCount());
    const QFontMetrics metrics(header->font());
    int needed = 0;
    for (int k = 0; k < int(levels.size()); ++k) {
        // The wrapped level needs at least two font lines and every other level one, and needed
        // sums those least heights.
        const int lines = k == wrappedLevel ? 2 : 1;
        QVERIFY2(levels[std::size_t(k)] >= lines * metrics.height(), qPrintable(QString::number(k)));
        needed += lines * metrics.height();
    }
    const int total = std::accumulate(levels.begin(), levels.end(), 0);
    QVERIFY(total >= needed);
    QVERIFY(total >= 55);
    // Four or more levels need more than the 55 pixels set, so the row grows past it.
    if (header->levelCount() >= 4)
        QVERIFY(total > 55);
    // The header may take its new height only once later events run, so QTRY waits for it.
    QTRY_COMPARE(header->height(), total);
    for (const MultiLevelHeader* part : grid.findChildren<MultiLevelHeader*>())
        QTRY_COMPARE(part->height(), total);
    QCOMPARE(int(grid.findChildren<MultiLevelHeader*>().size()), 2);
}

// The title row measures its texts again after a font or a column width changed, not what it measured before.
void tst_ExtStringGrid::headerHeightsFollowTheFontAndWidths()
{
    ExtStringGrid grid;
    grid.resize(500, 300);
    grid.setColCount(2);
    grid.setRowCount(4);
    grid.setTitle(0, QStringLiteral("开奖号码|期"));
    grid.setTitle(1, QStringLiteral("统计数据红球分析|组"));
    grid.setColumnWidth(0, 20);
    grid.setColumnWidth(1, 20);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    process(grid);
    MultiLevelHeader* header = grid.titleHeader();
    // Two 20-pixel columns make the first level wrap, so it is at least two lines high.
    const int narrow = header->levelHeights().front();
    QVERIFY(narrow >= 2 * QFontMetrics(header->font()).height());

    QFont doubled = grid.font();
    // QFontInfo gives the font's actual pixel size even when it was set in points, so the new font
    // is twice as large.
    doubled.setPixelSize(QFontInfo(grid.font()).pixelSize() * 2);
    grid.setFont(doubled);
    process(grid);
    const int larger = header->levelHeights().front();
    QVERIFY(larger > narrow);
    QVERIFY(larger >= 2 * QFontMetrics(header->font()).height());

    // At 400 pixels each heading fits one line, so the level drops below two lines; QTRY waits for
    // the new measurement.
    grid.setColumnWidth(0, 400);
    grid.setColumnWidth(1, 400);
    process(grid);
    QTRY_VERIFY(header->levelHeights().front() < 2 * QFontMetrics(header->font()).height());
}

// Columns given as "title@width", hidden when followed by "!".
void fillTitledColumns(ExtStringGrid& grid, const QStringList& columns)
{
    grid.setColCount(int(columns.size()));
    grid.setRowCount(2);
    for (int c = 0; c < int(columns.size()); ++c) {
        QString column = columns[c];
        const bool hidden = column.endsWith(QLatin1Char('!'));
        // The '!' is removed only when present, so the '@' split below never sees it.
        column.chop(hidden ? 1 : 0);
        // The text before the first '@' is the title and the number after it the width; a column
        // with no '@' gets width 0 from toInt.
        grid.setTitle(c, column.section(QLatin1Char('@'), 0, 0));
        grid.setColumnWidth(c, column.section(QLatin1Char('@'), 1).toInt());
        grid.setColumnVisible(c, !hidden);
    }
    // Counts, titles, widths and visibility are all set before the header measures its levels.
    process(grid);
}

void tst_ExtStringGrid::headingRunsTakeTheirNeighboursWidths_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("asHighAs"); // columns whose title row needs the same level heights
    const QString heading = QStringLiteral("统计数据红球分析|一@20");
    // Nine columns 20 pixels wide under one long heading: their run is 9 × 20 = 180 pixels.
    const QStringList nine(9, heading);
    QTest::newRow("neighbours sharing a heading")
        << QStringList{"期@40"} + nine << QStringList{"期@40", "统计数据红球分析|一@180"};
    QStringList split = QStringList{"期@40"} + nine;
    // A hidden column with another heading is put inside the run; hidden columns do not count, so
    // the nine shown ones still share 180 pixels.
    split.insert(5, QStringLiteral("别的|二@20!"));
    QTest::newRow("a hidden column between them") << split << QStringList{"期@40", "统计数据红球分析|一@180"};
    // Column 1 alone has the top level marked with the first mark, so its heading runs over 20
    // pixels only and must wrap like one 20-pixel column.
    QTest::newRow("a level above differs")
        << QStringList{"期@40", "甲|统计数据红球分析|一@20"} + QStringList(8, QStringLiteral("乙|统计数据红球分析|一@20"))
        << QStringList{"期@40", "甲|统计数据红球分析|一@20"};
    // Column 1's long text is its own last level, which the grid fits its column to, so it weighs
    // like the short text in the expected grid; column 2's heading is not merged with it and sets
    // the height alone.
    QTest::newRow("a column's own title is no heading")
        << QStringList{"期@40", "甲|统计数据红球分析@20", "甲|统计数据红球分析|一@20"}
        << QStringList{"期@40", "甲|二@20", "甲|统计数据红球分析|一@20"};
}

// A heading is as wide as the run of shown neighbours that share it and every level above it.
void tst_ExtStringGrid::headingRunsTakeTheirNeighboursWidths()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, asHighAs);
    ExtStringGrid grid;
    fillTitledColumns(grid, columns);
    ExtStringGrid expected;
    fillTitledColumns(expected, asHighAs);
    // Both grids must end with equal heights per level.
    QCOMPARE(grid.titleHeader()->levelHeights(), expected.titleHeader()->levelHeights());
}

void tst_ExtStringGrid::headerFollowsRetitledAndHiddenColumns_data()
{
    QTest::addColumn<QStringList>("columns");
    // "col=title" retitles, "col@width" resizes as the user does, "col!" hides, "col+" shows; events run after each.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("levels");
    QTest::addColumn<QStringList>("asHighAs");
    QTest::newRow("a title narrowed and widened")
        << QStringList{"期@40", "统计数据红球分析统计@20"} << QStringList{"1@20", "1@400"} << 1
        << QStringList{"期@40", "统计数据红球分析统计@400"};
    QTest::newRow("the deepest column hidden")
        << QStringList{"期@40", "甲|乙|丙@40"} << QStringList{"1!"} << 1 << QStringList{"期@40", "甲|乙|丙@40!"};
    QTest::newRow("the deepest column hidden and shown")
        << QStringList{"期@40", "甲|乙|丙@40"} << QStringList{"1!", "1+"} << 3 << QStringList{"期@40", "甲|乙|丙@40"};
    QTest::newRow("a column retitled deeper") << QStringList{"期@40", "组@40"} << QStringList{"1=甲|乙"} << 2
                                              << QStringList{"期@40", "甲|乙@40"};
}

// The title row counts its levels and measures its titles as they are after each change, not as they were.
void tst_ExtStringGrid::headerFollowsRetitledAndHiddenColumns()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, changes);
    QFETCH(int, levels);
    QFETCH(QStringList, asHighAs);
    ExtStringGrid grid;
    fillTitledColumns(grid, columns);
    (void)grid.titleHeader()->levelHeights();
    // Level heights are read once before and after each change, so every state is measured; a
    // result kept from an earlier state would fail the final comparison.
    for (const QString& change : changes) {
        // The column is a single digit at the start and the kind of change is the character after
        // it.
        const int col = change.left(1).toInt();
        const QChar kind = change.at(1);
        // '=' retitles through the grid, '@' resizes the header section the way a user drag does,
        // anything else sets visibility, '+' meaning shown.
        if (kind == QLatin1Char('='))
            grid.setTitle(col, change.mid(2));
        else if (kind == QLatin1Char('@'))
            grid.titleHeader()->resizeSection(col, change.mid(2).toInt());
        else
            grid.setColumnVisible(col, kind == QLatin1Char('+'));
        process(grid);
        (void)grid.titleHeader()->levelHeights();
    }
    ExtStringGrid expected;
    fillTitledColumns(expected, asHighAs);
    QCOMPARE(grid.titleHeader()->levelCount(), levels);
    QCOMPARE(grid.titleHeader()->levelHeights(), expected.titleHeader()->levelHeights());
}

// A title row kept apart from a grid, so that no fitting widens the column when its title changes.
void tst_ExtStringGrid::titleReplacedAtTheSameWidthIsMeasuredAnew()
{
    ExtGridModel model;
    // A bare model and header, with no grid to refit the column when its title changes.
    model.setColCount(2);
    model.setRowCount(2);
    model.setCells(0, 0, QStringLiteral("期"));
    model.setCells(1, 0, QStringLiteral("统计数据红球分析统计"));
    MultiLevelHeader header;
    header.setModel(&model);
    // setModel feeds the header's sections; setGridModel gives it the model whose title levels it
    // reads.
    header.setGridModel(&model);
    header.resizeSection(0, 40);
    // Column 1 is 20 pixels wide, so its long title has to wrap onto several lines.
    header.resizeSection(1, 20);
    // The header's total height is the sum of its level heights.
    const auto total = [&header] {
        const std::vector<int> heights = header.levelHeights();
        return std::accumulate(heights.begin(), heights.end(), 0);
    };
    const int wrapped = total();
    QVERIFY(wrapped >= 2 * QFontMetrics(header.font()).height());
    // As long as the title it replaces, but with no place to break.
    model.setCells(1, 0, QStringLiteral("1234567890"));
    // The model's notice must reach the header before it measures again; the total has to drop, so
    // the wrapped height was not reused for a title of the same length.
    QTRY_VERIFY(total() < wrapped);
    model.setCells(1, 0, QStringLiteral("统计数据红球分析统计"));
    // Putting the wrapped title back restores exactly the height it had.
    QTRY_COMPARE(total(), wrapped);
}

void tst_ExtStringGrid::mergedCells()
{
    ExtStringGrid grid;
    grid.setColCount(35);
    grid.setRowCount(67);
    grid.setFixedCols(2);
    // mergeCells takes (col, row, column span, row span): column 0 rows 1–2, 3–4 up to 65–66 each
    // become one cell.
    for (int k = 1; k <= 33; ++k) {
        grid.mergeCells(0, 2 * k - 1, 1, 2);
        grid.setCells(0, 2 * k - 1, QString::number(k));
        grid.setCells(0, 2 * k, QString::number(k));
    }
    // rowSpan and columnSpan take the row first, as in QTableView: row 1 of column 0 spans two
    // rows and one column.
    QCOMPARE(grid.rowSpan(1, 0), 2);
    QCOMPARE(grid.columnSpan(1, 0), 1);
    // The last pair, rows 65 and 66, is merged too.
    QCOMPARE(grid.rowSpan(65, 0), 2);
    // Column 1 was never merged.
    QCOMPARE(grid.rowSpan(2, 1), 1);
    // Spans are clipped to the grid.
    grid.mergeCells(30, 66, 10, 10);
    QCOMPARE(grid.columnSpan(66, 30), 5);
    QCOMPARE(grid.rowSpan(66, 30), 1);
    // clearMerges removes all spans at once.
    grid.clearMerges();
    QCOMPARE(grid.rowSpan(1, 0), 1);
}

void tst_ExtStringGrid::cellAndColumnLooks()
{
    ExtStringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(5);
    ExtGridModel* model = grid.gridModel();

    // With no column or cell colour, cellColor returns an invalid QColor.
    QVERIFY(!grid.cellColor(1, 1).isValid());
    grid.setColumnColor(1, QColor(0xFF, 0xEE, 0xF4));
    // cellColor falls back to the column's colour while hasCellColor reports only a colour the
    // cell has itself.
    QCOMPARE(grid.cellColor(1, 1), QColor(0xFF, 0xEE, 0xF4));
    QVERIFY(!grid.hasCellColor(1, 1));
    grid.setCellColor(1, 1, Qt::red);
    QCOMPARE(grid.cellColor(1, 1), QColor(Qt::red));
    QVERIFY(grid.hasCellColor(1, 1));
    // The model uses (row, col) indexes, the grid (col, row); cell (1, 1) is red through
    // BackgroundRole as a brush.
    QCOMPARE(model->data(model->index(1, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    grid.clearCellColor(1, 1);
    // Clearing the cell's own colour brings back the column's.
    QCOMPARE(grid.cellColor(1, 1), QColor(0xFF, 0xEE, 0xF4));

    grid.setColumnFontColor(2, Qt::gray);
    grid.setColumnBold(2, false);
    // Column 2's font colour applies to its cells until one has its own font.
    QCOMPARE(grid.cellFontColor(2, 3), QColor(Qt::gray));
    // A cell font carries a colour and a bold flag, overriding both column settings.
    grid.setCellFont(2, 3, Qt::yellow, true);
    QCOMPARE(grid.cellFontColor(2, 3), QColor(Qt::yellow));
    QVERIFY(grid.cellBold(2, 3));
    // Boldness reaches the view through the model's BoldRole.
    QVERIFY(model->data(model->index(3, 2), ExtGridModel::BoldRole).toBool());
    QVERIFY(!grid.cellBold(2, 2));
    // A font of its own without a colour keeps the column's colour.
    grid.setCellFont(2, 2, QColor(), true);
    QCOMPARE(grid.cellFontColor(2, 2), QColor(Qt::gray));
    QVERIFY(grid.cellBold(2, 2));
    grid.clearCellFont(2, 3);
    // Clearing the cell font returns the column's grey, not bold.
    QCOMPARE(grid.cellFontColor(2, 3), QColor(Qt::gray));
    QVERIFY(!grid.cellBold(2, 3));

    grid.setCellColor(0, 4, Qt::blue);
    grid.setCellFont(0, 4, Qt::white, true);
    // resetCellLook drops both the own colour and the own font of the cell.
    grid.resetCellLook(0, 4);
    QVERIFY(!grid.hasCellColor(0, 4));
    QVERIFY(!grid.hasCellFont(0, 4));

    // Columns are centred by default.
    QCOMPARE(grid.columnAlignment(0), Qt::Alignment(Qt::AlignCenter));
    grid.setColumnAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    // Alignment is served through TextAlignmentRole as an integer of flags.
    QCOMPARE(model->data(model->index(1, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

    // Changes reach the views as one notice.
    process(grid);
    // The spy starts after process(), so earlier changes are out of the count.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    grid.setCells(0, 1, QStringLiteral("a"));
    grid.setCells(2, 3, QStringLiteral("b"));
    // Right after the writes no dataChanged has been emitted; the notice comes from the event
    // loop.
    QCOMPARE(changed.count(), 0);
    QTRY_COMPARE(changed.count(), 1);
    // One notice covers both cells: from row 1 column 0 to row 3 column 2, the rectangle around
    // (0, 1) and (2, 3).
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(1, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(3, 2));
}

void tst_ExtStringGrid::computedColumns()
{
    ExtStringGrid grid;
    grid.setColCount(3);
    grid.setRowCount(6);
    grid.setTitle(1, QStringLiteral("computed"));
    grid.setCells(1, 5, QStringLiteral("stored"));
    int calls = 0;
    int factor = 2;
    // The provider gets the column, the row and a cell to fill; fields it leaves alone keep the
    // stored values.
    grid.setColumnProvider(1, [&](int col, int row, ExtGridCell& cell) {
        ++calls;
        QCOMPARE(col, 1);
        if (row == 5)
            return; // the stored text and looks stay
        // factor is captured by reference, so the value the provider uses is read at each call.
        cell.text = QString::number(row * factor);
        if (row == 2) {
            cell.background = Qt::red;
            cell.fontColor = Qt::yellow;
            cell.bold = 1;
        }
    });
    // Row 0 reads the stored title, not the "0" the provider would give for row 0.
    QCOMPARE(grid.title(1), QStringLiteral("computed"));
    // Row 3 is computed as 3 × 2 = 6.
    QCOMPARE(grid.cells(1, 3), QStringLiteral("6"));
    // Row 5 returns without writing, so its stored text is shown.
    QCOMPARE(grid.cells(1, 5), QStringLiteral("stored"));
    // What is stored, the provider not asked.
    QCOMPARE(grid.gridModel()->storedCell(1, 5), QStringLiteral("stored"));
    QCOMPARE(grid.gridModel()->storedCell(1, 3), QString());
    // Column 3 does not exist, so storedCell returns an empty string.
    QCOMPARE(grid.gridModel()->storedCell(3, 0), QString());
    // The looks written by the provider for row 2 read back through the grid's colour and font
    // getters.
    QCOMPARE(grid.cellColor(1, 2), QColor(Qt::red));
    QCOMPARE(grid.cellFontColor(1, 2), QColor(Qt::yellow));
    QVERIFY(grid.cellBold(1, 2));
    // A computed cell without a background set has no cell colour.
    QVERIFY(!grid.hasCellColor(1, 3));

    // All roles of one cell are served from one computation.
    calls = 0;
    const QModelIndex index = grid.gridModel()->index(4, 1);
    for (int role :
         {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole), int(ExtGridModel::BoldRole)})
        index.data(role);
    // Four roles of one cell cost one provider call, so the computed cell is kept between roles.
    QCOMPARE(calls, 1);

    // The new factor shows only after refreshComputed: row 4 becomes 4 × 3 = 12.
    factor = 3;
    grid.refreshComputed();
    QCOMPARE(grid.cells(1, 4), QStringLiteral("12"));
}

void tst_ExtStringGrid::fixedCellsAndSelection()
{
    ExtStringGrid grid;
    grid.resize(600, 400);
    grid.setColCount(10);
    grid.setRowCount(20);
    grid.setFixedCols(2);
    for (int c = 0; c < 10; ++c)
        grid.setColumnWidth(c, 30);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    ExtGridModel* model = grid.gridModel();
    // Cells in the two fixed columns cannot be selected; the first scrolling column can.
    QVERIFY(!(model->flags(model->index(3, 1)) & Qt::ItemIsSelectable));
    QVERIFY(model->flags(model->index(3, 2)) & Qt::ItemIsSelectable);
    // FixedRole tells views that a cell lies in a fixed column.
    QVERIFY(model->data(model->index(3, 1), ExtGridModel::FixedRole).toBool());

    // The fixed columns are shown by a child QTableView laid over the grid.
    auto* frozen = grid.findChild<QTableView*>();
    QVERIFY(frozen);
    QVERIFY(frozen->isVisible());
    // Its width is the sum of the fixed widths, 2 × 30 = 60, and widening column 0 to 50 makes it
    // 50 + 30 = 80.
    QCOMPARE(frozen->width(), 60);
    grid.setColumnWidth(0, 50);
    QCOMPARE(frozen->width(), 80);
    QCOMPARE(frozen->columnWidth(0), 50);
    // Columns past the fixed ones are hidden in the fixed view.
    QVERIFY(frozen->isColumnHidden(5));
    grid.setFixedCols(0);
    // With no fixed columns the overlay view is hidden.
    QVERIFY(!frozen->isVisible());
    grid.setFixedCols(1);

    grid.setRangeSelect(true);
    // GridRect reads (left col, top row, right col, bottom row); the current cell moves to its
    // first corner, column 2 row 5.
    grid.setGridSelection({2, 5, 4, 6});
    QCOMPARE(grid.gridSelection(), (GridRect{2, 5, 4, 6}));
    QCOMPARE(grid.currentCol(), 2);
    QCOMPARE(grid.currentRow(), 5);

    // Whole rows leave out the fixed column.
    grid.setRowSelect(true);
    grid.selectRow(7);
    // Whole-row selection with one fixed column spans columns 1 to 9 of row 7.
    QCOMPARE(grid.gridSelection(), (GridRect{1, 7, 9, 7}));

    // Nothing selected: the current cell.
    grid.setRowSelect(false);
    grid.clearSelection();
    grid.setCurrentCell(3, 19);
    grid.clearSelection();
    // With the selection cleared, gridSelection reports the current cell (3, 19) as a one-cell
    // rectangle.
    QCOMPARE(grid.gridSelection(), (GridRect{3, 19, 3, 19}));
    QCOMPARE(grid.currentRow(), 19);
    // setCurrentRow keeps column 3 and emits currentCellChanged once with (col, row).
    QSignalSpy current(&grid, &ExtStringGrid::currentCellChanged);
    grid.setCurrentRow(4);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toInt(), 3);
    QCOMPARE(current.at(0).at(1).toInt(), 4);
}

void tst_ExtStringGrid::fixedColumnsFollowTheRows_data()
{
    QTest::addColumn<int>("fixedWhen");
    // 0 sets fixed columns before any columns exist, 1 after the rows are filled, 2 after
    // scrolling down, 3 after fixing two, unfixing and scrolling.
    QTest::addRow("before the columns") << 0;
    QTest::addRow("after the rows") << 1;
    QTest::addRow("after scrolling down") << 2;
    QTest::addRow("again after none") << 3;
}

// However late the fixed columns come, they show the rows beside them, the title row hidden, merges included,
// and keep doing so when the grid scrolls.
void tst_ExtStringGrid::fixedColumnsFollowTheRows()
{
    QFETCH(int, fixedWhen);
    ExtStringGrid grid;
    grid.resize(400, 300);
    if (fixedWhen == 0)
        grid.setFixedCols(1);
    grid.setColCount(6);
    grid.setRowCount(200);
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < 6; ++c)
            grid.setCells(c, r, QString::number(r * 10 + c));
    }
    // Rows 150 to 152 of column 0 are merged; the fixed view has to show the same span.
    grid.mergeCells(0, 150, 1, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (fixedWhen == 2)
        grid.verticalScrollBar()->setValue(120);
    if (fixedWhen == 3) {
        grid.setFixedCols(2);
        grid.setFixedCols(0);
        grid.verticalScrollBar()->setValue(60);
    }
    if (fixedWhen != 0)
        grid.setFixedCols(1);
    QCoreApplication::processEvents();

    auto* frozen = grid.findChild<QTableView*>();
    QVERIFY(frozen->isVisible());
    // The fixed view hides the title row as the body does.
    QVERIFY(frozen->isRowHidden(0));
    QCOMPARE(frozen->rowSpan(150, 0), 3);
    // The fixed view and the grid must show the same row at the top, a bit lower and at the bottom
    // of the viewport, so both scroll together.
    const auto sameRows = [&] {
        for (int y : {1, 40, grid.viewport()->height() - 2}) {
            if (frozen->rowAt(y) != grid.rowAt(y))
                return false;
        }
        return true;
    };
    QVERIFY(sameRows());
    // Scrolled to the end, they must still match and the last row, 199, must be at the bottom.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(sameRows());
    QCOMPARE(grid.rowAt(grid.viewport()->height() - 2), 199);
}

// A grid without fixed columns scrolls to its last row after it grew.
void tst_ExtStringGrid::scrollsToTheEndWithoutFixedColumns()
{
    ExtStringGrid grid;
    // The grid is shown with 30 rows before it grows to 500.
    QVERIFY(shownSmallGrid(grid, 4, 30));
    grid.setRowCount(500);
    QCoreApplication::processEvents();
    QScrollBar* bar = grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    QCOMPARE(bar->value(), bar->maximum());
    // At the bottom of the range the last row, 499, sits at the viewport's bottom.
    QCOMPARE(grid.rowAt(grid.viewport()->height() - 2), 499);
}

// Widths changed while the grid's painting is held, then a column appended (which lays the grid out): its cells
// are painted once when painting resumes, and the scroll range follows the widths.
void tst_ExtStringGrid::widthsChangedWhilePaintingIsHeldPaintOnce()
{
    ExtStringGrid grid;
    QVERIFY(shownSmallGrid(grid, 4, 30));
    QCoreApplication::processEvents();
    // Four columns of default width fit in 400 pixels, so there is no horizontal range yet.
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);

    // Counts paint events reaching the viewport and lets every event through.
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } count;
    grid.viewport()->installEventFilter(&count);
    // Painting is held across the width changes and the appended column, which lays the grid out.
    grid.setUpdatesEnabled(false);
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setColumnWidth(c, 150);
    grid.setColCount(5);
    grid.setUpdatesEnabled(true);
    // The range is the width of four 150-pixel columns plus the new column's default width less
    // the viewport; e.g. with a default of 50 and a 380-pixel viewport, 600 + 50 − 380 = 270.
    const int range = 4 * 150 + grid.defaultColWidth() - grid.viewport()->width();
    QTRY_COMPARE(grid.horizontalScrollBar()->maximum(), range);
    // Whatever the resumed painting queued (posted paints, timers at 0 ms) has run by now.
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
    // All the held changes give one paint of the viewport.
    QCOMPARE(count.paints, 1);
    grid.viewport()->removeEventFilter(&count);
}

// Scrolled while its painting is held, the grid finds the cell under the pointer after the last scroll.
void tst_ExtStringGrid::scrollsWhilePaintingIsHeldFindTheCellUnderThePointer()
{
    ExtStringGrid grid;
    QVERIFY(shownSmallGrid(grid, 40, 30));
    // A point in the middle of the first visible column, three row heights down.
    const QPoint point(grid.defaultColWidth() / 2, 3 * grid.defaultRowHeight());
    // The real pointer is moved there so the view can find what lies under it.
    QCursor::setPos(grid.viewport()->mapToGlobal(point));
    QCoreApplication::processEvents();
    QSignalSpy entered(&grid, &QAbstractItemView::entered);
    grid.setUpdatesEnabled(false);
    // Each call scrolls the grid to make the new current column visible; the last goes back to 20.
    for (const int col : {10, 25, 39, 20})
        grid.setCurrentCell(col, 5);
    grid.setUpdatesEnabled(true);
    const QModelIndex under = grid.indexAt(point);
    // The column under the point is no longer 0, so the grid did scroll.
    QVERIFY(under.column() > 0);
    QTRY_VERIFY(!entered.isEmpty());
    // The last entered signal names the cell now under the pointer, not one from an earlier scroll
    // position.
    QCOMPARE(entered.last().first().toModelIndex(), under);
}

void tst_ExtStringGrid::clicksAndKeys()
{
    ExtStringGrid grid;
    grid.resize(600, 400);
    grid.setColCount(6);
    grid.setRowCount(10);
    grid.setFixedCols(1);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Empty columns keep the default width; no text widened them.
    QCOMPARE(grid.columnWidth(3), grid.defaultColWidth());

    QSignalSpy clicked(&grid, &ExtStringGrid::cellClicked);
    QSignalSpy fixedClicked(&grid, &ExtStringGrid::fixedCellClicked);
    QSignalSpy doubleClicked(&grid, &ExtStringGrid::cellDoubleClicked);
    // The model index is (row 3, col 2), while the signal below gives (col, row) = (2, 3).
    const QRect cell = grid.visualRect(grid.gridModel()->index(3, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 2);
    QCOMPARE(clicked.at(0).at(1).toInt(), 3);
    // A double click emits cellDoubleClicked with row 3 as its second argument.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(1).toInt(), 3);

    const QHeaderView* header = grid.horizontalHeader();
    // Five pixels into title section 4, halfway down the header.
    const QPoint title(header->sectionViewportPosition(4) + 5, header->height() / 2);
    grid.setGridSelection({2, 3, 2, 3});
    // A title click is reported as fixedCellClicked for column 4, row 0.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(fixedClicked.count(), 1);
    QCOMPARE(fixedClicked.at(0).at(0).toInt(), 4);
    QCOMPARE(fixedClicked.at(0).at(1).toInt(), 0);
    // The owner decides what a title click selects.
    QCOMPARE(grid.gridSelection(), (GridRect{2, 3, 2, 3}));

    auto* frozen = grid.findChild<QTableView*>();
    const auto cellClicks = clicked.count();
    // Row 2 of fixed column 0 is clicked in the fixed view.
    const QRect fixedCell = frozen->visualRect(grid.gridModel()->index(2, 0));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, fixedCell.center());
    QCOMPARE(fixedClicked.count(), 2);
    QCOMPARE(fixedClicked.at(1).at(0).toInt(), 0);
    QCOMPARE(fixedClicked.at(1).at(1).toInt(), 2);
    // A click in a fixed cell emits only fixedCellClicked, with (0, 2), and no cellClicked.
    QCOMPARE(clicked.count(), cellClicks);

    // A receiver that accepts a key keeps it from the grid.
    grid.setFocus();
    grid.setCurrentCell(2, 3);
    QList<int> keys;
    // keyDown is emitted for each key before the grid handles it; here only Down is accepted.
    connect(&grid, &ExtStringGrid::keyDown, this, [&keys](QKeyEvent* event) {
        keys.append(event->key());
        if (event->key() == Qt::Key_Down)
            event->accept();
    });
    QTest::keyClick(&grid, Qt::Key_Down);
    // Down was accepted, so the current row stays at 3; Right was not, so the column moves from 2
    // to 3.
    QCOMPARE(grid.currentRow(), 3);
    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(grid.currentCol(), 3);
    QCOMPARE(keys, (QList<int>{Qt::Key_Down, Qt::Key_Right}));

    // Ctrl+C that no receiver takes copies nothing.
    grid.setCells(3, 3, QStringLiteral("cell"));
    // The clipboard is set first so any copy would replace it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void tst_ExtStringGrid::focusedCurrentCellKeepsItsLook()
{
    QWidget window;
    // Two grids in one window, so focus can move away from the grid under test.
    auto* grid = new ExtStringGrid(&window);
    auto* other = new ExtStringGrid(&window);
    grid->setGeometry(0, 0, 200, 150);
    other->setGeometry(0, 160, 200, 40);
    grid->setColCount(4);
    grid->setRowCount(5);
    // Column 1 is given 40 pixels.
    grid->setColumnWidth(1, 40);
    grid->setCellColor(1, 2, Qt::green);
    grid->setCellColor(2, 2, Qt::green);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The style may tint a focused cell lightly; the selection colour is far from green.
    const auto greenAt = [grid](int col, int row) {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
        const QImage image = grid->viewport()->grab().toImage();
        // The colour is read at the centre of the cell in a grab of the viewport.
        const QColor colour(image.pixel(cell.left() + cell.width() / 2, cell.top() + cell.height() / 2));
        // Strong green with little red and blue tells the cell's own colour from the selection
        // colour.
        return colour.green() > 200 && colour.red() < 60 && colour.blue() < 60;
    };

    // The focused grid draws its current cell in the cell's colour; a selected cell that is not current and
    // the current cell of a grid without the focus show the selection.
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    grid->setCurrentCell(1, 2);
    process(*grid);
    // The current cell of the focused grid is drawn green, its own colour.
    QVERIFY(greenAt(1, 2));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // With focus in the other grid, the current cell shows the selection instead.
    QVERIFY(!greenAt(1, 2));

    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    grid->setRangeSelect(true);
    // Range (1, 2) to (2, 2): the current cell (1, 2) keeps its green, while the selected
    // non-current cell (2, 2) shows the selection.
    grid->setGridSelection({1, 2, 2, 2});
    QCOMPARE(grid->currentCol(), 1);
    QVERIFY(greenAt(1, 2));
    QVERIFY(!greenAt(2, 2));

    // Whole rows selected: the current cell shows the selection too.
    grid->setRowSelect(true);
    grid->selectRow(2);
    grid->setCurrentCell(1, 2);
    // With whole rows selected, even the current cell shows the selection colour.
    QVERIFY(!greenAt(1, 2));
}

void tst_ExtStringGrid::clearKeepsSizes()
{
    ExtStringGrid grid;
    grid.setColCount(12);
    grid.setRowCount(5);
    grid.setDefaultColWidth(45);
    grid.setColumnWidth(3, 100);
    grid.setCells(3, 2, QStringLiteral("x"));
    grid.setColumnColor(3, Qt::red);
    grid.setColumnVisible(4, false);
    // The group adds two columns to the twelve.
    const int group = grid.addColumnGroup(QStringLiteral("k"), 2);
    grid.mergeCells(0, 1, 2, 1);
    grid.clear();
    // clear keeps the counts, group columns included: 12 + 2 = 14 columns and 5 rows.
    QCOMPARE(grid.colCount(), 14);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.cells(3, 2), QString());
    // Texts and column colours are gone and hidden columns are shown again.
    QVERIFY(!grid.columnColor(3).isValid());
    QVERIFY(grid.columnVisible(4));
    QVERIFY(!grid.isColumnHidden(4));
    // The title row stays hidden in the body.
    QVERIFY(grid.isRowHidden(0));
    // A given width goes back to the default: column 3 had 100 and now has 45.
    QCOMPARE(grid.columnWidth(3), 45);
    QCOMPARE(grid.findColumnGroup(QStringLiteral("k")), -1);
    // The group is forgotten, so its first column now reports a group size of 0.
    QCOMPARE(grid.columnGroupSize(group), 0);
    // Merges are gone too.
    QCOMPARE(grid.columnSpan(1, 0), 1);
}

void tst_ExtStringGrid::resetCellsIsCellByCellFillAtOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("how");     // 0: copied, 1: moved, 2: columns adopted, 3: codes adopted
    QTest::addColumn<int>("shortBy"); // the last column's texts end this many rows early
    QTest::newRow("more rows and columns") << 40 << 6 << 0 << 0;
    QTest::newRow("more rows and columns, moved") << 40 << 6 << 1 << 0;
    QTest::newRow("more rows and columns, adopted") << 40 << 6 << 2 << 0;
    QTest::newRow("adopted, a short column") << 40 << 6 << 2 << 25;
    QTest::newRow("fewer") << 2 << 1 << 0 << 0;
    QTest::newRow("fewer, adopted") << 2 << 1 << 2 << 0;
    QTest::newRow("title row only") << 1 << 3 << 0 << 0;
    QTest::newRow("more rows and columns, coded") << 40 << 6 << 3 << 0;
    QTest::newRow("coded, a short column") << 40 << 6 << 3 << 25;
    QTest::newRow("fewer, coded") << 2 << 1 << 3 << 0;
    QTest::newRow("title row only, coded") << 1 << 3 << 3 << 0;
}

// The whole grid given at once ends as setting the sizes, clearing and writing every cell one by one would
// leave it: texts, title levels, widths fitted to the texts, looks, groups and merges gone, title row hidden.
void tst_ExtStringGrid::resetCellsIsCellByCellFillAtOnce()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, how);
    QFETCH(int, shortBy);
    // texts is row-major, cell (c, r) at r × cols + c; columns holds the same texts column by
    // column.
    std::vector<QString> texts(std::size_t(rows * cols));
    std::vector<std::vector<QString>> columns(static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The last column's final shortBy rows are skipped: their texts stay empty and their
            // column list is shorter; with 40 rows and 25, it holds rows 0 to 14.
            if (c == cols - 1 && r >= rows - shortBy)
                continue;
            // Titles have two levels; body texts are runs of '8' 1 to 23 long, e.g. r = 3, c = 2
            // gives (21 + 2) % 23 + 1 = 1 character, so fitting widens columns differently.
            texts[std::size_t(r * cols + c)] = r == 0 ? QStringLiteral("上%1|列%1").arg(c)
                                                      : QString(std::size_t(1 + (r * 7 + c) % 23), QLatin1Char('8'));
            columns[std::size_t(c)].push_back(texts[std::size_t(r * cols + c)]);
        }
    }
    // The state both grids start from: sizes, widths, a text, colours, a group and a merge, all of
    // which the fill must leave gone or replaced.
    const auto before = [](ExtStringGrid& grid) {
        grid.setColCount(3);
        grid.setRowCount(4);
        grid.setDefaultColWidth(30);
        grid.setColumnWidth(1, 90);
        grid.setCells(1, 2, QStringLiteral("old"));
        grid.setColumnColor(0, Qt::red);
        grid.setCellColor(2, 3, Qt::blue);
        grid.addColumnGroup(QStringLiteral("g"), 1);
        grid.mergeCells(0, 1, 2, 1);
        process(grid);
    };
    ExtStringGrid byCell;
    before(byCell);
    // The cell-by-cell reference sets sizes, clears, then gives widths and every cell, all within
    // one update.
    byCell.beginUpdate();
    byCell.setRowCount(rows);
    byCell.setColCount(cols);
    byCell.clear();
    for (int c = 0; c < cols; ++c) {
        // Column 1 gets 50 pixels and the others 20; texts wider than that must widen them the
        // same way in both grids.
        byCell.setColumnWidth(c, c == 1 ? 50 : 20);
        for (int r = 0; r < rows; ++r)
            byCell.setCells(c, r, texts[std::size_t(r * cols + c)]);
    }
    byCell.endUpdate();
    process(byCell);

    ExtStringGrid atOnce;
    before(atOnce);
    // Only the bulk path is checked by the tester; the reference grid uses ordinary calls.
    QAbstractItemModelTester tester(atOnce.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    atOnce.beginUpdate();
    // A copy for takeResetCells, which takes its texts from the vector it is given.
    std::vector<QString> moved = texts;
    if (how == 3) {
        // The row-major texts turned into full-length columns, empty cells included, then adopted
        // as codes.
        std::vector<QStringList> byColumn(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r)
                byColumn[std::size_t(c)] << texts[std::size_t(r * cols + c)];
        }
        adoptAsCodes(atOnce, byColumn);
    } else if (how == 2)
        atOnce.adoptColumns(rows, std::move(columns));
    else if (how == 1)
        atOnce.takeResetCells(rows, cols, moved);
    else
        atOnce.resetCells(rows, cols, texts);
    // Widths are given after the fill in the bulk grid but before the cells in the reference; the
    // results must still match.
    for (int c = 0; c < cols; ++c)
        atOnce.setColumnWidth(c, c == 1 ? 50 : 20);
    atOnce.endUpdate();
    process(atOnce);

    QCOMPARE(atOnce.colCount(), byCell.colCount());
    QCOMPARE(atOnce.rowCount(), byCell.rowCount());
    QCOMPARE(atOnce.isRowHidden(0), byCell.isRowHidden(0));
    // The group "g" is gone after the bulk fill.
    QCOMPARE(atOnce.findColumnGroup(QStringLiteral("g")), -1);
    for (int c = 0; c < cols; ++c) {
        QCOMPARE(atOnce.gridModel()->titleLevels(c), byCell.gridModel()->titleLevels(c));
        QCOMPARE(atOnce.columnWidth(c), byCell.columnWidth(c));
        QCOMPARE(atOnce.columnColor(c), byCell.columnColor(c));
        // No merge is left; the one at row 1 of column 0 is gone.
        QCOMPARE(atOnce.columnSpan(1, c), 1);
        for (int r = 0; r < rows; ++r) {
            QCOMPARE(atOnce.cells(c, r), byCell.cells(c, r));
            // With no provider, the stored text equals what the reference grid shows.
            QCOMPARE(atOnce.gridModel()->storedCell(c, r), byCell.cells(c, r));
            QCOMPARE(atOnce.cellColor(c, r), byCell.cellColor(c, r));
        }
    }
}

void tst_ExtStringGrid::columnCellsAreCellByCellAtOnce_data()
{
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("sourceCount");
    QTest::addColumn<int>("setup"); // 0: fresh column, 1: cells and a look already there, 2: rows sorted
    QTest::addColumn<bool>("take");
    // From row 1, every third source text: rows 1 to 8 get source[0], [3], … [21], and the
    // remaining texts are not used.
    QTest::newRow("fresh, every third text, cut at the last row") << 1 << 3 << 40 << 0 << false;
    QTest::newRow("fresh, from the title row, moved") << 0 << 1 << 9 << 0 << true;
    // Starting at row 4, three texts fill rows 4 to 6; rows 1 to 3 stay unstored.
    QTest::newRow("below unstored rows") << 4 << 1 << 3 << 0 << false;
    // Stride 2 over five texts writes source[0], [2] and [4] into rows 2 to 4; rows 5 to 8 keep
    // their old texts and the red cell.
    QTest::newRow("over stored cells, short source") << 2 << 2 << 5 << 1 << true;
    QTest::newRow("rows in sorted order") << 1 << 1 << 8 << 2 << false;
    // An empty source writes nothing and leaves the stored cells as they were.
    QTest::newRow("empty source") << 1 << 1 << 0 << 1 << false;
}

// A column given from a (strided) source ends as setting its cells one by one would leave it: texts, title
// levels, widths fitted to the texts, looks; cells beyond the source or the rows stay as they were.
void tst_ExtStringGrid::columnCellsAreCellByCellAtOnce()
{
    QFETCH(int, firstRow);
    QFETCH(int, stride);
    QFETCH(int, sourceCount);
    QFETCH(int, setup);
    QFETCH(bool, take);
    constexpr int Rows = 9;
    std::vector<QString> source(static_cast<std::size_t>(sourceCount));
    for (int i = 0; i < sourceCount; ++i)
        source[std::size_t(i)] =
            i == 0 && firstRow == 0 ? QStringLiteral("上|下") : QString(std::size_t(1 + i % 13), QLatin1Char('7'));
    const auto prepare = [&](ExtStringGrid& grid) {
        grid.setColCount(3);
        grid.setRowCount(Rows);
        grid.setTitle(1, QStringLiteral("t"));
        if (setup == 1) {
            for (int r = 1; r < Rows; ++r)
                grid.setCells(1, r, QStringLiteral("old%1").arg(r));
            grid.setCellColor(1, 5, Qt::red);
        }
        if (setup == 2) {
            for (int r = 1; r < Rows; ++r)
                grid.setCells(0, r, QString::number((r * 5) % 9));
            // After the sort, writes by row number must land on the rows as shown, in both grids
            // alike.
            QVERIFY(grid.sortRowsByNumber(0, true));
        }
        process(grid);
    };
    ExtStringGrid byCell;
    prepare(byCell);
    // The reference writes row firstRow + i from source[i × stride] until the source or the rows
    // run out.
    for (int i = 0; i * stride < sourceCount && firstRow + i < Rows; ++i)
        byCell.setCells(1, firstRow + i, source[std::size_t(i * stride)]);
    process(byCell);

    ExtStringGrid atOnce;
    prepare(atOnce);
    QAbstractItemModelTester tester(atOnce.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The take form may take the texts from source; set copies them.
    if (take)
        atOnce.takeColumnCells(1, firstRow, source, std::size_t(stride));
    else
        atOnce.setColumnCells(1, firstRow, source, std::size_t(stride));
    process(atOnce);

    QCOMPARE(atOnce.gridModel()->titleLevels(1), byCell.gridModel()->titleLevels(1));
    // Widths must match, so the bulk path fits the column to its new texts as single writes do.
    QCOMPARE(atOnce.columnWidth(1), byCell.columnWidth(1));
    for (int r = 0; r < Rows; ++r) {
        QCOMPARE(atOnce.cells(1, r), byCell.cells(1, r));
        // Column 0 must not change; in the sorted case that shows the rows were not moved.
        QCOMPARE(atOnce.cells(0, r), byCell.cells(0, r));
        QCOMPARE(atOnce.cellColor(1, r), byCell.cellColor(1, r));
    }
    // Out of range: nothing written.
    atOnce.setColumnCells(3, 1, source);
    // Row 9 is past the last row, so nothing is written, as with column 3 just before.
    atOnce.setColumnCells(1, Rows, source);
    QCOMPARE(atOnce.colCount(), 3);
}

void tst_ExtStringGrid::rowCellsAreColumnByColumnAtOnce_data()
{
    QTest::addColumn<int>("firstCol");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("sourceCount");
    QTest::addColumn<int>("setup"); // 0: titles only, 1: cells and a look already there, 2: rows sorted
    // Three columns from row 1: 60 texts would fill 20 rows but only rows 1 to 13 exist, so the
    // rest is cut.
    QTest::newRow("below the titles, cut at the last row") << 1 << 1 << 3 << 60 << 0;
    QTest::newRow("from the title row") << 0 << 0 << 4 << 16 << 0;
    // From column 3 with three columns per row, only columns 3 and 4 exist; the third text of each
    // row is dropped.
    QTest::newRow("past the last column") << 3 << 2 << 3 << 12 << 1;
    QTest::newRow("over stored cells, short source") << 0 << 3 << 2 << 6 << 1;
    QTest::newRow("rows in sorted order") << 1 << 1 << 2 << 10 << 2;
    // Ten texts in rows of three: three full rows and one with a single text.
    QTest::newRow("a part row at the end") << 1 << 1 << 3 << 10 << 0;
}

// Columns given row by row end as giving each column from the same source with the column count as stride.
void tst_ExtStringGrid::rowCellsAreColumnByColumnAtOnce()
{
    QFETCH(int, firstCol);
    QFETCH(int, firstRow);
    QFETCH(int, columns);
    QFETCH(int, sourceCount);
    QFETCH(int, setup);
    constexpr int Rows = 14;
    constexpr int Cols = 5;
    std::vector<QString> source(static_cast<std::size_t>(sourceCount));
    for (int i = 0; i < sourceCount; ++i) {
        // From the title row, the first `columns` texts are two-level titles; the rest are runs of
        // '5' 1 to 11 long.
        source[std::size_t(i)] = i < columns && firstRow == 0 ? QStringLiteral("上|%1").arg(i)
                                                              : QString(std::size_t(1 + i % 11), QLatin1Char('5'));
    }
    const auto prepare = [&](ExtStringGrid& grid) {
        grid.setColCount(Cols);
        grid.setRowCount(Rows);
        for (int c = 0; c < Cols; ++c)
            grid.setTitle(c, QStringLiteral("t%1").arg(c));
        if (setup == 1) {
            for (int r = 1; r < Rows; r += 2)
                grid.setCells(3, r, QStringLiteral("old%1").arg(r));
            grid.setCellColor(3, 5, Qt::red);
        }
        if (setup == 2) {
            for (int r = 1; r < Rows; ++r)
                grid.setCells(0, r, QString::number((r * 5) % 9));
            QVERIFY(grid.sortRowsByNumber(0, true));
        }
        process(grid);
    };
    ExtStringGrid byColumn;
    prepare(byColumn);
    std::vector<QString> forColumns = source;
    // Source text i belongs to column i % columns, so column c takes the subspan from c with
    // stride `columns`: with three columns, the first takes texts 0, 3, 6 and the second 1, 4, 7.
    for (int c = 0; c < columns && c < sourceCount && firstCol + c < Cols; ++c)
        byColumn.takeColumnCells(firstCol + c, firstRow, std::span(forColumns).subspan(std::size_t(c)),
                                 std::size_t(columns));
    process(byColumn);

    ExtStringGrid atOnce;
    prepare(atOnce);
    QAbstractItemModelTester tester(atOnce.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The bulk form must end as the column-by-column reference does.
    atOnce.takeRowCells(firstCol, firstRow, source, std::size_t(columns));
    process(atOnce);

    for (int c = 0; c < Cols; ++c) {
        QCOMPARE(atOnce.gridModel()->titleLevels(c), byColumn.gridModel()->titleLevels(c));
        QCOMPARE(atOnce.columnWidth(c), byColumn.columnWidth(c));
        for (int r = 0; r < Rows; ++r) {
            QCOMPARE(atOnce.cells(c, r), byColumn.cells(c, r));
            QCOMPARE(atOnce.cellColor(c, r), byColumn.cellColor(c, r));
        }
    }
    // Below the titles every source text is at least one character long, so the first written cell
    // cannot read empty.
    if (sourceCount > 0 && firstRow > 0)
        QVERIFY(!atOnce.cells(firstCol, firstRow).isEmpty());
}

// Cells never set hold no storage, yet read empty through every change of rows, and sort as 0.
void tst_ExtStringGrid::unstoredCellsReadEmpty()
{
    ExtStringGrid grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setColCount(3);
    grid.setRowCount(8);
    grid.setCells(1, 2, QStringLiteral("5"));
    grid.setCells(1, 4, QStringLiteral("1"));
    grid.setCells(2, 0, QStringLiteral("a|b"));
    // Column 0 was never stored, yet its title reads as one empty level.
    QCOMPARE(grid.gridModel()->titleLevels(0), QStringList{QString()});
    QCOMPARE(grid.gridModel()->titleLevels(2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    grid.deleteRows(3, 3); // rows 3 … 5: past the end of column 1's storage
    QCOMPARE(grid.rowCount(), 5);
    // Row 2 lies before the deleted rows and keeps its "5"; row 3 now holds what was row 6, never
    // stored.
    QCOMPARE(grid.cells(1, 2), QStringLiteral("5"));
    QCOMPARE(grid.cells(1, 3), QString());
    // Shrinking to 3 rows and growing back to 6 leaves rows 3 to 5 empty even though they had been
    // rows before.
    grid.setRowCount(3);
    grid.setRowCount(6);
    QCOMPARE(grid.cells(1, 2), QStringLiteral("5"));
    for (int r = 3; r < 6; ++r)
        QCOMPARE(grid.cells(1, r), QString());
    // Titles are found by their full text; column 0's empty title matches an empty search.
    QCOMPARE(grid.findColumn(QStringLiteral("a|b")), 2);
    QCOMPARE(grid.findColumn(QString()), 0);

    // Descending by number, the "5" comes first; the empty cells sort as 0 and afterwards read
    // "0".
    QVERIFY(grid.sortRowsByNumber(1, false));
    QCOMPARE(grid.cells(1, 1), QStringLiteral("5"));
    for (int r = 2; r < 6; ++r)
        QCOMPARE(grid.cells(1, r), QStringLiteral("0"));
    grid.setCells(0, 5, QStringLiteral("x")); // a column first stored while rows are sorted
    grid.deleteRows(1, 1);
    // Row 1 was deleted, so the rows below shift up by one: the "x" written at row 5 is now at row
    // 4.
    QCOMPARE(grid.cells(1, 1), QStringLiteral("0"));
    QCOMPARE(grid.cells(0, 4), QStringLiteral("x"));
    QCOMPARE(grid.cells(2, 4), QString());
    grid.deleteRows(1, grid.rowCount() - 1); // one emptied data row stays
    // Deleting every data row leaves the title row and one empty data row, so two rows in all.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cells(0, 1), QString());
    QCOMPARE(grid.cells(1, 1), QString());
}

void tst_ExtStringGrid::rowsDeletedAndReordered_data()
{
    QTest::addColumn<bool>("coded");
    QTest::newRow("texts") << false;
    QTest::newRow("codes") << true;
}

void tst_ExtStringGrid::rowsDeletedAndReordered()
{
    QFETCH(bool, coded);
    ExtStringGrid grid;
    QAbstractItemModelTester tester(grid.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Column 0 has the title "a", column 1 an empty title; rows 1 to 5 hold 1 to 5 and x1 to x5.
    std::vector<QStringList> columns{{QStringLiteral("a")}, {QString()}};
    for (int r = 1; r < 6; ++r) {
        columns[0] << QString::number(r);
        columns[1] << QStringLiteral("x%1").arg(r);
    }
    fillGrid(grid, columns, coded);
    // The red cell sits in row 4 and must travel with its row.
    grid.setCellColor(1, 4, Qt::red);
    const auto column = [&grid](int col) {
        QStringList texts;
        for (int r = 1; r < grid.rowCount(); ++r)
            texts << grid.cells(col, r);
        return texts.join(QLatin1Char(','));
    };

    // Place i gets the row at first + order[i]; every cell and look goes with its row, the title stays.
    grid.reorderRows(1, {3, 0, 4, 1, 2});
    // Order {3, 0, 4, 1, 2} from row 1 puts rows 4, 1, 5, 2, 3 in places 1 to 5; the red row 4 is
    // now row 1.
    QCOMPARE(column(0), QStringLiteral("4,1,5,2,3"));
    QCOMPARE(column(1), QStringLiteral("x4,x1,x5,x2,x3"));
    QCOMPARE(grid.cellColor(1, 1), QColor(Qt::red));
    QCOMPARE(grid.title(0), QStringLiteral("a"));
    // Rows written after a reorder land where they are shown, also across a second reorder.
    grid.setCells(1, 2, QStringLiteral("y"));
    // Row 2 was written "y" after the first reorder; swapping rows 2 and 3 gives x4, x5, y, x2,
    // x3, so writes follow the rows as shown.
    grid.reorderRows(2, {1, 0});
    QCOMPARE(column(1), QStringLiteral("x4,x5,y,x2,x3"));

    // Deleting rows 2 and 3 drops "5" and "1" from 4, 5, 1, 2, 3; the red cell stays in row 1.
    grid.deleteRows(2, 2);
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(column(0), QStringLiteral("4,2,3"));
    QCOMPARE(grid.cellColor(1, 1), QColor(Qt::red));
    // The title row is never deleted, and the last data rows leave one empty row behind.
    grid.deleteRows(0, 1);
    // Starting at row 0, the deletion starts at row 1 instead: the "4" goes and the title stays.
    QCOMPARE(column(0), QStringLiteral("2,3"));
    // Five rows asked for with only two data rows left: both go and one empty row remains, without
    // the red.
    grid.deleteRows(1, 5);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cells(0, 1), QString());
    QVERIFY(!grid.hasCellColor(1, 1));
    QCOMPARE(grid.title(0), QStringLiteral("a"));
    process(grid);
}

void tst_ExtStringGrid::sortByNumber_data()
{
    QTest::addColumn<bool>("coded");
    QTest::newRow("texts") << false;
    QTest::newRow("codes") << true;
}

void tst_ExtStringGrid::sortByNumber()
{
    QFETCH(bool, coded);
    ExtStringGrid grid;
    // Column 0 numbers the rows 1 to 5 so the order after each sort can be read from it.
    const QStringList numbers{QString(),           QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // Column 1 mixes an empty cell, a leading zero, a negative number and a fraction.
    const QStringList values{
        QString(), QStringLiteral("12"), QString(), QStringLiteral("05"), QStringLiteral("-1"), QStringLiteral("2.5")};
    // Six empty strings; only row 3 gets a text, which is not a number.
    QStringList third(6);
    third[3] = QStringLiteral("05 12");
    fillGrid(grid, {numbers, values, third}, coded);
    const auto column = [&grid](int col) {
        QStringList texts;
        for (int r = 1; r < grid.rowCount(); ++r)
            texts << grid.cells(col, r);
        return texts.join(QLatin1Char(','));
    };
    grid.setCurrentCell(0, 2);

    // A column with a cell that is no number is refused before anything changes: no row moves, no "0".
    QVERIFY(!grid.sortRowsByNumber(2, true));
    // The refused sort leaves column 0 in order and column 2 without any "0".
    QCOMPARE(column(0), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(column(2), QStringLiteral(",,05 12,,"));

    QVERIFY(grid.sortRowsByNumber(1, true));
    // Ascending by value: −1, the empty cell as 0, 2.5, 05 as 5 and 12, a numeric and not a text
    // order; column 0 shows rows 4, 2, 5, 3, 1 moved up.
    QCOMPARE(column(1), QStringLiteral("-1,0,2.5,05,12"));
    QCOMPARE(column(0), QStringLiteral("4,2,5,3,1"));
    // The current cell stays on its place.
    QCOMPARE(grid.currentRow(), 2);
    QVERIFY(grid.sortRowsByNumber(1, false));
    // Descending gives 12, 05, 2.5, 0, −1, so column 0 reads 1, 3, 5, 2, 4.
    QCOMPARE(column(0), QStringLiteral("1,3,5,2,4"));
    // Column 7 does not exist, so the sort is refused.
    QVERIFY(!grid.sortRowsByNumber(7, true));
}

void tst_ExtStringGrid::codedColumnsReadAsTheirTexts_data()
{
    // Columns 2 and 3 of five come as codes (some cases ask for more than are left); the grid must then read,
    // sort, change and measure them as a grid whose every cell was set as text.
    QTest::addColumn<int>("firstCol");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("sortedBefore"); // rows reordered before the codes come
    QTest::addColumn<QString>("change");
    QTest::newRow("mixed with text columns") << 2 << 2 << false << QString();
    // Four columns asked from column 3 cover 3 to 6, and only 3 and 4 exist; codes are still built
    // for 5 and 6, all for empty texts.
    QTest::newRow("the last columns, more asked than left") << 3 << 4 << false << QString();
    QTest::newRow("the first column") << 0 << 1 << false << QString();
    QTest::newRow("rows sorted before") << 2 << 2 << true << QString();
    QTest::newRow("a cell set in a coded column") << 2 << 2 << false << QStringLiteral("set");
    QTest::newRow("a cell set after a sort") << 2 << 2 << true << QStringLiteral("set");
    QTest::newRow("sorted by a coded column") << 2 << 2 << false << QStringLiteral("sort");
    QTest::newRow("sorted by a text column") << 2 << 2 << false << QStringLiteral("sortText");
    QTest::newRow("rows deleted") << 2 << 2 << false << QStringLiteral("delete");
    QTest::newRow("rows added") << 2 << 2 << true << QStringLiteral("grow");
}

void tst_ExtStringGrid::codedColumnsReadAsTheirTexts()
{
    QFETCH(int, firstCol);
    QFETCH(int, cols);
    QFETCH(bool, sortedBefore);
    QFETCH(QString, change);
    constexpr int Rows = 8;
    constexpr int Cols = 5;
    // Cell (c, r): titles with levels, numbers, a long text that widens its column, empty cells.
    const auto text = [](int c, int r) {
        if (r == 0)
            return QStringLiteral("组|列%1").arg(c);
        // One long text in column 3 makes the grid widen that column.
        if (c == 3 && r == 5)
            return QStringLiteral("1234567890123");
        // About one cell in four is left empty.
        if ((c + r) % 4 == 0)
            return QString();
        // Values run from −3 to 7, so both sorts have negatives and duplicates to order.
        return QString::number((r * 7 + c * 3) % 11 - 3);
    };
    ExtStringGrid texts;
    ExtStringGrid coded;
    QAbstractItemModelTester tester(coded.gridModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (ExtStringGrid* grid : {&texts, &coded}) {
        grid->setDefaultColWidth(25);
        grid->setColCount(Cols);
        grid->setRowCount(Rows);
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                // The coded grid holds other texts where the codes go, which they must replace.
                const bool replaced = grid == &coded && c >= firstCol && c < firstCol + cols && r > 0;
                grid->setCells(c, r, replaced ? QStringLiteral("old %1").arg(r) : text(c, r));
            }
        }
        // Both grids get a red cell in the first coded column before the codes arrive; it must
        // stay.
        grid->setCellColor(firstCol, 2, Qt::red);
        // Both grids sort descending by column 0 before the codes, so the codes must land on the
        // rows as shown.
        if (sortedBefore)
            QVERIFY(grid->sortRowsByNumber(0, false));
    }
    process(coded);
    // The codes of the columns in grid rows, over a table with the shared texts once and a text never used.
    std::vector<QString> table{QStringLiteral("unused")};
    std::vector<quint32> codes;
    for (int c = firstCol; c < firstCol + cols; ++c) {
        for (int r = 0; r < Rows; ++r) {
            // Columns past the last one get empty texts, so each column has a code for every row.
            const QString cell = c < Cols ? texts.cells(c, r) : QString();
            const auto found = std::find(table.begin(), table.end(), cell);
            codes.push_back(quint32(found - table.begin()));
            if (found == table.end())
                table.push_back(cell);
        }
    }
    // The codes are laid out column after column, one per row, from firstCol.
    coded.adoptCodedColumns(firstCol, cols, std::move(table), std::move(codes));

    // The same change is made to both grids before they are compared.
    for (ExtStringGrid* grid : {&texts, &coded}) {
        if (change == QLatin1String("set")) {
            grid->setCells(firstCol, 3, QStringLiteral("x"));
        } else if (change == QLatin1String("sort")) {
            QVERIFY(grid->sortRowsByNumber(firstCol, true));
        } else if (change == QLatin1String("sortText")) {
            QVERIFY(grid->sortRowsByNumber(1, true));
        } else if (change == QLatin1String("delete")) {
            grid->deleteRows(2, 3);
        } else if (change == QLatin1String("grow")) {
            grid->setRowCount(Rows + 2);
            // Row 9 is the last of the ten rows.
            grid->setCells(firstCol, Rows + 1, QStringLiteral("7"));
        }
        process(*grid);
    }
    QCOMPARE(coded.rowCount(), texts.rowCount());
    for (int c = 0; c < Cols; ++c) {
        for (int r = 0; r < texts.rowCount(); ++r)
            QCOMPARE(coded.cells(c, r), texts.cells(c, r));
        QCOMPARE(coded.gridModel()->titleLevels(c), texts.gridModel()->titleLevels(c));
        QCOMPARE(coded.columnWidth(c), texts.columnWidth(c));
    }
    // A title given by codes is still found by its text.
    QCOMPARE(coded.findColumn(QStringLiteral("组|列3")), 3);
    QCOMPARE(coded.cellColor(firstCol, 2), texts.cellColor(firstCol, 2));
}

void tst_ExtStringGrid::largeGrid()
{
    // 3500 data rows plus the title row, 300 columns.
    constexpr int Rows = 3501;
    constexpr int Cols = 300;
    ExtStringGrid grid;
    grid.resize(800, 600);
    grid.setRowCount(Rows);
    grid.setColCount(8);
    // Cell writes between beginUpdate and endUpdate are applied as one update.
    grid.beginUpdate();
    for (int r = 1; r < Rows; ++r) {
        for (int c = 0; c < 8; ++c)
            grid.setCells(c, r, QString::number(r * 10 + c));
    }
    grid.endUpdate();
    // The analysis columns: half stored, half computed.
    for (int c = 8; c < Cols; ++c) {
        // Titles share the group level in tens of columns: columns 80 to 89 fall under group 8.
        const int col = grid.appendColumn(QStringLiteral("统计数据|组%1|%2").arg(c / 10).arg(c), 25);
        // Even columns are computed as row + column and coloured red when that sum is a multiple
        // of 7; odd columns store the row number.
        if (col % 2 == 0) {
            grid.setColumnProvider(col, [](int column, int row, ExtGridCell& cell) {
                cell.text = QString::number(row + column);
                if ((row + column) % 7 == 0)
                    cell.background = Qt::red;
            });
        } else {
            grid.beginUpdate();
            for (int r = 1; r < Rows; ++r)
                grid.setCells(col, r, QString::number(r));
            grid.endUpdate();
        }
    }
    QCOMPARE(grid.colCount(), Cols);
    // Column 7 of row 3500 is 3500 × 10 + 7 = 35007.
    QCOMPARE(grid.cells(7, 3500), QStringLiteral("35007"));
    // Column 298 is computed: 3500 + 298 = 3798.
    QCOMPARE(grid.cells(298, 3500), QStringLiteral("3798"));
    // Column 299 is stored and reads its row number.
    QCOMPARE(grid.cells(299, 1234), QStringLiteral("1234"));
    // Column 100, row 5: 105 is 7 × 15, so red; 106 is not.
    QCOMPARE(grid.cellColor(100, 5), QColor(Qt::red));
    QVERIFY(!grid.hasCellColor(100, 6));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The current cell near the right and bottom scrolls the grid there before it is grabbed.
    grid.setCurrentCell(250, Rows - 1);
    QVERIFY(!grid.grab().isNull());
}

void tst_ExtStringGrid::columnsWidenToTheirTexts()
{
    ExtStringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(4);
    grid.setDefaultColWidth(25);
    grid.setColumnWidth(1, 40);
    // Metrics for plain cells, bold cells and titles, each of which measures its own way.
    const QFontMetrics cells(grid.font());
    QFont boldFont = grid.font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const QFontMetrics titles(grid.titleHeader()->font());

    // Short texts keep the given widths.
    grid.setCells(0, 1, QStringLiteral("1"));
    grid.setCells(1, 1, QStringLiteral("2"));
    process(grid);
    QCOMPARE(grid.columnWidth(0), 25);
    QCOMPARE(grid.columnWidth(1), 40);

    // Longer ones widen their column, titles (their last level) in the title font, bold cells in bold.
    grid.setCells(0, 2, QStringLiteral("20.020.0"));
    grid.setTitle(1, QStringLiteral("上层|出现次数合计"));
    grid.setCells(2, 3, QStringLiteral("100.00"));
    grid.setCellFont(2, 3, QColor(), true);
    grid.setCells(3, 2, QStringLiteral("1.00"));
    grid.setCells(3, 3, QStringLiteral("0000")); // same length, wider in most fonts
    process(grid);
    QVERIFY(grid.columnWidth(0) >= cells.horizontalAdvance(QStringLiteral("20.020.0")));
    QVERIFY(grid.columnWidth(1) >= titles.horizontalAdvance(QStringLiteral("出现次数合计")));
    // Only the last level counts: the column is narrower than the whole title with its upper
    // level.
    QVERIFY(grid.columnWidth(1) < titles.horizontalAdvance(QStringLiteral("上层|出现次数合计")));
    QVERIFY(grid.columnWidth(2) >= bold.horizontalAdvance(QStringLiteral("100.00")));
    QVERIFY(grid.columnWidth(3) >= cells.horizontalAdvance(QStringLiteral("0000")));

    // A new fill narrows again, down to the given width; a column shown again has its width.
    grid.clear();
    grid.setColumnWidth(1, 40);
    // The column is hidden when its text arrives and shown later; it must then fit that text.
    grid.setColumnVisible(0, false);
    grid.setCells(0, 1, QStringLiteral("123456789"));
    process(grid);
    grid.setColumnVisible(0, true);
    process(grid);
    QVERIFY(grid.columnWidth(0) >= cells.horizontalAdvance(QStringLiteral("123456789")));
    // Given widths come back; columns without one get the default 25.
    QCOMPARE(grid.columnWidth(1), 40);
    QCOMPARE(grid.columnWidth(2), 25);

    // A change of one cell can widen its column but leaves the rest as measured.
    const int before = grid.columnWidth(0);
    grid.setCells(0, 2, QStringLiteral("1"));
    process(grid);
    // A shorter text does not narrow the column.
    QCOMPARE(grid.columnWidth(0), before);
    grid.setCells(0, 3, QStringLiteral("123456789123456789"));
    process(grid);
    QVERIFY(grid.columnWidth(0) >= cells.horizontalAdvance(QStringLiteral("123456789123456789")));

    // Switched off, only titles widen their columns.
    grid.setCellsWidenColumns(false);
    // Switching cells off at once narrows the column back to the default width.
    QCOMPARE(grid.columnWidth(0), 25);
    grid.setTitle(2, QStringLiteral("出现次数合计"));
    grid.setCells(2, 3, QStringLiteral("123456789123456789"));
    process(grid);
    QVERIFY(grid.columnWidth(2) >= titles.horizontalAdvance(QStringLiteral("出现次数合计")));
    // The title widens column 2 and the long cell does not.
    QVERIFY(grid.columnWidth(2) < cells.horizontalAdvance(QStringLiteral("123456789123456789")));
}

void tst_ExtStringGrid::codedColumnsWidenAsTheirTexts_data()
{
    QTest::addColumn<QStringList>("cells"); // rows 1 … of one column, title "t"
    QTest::addColumn<bool>("sorted");
    // Several lengths repeat, and the longest text, "8.8.8", comes late.
    const QStringList repeats{"7", "12", "7", "888", "12", "888", "7", "8.8.8", "12", "8.8.8"};
    QTest::newRow("widest late and repeated") << repeats << false;
    // More texts of the greatest length than the scan keeps candidates for: the widest comes last.
    QTest::newRow("many of one length") << QStringList{"111", "111", "1.1", "111", "i1i", "1.1", "iii", "i1i",
                                                       "1i1", "1.1", "iii", "1i1", "000", "111", "000"}
                                        << false;
    // Wide characters make shorter texts wider than longer digit strings.
    QTest::newRow("wide characters") << QStringList{"合计", "99", "合计", "平均值", "99", "平均值", "12345"} << false;
    // The column is sorted before it is measured.
    QTest::newRow("sorted rows") << QStringList{"3", "10", "3", "200", "10", "200", "3", "1000", "1000"} << true;
}

void tst_ExtStringGrid::codedColumnsWidenAsTheirTexts()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, sorted);
    // Texts written one by one against the same texts as codes, where each repeat of a text has a code of its
    // own every other time (a table need not hold a text once only).
    ExtStringGrid plain;
    ExtStringGrid coded;
    for (ExtStringGrid* grid : {&plain, &coded})
        grid->setDefaultColWidth(5);
    // One column: the title "t" then the cells, written one by one.
    fillGrid(plain, {QStringList{"t"} + cells}, false);
    // The table starts with the empty text and the title, whose code is 1.
    std::vector<QString> texts{QString(), QStringLiteral("t")};
    std::vector<quint32> codes{1};
    for (qsizetype r = 0; r < cells.size(); ++r) {
        const auto found = std::find(texts.begin(), texts.end(), cells[r]);
        codes.push_back(quint32(found - texts.begin()));
        // On odd rows a text gets a new entry even when already there: "7", "12", "7", "888",
        // "12", "888" get codes 2, 3, 2, 4, 3, 5, where 5 holds a second "888".
        if (found == texts.end() || r % 2 == 1) {
            codes.back() = quint32(texts.size());
            texts.push_back(cells[r]);
        }
    }
    // Rows are the cells plus the title row, in one column.
    coded.adoptCodedCells(int(cells.size()) + 1, 1, std::move(texts), std::move(codes));
    for (ExtStringGrid* grid : {&plain, &coded}) {
        // Both grids sort descending by their only column.
        if (sorted)
            QVERIFY(grid->gridModel()->sortRowsByNumber(0, false));
        process(*grid);
    }
    QVERIFY(plain.columnWidth(0) > 5);
    // The widest text widens the coded column exactly as much as the plain one.
    QCOMPARE(coded.columnWidth(0), plain.columnWidth(0));
}

void tst_ExtStringGrid::storedTextsVisitedOncePerCode()
{
    ExtStringGrid grid;
    // Column 0: a, b, a (code 1 again), b (a code of its own); column 1 plain texts.
    grid.adoptCodedCells(5, 1, {QString(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")},
                         {0, 1, 2, 1, 3});
    // A second column is added after the codes; it holds plain texts.
    grid.setColCount(2);
    grid.setCells(1, 2, QStringLiteral("x"));
    const auto visited = [&grid](int col, int first, int last) {
        QStringList seen;
        grid.gridModel()->visitStoredTexts(col, first, last, [&seen](int row, const QString& text) {
            seen << QString::number(row) + QLatin1Char(':') + text;
        });
        return seen;
    };
    // Codes 0, 1, 2, 1, 3 cover rows 0 to 4; row 3 repeats code 1 and is skipped, while row 4 has
    // code 3 of its own and is visited though its text is also "b".
    QCOMPARE(visited(0, 0, 4), (QStringList{"0:", "1:a", "2:b", "4:b"}));
    // From row 3 on, code 1 is met first at row 3, so it is visited; the range is cut at the last
    // row, 4.
    QCOMPARE(visited(0, 3, 9), (QStringList{"3:a", "4:b"}));
    // A plain column visits every row in range, unstored rows included with an empty text.
    QCOMPARE(visited(1, 1, 3), (QStringList{"1:", "2:x", "3:"}));
    // Column 2 does not exist, so nothing is visited.
    QCOMPARE(visited(2, 0, 4), QStringList());
}

namespace {

// What is done to a grid, in the order given.
enum GridStep {
    FillWide,     // cells adopted as codes, some wider than any given width
    FillNarrow,   // the same columns refilled with short texts
    FillCells,    // the wide texts written cell by cell
    GivenWidths,  // widths given after a fill, as a window sets up its columns
    DefaultWidth, // a new default width
    ShortCell,    // one cell of the widest column shortened: the column stays as wide
    LongCell,     // one cell made the widest of its column
    FewerRows,    // rows removed
    // The font grows to 20 pixels, so texts and titles must be measured again.
    LargerFont,
    TitlesOnly,  // cells no longer widen their columns
    FixedColumn, // the first column fixed
    ReadWidths,  // the hidden grid's widths read through the grid, against the shown one's
};

// header true reads the section sizes the header has; false asks the grid's columnWidth.
QList<int> columnWidths(const ExtStringGrid& grid, bool header)
{
    QList<int> widths;
    for (int c = 0; c < grid.colCount(); ++c)
        widths << (header ? grid.horizontalHeader()->sectionSize(c) : grid.columnWidth(c));
    return widths;
}

void applyStep(ExtStringGrid& grid, int step)
{
    // Three columns of four rows each, title first; some cells and a title are wider than any
    // given width.
    const std::vector<QStringList> wide{
        {"期号", "1", "22", "333333333"}, {"t", "5", "66", "7"}, {"合计平均值", "8", "9", "10"}};
    switch (step) {
    case FillWide:
        adoptAsCodes(grid, wide);
        break;
    case FillNarrow:
        // Same titles except the last, now short, and only short cells.
        adoptAsCodes(grid, {{"期号", "1", "2", "3"}, {"t", "5", "6", "7"}, {"x", "8", "9", "10"}});
        break;
    case FillCells:
        fillGrid(grid, wide, false);
        break;
    case GivenWidths:
        // Widths given after a fill; texts wider than these still widen their columns.
        grid.setColumnWidth(0, 30);
        grid.setColumnWidth(1, 90);
        break;
    case DefaultWidth:
        grid.setDefaultColWidth(20);
        break;
    case ShortCell:
        // Column 0's widest cell becomes short; the column keeps its width.
        grid.setCells(0, 3, QStringLiteral("1"));
        break;
    case LongCell:
        // A twelve-digit text makes column 1 wider than before.
        grid.setCells(1, 2, QStringLiteral("123456789012"));
        break;
    case FewerRows:
        grid.setRowCount(2);
        break;
    case LargerFont: {
        QFont larger = grid.font();
        larger.setPixelSize(20);
        grid.setFont(larger);
        break;
    }
    case TitlesOnly:
        grid.setCellsWidenColumns(false);
        break;
    case FixedColumn:
        grid.setFixedCols(1);
        break;
    case ReadWidths:
        break;
    }
}

} // namespace

void tst_ExtStringGrid::hiddenGridFitsAsAShownOne_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("adopted") << QList<int>{FillWide};
    QTest::newRow("refilled narrower") << QList<int>{FillWide, FillNarrow};
    QTest::newRow("window's order") << QList<int>{DefaultWidth, FillWide, GivenWidths};
    QTest::newRow("cell by cell") << QList<int>{FillCells, GivenWidths};
    QTest::newRow("one cell shortened after a fill") << QList<int>{FillWide, ShortCell};
    QTest::newRow("one cell widened after a fill") << QList<int>{FillNarrow, LongCell};
    QTest::newRow("read while hidden") << QList<int>{FillWide, ReadWidths, ShortCell, FillNarrow, ReadWidths};
    QTest::newRow("rows removed") << QList<int>{FillWide, FewerRows};
    QTest::newRow("font and titles only") << QList<int>{FillWide, LargerFont, TitlesOnly};
    QTest::newRow("fixed column") << QList<int>{FixedColumn, FillWide, GivenWidths};
}

// A grid hidden in a shown window (another tab's) may put off measuring its texts; once shown, or when its
// widths are read, it has the widths a grid shown all along has.
void tst_ExtStringGrid::hiddenGridFitsAsAShownOne()
{
    QFETCH(QList<int>, steps);
    QWidget window;
    // Both grids belong to one window; one is hidden before the window shows.
    auto* shown = new ExtStringGrid(&window);
    auto* hidden = new ExtStringGrid(&window);
    shown->setGeometry(0, 0, 300, 150);
    hidden->setGeometry(0, 160, 300, 150);
    hidden->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int step : steps) {
        for (ExtStringGrid* grid : {shown, hidden}) {
            // Each step reaches both grids and both are processed before the next one.
            applyStep(*grid, step);
            process(*grid);
        }
        if (step == ReadWidths)
            QCOMPARE(columnWidths(*hidden, false), columnWidths(*shown, true));
    }
    // The header has the widths as soon as the grid shows, before it is painted.
    const QList<int> expected = columnWidths(*shown, true);
    QVERIFY(!hidden->isVisible());
    hidden->show();
    // Right after show, before any event runs, the header already has the widths.
    QCOMPARE(columnWidths(*hidden, true), expected);
    // Title row height and scroll range match too.
    QCOMPARE(hidden->titleHeader()->height(), shown->titleHeader()->height());
    QCOMPARE(hidden->horizontalScrollBar()->maximum(), shown->horizontalScrollBar()->maximum());
    process(*hidden);
    QCOMPARE(columnWidths(*hidden, true), expected);
    if (shown->fixedCols() > 0)
        QCOMPARE(hidden->findChild<QTableView*>()->width(), shown->findChild<QTableView*>()->width());
}

namespace {

// The tooltip over cell (col, row), in plain text; empty when the cell shows none.
QString tooltipOver(ExtStringGrid& grid, int col, int row)
{
    // A tooltip goes a moment after it is told to.
    QToolTip::hideText();
    // The wait is bounded; if the old tooltip stays, the marker text makes the calling compare
    // fail.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<still shown>");
    const QPoint at = grid.visualRect(grid.gridModel()->index(row, col)).center();
    // A tooltip request at the cell's centre, sent straight to the viewport.
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid.viewport(), &help);
    // The tooltip's text is read through the rich-text parser so markup does not enter the
    // comparison.
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText() : QString();
}

} // namespace

// A long list stops widening its column at the most width, so the columns after it stay in view, and shows
// whole as the tooltip of its cell while the column cuts it; short texts, and columns without a most width,
// are as before.
void tst_ExtStringGrid::mostWidthCutsLongTextsIntoTooltips()
{
    ExtStringGrid grid;
    QVERIFY(shownSmallGrid(grid, 4, 4));
    QStringList numbers;
    for (int n = 1; n <= 40; ++n)
        numbers << QString::number(n);
    // Forty numbers joined by a comma and two spaces, more than 400 pixels wide.
    const QString list = numbers.join(QStringLiteral(",  "));
    const QFontMetrics cells(grid.font());
    QVERIFY(cells.horizontalAdvance(list) > 400);
    grid.setColumnWidth(1, 30);
    // Column 1 is given 30 and at most 80, so the list widens it to 80 and no further.
    grid.setColumnMostWidth(1, 80);
    grid.setColumnWidth(2, 60);
    grid.setColumnMostWidth(2, 40); // below the least: the least counts
    grid.setCells(1, 1, list);
    grid.setCells(1, 2, QStringLiteral("7"));
    grid.setCells(2, 1, list);
    // Column 3 has no most width and widens to its text.
    grid.setCells(3, 1, QStringLiteral("1,2,3"));
    process(grid);
    QCOMPARE(grid.columnWidth(1), 80);
    QCOMPARE(grid.columnWidth(2), 60);
    QVERIFY(grid.columnWidth(3) >= cells.horizontalAdvance(QStringLiteral("1,2,3")));
    // All columns together still fit in the viewport.
    QVERIFY(grid.horizontalHeader()->length() <= grid.viewport()->width());

    // Cut cells show the whole list as a tooltip; short "7" and fully shown "1,2,3" show none.
    QCOMPARE(tooltipOver(grid, 1, 1), list);
    QCOMPARE(tooltipOver(grid, 2, 1), list);
    QCOMPARE(tooltipOver(grid, 1, 2), QString());
    QCOMPARE(tooltipOver(grid, 3, 1), QString());

    // Widened by the user so that the list fits, it needs no tooltip.
    grid.horizontalHeader()->resizeSection(1, cells.horizontalAdvance(list) + 20);
    process(grid);
    QCOMPARE(tooltipOver(grid, 1, 1), QString());
    QToolTip::hideText();
}

// A list of millions of characters (a condition list of every pattern) is drawn, measured and given as a tooltip
// by its beginning: the column is as wide as for that beginning and the tooltip ends with "…".
void tst_ExtStringGrid::hugeTextsShowTheirBeginning()
{
    ExtStringGrid grid;
    QVERIFY(shownSmallGrid(grid, 4, 3));
    // Seven characters a million times over: seven million characters.
    const QString huge = QStringLiteral("110222 ").repeated(1'000'000);
    // ShownTextChars characters from the start is what the grid draws and measures.
    const QString beginning = huge.left(ExtStringGrid::ShownTextChars);
    grid.setColumnMostWidth(1, 80);
    grid.setCells(1, 1, huge);
    grid.setCells(2, 1, huge);
    grid.setCells(3, 1, beginning);
    process(grid);
    QCOMPARE(grid.columnWidth(1), 80);
    // Column 2, with no most width, is as wide as column 3, which holds only the beginning.
    QCOMPARE(grid.columnWidth(2), grid.columnWidth(3));
    // The tooltip is the beginning followed by an ellipsis character.
    QCOMPARE(tooltipOver(grid, 1, 1), beginning + u'…');
    QVERIFY(!grid.grab().isNull());
    QToolTip::hideText();
}

// A column removed takes its most width with it: a column appended later in its place, as a grid's column groups
// are, widens to its texts again.
void tst_ExtStringGrid::mostWidthGoesWithItsColumn()
{
    ExtStringGrid grid;
    QVERIFY(shownSmallGrid(grid, 4, 3));
    const QString sums = QStringLiteral("123456789012345678901234567890");
    const QFontMetrics cells(grid.font());
    // The most width is set on column 3, which setColCount(3) then removes.
    grid.setColumnMostWidth(3, 40);
    grid.setColCount(3);
    // The group is appended where column 3 was.
    QCOMPARE(grid.addColumnGroup(QStringLiteral("和值"), 1), 3);
    grid.setColumnWidth(3, 20);
    grid.setCells(3, 1, sums);
    process(grid);
    // The new column 3 has no most width.
    QCOMPARE(grid.columnMostWidth(3), 0);
    QVERIFY(grid.columnWidth(3) >= cells.horizontalAdvance(sums));
    // It is wide enough for all of its text, so no tooltip is shown.
    QCOMPARE(tooltipOver(grid, 3, 1), QString());
}

TAVRIN_TEST_MAIN(tst_ExtStringGrid)
#include "tst_ExtStringGrid.moc"
