/*
 * Checks the zone helpers in AreaZones: the default scheme, checks on the zone rows, reading and
 * printing number lists, building a scheme from rows, and the quick-button number sets. Number
 * sets are std::bitset<34> indexed directly by red number, with bit 0 unused. Row checks report
 * the first bad row and a status text from SchemeTexts.
 */
#include "schemes/areaZones.h"
#include "schemes/schemeTexts.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace AreaZones;

namespace {

// Prints the set bits from 1 to 33 in rising order, separated by spaces; bit 0 is never printed.
QString numbers(const std::bitset<34>& set)
{
    QStringList list;
    for (int n = 1; n <= 33; ++n)
        if (set.test(size_t(n)))
            list << QString::number(n);
    return list.join(QLatin1Char(' '));
}

} // namespace

class tst_areaZones : public QObject
{
    Q_OBJECT
private slots:
    void defaultSchemeIsTheFiveElements()
    {
        const ComAreaFilter scheme = defaultScheme();
        QCOMPARE(scheme.Name, QStringLiteral("五行分析"));
        QCOMPARE(scheme.aCount, 5);
        QCOMPARE(scheme.aName[4], QStringLiteral("土"));
        // Every red in exactly one zone.
        std::bitset<34> all;
        // Summing the zone counts to 33 rules out overlaps, and a union of 33 rules out gaps.
        int count = 0;
        for (int z = 0; z < 5; ++z) {
            all |= pickedNumbers(scheme.aNo[size_t(z)]);
            count += int(pickedNumbers(scheme.aNo[size_t(z)]).count());
        }
        QCOMPARE(count, 33);
        QCOMPARE(int(all.count()), 33);
    }

    void rowChecks_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("status");
        const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
        // Row -1 with an empty status means every row was accepted.
        QTest::newRow("accepted") << two << QStringList{QStringLiteral("1 2"), QStringLiteral("10")} << -1
                                  << QString();
        // "0 0" and "34 40" hold no number in 1..33 and get the no-number status; a blank list
        // gets its own, different status.
        QTest::newRow("zeros") << two << QStringList{QStringLiteral("1"), QStringLiteral("0 0")} << 1
                               << SchemeTexts::ZoneListNoNumberStatus;
        QTest::newRow("beyond 33") << two << QStringList{QStringLiteral("34 40"), QStringLiteral("1")} << 0
                                   << SchemeTexts::ZoneListNoNumberStatus;
        QTest::newRow("blank list") << two << QStringList{QStringLiteral("1"), QStringLiteral("  ")} << 1
                                    << SchemeTexts::ZoneListEmptyStatus;
        // Row 0 has both a blank name and an empty list, and the name status is the one reported.
        QTest::newRow("blank name first") << QStringList{QStringLiteral(" "), QStringLiteral("b")}
                                          << QStringList{QStringLiteral(""), QStringLiteral("1")} << 0
                                          << SchemeTexts::ZoneNameEmptyStatus;
    }
    void rowChecks()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, lists);
        QFETCH(int, row);
        QFETCH(QString, status);
        const RowProblem problem = checkRows(names, lists);
        QCOMPARE(problem.row, row);
        QCOMPARE(problem.status, status);
    }

    void pickerReadsAndWritesLists()
    {
        // Commas, semicolons and spaces all separate numbers; output is two-digit and
        // space-separated, and 0, 34 and non-numbers are dropped.
        QCOMPARE(pickedText(pickedNumbers(QStringLiteral("5,12;33"))), QStringLiteral("05 12 33"));
        QCOMPARE(pickedText(pickedNumbers(QStringLiteral("0 34 x"))), QString());
        // Names and lists are trimmed; with a count of 2, the third list "x" is not kept.
        const ComAreaFilter saved = schemeFromRows(QStringLiteral(" n "), 2, {QStringLiteral(" a "), QStringLiteral("b")},
                                                   {QStringLiteral(" 1 2 "), QStringLiteral("3"), QStringLiteral("x")});
        QCOMPARE(saved.Name, QStringLiteral("n"));
        QCOMPARE(saved.aName[0], QStringLiteral("a"));
        QCOMPARE(saved.aNo[0], QStringLiteral("1 2"));
        QVERIFY(saved.aNo[2].isEmpty());
    }

    void quickButtonSets_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("ticked");
        QString big;
        // big is "17 18 … 33".
        for (int n = 17; n <= 33; ++n)
            big += (big.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(n);
        // Index 0 selects 17..33, 1 selects 1..16, 4 the primes, 8 selects 23..33 and 9 clears
        // all.
        QTest::newRow("大") << 0 << big;
        QTest::newRow("小") << 1 << QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
        QTest::newRow("质") << 4 << QStringLiteral("2 3 5 7 11 13 17 19 23 29 31");
        QTest::newRow("三") << 8 << QStringLiteral("23 24 25 26 27 28 29 30 31 32 33");
        QTest::newRow("清") << 9 << QString();
    }
    void quickButtonSets()
    {
        QFETCH(int, index);
        QFETCH(QString, ticked);
        QCOMPARE(numbers(quickButtonSet(index)), ticked);
    }

    void complementarySetsCoverEveryNumber()
    {
        // Sets 4 and 5 are disjoint and together hold all 33 reds; 1 falls in set 5 because it is
        // not prime. Set 10 holds every red.
        QCOMPARE(int((quickButtonSet(4) | quickButtonSet(5)).count()), 33);
        QVERIFY((quickButtonSet(4) & quickButtonSet(5)).none());
        QVERIFY(quickButtonSet(5).test(1));
        QCOMPARE(int(quickButtonSet(10).count()), 33);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_areaZones)
#include "tst_areaZones.moc"
