/*
 * Tests the paste-menu helpers. It covers the neighbour and isolated number lists built from a
 * draw's reds, and the menus built from user area and matrix schemes alongside the fixed interval
 * and remainder menus. It also covers the count menus, tail digits picked by omission, and the
 * hot/cold and frequency lists drawn from a history. Generated menus are checked through captions,
 * list texts and hints, and find locates entries by caption so a check does not depend on the
 * order of other entries.
 */
#include "betting/filter/pasteMenus.h"
#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Returns a pointer into items, valid only while that list lives unchanged, or nullptr when no
// caption matches.
const PasteMenuItem* find(const QList<PasteMenuItem>& items, const QString& caption)
{
    for (const PasteMenuItem& i : items) {
        if (i.caption == caption)
            return &i;
    }
    return nullptr;
}

} // namespace

class tst_pasteMenus : public QObject
{
    Q_OBJECT

private slots:
    void neighbours()
    {
        // Left neighbours are each red minus one with 0 dropped, so 1 gives nothing and 6 gives 5,
        // a red that stays listed. Right neighbours drop 34. Isolated numbers are the numbers of
        // 1..33 that are neither reds nor any neighbour.
        const std::array<int, 6> reds{1, 5, 6, 20, 32, 33};
        QCOMPARE(leftNeighbours(reds), QStringLiteral("4 5 19 31 32"));
        QCOMPARE(rightNeighbours(reds), QStringLiteral("2 6 7 21 33"));
        QCOMPARE(bothNeighbours(reds), QStringLiteral("2 4 5 6 7 19 21 31 32 33"));
        QCOMPARE(isolatedNumbers(reds), QStringLiteral("3 8 9 10 11 12 13 14 15 16 17 18 22 23 24 25 26 27 28 29 30"));
        // The one record holds the period, six reds and a blue, and latestReds must return those
        // six reds in order.
        const DrawHistoryData history = DrawHistoryData::build({{2020001, 1, 5, 6, 20, 32, 33, 7}});
        QCOMPARE(latestReds(history), reds);
    }

    void generatedMenus()
    {
        UserSchemes schemes;
        ComAreaFilter area;
        area.Name = "区";
        area.aCount = 2;
        // The area numbers are given in two separator styles, and the first list is expected back
        // exactly as typed.
        area.aName = {"甲", "乙"};
        area.aNo = {"01,02", "3 4"};
        schemes.AreaSchemes.push_back(area);
        HLTFilter matrix;
        matrix.Name = "M";
        matrix.RowCount = 2;
        matrix.ColCount = 3;
        // Worked layout: numbers 1..16 lie in row 1 and 17..33 in row 2, while column 1 + k % 3
        // puts the multiples of 3 in column 1, giving the list checked below.
        for (int k = 1; k <= 33; ++k) {
            matrix.Row[k] = k <= 16 ? 1 : 2;
            matrix.Col[k] = 1 + k % 3;
        }
        schemes.MatrixSchemes.push_back(matrix);

        const QList<PasteMenuItem> menus = BuildPasteMenus(schemes);
        // Four top-level menus are expected: the custom areas first, the matrix schemes second,
        // then two fixed menus holding the interval splits and the remainder groups.
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0].caption, QStringLiteral("自定区间"));
        QCOMPARE(menus[0].items[0].items[0].list, QStringLiteral("01,02"));
        QCOMPARE(menus[0].items[0].items[1].caption, QStringLiteral("乙"));
        const PasteMenuItem& m = menus[1].items[0];
        QCOMPARE(m.items[0].caption, QStringLiteral("行"));
        QCOMPARE(m.items[0].items.size(), 2);
        QCOMPARE(m.items[0].items[1].caption, QStringLiteral("第2行"));
        QCOMPARE(m.items[0].items[1].list,
                 numberListText({17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}));
        QCOMPARE(m.items[1].items[0].caption, QStringLiteral("第1列"));
        QCOMPARE(m.items[1].items[0].list, QStringLiteral("3 6 9 12 15 18 21 24 27 30 33"));

        const PasteMenuItem* two = find(menus[2].items, "2区间");
        QVERIFY(two);
        QCOMPARE(two->items[0].caption, QStringLiteral("2区间的第1区"));
        // The 2-interval split halves 1..33 into 1..16 and 17..33.
        QCOMPARE(two->items[0].list, countRange(1, 16));
        QCOMPARE(two->items[1].list, countRange(17, 33));
        QCOMPARE(menus[2].items.size(), 10);
        const PasteMenuItem* three = find(menus[3].items, "除3余数");
        QVERIFY(three);
        QCOMPARE(three->items[1].caption, QStringLiteral("除3余1"));
        QCOMPARE(three->items[1].list, QStringLiteral("1 4 7 10 13 16 19 22 25 28 31"));
        // For remainder items the hint repeats the number list.
        QCOMPARE(three->items[1].hint, three->items[1].list);
        QCOMPARE(find(menus[3].items, "除11余数")->items.size(), 11);

        ControlState memo;
        memo.text = "1 2\n3 4";
        // Applying an item to a memo replaces its whole text with the item's list, and the two
        // lines already there are not kept.
        PasteMenuItemHint(memo, 2, three->items[1]);
        QCOMPARE(memo.text, three->items[1].list);
    }

    void countMenu()
    {
        const QList<PasteMenuItem> items = comNoItems();
        // Each top-level caption is a start count and its sub-items are end counts, so "2" with
        // its fourth item "5" spans "2 3 4 5".
        const PasteMenuItem* two = find(items, "2");
        QVERIFY(two);
        QCOMPARE(two->objectName, QStringLiteral("N210"));
        const PasteMenuItem& five = two->items[3];
        QCOMPARE(five.objectName, QStringLiteral("N57"));
        QCOMPARE(countRange(two->caption.toInt(), five.caption.toInt()), QStringLiteral("2 3 4 5"));
        const PasteMenuItem* zero = find(items, "0");
        QCOMPARE(countRange(zero->caption.toInt(), zero->items[0].caption.toInt()), QStringLiteral("0"));
        // The counts run from 0 to 6, so "0" offers seven end counts, and the prime and composite
        // entries split that same 0..6 range.
        QCOMPARE(zero->items.size(), 7);
        QCOMPARE(find(items, "质数个")->list, QStringLiteral("2 3 5"));
        QCOMPARE(find(items, "合数个")->list, QStringLiteral("0 1 4 6"));
        QCOMPARE(find(items, "6")->list, QStringLiteral("6"));
        QCOMPARE(pm1Items().size(), 20);
        QCOMPARE(pm2Items().size(), 7);
        QCOMPARE(pm1OtherTargets().first().tag, 2);
    }

    void tailsByOmission_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tails");
        // Against the row used in the test, modes 0, 1 and 2 pick the digits whose omission equals
        // the mode, and mode 3 picks those at 3 to 5. Mode 5 picks those above 5, which are digits
        // 7 and 8 at 6 and 9. Mode 4 picks none.
        QTest::newRow("0") << 0 << "0 5";
        QTest::newRow("1") << 1 << "1";
        QTest::newRow("2") << 2 << "2 9";
        QTest::newRow("3-5") << 3 << "3 4 6";
        QTest::newRow("over 5") << 5 << "7 8";
        QTest::newRow("other") << 4 << "";
    }

    void tailsByOmission()
    {
        QFETCH(int, mode);
        QFETCH(QString, tails);
        //                              period, digits 0 .. 9
        const std::array<int, 11> row{2020001, 0, 1, 2, 3, 5, 0, 4, 6, 9, 2};
        QCOMPARE(TailsWithOmission(row, mode), tails);
        // No digit here has an omission above 5, so mode 5 gives an empty string.
        QCOMPARE(TailsWithOmission(std::array<int, 11>{0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0}, 5), QString());
    }

    void hotColdAndFrequency()
    {
        std::vector<DrawRecord> draws;
        // Ten draws share reds 1..5 and blue 1, while the sixth red alternates between 6 and 7.
        // The last five draws therefore hold 7 three times and 6 twice.
        for (int i = 0; i < 10; ++i)
            draws.push_back({2020001 + i, 1, 2, 3, 4, 5, 6 + i % 2, 1});
        const DrawHistoryData history = DrawHistoryData::build(draws);
        const PasteListResult hot = hotWarmColdList(history, "5", "3", "10", 2);
        QVERIFY(hot.ok);
        QCOMPARE(hot.list, QStringLiteral("1 2 3 4 5 7")); // 7 in three of the last five draws
        // The window and threshold arrive as typed text, and an entry that is not a number fails
        // with an error naming it.
        const PasteListResult bad = hotWarmColdList(history, "x", "3", "10", 2);
        QVERIFY(!bad.ok);
        QVERIFY(bad.error.contains("x"));
        const PasteListResult high = frequencyList(history, "10", 0);
        QVERIFY(high.ok);
        QCOMPARE(high.list.split(' ').size(), 11);
        // Reds 1 to 5, drawn every time, lead the frequency list.
        QVERIFY(high.list.startsWith("1 2 3 4 5"));
        const PasteListResult abc = frequencyList(history, "abc", 0);
        QVERIFY(!abc.ok);
        // A non-numeric window is refused with the fixed window text.
        QCOMPARE(abc.error, ConditionTexts::FrequencyWindowBad);
        QVERIFY(!batchFilterOpens(0));
        QVERIFY(batchFilterOpens(1));
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_pasteMenus)
#include "tst_pasteMenus.moc"
