/*
 * Checks the casts that turn picked reds and blues into a bet list: full combination, bankers,
 * shrinking, matrix and injection, along with their status texts, notices and progress callbacks.
 * Each cast returns a CastOutcome holding a betList, a statusText and a message. The full, banker,
 * shrunk and injection casts repeat their red parts for each blue in turn. The matrix cast instead
 * lists every blue under each formula line. Where a price is shown, it is twice the bet count.
 */
#include "betting/cast/castTexts.h"
#include "betting/cast/casting.h"
#include "tests/support/TestMain.h"

#include <QtTest>

namespace {

// Returns first..last inclusive, or an empty vector when first exceeds last.
std::vector<int> numbersFrom(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

QString line(const BetList& list, qint64 i)
{
    return list.text(i);
}

// The formula of 12 lines on 9 reds used below.
const QString TwelveLines = QStringLiteral("1 2 3 4 5 6\r\n1 2 3 7 8 9\r\n 4 5 6 7 8 9 \r\n\r\n1 4 7 2 5 8\r\n"
                                           "3 6 9 1 2 4\r\n1 2 3 4 5 7\n1 2 3 4 5 8\n1 2 3 4 5 9\n2 3 4 5 6 7\n"
                                           "3 4 5 6 7 8\n4 5 6 7 8 9\n9 8 7 6 5 4\n");

} // namespace

// Registers InjectionChoice with the meta-type system so progressTexts_data can put it in a data
// column.
Q_DECLARE_METATYPE(InjectionChoice)

class tst_casting : public QObject
{
    Q_OBJECT
private slots:
    void typeCaptions();
    void fullCast();
    void fullCastGroupsByBlue();
    void shrinkWarning_data();
    void shrinkWarning();
    void shrunkCast();
    void bankers_data();
    void bankers();
    void matrixCast();
    void matrixBadLines_data();
    void matrixBadLines();
    void matrixNoFormula();
    void injection_data();
    void injection();
    void injectionPartsAreSorted();
    void progressTexts_data();
    void progressTexts();
};

void tst_casting::typeCaptions()
{
    QCOMPARE(castTypeCaptions(),
             (QStringList{QStringLiteral("完全组号"), QStringLiteral("胆拖"), QStringLiteral("缩水(6保4)"),
                          QStringLiteral("缩水(6保5)"), QStringLiteral("矩阵缩水"), QStringLiteral("冷号注水")}));
    // The numbers are set out of order; castPicks returns each set as an ascending vector.
    Picks picks;
    picks.reds.set(9).set(3).set(30);
    picks.blues.set(16).set(2);
    const CastPicks cast = castPicks(picks);
    QCOMPARE(cast.reds, (std::vector<int>{3, 9, 30}));
    QCOMPARE(cast.blues, (std::vector<int>{2, 16}));
}

void tst_casting::fullCast()
{
    // Six reds and one blue give exactly one bet, costing 2.
    const CastOutcome one = castFull({numbersFrom(1, 6), {1}});
    QCOMPARE(one.betList.toText(), QStringLiteral("01-02-03-04-05-06+01\n"));
    QCOMPARE(one.statusText, QStringLiteral("完全组号投注共1注，需2元。"));
    QVERIFY(one.message.isEmpty());
    // castControlStates needs no cast. The four named entries must hold true, and PopM_Delete must
    // test false.
    const ListControlStates states = castControlStates();
    QVERIFY(*states.Btn_Filter && *states.Btn_Shrin && *states.Menu_CastListCopy && *states.PopM_ListCopy);
    QVERIFY(!states.PopM_Delete);

    // Seven reds give C(7,6)=7 red parts in ascending order, each repeated for blues 3 and 9. That
    // makes 14 bets costing 28, and bet 7 starts the second blue.
    const CastOutcome seven = castFull({numbersFrom(1, 7), {3, 9}});
    QCOMPARE(seven.betList.count(), 14);
    QCOMPARE(seven.statusText, QStringLiteral("完全组号投注共14注，需28元。"));
    QCOMPARE(line(seven.betList, 0), QStringLiteral("01-02-03-04-05-06+03"));
    QCOMPARE(line(seven.betList, 1), QStringLiteral("01-02-03-04-05-07+03"));
    QCOMPARE(line(seven.betList, 6), QStringLiteral("02-03-04-05-06-07+03"));
    QCOMPARE(line(seven.betList, 7), QStringLiteral("01-02-03-04-05-06+09"));
}

void tst_casting::fullCastGroupsByBlue()
{
    const CastPicks picks{{2, 5, 11, 17, 23, 29, 33, 8}, {1, 7, 16}};
    // castFull gets the reds sorted. With 8 reds, combineReds gives C(8,6)=28 parts, so bet i
    // carries blue i/28 and red part i%28, 84 bets in all.
    std::vector<int> ascending = picks.reds;
    std::sort(ascending.begin(), ascending.end());
    const CastOutcome outcome = castFull({ascending, picks.blues});
    const RedParts parts = combineReds(ascending);
    QCOMPARE(outcome.betList.count(), qint64(parts.size() * 3));
    for (qint64 i = 0; i < outcome.betList.count(); ++i) {
        const Bet& b = outcome.betList.at(i);
        QCOMPARE(int(b.blue), picks.blues[std::size_t(i / qint64(parts.size()))]);
        QCOMPARE(b.reds, parts[std::size_t(i % qint64(parts.size()))].reds);
    }
    QVERIFY(std::is_sorted(parts.begin(), parts.end(), [](const Bet& a, const Bet& b) { return a.reds < b.reds; }));
    // Fewer than six reds form no part, so there is no bet.
    QVERIFY(castFull({numbersFrom(1, 5), {1}}).betList.isEmpty());
}

void tst_casting::shrinkWarning_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("reds");
    QTest::addColumn<bool>("warns");
    QTest::newRow("type 2, 29") << 2 << 29 << false;
    // Type 2 first warns at 30 reds and type 3 at 25; types 0 and 4 never warn, even at 33.
    QTest::newRow("type 2, 30") << 2 << 30 << true;
    QTest::newRow("type 3, 24") << 3 << 24 << false;
    QTest::newRow("type 3, 25") << 3 << 25 << true;
    QTest::newRow("type 0, 33") << 0 << 33 << false;
    QTest::newRow("type 4, 33") << 4 << 33 << false;
}

void tst_casting::shrinkWarning()
{
    QFETCH(int, type);
    QFETCH(int, reds);
    QFETCH(bool, warns);
    QCOMPARE(castNeedsWarning(CastType(type), reds), warns);
    const BetNotice question = castWarningQuestion();
    QCOMPARE(question.caption, QStringLiteral("警告"));
    QCOMPARE(question.text, QStringLiteral("红球选择太多，进行缩水可能时间较长甚至出现假死！\r\n\r\n是否继续"));
    QCOMPARE(question.buttons, DialogService::Yes | DialogService::No);
}

void tst_casting::shrunkCast()
{
    // 10 reds: 210 red parts, 保5 keeps 19 of them; with two blues the kept parts repeat per blue.
    const CastOutcome outcome = castShrunk({numbersFrom(1, 10), {4, 12}}, 5);
    // 19 kept parts times 2 blues gives 38 bets. The full figures 420 and 840 are 210 parts times
    // 2 blues, and the shrunk price 76 is 38 times 2.
    QCOMPARE(outcome.betList.count(), 38);
    QCOMPARE(outcome.statusText,
             QStringLiteral("完全组号投注共420注，需840元。　缩水后剩余38注，需76元，缩水比：38/420"));
    for (qint64 i = 0; i < 19; ++i) {
        QCOMPARE(int(outcome.betList.at(i).blue), 4);
        QCOMPARE(int(outcome.betList.at(i + 19).blue), 12);
        QCOMPARE(outcome.betList.at(i).reds, outcome.betList.at(i + 19).reds);
    }
    // The middle red part comes first.
    QCOMPARE(outcome.betList.at(0).reds, combineReds(numbersFrom(1, 10))[105].reds);
    // Guaranteeing 4 instead of 5 keeps only 5 parts for 10 reds with one blue.
    QCOMPARE(castShrunk({numbersFrom(1, 10), {1}}, 4).betList.count(), 5);
    QCOMPARE(castShrinkingText(4), QStringLiteral("进行保4缩水中..."));
    QCOMPARE(castShrinkingText(5), QStringLiteral("进行保5缩水中..."));
}

void tst_casting::bankers_data()
{
    QTest::addColumn<std::vector<int>>("ticked");
    QTest::addColumn<int>("partsPerBlue");
    QTest::addColumn<QStringList>("texts");
    // With eight reds, no banker leaves C(8,6)=28 parts per blue, one banker C(7,5)=21 and three
    // bankers C(5,3)=10. A fourth ticked banker is dropped, and the first three keep their ticked
    // order. Empty slots show as "-".
    QTest::newRow("none") << std::vector<int>{} << 28 << QStringList{"-", "-", "-"};
    QTest::newRow("one") << std::vector<int>{7} << 21 << QStringList{"07", "-", "-"};
    QTest::newRow("three") << std::vector<int>{3, 12, 30} << 10 << QStringList{"03", "12", "30"};
    QTest::newRow("four: the first three count")
        << std::vector<int>{30, 3, 12, 5} << 10 << QStringList{"30", "03", "12"};
}

void tst_casting::bankers()
{
    QFETCH(std::vector<int>, ticked);
    QFETCH(int, partsPerBlue);
    QFETCH(QStringList, texts);
    const CastPicks picks{{3, 5, 7, 12, 20, 21, 30, 33}, {2, 9}};
    const BankerNumbers bankers = bankerNumbers(ticked);
    const auto bankerTexts = bankerNumberTexts(bankers);
    QCOMPARE((QStringList{bankerTexts[0], bankerTexts[1], bankerTexts[2]}), texts);

    const CastOutcome outcome = castBankers(picks, bankers);
    QCOMPARE(outcome.betList.count(), 2 * partsPerBlue);
    QCOMPARE(outcome.statusText,
             QStringLiteral("胆拖投注列表已经生成，共%1注，需%2元。").arg(2 * partsPerBlue).arg(4 * partsPerBlue));
    for (qint64 i = 0; i < outcome.betList.count(); ++i) {
        const Bet& b = outcome.betList.at(i);
        // Blue 2 covers the first partsPerBlue bets and blue 9 the rest.
        QCOMPARE(int(b.blue), i < partsPerBlue ? 2 : 9);
        for (int banker : bankers) {
            // Zero marks an unused banker slot, so there is nothing to check.
            if (banker)
                QVERIFY(std::find(b.reds.begin(), b.reds.end(), banker) != b.reds.end());
        }
    }
    if (ticked.empty())
        QCOMPARE(outcome.betList.toText(), castFull(picks).betList.toText());
}

void tst_casting::matrixCast()
{
    const CastPicks picks{{2, 4, 6, 8, 10, 12, 14, 16, 18}, {1, 5, 16}};
    const QString key = matrixFormulaKey(9, 6, 5);
    QCOMPARE(key, QStringLiteral("(选择=9) (选中=6) (保中=5)"));
    // The blank line is skipped and surrounding spaces are ignored, leaving 12 formula lines. Each
    // line places reds by position and is repeated for the three blues in turn: 36 bets, with bet
    // 3 starting the second line.
    const CastOutcome outcome = castMatrix(picks, key, TwelveLines);
    QVERIFY(outcome.message.isEmpty());
    QCOMPARE(outcome.betList.count(), 36);
    QCOMPARE(outcome.statusText, QStringLiteral("使用公式：(选择=9) (选中=6) (保中=5) 成功生成投注列表，注数：36"));
    QCOMPARE(line(outcome.betList, 0), QStringLiteral("02-04-06-08-10-12+01"));
    QCOMPARE(line(outcome.betList, 1), QStringLiteral("02-04-06-08-10-12+05"));
    QCOMPARE(line(outcome.betList, 2), QStringLiteral("02-04-06-08-10-12+16"));
    QCOMPARE(line(outcome.betList, 3), QStringLiteral("02-04-06-14-16-18+01"));
    // Positions keep the formula's order.
    QCOMPARE(line(outcome.betList, 9), QStringLiteral("02-08-14-04-10-16+01"));
    QCOMPARE(line(outcome.betList, 35), QStringLiteral("18-16-14-12-10-08+16"));
}

void tst_casting::matrixBadLines_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("named");
    // A line is rejected unless it has exactly six positions, each a whole number from 1 to the
    // number of reds, here 9.
    QTest::newRow("position above the reds") << "1 2 3 4 5 6\n1 2 3 4 5 40\n"
                                             << "1 2 3 4 5 40";
    QTest::newRow("position 0") << "0 1 2 3 4 5"
                                << "0 1 2 3 4 5";
    QTest::newRow("five positions") << "1 2 3 4 5 6\r\n 1 2 3 4 5 \r\n"
                                    << "1 2 3 4 5";
    QTest::newRow("seven positions") << "1 2 3 4 5 6 7"
                                     << "1 2 3 4 5 6 7";
    QTest::newRow("not a number") << "1 2 3 4 5 x"
                                  << "1 2 3 4 5 x";
    QTest::newRow("position 10 of 9") << "1 2 3 4 5 10"
                                      << "1 2 3 4 5 10";
}

void tst_casting::matrixBadLines()
{
    QFETCH(QString, formula);
    QFETCH(QString, named);
    // One bad line anywhere empties the whole result. The message quotes that line with its
    // surrounding spaces trimmed.
    const CastOutcome outcome = castMatrix({numbersFrom(1, 9), {1, 2, 3}}, matrixFormulaKey(9, 6, 5), formula);
    QVERIFY(outcome.betList.isEmpty());
    QCOMPARE(outcome.message, matrixBadLineMessage(named, 9));
    QVERIFY(outcome.message.contains(QStringLiteral("“") + named + QStringLiteral("”")));
    // readMatrixFormula reports the same line and keeps none of the lines read before it.
    const MatrixFormulaRead read = readMatrixFormula(formula, 9);
    QVERIFY(!read.ok);
    QCOMPARE(read.badLine, named);
    QVERIFY(read.lines.empty());
}

void tst_casting::matrixNoFormula()
{
    // An empty formula key yields no bets, only a status text.
    const CastOutcome outcome = castMatrix({numbersFrom(1, 9), {1}}, QString(), TwelveLines);
    QVERIFY(outcome.betList.isEmpty());
    QCOMPARE(outcome.statusText, QStringLiteral("未选择矩阵公式！"));

    const BetNotice missing = matrixFileMissingQuestion(QStringLiteral("/opt/tavrin/"));
    QCOMPARE(missing.caption, QStringLiteral("询问"));
    QCOMPARE(missing.text, QStringLiteral("本地未检测到矩阵公式文件！\r\n\r\n请确认矩阵公式文件是否存在于：/opt/tavrin/"
                                          "DB\\master.mdb\r\n\r\n是否立即下载？"));
    QCOMPARE(noMatrixFormulaQuestion(9).text,
             QStringLiteral("当前选择了！9个红球，找不到适合它的矩阵公式！\r\n\r\n是否立即下载？"));
    QCOMPARE(noMatrixFormulaQuestion(9).buttons, DialogService::Yes | DialogService::No);
}

void tst_casting::injection_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("tickedCount");
    QTest::addColumn<int>("parts");
    QTest::addColumn<bool>("tooFew");
    // Parts for k injected numbers are C(6,k) subsets of the picked six times C(n,k) sets of
    // ticked numbers, summed over k from min to max. With 27 ticked, 0..2 gives 1 + 6*27 + 15*351
    // = 5428, and 1..1 gives 162.
    QTest::newRow("all 27, 0..2") << 0 << 2 << 27 << 5428 << false;
    // A min above max is swapped, so 2..0 counts as 0..2.
    QTest::newRow("all 27, 2..0 swap") << 2 << 0 << 27 << 5428 << false;
    QTest::newRow("all 27, 1..1") << 1 << 1 << 27 << 162 << false;
    // A minimum above the ticked count sets tooFew and yields no parts.
    QTest::newRow("min 3, 2 ticked") << 3 << 5 << 2 << 0 << true;
    // With 2 ticked, k=3 and beyond add nothing, since C(2,k) is 0.
    QTest::newRow("0..5, 2 ticked") << 0 << 5 << 2 << 1 + 6 * 2 + 15 * 1 << false;
    // With none ticked, only k=0 counts: the picked six themselves.
    QTest::newRow("0..2, none ticked") << 0 << 2 << 0 << 1 << false;
}

void tst_casting::injection()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, tickedCount);
    QFETCH(int, parts);
    QFETCH(bool, tooFew);
    const std::vector<int> picked{4, 9, 13, 20, 27, 31};
    // injectableNumbers returns the 33-6=27 reds not picked; each row keeps the first tickedCount
    // of them.
    std::vector<int> ticked = injectableNumbers(picked);
    QCOMPARE(ticked.size(), std::size_t(27));
    ticked.resize(std::size_t(tickedCount));
    const InjectionChoice choice{ticked, min, max};

    const InjectionParts red = injectionRedParts(picked, choice);
    QCOMPARE(red.tooFew, tooFew);
    QCOMPARE(qint64(red.parts.size()), parts);

    const CastOutcome outcome = castInjection({picked, {3, 8}}, choice);
    QCOMPARE(outcome.betList.count(), 2 * parts);
    QCOMPARE(outcome.statusText,
             QStringLiteral("冷号注水投注列表已经生成，共%1注，需%2元。").arg(2 * parts).arg(4 * parts));
    // The parts repeat under blue 3, then under blue 8.
    for (qint64 i = 0; i < outcome.betList.count(); ++i)
        QCOMPARE(int(outcome.betList.at(i).blue), i < parts ? 3 : 8);
}

void tst_casting::injectionPartsAreSorted()
{
    const std::vector<int> picked{4, 9, 13, 20, 27, 31};
    const InjectionParts red = injectionRedParts(picked, {{1, 33, 15}, 0, 2});
    // Part 0 is the picked set itself. Parts carry blue 0, which formatBetLine prints as 00.
    QCOMPARE(formatBetLine(red.parts[0]), QStringLiteral("04-09-13-20-27-31+00"));
    // k = 1: the first five picked with 1, then with 33, then with 15, each sorted.
    QCOMPARE(formatBetLine(red.parts[1]), QStringLiteral("01-04-09-13-20-27+00"));
    QCOMPARE(formatBetLine(red.parts[2]), QStringLiteral("04-09-13-20-27-33+00"));
    QCOMPARE(formatBetLine(red.parts[3]), QStringLiteral("04-09-13-15-20-27+00"));
    // One part for k=0, 6 subsets times 3 numbers for k=1, and C(6,4)=15 subsets times C(3,2)=3
    // pairs for k=2: 64 in all.
    QCOMPARE(qint64(red.parts.size()), 1 + 6 * 3 + 15 * 3);
    QCOMPARE(injectingText(2), QStringLiteral("往投注列表注入2个冷号..."));
    // The minimum selector starts at 0, and the maximum selector's default entry is 2.
    QCOMPARE(InjectMinItems.first(), QStringLiteral("0"));
    QCOMPARE(InjectMaxItems.at(InjectMaxDefaultIndex), QStringLiteral("2"));
}

void tst_casting::progressTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<InjectionChoice>("choice");
    QTest::addColumn<QStringList>("texts");
    const QString making = QStringLiteral("生成投注列表...");
    const auto injecting = [](int k) { return QStringLiteral("往投注列表注入%1个冷号...").arg(k); };
    const QString adding = QStringLiteral("新投注列表已经生成...添加蓝球");
    const InjectionChoice none;
    // Full, shrunk and banker casts report one text per blue, so three here.
    QTest::newRow("full, 3 blues") << int(CastType::Full) << none << QStringList{making, making, making};
    QTest::newRow("shrink, 3 blues") << int(CastType::ShrinkFive) << none << QStringList{making, making, making};
    QTest::newRow("bankers, 3 blues") << int(CastType::Bankers) << none << QStringList{making, making, making};
    // The injection cast shows a separate starting text when k begins at 0. It then shows one
    // injecting text for each k from 1, and finally the text for adding blues.
    QTest::newRow("injection 0..2") << int(CastType::Injection) << InjectionChoice{{1, 2, 3}, 0, 2}
                                    << QStringList{QStringLiteral("正在生成投注列表..."), injecting(1), injecting(2),
                                                   adding};
    // The text of a k beyond the ticked numbers is shown before the loop stops.
    QTest::newRow("injection 1..3, 2 ticked") << int(CastType::Injection) << InjectionChoice{{1, 2}, 1, 3}
                                              << QStringList{injecting(1), injecting(2), injecting(3), adding};
    // With too few ticked numbers for the minimum, no text is shown at all.
    QTest::newRow("injection, too few") << int(CastType::Injection) << InjectionChoice{{1, 2}, 3, 5} << QStringList{};
}

// The status texts a cast reports while it works, in order.
void tst_casting::progressTexts()
{
    QFETCH(int, type);
    QFETCH(InjectionChoice, choice);
    QFETCH(QStringList, texts);
    const CastPicks picks{numbersFrom(10, 17), {2, 9, 16}};
    QStringList shown;
    const CastProgress record = [&shown](const QString& text) { shown << text; };
    // The int column is cast back to CastType, and any type not listed runs the injection cast.
    switch (CastType(type)) {
    case CastType::Full:
        castFull(picks, record);
        break;
    case CastType::ShrinkFive:
        castShrunk(picks, 5, 1, record);
        break;
    case CastType::Bankers:
        // Red 10 is the only banker; the two zero slots are unused.
        castBankers(picks, {10, 0, 0}, record);
        break;
    default:
        castInjection(picks, choice, record);
        break;
    }
    QCOMPARE(shown, texts);
}

TAVRIN_TEST_GUILESS_MAIN(tst_casting)
#include "tst_casting.moc"
