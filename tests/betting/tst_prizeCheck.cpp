/*
 * Checks the prize checker in three ways: against fixed bets for each hit count with and without
 * the blue, against a plain one-bet-at-a-time count on random lists, and through the texts built
 * from its result. Each test wraps bets in a BetList, runs checkPrizes against a PrizeDraw and
 * reads counts, firstWinners or a notice from the PrizeCheckResult. Level 0 counts the bets that
 * win nothing, so a result's counts cover every bet. Draws taken from a draw history are checked
 * for being chosen and for their texts.
 */
#include "betting/check/prizeCheck.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

// Builds a bet from the reds exactly as given, with repeats and order kept and the last field left
// 0. The tests use it for bets that betWithHits cannot make.
Bet packedBet(std::array<std::uint8_t, 6> reds, std::uint8_t blue)
{
    return Bet{reds, blue, 0};
}

// 01 02 03 04 05 06 + 07.
PrizeDraw draw()
{
    PrizeDraw d;
    d.reds = {1, 2, 3, 4, 5, 6};
    d.blue = 7;
    return d;
}

// A bet with the first `hits` drawn reds and reds that were not drawn for the rest.
Bet betWithHits(int hits, bool blue)
{
    Bet b;
    for (int i = 0; i < 6; ++i)
        b.reds[i] = std::uint8_t(i < hits ? i + 1 : 20 + i);
    b.blue = blue ? 7 : 8;
    return b;
}

// The same check written plainly: one bet at a time, distinct reds.
PrizeCheckResult plainCheck(const std::vector<Bet>& bets, const PrizeDraw& d)
{
    PrizeCheckResult result;
    for (const Bet& b : bets) {
        int hits = 0;
        for (int red : d.reds) {
            const auto first = b.reds.begin();
            // Hits are counted per drawn red rather than per bet red, so a red repeated in the bet
            // hits at most once.
            hits += std::find(first, b.reds.end(), red) != b.reds.end();
        }
        const int level = prizeLevel(hits, b.blue == d.blue);
        // Level 0 is counted as well, so the counts add up to the number of bets.
        ++result.counts[level];
        // Winners are kept in list order, at most PrizeWinnersShown per level. Losers are never
        // kept.
        if (level && result.firstWinners[level].size() < PrizeWinnersShown)
            result.firstWinners[level].push_back(b);
    }
    return result;
}

} // namespace

class tst_prizeCheck : public QObject
{
    Q_OBJECT

private slots:
    void levels_data()
    {
        QTest::addColumn<Bet>("bet");
        QTest::addColumn<int>("level");
        // The row is the number of drawn reds hit and the column is whether the blue matches; 0
        // means no prize. For example, 3 reds with the blue is a fifth prize and 3 reds without it
        // wins nothing, while no red with the blue is still a sixth prize.
        const int expected[7][2] = {{0, 6}, {0, 6}, {0, 6}, {0, 5}, {5, 4}, {4, 3}, {2, 1}}; // [hits][blue]
        for (int hits = 0; hits <= 6; ++hits)
            for (int blue = 0; blue < 2; ++blue)
                QTest::addRow("%d reds%s", hits, blue ? " and blue" : "")
                    << betWithHits(hits, blue) << expected[hits][blue];
        // Loaded bets keep repeated reds: each drawn red counts once.
        QTest::newRow("one red six times and blue") << packedBet({1, 1, 1, 1, 1, 1}, 7) << 6;
        // Only three distinct reds are hit and the blue is missed, so nothing is won.
        QTest::newRow("three reds twice") << packedBet({1, 1, 2, 2, 3, 3}, 8) << 0;
        // Six hits and the blue make a first prize, whatever the order of the reds.
        QTest::newRow("reds in their own order") << packedBet({6, 5, 4, 3, 2, 1}, 7) << 1;
    }
    void levels()
    {
        QFETCH(Bet, bet);
        QFETCH(int, level);
        const PrizeCheckResult result = checkPrizes(BetList(std::vector<Bet>{bet}), draw());
        // Every level from 0 to PrizeLevelCount is checked, so the one bet must land in its own
        // level and in no other.
        for (int l = 0; l <= PrizeLevelCount; ++l)
            QCOMPARE(result.count(l), l == level ? 1 : 0);
    }

    void repeatedRedsAgainstTheirOwnDraw()
    {
        // 01-01-01-01-01-01+05 has one distinct red: with 01 and 05 drawn it is a sixth prize, not a first.
        PrizeDraw d;
        d.reds = {1, 9, 12, 20, 25, 30};
        d.blue = 5;
        const PrizeCheckResult result = checkPrizes(BetList(std::vector<Bet>{packedBet({1, 1, 1, 1, 1, 1}, 5)}), d);
        QCOMPARE(result.count(1), 0);
        QCOMPARE(result.count(6), 1);
    }

    void summary_data()
    {
        QTest::addColumn<QList<int>>("levels"); // the level of each bet, in list order; 0 wins nothing
        QTest::addColumn<QString>("text");
        // This line is added whenever a first or second prize is hit; those two levels add nothing
        // to the fixed total.
        const QString high = QStringLiteral("\n高等奖的奖金请到中彩网查询！");
        QTest::newRow("nothing") << QList<int>{0, 0} << QStringLiteral("祝您好运！");
        // A third prize of 3000 plus two sixth prizes at 5 each gives 3010. The loser adds
        // nothing.
        QTest::newRow("one third, two sixth")
            << QList<int>{6, 0, 3, 6} << QStringLiteral("命中固定奖的总奖金是：3010元");
        // A first prize alone has no fixed amount, so the text is the one for nothing won, with
        // the top-prize line added.
        QTest::newRow("first alone") << QList<int>{1} << QStringLiteral("祝您好运！") + high;
        QTest::newRow("second and fourth") << QList<int>{4, 2} << QStringLiteral("命中固定奖的总奖金是：200元") + high;
        // Three fifth prizes at 10 each give 30.
        QTest::newRow("fifth") << QList<int>{5, 5, 5} << QStringLiteral("命中固定奖的总奖金是：30元");
    }
    void summary()
    {
        QFETCH(QList<int>, levels);
        QFETCH(QString, text);
        // Indexed by level. Entry 0 loses (3 reds, no blue), and entries 1 to 6 hit those levels
        // as the table in levels_data gives them.
        const Bet forLevel[7] = {betWithHits(3, false), betWithHits(6, true), betWithHits(6, false),
                                 betWithHits(5, true),  betWithHits(4, true), betWithHits(3, true),
                                 betWithHits(1, true)};
        std::vector<Bet> bets;
        for (int level : levels)
            bets.push_back(forLevel[level]);
        const PrizeCheckResult result = checkPrizes(BetList(std::move(bets)), draw());
        QCOMPARE(prizeSummaryText(result), text);
    }

    void winnersList_data()
    {
        QTest::addColumn<int>("winners");
        QTest::addColumn<bool>("more");
        QTest::newRow("one") << 1 << false;
        // Twenty winners fit the list. The twenty-first makes the notice say that it lists only
        // some of them.
        QTest::newRow("twenty") << 20 << false;
        QTest::newRow("twenty-one") << 21 << true;
        QTest::newRow("forty-three") << 43 << true;
    }
    void winnersList()
    {
        QFETCH(int, winners);
        QFETCH(bool, more);
        // Sixth-prize bets with losers between them, so that winners fall at every place of the list.
        std::vector<Bet> bets;
        QStringList texts;
        for (int i = 0; i < winners; ++i) {
            // 0, 1 or 2 losers go before the i-th winner, in turn.
            for (int k = 0; k < i % 3; ++k)
                bets.push_back(betWithHits(3, false));
            // The blue matches, and at most the last red (1 + i % 33, drawn only when i % 33 is
            // below 6) is hit. With no hit or one hit plus the blue, the bet is a sixth prize
            // either way. The first and last reds vary from bet to bet.
            Bet b = packedBet({20, 21, 22, 23, 24, std::uint8_t(1 + i % 33)}, 7);
            b.reds[0] = std::uint8_t(7 + i % 13);
            bets.push_back(b);
            texts << formatBetLine(b);
        }
        const PrizeCheckResult result = checkPrizes(BetList(std::move(bets)), draw());
        QCOMPARE(result.count(6), winners);

        // The header wording depends on whether winners were left out, and a blank line follows
        // it. Each line ends in CR LF, and at most 20 winners are listed, in list order. A ......
        // line follows when there are more.
        QString expected = (more ? QStringLiteral("命中的投注内容包括：") : QStringLiteral("命中的投注内容是：")) +
                           QStringLiteral("\r\n\r\n");
        for (const QString& text : texts.mid(0, 20))
            expected += text + QStringLiteral("\r\n");
        if (more)
            expected += QStringLiteral("......\r\n");
        const std::optional<BetNotice> notice = prizeWinnersNotice(result, 6);
        QVERIFY(notice);
        QCOMPARE(notice->text, expected);
        QCOMPARE(notice->caption, QStringLiteral("恭喜"));
        QCOMPARE(notice->icon, DialogService::Icon::Information);
        QVERIFY(!prizeWinnersNotice(result, 1)); // a level without winners shows nothing
    }

    void agreesWithAPlainCheck()
    {
        // Random bets, repeats and bets past the drawn reds included, on lists of every length modulo four.
        QRandomGenerator random(16);
        PrizeDraw d;
        d.reds = {3, 8, 14, 21, 27, 33};
        d.blue = 11;
        // Lengths 0, 1, 2 and 3 cover every remainder; 4001 is a long list with remainder 1.
        for (int length : {0, 1, 2, 3, 5, 4001}) {
            std::vector<Bet> bets;
            for (int i = 0; i < length; ++i) {
                Bet b;
                for (auto& red : b.reds)
                    red = std::uint8_t(random.bounded(1, 3) == 1 ? d.reds[random.bounded(6)] : random.bounded(1, 34));
                // The blue matches half the time; otherwise it is any of 1 to 16.
                b.blue = std::uint8_t(random.bounded(1, 3) == 1 ? d.blue : random.bounded(1, 17));
                bets.push_back(b);
            }
            // The plain check runs first, because bets is moved into the BetList on the next line.
            const PrizeCheckResult expected = plainCheck(bets, d);
            const PrizeCheckResult result = checkPrizes(BetList(std::move(bets)), d);
            QCOMPARE(result.counts, expected.counts);
            for (int level = 1; level <= PrizeLevelCount; ++level) {
                QCOMPARE(result.firstWinners[level].size(), expected.firstWinners[level].size());
                for (std::size_t i = 0; i < expected.firstWinners[level].size(); ++i)
                    QVERIFY(sameBet(result.firstWinners[level][i], expected.firstWinners[level][i]));
            }
        }
    }

    void fixedPrizes()
    {
        PrizeCheckResult result;
        // Index 0 holds losers, and levels 1 and 2 have no fixed prize, so none of these add to
        // the total. The rest give 3000 for one third, 400 for two fourths, 30 for three fifths
        // and 20 for four sixths.
        result.counts = {7, 1, 1, 1, 2, 3, 4};
        QCOMPARE(result.fixedPrizeTotal(), 3000 + 400 + 30 + 20);
    }

    void chosenDraw()
    {
        const DrawHistoryData history = DrawHistoryData::build(
            {DrawRecord{2004087, 1, 5, 9, 11, 30, 33, 3}, DrawRecord{2004088, 2, 10, 19, 22, 24, 32, 14}});
        // Index 1 picks the second record, so its reds and blue make up the draw.
        const PrizeDraw d = prizeDrawAt(history, 1);
        QVERIFY(d.isChosen());
        // Reds are written with two digits and separated by single spaces.
        QCOMPARE(prizeDrawRedsText(d), QStringLiteral("02 10 19 22 24 32"));
        QCOMPARE(prizeDrawBlueText(d), QStringLiteral("14"));
        QCOMPARE(prizeDrawRedsText(prizeDrawAt(history, 0)), QStringLiteral("01 05 09 11 30 33"));

        // An index outside the history gives a draw that is not chosen.
        QVERIFY(!prizeDrawAt(history, -1).isChosen());
        QVERIFY(!prizeDrawAt(history, 2).isChosen());
        // A zero blue or any zero red also makes a draw not chosen.
        PrizeDraw noBlue = d;
        noBlue.blue = 0;
        QVERIFY(!noBlue.isChosen());
        PrizeDraw noRed = d;
        noRed.reds[5] = 0;
        QVERIFY(!noRed.isChosen());

        const BetNotice notice = prizeDrawNotChosenNotice();
        QCOMPARE(notice.text, QStringLiteral("请先选择投注期号！"));
        QCOMPARE(notice.caption, QStringLiteral("提示"));
        QCOMPARE(notice.icon, DialogService::Icon::Warning);
    }
};

TAVRIN_TEST_GUILESS_MAIN(tst_prizeCheck)
#include "tst_prizeCheck.moc"
