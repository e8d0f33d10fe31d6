/*
 * Checks the blue-ball replacement helpers: the presets picked from a bet list, the label and
 * status texts, replaceBlue swapping one blue for another across a list, and addBlues appending
 * copies of bets with other blues. Every bet comes from betWithFirst, which varies only the first
 * red and the blue, so expected lines differ only there.
 */
#include "betting/check/blueReplace.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Builds a bet with reds first, 10, 20, 25, 30, 33 and the given blue; the last field is left at
// 0.
Bet betWithFirst(std::uint8_t first, std::uint8_t blue)
{
    return Bet{{first, 10, 20, 25, 30, 33}, blue, 0};
}

} // namespace

class tst_blueReplace : public QObject
{
    Q_OBJECT

private slots:
    void presets_data()
    {
        QTest::addColumn<int>("firstBlue"); // 0: an empty list
        QTest::addColumn<QString>("from");  // CB_1 and CB_3
        QTest::addColumn<QString>("to");    // CB_2
        QTest::newRow("01") << 1 << "01"
                            << "02";
        QTest::newRow("07") << 7 << "07"
                            << "06";
        QTest::newRow("16") << 16 << "16"
                            << "15";
        QTest::newRow("no list") << 0 << ""
                                 << "02";
    }
    void presets()
    {
        QFETCH(int, firstBlue);
        QFETCH(QString, from);
        QFETCH(QString, to);
        BetList bets;
        // firstBlue 0 leaves the list empty. Otherwise the second bet's blue is fixed at 3, so the
        // expected presets follow the first bet's blue only.
        if (firstBlue) {
            bets.append(betWithFirst(1, std::uint8_t(firstBlue)));
            bets.append(betWithFirst(2, 3));
        }
        const QStringList entries = blueEntries();
        QCOMPARE(entries.size(), 16);
        QCOMPARE(entries.first(), QStringLiteral("01"));
        const BlueReplacePresets presets = blueReplacePresets(bets);
        // QStringList::value returns an empty string for an index outside the 16 entries, so the
        // empty-list row expects no replaceFrom entry.
        QCOMPARE(entries.value(presets.replaceFrom), from);
        QCOMPARE(presets.addFrom, presets.replaceFrom);
        QCOMPARE(entries.value(presets.replaceTo), to);
    }

    void texts()
    {
        QCOMPARE(blueReplaceLabel(QStringLiteral("07"), QStringLiteral("06")),
                 QStringLiteral("将所有蓝球「07」替换为「06」(不留原号)"));
        QCOMPARE(blueAddLabel(QStringLiteral("03")), QStringLiteral("将蓝球「03」替换为列表中的号码（保留原号）"));
        QCOMPARE(blueReplaceStatus(QStringLiteral("01"), QStringLiteral("02")),
                 QStringLiteral("正在将投注列表中所有蓝球「01」替换为「02」...请等待"));
        const BetNotice notice = noBlueTickedNotice();
        QCOMPARE(notice.text, QStringLiteral("未选择要增加的蓝球号码！"));
        QCOMPARE(notice.caption, QStringLiteral("提示"));
        QCOMPARE(notice.icon, DialogService::Icon::Warning);
    }

    void replace()
    {
        const BetList bets(std::vector<Bet>{betWithFirst(1, 1), betWithFirst(1, 2), betWithFirst(5, 1), betWithFirst(6, 3)});
        const BetList replaced = replaceBlue(bets, 1, 2);
        // Bets that become equal both stay; the list given is left as it was.
        QCOMPARE(replaced.toText(), QStringLiteral("01-10-20-25-30-33+02\n01-10-20-25-30-33+02\n"
                                                   "05-10-20-25-30-33+02\n06-10-20-25-30-33+03\n"));
        QCOMPARE(bets.text(0), QStringLiteral("01-10-20-25-30-33+01"));
        // No bet carries blue 9, so nothing changes and the result shares the input's storage.
        QVERIFY(replaceBlue(bets, 9, 2).sharesStorageWith(bets));
    }

    void add_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("added");
        // The blue of the bets itself adds nothing.
        QTest::newRow("03 and 05") << QList<int>{3, 5} << QStringList{"01-10-20-25-30-33+05", "07-10-20-25-30-33+05"};
        QTest::newRow("ascending per bet")
            << QList<int>{16, 1, 5}
            << QStringList{"01-10-20-25-30-33+01", "01-10-20-25-30-33+05", "01-10-20-25-30-33+16",
                           "07-10-20-25-30-33+01", "07-10-20-25-30-33+05", "07-10-20-25-30-33+16"};
        // Ticking only the bets' own blue appends nothing, so the result equals the input.
        QTest::newRow("only 03") << QList<int>{3} << QStringList{};
    }
    void add()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, added);
        const BetList bets(std::vector<Bet>{betWithFirst(1, 3), betWithFirst(2, 5), betWithFirst(7, 3)});
        // Only bets whose blue is 3 gain copies, one per ticked blue in ascending order, appended
        // after the whole original list. The bet with blue 5 gains none.
        const BetList result = addBlues(bets, 3, ticked);
        QString expected = bets.toText();
        for (const QString& text : added)
            expected += text + u'\n';
        QCOMPARE(result.toText(), expected);
        QCOMPARE(bets.count(), 3);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_blueReplace)
#include "tst_blueReplace.moc"
