/*
 * Checks that ShowBetListLines swaps a list widget's page of lines with a single viewport repaint,
 * leaving no selection and the same scroll position and look as a list cleared and refilled with
 * addItems. Two widgets are set up the same way. The first is refilled through ShowBetListLines
 * while a paint-counting filter watches it, and the second is refilled the plain way. The two are
 * compared once pending events are handled.
 */
#include "betting/ui/betListLines.h"
#include "tests/support/TestMain.h"

#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

namespace {

// Event filter that counts paint events reaching the object it is installed on; it never consumes
// them, so painting goes on as usual.
class ViewportPaints : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

QStringList pageLines(int first, int count)
{
    QStringList lines;
    for (int i = first; i < first + count; ++i)
        lines << QStringLiteral("%1 02 03 04 05 06+07").arg(i % 100, 2, 10, QLatin1Char('0'));
    return lines;
}

// Handles what is pending, the views' delayed layouts (timed at 0 ms) with the repaints they ask for included.
void settleList()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

class tst_betListLines : public QObject
{
    Q_OBJECT

private slots:
    void pagePaintedOnce_data();
    void pagePaintedOnce();
};

void tst_betListLines::pagePaintedOnce_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("a full page after a full page") << 100 << 100;
    QTest::newRow("the shorter last page") << 100 << 88;
    QTest::newRow("a full page after the last") << 88 << 100;
    QTest::newRow("an empty list") << 100 << 0;
}

// A page is shown with nothing selected and painted once; it looks, and stays scrolled, as a list filled the plain
// way (cleared, filled and left to lay itself out).
void tst_betListLines::pagePaintedOnce()
{
    QFETCH(int, before);
    QFETCH(int, after);
    const auto shownList = [before](QListWidget& list) {
        list.setUniformItemSizes(true);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.resize(170, 400);
        ShowBetListLines(&list, pageLines(0, before));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Both lists start scrolled to the end with their last row selected, so the new page has
        // to drop the selection and end at the same scroll value as the plain refill.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        if (before > 0)
            list.item(before - 1)->setSelected(true);
        settleList();
    };
    QListWidget list;
    shownList(list);
    QListWidget plain;
    shownList(plain);

    // The filter is installed only after both lists have settled, so paints from the first page
    // are not counted.
    ViewportPaints paints;
    list.viewport()->installEventFilter(&paints);
    const QStringList lines = pageLines(before, after);
    ShowBetListLines(&list, lines);
    settleList();
    plain.clear();
    plain.addItems(lines);
    settleList();

    QCOMPARE(paints.count, 1);
    QCOMPARE(list.count(), after);
    for (int row = 0; row < after; ++row)
        QCOMPARE(list.item(row)->text(), lines.at(row));
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.verticalScrollBar()->value(), plain.verticalScrollBar()->value());
    QCOMPARE(list.grab().toImage(), plain.grab().toImage());
}

TAVRIN_TEST_MAIN(tst_betListLines)
#include "tst_betListLines.moc"
