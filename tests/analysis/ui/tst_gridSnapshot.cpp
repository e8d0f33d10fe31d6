/*
 * Checks that snapshotOf copies an ExtStringGrid's size, captions, stored cells, provider-computed
 * cells and column visibility, and that GridCopyText works from the copy alone.
 */
#include "analysis/ui/gridSnapshot.h"

#include "platform/ui/ExtStringGrid.h"
#include "tests/support/TestMain.h"

#include <QTest>

class tst_gridSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void copiesCellsAndHiddenColumns();
};

void tst_gridSnapshot::copiesCellsAndHiddenColumns()
{
    ExtStringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    grid.setTitle(0, QStringLiteral("开奖号码|期 号"));
    grid.setCells(1, 2, QStringLiteral("x"));
    grid.setColumnVisible(2, false);
    grid.setColumnProvider(3, [](int, int row, ExtGridCell& cell) { cell.text = QString::number(row * 10); });
    const GridSnapshot snapshot = snapshotOf(grid);
    QCOMPARE(snapshot.rowCount(), 3);
    QCOMPARE(snapshot.colCount(), 4);
    QCOMPARE(snapshot.cell(0, 0), QStringLiteral("开奖号码|期 号"));
    QCOMPARE(snapshot.cell(1, 2), QStringLiteral("x"));
    // Column 3's provider gives row × 10, so row 2 reads 20.
    QCOMPARE(snapshot.cell(3, 2), QStringLiteral("20"));
    QVERIFY(!snapshot.visible(2));
    QVERIFY(snapshot.visible(3));
    // Columns 1 … 3 of rows 1 … 2, with column 2 hidden: "" and 10, then x and 20.
    QCOMPARE(GridCopyText(snapshot, GridRect{1, 1, 3, 2}), QStringLiteral("\t10\r\nx\t20"));
}

TAVRIN_TEST_MAIN(tst_gridSnapshot)
#include "tst_gridSnapshot.moc"
