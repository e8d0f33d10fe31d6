/*
 * Tests the bet-detail analysis groups, each found by its box name, which compute one text cell
 * per column for a bet of six reds. The cells are computed from a draw-history context and
 * options. run() feeds a group and maps its cells by column part, so each data row lists only the
 * part=text pairs it checks against a fixed three-draw history. Other cases cover the group table,
 * markers, titles and column visibility, results with no history, the hot, warm and cold classes,
 * reading a custom number list, and the status and export texts.
 */
#include "core/metrics.h"
#include "stats/detail/betDetailGroups.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Three draws; the latest is 05-10-17-24-29-33.
std::shared_ptr<const DrawHistoryData> threeDraws()
{
    // Omissions below count back from 2020003: a red in it has 0, a red last seen in 2020002 has
    // 1, and a red last seen in 2020001 has 2.
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build({
        {2020001, 1, 2, 3, 4, 6, 7, 1},
        {2020002, 8, 12, 14, 20, 25, 31, 2},
        {2020003, 5, 10, 17, 24, 29, 33, 3},
    }));
}

// The group's cells for the bet, by column part.
QHash<QString, QString> run(const QString& box, const BetReds& reds, const BetDetailContext& context,
                            const BetDetailOptions& options)
{
    // The box must name a group; Q_ASSERT checks this only in debug builds.
    const BetDetailGroup* group = FindBetDetailGroup(box);
    Q_ASSERT(group);
    std::vector<QString> cells(std::size_t(group->columnCount()));
    group->compute(reds, context, options, cells.data());
    QHash<QString, QString> byPart;
    // QHash::insert replaces an existing key, so if two columns share a part, only the later cell
    // can be checked.
    for (int k = 0; k < group->columnCount(); ++k)
        byPart.insert(group->columns[std::size_t(k)].part, cells[std::size_t(k)]);
    return byPart;
}

BetReds toReds(const QList<int>& list)
{
    // QList::value gives 0 past the end, so a list shorter than six pads the bet with zero reds.
    BetReds reds{};
    for (int k = 0; k < 6; ++k)
        reds[std::size_t(k)] = list.value(k);
    return reds;
}

} // namespace

class tst_betDetailGroups : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void values_data();
    void values();
    void emptyHistory();
    void numberList_data();
    void numberList();
    void texts();
};

// Every group has its marker first, its columns as many as its table gives, and a handler per box.
void tst_betDetailGroups::table()
{
    // These are the groups in BetDetailGroups() order with their column counts; the loop below
    // compares them by position.
    const QList<QPair<QString, int>> counts{
        {"ck_Analysis_sum", 3},  {"ck_Analysis_odd", 5},     {"ck_Analysis_even", 5},     {"ck_analysis_prime", 5},
        {"ck_analysis_end", 33}, {"ck_analysis_link", 9},    {"ck_analysis_constant", 4}, {"ck_analysis_hot", 6},
        {"ck_analysis_ac", 3},   {"ck_analysis_spaces", 21}, {"ck_analysis_like", 20},    {"ck_analysis_yl", 22},
        {"ck_analysis_zf", 10},  {"ck_analysis_area", 21},   {"ck_analysis_div", 21},     {"ck_AnalysisList", 3}};
    QCOMPARE(int(BetDetailGroups().size()), counts.size());
    for (int i = 0; i < counts.size(); ++i) {
        const BetDetailGroup& g = BetDetailGroups()[std::size_t(i)];
        QCOMPARE(g.box, counts[i].first);
        QCOMPARE(g.columnCount(), counts[i].second);
    }
    QCOMPARE(int(BetDetailUncheckOrder().size()), 16);
    const BetDetailGroup* zones = FindBetDetailGroup(QStringLiteral("ck_analysis_area"));
    QCOMPARE(zones->marker(), QStringLiteral("投注列表分析|区间分析|红1"));
    QCOMPARE(zones->title(9), QStringLiteral("投注列表分析|区间分析|号码数|1区"));
    // Class columns show for the classes d produces; the others of the group always.
    QVERIFY(zones->columnShown(9 + 2, 3));
    QVERIFY(!zones->columnShown(9 + 3, 3));
    QVERIFY(zones->columnShown(20, 2));
    QCOMPARE(FindBetDetailGroup(QStringLiteral("ck_analysis_constant"))->marker(),
             QStringLiteral("投注列表分析|恒值号分析|本期|恒值号"));
    QCOMPARE(FindBetDetailGroup(QStringLiteral("ck_AnalysisList"))->marker(),
             QStringLiteral("投注列表分析|自定号码组分析|中出号码"));
    QCOMPARE(FindBetDetailGroup(QStringLiteral("ck_analysis_like"))->columns[5].width, 20 * 3 + 30);
    QCOMPARE(BetDetailColumnColor(8), 0xF4DCA8);
    QCOMPARE(BetDetailColumnColor(9), 0xF9EBCE);
}

void tst_betDetailGroups::values_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("classCount");
    QTest::addColumn<QStringList>("expected"); // "part=text"

    const QList<int> straight{1, 2, 3, 4, 5, 6};
    const QList<int> latest{5, 10, 17, 24, 29, 33};
    const QList<int> tails{3, 8, 13, 18, 23, 33};
    // Reds in no particular order, 05 twice.
    const QList<int> unordered{33, 5, 5, 20, 1, 12};

    // 21 is odd and composite, giving 1 and 0. In these rows the flags read 1 for an odd or prime
    // sum and 0 otherwise, so a sum of 7 gives prime 1 and 44 gives 0.
    QTest::newRow("sum 01-06") << "ck_Analysis_sum" << straight << 8 << QStringList{"和=21", "奇偶=1", "质合=0"};
    QTest::newRow("odd 01-06") << "ck_Analysis_odd" << straight << 8
                               << QStringList{"号码=01 03 05", "个数=3", "和|和值=9", "和|奇偶=1", "和|质合=0"};
    QTest::newRow("no odd red") << "ck_Analysis_odd" << QList<int>{2, 4, 6, 8, 10, 12} << 8
                                << QStringList{"号码=", "个数=0", "和|和值=0", "和|奇偶=0", "和|质合=0"};
    // 1 is not prime and 9 and 33 are composite, which leaves 02 11 31 with a sum of 44.
    QTest::newRow("prime") << "ck_analysis_prime" << QList<int>{1, 2, 9, 11, 31, 33} << 8
                           << QStringList{"号码=02 11 31", "个数=3", "和|和值=44", "和|质合=0"};
    // There are five gaps of 1, and ties keep the first position, so both the minimum and the
    // maximum sit at position 1. The gap sum is 5 and first plus last is 1 + 6 = 7.
    QTest::newRow("spaces 01-06") << "ck_analysis_spaces" << straight << 8
                                  << QStringList{"间距|1=1",       "间距|5=1",       "间距|最小|值=1", "间距|最小|位=1",
                                                 "间距|最大|值=1", "间距|最大|位=1", "间距|和|和值=5", "首尾和|和值=7",
                                                 "首尾和|质合=1",  "散度|一|散度=27"};
    // Each pair is followed by a space. 01 to 06 gives five consecutive pairs over six reds, and
    // steps of 2 give two odd and two even pairs over three reds each.
    QTest::newRow("links 01-06") << "ck_analysis_link" << straight << 8
                                 << QStringList{"自然连号|连号=01-02 02-03 03-04 04-05 05-06 ",
                                                "自然连号|组数=5",
                                                "自然连号|个数=6",
                                                "奇连号|连号=01-03 03-05 ",
                                                "奇连号|组数=2",
                                                "奇连号|个数=3",
                                                "偶连号|连号=02-04 04-06 ",
                                                "偶连号|组数=2",
                                                "偶连号|个数=3"};
    // The tails are 3 8 3 8 3 3, summing to 28. Four reds ending in 3 give six pairs and two
    // ending in 8 give one, so there are 7 groups. Distinct tails in first-seen order fill slots
    // one and two, and the remaining slots read -1.
    QTest::newRow("tails 03-08-13-18-23-33")
        << "ck_analysis_end" << tails << 8
        << QStringList{"尾数模式=3 8 3 8 3 3 ",
                       "和|和值=28",
                       "同尾号分析|同尾号=03-13 03-23 03-33 08-18 13-23 13-33 23-33 ",
                       "同尾号分析|尾数=83",
                       "同尾号分析|组数=7",
                       "同尾号分析|个数=6",
                       "尾数个数|3=4",
                       "尾数个数|8=2",
                       "开出模式=3 8",
                       "尾数|一=3",
                       "尾数|二=8",
                       "尾数|三=-1",
                       "尾数|六=-1",
                       "尾数|个数=2",
                       "尾数|高=1",
                       "尾数|低=1",
                       "尾数|奇=1",
                       "尾数|偶=1",
                       "尾数|质=1",
                       "尾数|合=1"};
    // Tail 3 is in the latest draw (33), tail 8 was last drawn the draw before (08).
    QTest::newRow("tail omission") << "ck_analysis_end" << tails << 8 << QStringList{"遗漏和=1"};
    QTest::newRow("no repeated tail") << "ck_analysis_end" << straight << 8
                                      << QStringList{"同尾号分析|同尾号=", "同尾号分析|尾数=100", "同尾号分析|组数=0",
                                                     "同尾号分析|个数=0"};
    // Both 05 + 29 and 10 + 24 make 34; the two-draw cell lists each pair in both orders, giving
    // 4.
    QTest::newRow("constant, bet = latest")
        << "ck_analysis_constant" << latest << 8
        << QStringList{"本期|恒值号=05+29 10+24", "本期|组=2", "上下期|恒值号=05+29 10+24 24+10 29+5", "上下期|组=4"};
    // Each cell compares a red with the latest draw's red at the same position, so the latest draw
    // itself gives all zeros.
    QTest::newRow("amplitude, bet = latest")
        << "ck_analysis_zf" << latest << 8 << QStringList{"红1=0", "红6=0", "和|和值=0", "平均=0.0"};
    // The differences are |1-5|=4, |2-10|=8, |3-17|=14, |4-24|=20, |5-29|=24 and |6-33|=27. Their
    // sum is 97, which is odd, and the average 97 / 6 = 16.17 shows as 16.2.
    QTest::newRow("amplitude") << "ck_analysis_zf" << straight << 8
                               << QStringList{"红1=4", "红2=8", "红6=27", "和|和值=97", "和|奇偶=1", "平均=16.2"};
    // The bet shares all six reds with the latest draw, and each listed number is preceded by a
    // space.
    QTest::newRow("association, bet = latest") << "ck_analysis_like" << latest << 8
                                               << QStringList{"偏度=0",
                                                              "五期重号|1期重号|号码= 05 10 17 24 29 33",
                                                              "五期重号|1期重号|个数=6",
                                                              "最多重号|期号=2020003",
                                                              "最多重号|开奖号码=05 10 17 24 29 33",
                                                              "最多重号|个数=6",
                                                              "斜边号|号码=",
                                                              "斜边号|个数|总=0",
                                                              "孤码|号码=",
                                                              "孤码|个数=0"};
    // These reds are draw 2020002, so none repeat one draw back and all six repeat within two
    // draws.
    QTest::newRow("association, drawn the draw before")
        << "ck_analysis_like" << QList<int>{8, 12, 14, 20, 25, 31} << 8
        << QStringList{"五期重号|1期重号|号码=", "五期重号|1期重号|个数=0", "五期重号|2期重号|号码= 08 12 14 20 25 31",
                       "五期重号|2期重号|个数=6", "最多重号|期号=2020002"};
    // Fewer draws than t: all draws count. Equal counts: the latest draw wins.
    QTest::newRow("association, five draws of three")
        << "ck_analysis_like" << QList<int>{1, 8, 5, 9, 11, 13} << 8
        << QStringList{"五期重号|2期重号|号码= 08 05",    "五期重号|3期重号|号码= 01 08 05",
                       "五期重号|5期重号|号码= 01 08 05", "五期重号|5期重号|个数=3",
                       "最多重号|期号=2020003",           "最多重号|个数=1"};
    // No bet red is in any draw. 09 and 16 sit one below the latest draw's 10 and 17, and 11 and
    // 18 sit one above, so there are two on each side. 13 and 15 are next to no latest red.
    QTest::newRow("association, no shared red")
        << "ck_analysis_like" << QList<int>{9, 11, 13, 15, 16, 18} << 8
        << QStringList{"偏度=3",           "最多重号|期号=",           "最多重号|开奖号码=",
                       "最多重号|个数=0",  "斜边号|号码=09 11 16 18 ", "斜边号|个数|左=2",
                       "斜边号|个数|右=2", "斜边号|个数|总=4",         "孤码|号码=13 15",
                       "孤码|个数=2"};
    // 05 and 10 are in 2020003 (0), 08 and 20 in 2020002 (1), and 01 in 2020001 (2). 09 was never
    // drawn and gets 3, the number of draws. The sum is 7 and the average 7 / 6 shows as 1.2.
    QTest::newRow("omission") << "ck_analysis_yl" << QList<int>{5, 8, 1, 9, 10, 20} << 8
                              << QStringList{"红1=0",
                                             "红2=1",
                                             "红3=2",
                                             "红4=3",
                                             "和|和值=7",
                                             "和|质合=1",
                                             "平均=1.2",
                                             "单遗漏值|遗漏0|号码=05 10",
                                             "单遗漏值|遗漏0|个数=2",
                                             "单遗漏值|遗漏1|号码=08 20",
                                             "单遗漏值|遗漏2|号码=01",
                                             "单遗漏值|遗漏3|号码=09",
                                             "单遗漏值|遗漏≥5|个数=0"};
    // Three zones of eleven put 1 in zone 1, 12 and 22 in zone 2, and 23, 30 and 33 in zone 3. The
    // sum is 14, the average shows as 2.3, and zone 4 counts 0.
    QTest::newRow("zones d=3") << "ck_analysis_area" << QList<int>{1, 12, 22, 23, 30, 33} << 3
                               << QStringList{"红1=1",        "红2=2",        "红3=2",       "红6=3",
                                              "和=14",        "平均=2.3",     "模式=122333", "号码数|1区=1",
                                              "号码数|2区=2", "号码数|3区=3", "号码数|4区=0"};
    // Eleven zones of three put the reds in zones 1 4 8 8 10 11, written together as 14881011.
    QTest::newRow("zones d=11") << "ck_analysis_area" << QList<int>{1, 12, 22, 23, 30, 33} << 11
                                << QStringList{"模式=14881011", "号码数|11区=1", "号码数|10区=1"};
    // The remainders mod 8 are 0 0 0 1 0 1. The latest draw leaves remainders 5 2 1 0 5 1, so both
    // classes have omission 0.
    QTest::newRow("remainders d=8") << "ck_analysis_div" << QList<int>{8, 16, 24, 25, 32, 33} << 8
                                    << QStringList{"模式=000101", "号码数|余0=4", "号码数|余1=2", "遗漏和=0"};
    // Remainder 3 was last drawn two draws ago, remainder 4 one draw ago; each class counts once.
    QTest::newRow("remainder omission") << "ck_analysis_div" << QList<int>{3, 11, 19, 27, 4, 12} << 8
                                        << QStringList{"和=20", "模式=333344", "号码数|余3=4", "号码数|余4=2",
                                                       "遗漏和=3"};

    // 33 + 5 + 5 + 20 + 1 + 12 = 76, so the repeated 05 counts twice.
    QTest::newRow("unordered, repeated: sum") << "ck_Analysis_sum" << unordered << 8 << QStringList{"和=76"};
    QTest::newRow("unordered, repeated: odd")
        << "ck_Analysis_odd" << unordered << 8 << QStringList{"号码=33 05 05 01", "个数=4", "和|和值=44"};
    // Gaps are absolute differences of neighbours in bet order: 28 0 15 19 11, summing to 73. The
    // minimum 0 is at position 2, the maximum 28 at position 1, and first plus last is 33 + 12 =
    // 45.
    QTest::newRow("unordered, repeated: spaces")
        << "ck_analysis_spaces" << unordered << 8
        << QStringList{"间距|1=28",       "间距|2=0",       "间距|3=15",       "间距|最小|值=0", "间距|最小|位=2",
                       "间距|最大|值=28", "间距|最大|位=1", "间距|和|和值=73", "首尾和|和值=45"};
    QTest::newRow("unordered, repeated: association")
        << "ck_analysis_like" << unordered << 8
        << QStringList{"五期重号|1期重号|号码= 33 05 05", "五期重号|1期重号|个数=3", "最多重号|期号=2020003",
                       "最多重号|个数=3"};
    QTest::newRow("unordered, repeated: links")
        << "ck_analysis_link" << unordered << 8 << QStringList{"自然连号|组数=0", "奇连号|连号=", "偶连号|组数=0"};
    // The zone pattern follows bet order, not sorted order.
    QTest::newRow("unordered, repeated: zones")
        << "ck_analysis_area" << unordered << 8 << QStringList{"模式=822513", "号码数|2区=2"};
    // 0, 40 and 99 get omission 0 along with 05 and 10, making five; 12, last drawn in 2020002,
    // has 1.
    QTest::newRow("red outside 1-33") << "ck_analysis_yl" << QList<int>{0, 5, 40, 10, 12, 99} << 8
                                      << QStringList{"红1=0", "红3=0", "红5=1", "单遗漏值|遗漏0|个数=5"};
}

void tst_betDetailGroups::values()
{
    QFETCH(QString, box);
    QFETCH(QList<int>, reds);
    QFETCH(int, classCount);
    QFETCH(QStringList, expected);
    const BetDetailContext context = BetDetailContext::make(threeDraws());
    BetDetailOptions options;
    // One data column sets both the zone count and the divisor, since each row reads only the one
    // its group uses.
    options.zoneCount = classCount;
    options.divisor = classCount;
    const QHash<QString, QString> cells = run(box, toReds(reds), context, options);
    // Only the listed parts are checked, and a missing part fails with its name.
    for (const QString& item : expected) {
        const QString part = item.section(QLatin1Char('='), 0, 0);
        QVERIFY2(cells.contains(part), qPrintable(part));
        QCOMPARE(cells.value(part), item.section(QLatin1Char('='), 1));
    }
}

// Without a draw every group still computes: omissions are 0.
void tst_betDetailGroups::emptyHistory()
{
    const BetDetailContext context = BetDetailContext::make(nullptr);
    QVERIFY(!context.hasDraws());
    const BetDetailOptions options;
    const BetReds reds{1, 12, 22, 23, 30, 33};
    QCOMPARE(run(QStringLiteral("ck_analysis_yl"), reds, context, options).value(QStringLiteral("和|和值")),
             QStringLiteral("0"));
    QCOMPARE(run(QStringLiteral("ck_analysis_area"), reds, context, options).value(QStringLiteral("遗漏和")),
             QStringLiteral("0"));
    QCOMPARE(run(QStringLiteral("ck_analysis_end"), reds, context, options).value(QStringLiteral("遗漏和")),
             QStringLiteral("0"));
    // Only the constant, amplitude and association groups are marked as needing draws.
    for (const BetDetailGroup& g : BetDetailGroups())
        QCOMPARE(g.needsDraws,
                 g.box == "ck_analysis_constant" || g.box == "ck_analysis_zf" || g.box == "ck_analysis_like");

    // Hot, warm and cold by the window's classes: hot in the latest draw, cold outside the latest two.
    const BetDetailContext three = BetDetailContext::make(threeDraws());
    BetDetailOptions hot;
    ClassifyHotWarmCold(*three.history, three.latestPeriod + 1, 1, 1, 2, hot.hotWarmColdClass);
    // 05 and 10 are in 2020003, 08 and 12 in 2020002, and 01 and 02 only in 2020001, giving two
    // reds in each class.
    const QHash<QString, QString> cells = run(QStringLiteral("ck_analysis_hot"), {5, 8, 1, 10, 12, 2}, three, hot);
    QCOMPARE(cells.value(QStringLiteral("热号|号码")), QStringLiteral("05 10"));
    QCOMPARE(cells.value(QStringLiteral("温号|号码")), QStringLiteral("08 12"));
    QCOMPARE(cells.value(QStringLiteral("冷号|号码")), QStringLiteral("01 02"));
    QCOMPARE(cells.value(QStringLiteral("冷号|个数")), QStringLiteral("2"));
}

void tst_betDetailGroups::numberList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("expected");
    // The text reads as 1, 5, 05 and 12, with 34 and abc dropped. Of the bet 05 12 20 22 30 33,
    // only 05 and 12 are listed, summing to 17.
    QTest::newRow("mixed") << QStringLiteral(" 1, 5, 34, 05, abc 12 ") << true
                           << QStringList{"中出号码=05 12", "个数=2", "和值=17"};
    // With nothing between 1 and 33, ReadBetDetailList returns false and the group finds no listed
    // red.
    QTest::newRow("none from 1 to 33") << QStringLiteral("0 34 abc") << false << QStringList{"个数=0"};
}

void tst_betDetailGroups::numberList()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QStringList, expected);
    BetDetailOptions options;
    QCOMPARE(ReadBetDetailList(text, options.listed), read);
    const QHash<QString, QString> cells =
        run(QStringLiteral("ck_AnalysisList"), {5, 12, 20, 22, 30, 33}, BetDetailContext::make(threeDraws()), options);
    for (const QString& item : expected)
        QCOMPARE(cells.value(item.section(QLatin1Char('='), 0, 0)), item.section(QLatin1Char('='), 1));
}

void tst_betDetailGroups::texts()
{
    // Equal counts before and after give the nothing-deleted message; otherwise both counts are
    // shown.
    QCOMPARE(BetDetailTexts::deletedText(10, 10), QStringLiteral("未删除到任何一行，当前列表共：10注"));
    QCOMPARE(BetDetailTexts::deletedText(10, 7), QStringLiteral("删除前列表共：10注,删除后剩余：7注"));
    QCOMPARE(BetDetailTexts::restoredText(120), QStringLiteral("初始化投注列表完成，当前列表共：120注"));
    // The export has no caption line in its text form, and its text starts at row 0.
    const ExportMember member = BetDetailExportMember();
    QCOMPARE(member.htmlTitle, QStringLiteral("投注列表详细分析"));
    QVERIFY(!member.textCaptionLine);
    QCOMPARE(member.textFirstRow, 0);
}

TAVRIN_TEST_APPLESS_MAIN(tst_betDetailGroups)
#include "tst_betDetailGroups.moc"
