/*
 * Checks the betting filter editors' helpers with Qt Test: the sum-list limit and item list, the
 * text that lists sums between two bounds under odd/even, prime and remainder filters, the refusal
 * of bad bounds, and the spacing pick list with its quick-tick commands. Each data-driven slot is
 * fed by the _data slot of the same name, and its columns are fetched by name. Pick-list ticks are
 * a list of bools that runs parallel to the item list, one per item.
 */
#include "betting/filter/filterEditors.h"
#include "platform/IntegerText.h"
#include "tests/support/TestMain.h"

#include <QtTest>

class tst_filterEditors : public QObject
{
    Q_OBJECT

private slots:
    void sumLimit()
    {
        QCOMPARE(sumListLimit("1 2 3"), std::optional<int>(6));
        // The item list runs from 0 up to and including the limit, so a limit of 6 gives 7 items.
        QCOMPARE(sumListItems(6), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
        // 183 is the same largest sum that the sumList and refused-bound rows pass as their limit.
        QCOMPARE(sumListLimit("27 28 29 30 31 32 33"), std::optional<int>(183));
        QCOMPARE(sumListLimit("5 5"), std::optional<int>(10));
        // A list the helper does not accept yields no limit rather than zero, and so does empty
        // text.
        QCOMPARE(sumListLimit("40 50"), std::nullopt);
        QCOMPARE(sumListLimit(""), std::nullopt);
        const QList<ControlSpec> controls = sumListEditorControls();
        QCOMPARE(controls.size(), 9);
        QCOMPARE(controls.last().items.size(), 4);
    }

    void sumList_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        // In the rows below, 0 means no filter. oddEven 1 keeps odd and 2 keeps even values, prime
        // 1 keeps primes and 2 keeps non-primes, and remainder k keeps n where n mod 3 equals k-1.
        // When several filters are set, a value is kept if it matches any of them.
        QTest::addColumn<int>("oddEven");
        QTest::addColumn<int>("prime");
        QTest::addColumn<int>("remainder");
        QTest::addColumn<QString>("text");
        // Low 10 and high 5 are put in order, so the list runs from 5 to 10.
        QTest::newRow("swapped, all") << "10"
                                      << "5" << 0 << 0 << 0 << "5 6 7 8 9 10";
        // From 5 to 10, odd gives 5 7 9 and n mod 3 = 0 gives 6 9, so the union is 5 6 7 9. The
        // values 8 and 10 match neither filter.
        QTest::newRow("odd or rem 0") << "5"
                                      << "10" << 1 << 0 << 1 << "5 6 7 9";
        QTest::newRow("composite") << "0"
                                   << "5" << 0 << 2 << 0 << "0 1 4";
        // An empty result still counts as ok.
        QTest::newRow("odd, none") << "4"
                                   << "4" << 1 << 0 << 0 << "";
        QTest::newRow("even or prime") << "0"
                                       << "5" << 2 << 1 << 0 << "0 2 3 4 5";
        QTest::newRow("rem 2") << "0"
                               << "8" << 0 << 0 << 3 << "2 5 8";
        QTest::newRow("the whole range") << "183"
                                         << "180" << 0 << 0 << 0 << "180 181 182 183";
    }

    void sumList()
    {
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(int, oddEven);
        QFETCH(int, prime);
        QFETCH(int, remainder);
        QFETCH(QString, text);
        // The filter argument takes the three codes in column order.
        const SumListResult r = sumListText(low, high, 183, {oddEven, prime, remainder});
        QVERIFY(r.ok);
        QCOMPARE(r.text, text);
    }

    // A bound outside 0 … the group's largest sum is refused by name with the range, before any sum is listed.
    void sumListRefusedBound_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("error");
        const auto high = [](const QString& text, int limit) {
            return integerWithinRefusal(ConditionTexts::SumListHighField, text, 0, limit);
        };
        // Low is checked first, so the error names the low field even though high is valid.
        QTest::newRow("not an integer") << 183 << "1a"
                                        << "9" << integerWithinRefusal(ConditionTexts::SumListLowField, "1a", 0, 183);
        QTest::newRow("negative") << 183 << "-1"
                                  << "9" << integerWithinRefusal(ConditionTexts::SumListLowField, "-1", 0, 183);
        QTest::newRow("empty") << 183 << "1"
                               << "" << high("", 183);
        QTest::newRow("past the group's sum") << 6 << "0"
                                              << "7" << high("7", 6);
        QTest::newRow("ten times the largest") << 183 << "0"
                                               << "1830" << high("1830", 183);
        // Texts at or past the int range must get the same range refusal as any other value that
        // is too large.
        QTest::newRow("99999999") << 183 << "0"
                                  << "99999999" << high("99999999", 183);
        QTest::newRow("2147483647") << 183 << "0"
                                    << "2147483647" << high("2147483647", 183);
        QTest::newRow("2147483648") << 183 << "0"
                                    << "2147483648" << high("2147483648", 183);
        QTest::newRow("largest negative") << 183 << "0"
                                          << "-2147483648" << high("-2147483648", 183);
    }

    void sumListRefusedBound()
    {
        QFETCH(int, limit);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, error);
        const SumListResult r = sumListText(low, high, limit, {});
        QVERIFY(!r.ok);
        // A refused bound lists no sums at all.
        QVERIFY(r.text.isEmpty());
        QCOMPARE(r.error, error);
        // The range in the message uses a full-width tilde between 0 and the limit.
        QVERIFY(r.error.contains(QStringLiteral("0～%1").arg(limit)));
    }

    void spacingPicker()
    {
        // Items 3 and 5 are split by a comma or a space. 40 is out of range and ticks nothing, and
        // 7 is ticked from x7.
        const QList<bool> ticks = spacingPickerTicks("3,5 40 x7");
        QCOMPARE(ticks.size(), 28);
        QList<bool> expected(28, false);
        expected[2] = expected[4] = expected[6] = true;
        QCOMPARE(ticks, expected);
        QCOMPARE(spacingPickerCaption(2), QStringLiteral("请通过鼠标点击选择要保留的间距二的值。"));
        const QStringList items =
            QString("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28").split(' ');
        QCOMPARE(pickListText(items, ticks), QStringLiteral("3 5 7"));
        // When no item is ticked, the result is an empty string.
        QCOMPARE(pickListText(items, QList<bool>(28, false)), QString());
    }

    void quickTicks()
    {
        QStringList items;
        for (int i = 1; i <= 28; ++i)
            items.append(QString::number(i));
        QList<bool> ticks(28, false);
        // This command ticks items 15 to 28, which is 14 of them.
        pickListQuickTick("大", items, ticks);
        QCOMPARE(ticks.count(true), 14);
        QVERIFY(ticks[14] && !ticks[13]);
        // This command clears every tick.
        pickListQuickTick("清", items, ticks);
        QCOMPARE(ticks.count(true), 0);
        // This command ticks the primes up to 28.
        pickListQuickTick("质", items, ticks);
        QCOMPARE(pickListText(items, ticks), QStringLiteral("2 3 5 7 11 13 17 19 23"));
        // Item 6 is now ticked, although it is not prime, and item 3 is still ticked.
        pickListQuickTick("0", items, ticks);
        QVERIFY(ticks[5] && ticks[2]);
        pickListQuickTick("全", items, ticks);
        QCOMPARE(ticks.count(true), 28);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_filterEditors)
#include "tst_filterEditors.moc"
