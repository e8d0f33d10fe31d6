/*
 * Tests TrendSequenceTable, an editable table built from a typed trend sequence. Row 0 holds
 * action labels. Each data row holds a number, a value and insert and delete cells, and a trailing
 * row without a number takes a new value. pick, insertBefore and remove change rows by their
 * number, and joined and preview turn the rows back into text.
 */
#include "stats/detail/trendSequence.h"
#include "tests/support/TestMain.h"

#include <QTest>

namespace {

// The 走势 cells of the data rows, with "|" for a numbered row and "." for a row without a number.
QString shape(const TrendSequenceTable& t)
{
    QStringList rows;
    for (int r = 1; r < t.rowCount(); ++r) {
        // A row counts as numbered when its number cell shows its own row index; the trailing
        // entry row shows none.
        const bool numbered = t.cell(TrendSequenceTable::NumberColumn, r) == QString::number(r);
        // Each row becomes a prefix plus its value: a numbered row holding 3 gives "|3", and the
        // empty entry row gives ".".
        rows << (numbered ? QStringLiteral("|") : QStringLiteral(".")) + t.cell(TrendSequenceTable::ValueColumn, r);
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

class tst_trendSequence : public QObject
{
    Q_OBJECT

private slots:
    void opening_data();
    void opening();
    void editing_data();
    void editing();
    void deleteTheOnlyRow();
};

void tst_trendSequence::opening_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("preview");
    // Spaces around the text are dropped, and the preview puts a space after each value.
    QTest::newRow("3 5 3") << " 3 5 3 " << "|3 |5 |3 ." << "走势预览：3 5 3 ";
    QTest::newRow("nothing") << "  " << "." << "走势预览：";
    // Any non-digit separates values and leading zeros go, so 7a08 gives 7 and 8.
    QTest::newRow("letters separate") << "7a08" << "|7 |8 ." << "走势预览：7 8 ";
}

void tst_trendSequence::opening()
{
    QFETCH(QString, edit);
    QFETCH(QString, shape);
    QFETCH(QString, preview);
    const TrendSequenceTable t(edit);
    QCOMPARE(t.cell(TrendSequenceTable::InsertColumn, 0), QStringLiteral("插入"));
    QCOMPARE(::shape(t), shape);
    QCOMPARE(t.preview(), preview);
    if (t.rowCount() > 2)
        QCOMPARE(t.cell(TrendSequenceTable::DeleteColumn, 1), QStringLiteral("删除"));
}

void tst_trendSequence::editing_data()
{
    // Steps: "p<row>=<value>" picks, "i<row>" inserts, "d<row>" deletes.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("joined");
    // Picking into the entry row, row 4 for 3 5 3, turns it into a value row and adds a new empty
    // row.
    QTest::newRow("pick in the last row appends one") << "p4=7" << "|3 |5 |3 |7 ." << "3 5 3 7  ";
    QTest::newRow("the empty item changes no cell") << "p2=" << "|3 |5 |3 ." << "3 5 3  ";
    // After an insert, the rows below are numbered again, the former entry row included.
    QTest::newRow("insert before row 2") << "p4=7 i2" << "|3 | |5 |3 |7 |" << "3  5 3 7  ";
    QTest::newRow("insert before the empty row moves it") << "i4" << "|3 |5 |3 . |" << "3 5 3   ";
    QTest::newRow("delete renumbers, the empty row too") << "d1" << "|5 |3 |" << "5 3  ";
    // Row 0 is the label row and rows past the end do not exist, so each of these steps leaves the
    // table as it was.
    QTest::newRow("row 0 and past the end change nothing") << "i0 d0 i9 d9 p9=1" << "|3 |5 |3 ." << "3 5 3  ";
}

void tst_trendSequence::editing()
{
    QFETCH(QString, steps);
    QFETCH(QString, shape);
    QFETCH(QString, joined);
    TrendSequenceTable t(QStringLiteral("3 5 3"));
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        const QString arg = step.mid(1);
        // Each step is dispatched by its first letter; any other letter does nothing.
        switch (step.at(0).toLatin1()) {
        case 'p':
            // section splits "p4=7" into row 4 and value 7, and "p2=" gives an empty value.
            t.pick(arg.section(QLatin1Char('='), 0, 0).toInt(), arg.section(QLatin1Char('='), 1));
            break;
        case 'i':
            t.insertBefore(arg.toInt());
            break;
        case 'd':
            t.remove(arg.toInt());
            break;
        }
    }
    QCOMPARE(::shape(t), shape);
    QCOMPARE(t.joined(), joined);
}

void tst_trendSequence::deleteTheOnlyRow()
{
    TrendSequenceTable t(QStringLiteral("4"));
    // The first remove takes the value row and the second takes the entry row that moved up into
    // row 1; both report success.
    QVERIFY(t.remove(1));
    QVERIFY(t.remove(1));
    // Even then the table keeps its label row and one empty row.
    QCOMPARE(t.rowCount(), 2);
    for (int c = 0; c < TrendSequenceTable::ColumnCount; ++c)
        QVERIFY(t.cell(c, 1).isEmpty());
    QVERIFY(t.joined().trimmed().isEmpty());
}

TAVRIN_TEST_GUILESS_MAIN(tst_trendSequence)
#include "tst_trendSequence.moc"
