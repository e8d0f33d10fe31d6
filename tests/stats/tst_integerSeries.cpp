/*
 * Tests the integer-series analysis behind the detail window. It searches a series for a number
 * sequence and tabulates what followed each match, counts values, and derives series through the
 * numbered transforms. It also turns series into chart points and averages, pages curves and bars
 * with a trackbar, and builds a ball's omission series from the draw history. Series made by
 * series() take consecutive periods from 2004088, and draw texts come from fiveDraws(), so periods
 * outside 2004088 to 2004092 show as having no draw.
 */
#include "stats/detail/integerSeries.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <limits>

using Ints = QList<int>;

class tst_integerSeries : public QObject
{
    Q_OBJECT

private slots:
    void searchTable();
    void search_data();
    void search();
    void missingSequence_data();
    void missingSequence();
    void drawText();
    void counts();
    void nextCountsNeverNegative_data();
    void nextCountsNeverNegative();
    void codedText();
    void transforms_data();
    void transforms();
    void transformParameter_data();
    void transformParameter();
    void curvesSkipTheOpenMatch();
    void curvePaging_data();
    void curvePaging();
    void pageSizeChange();
    void barPaging_data();
    void barPaging();
    void bars();
    void average();
    void omissionSeries();
    void omissionSeriesEdges();
};

namespace {

std::vector<int> vec(const Ints& list)
{
    return {list.begin(), list.end()};
}

Ints ints(const std::vector<int>& v)
{
    return Ints(v.begin(), v.end());
}

// Five draws 2004088 … 2004092, the first 02 10 19 22 24 32+14.
DrawHistoryData fiveDraws()
{
    // Later draws use reds 1 to 5, then 6 + i and blue i, so each period's draw text differs.
    std::vector<DrawRecord> draws{{2004088, 2, 10, 19, 22, 24, 32, 14}};
    for (int i = 1; i < 5; ++i)
        draws.push_back({2004088 + i, 1, 2, 3, 4, 5, 6 + i, i});
    return DrawHistoryData::build(draws);
}

IntegerSeries series(const Ints& values)
{
    IntegerSeries s;
    // Value i gets period 2004088 + i, lining the series up with fiveDraws().
    for (int i = 0; i < values.size(); ++i)
        s.Periods.push_back(2004088 + i);
    s.Values = vec(values);
    return s;
}

} // namespace

void tst_integerSeries::searchTable()
{
    // Matches of 3→5 end at indices 1 and 3. Each row holds the sequence, then the period, draw
    // text and value of the point before the match, of the match's last point, and of the point
    // after it.
    const SequenceSearchResult r = SearchSequence(series({3, 5, 3, 5, 3}), QStringLiteral("3 5"), fiveDraws());
    QCOMPARE(r.sequenceText, QStringLiteral("3→5"));
    QCOMPARE(r.rows.size(), std::size_t(2));
    // The match at index 0 has no earlier point, so those three cells carry NoDrawText; the next
    // point is index 2, holding 3.
    const std::array<QString, 10> first{QStringLiteral("3→5"),
                                        NoDrawText,
                                        NoDrawText,
                                        NoDrawText,
                                        QStringLiteral("2004089"),
                                        SeriesDrawText(fiveDraws(), 2004089),
                                        QStringLiteral("5"),
                                        QStringLiteral("2004090"),
                                        SeriesDrawText(fiveDraws(), 2004090),
                                        QStringLiteral("3")};
    QVERIFY(r.rows[0] == first);
    QCOMPARE(r.rows[1][1], QStringLiteral("2004089")); // the point before the match
    QCOMPARE(r.rows[1][3], QStringLiteral("5"));
    QCOMPARE(r.rows[1][4], QStringLiteral("2004091"));

    // A lone 3 matches at indices 0, 2 and 4. The last match has no next draw, so its next period
    // is one past the last (2004093), its draw text is --- and its value -1, marking the open
    // match.
    const SequenceSearchResult single = SearchSequence(series({3, 5, 3, 5, 3}), QStringLiteral("3"), fiveDraws());
    QCOMPARE(single.rows.size(), std::size_t(3));
    QCOMPARE(single.rows[0][2], QStringLiteral("---"));
    QCOMPARE(single.rows[1][2], SeriesDrawText(fiveDraws(), 2004089));
    QCOMPARE(single.rows[2][5], SeriesDrawText(fiveDraws(), 2004092));
    QCOMPARE(single.rows[2][7], QStringLiteral("2004093"));
    QCOMPARE(single.rows[2][8], QStringLiteral("---"));
    QCOMPARE(single.rows[2][9], QStringLiteral("-1"));
}

void tst_integerSeries::search_data()
{
    QTest::addColumn<Ints>("values");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<Ints>("nextPeriods");
    QTest::addColumn<Ints>("nextValues");
    // 符合条件, 奇数, 偶数, 质数, 合数, 最小, 最大, 小数, 大数
    QTest::addColumn<Ints>("stats");
    QTest::addColumn<int>("pages");

    // Pages is Draw when at least one match has a following point, OnlyOpen when the one match
    // ends the series, and Empty when nothing matches.
    const int draw = int(NextPagesState::Draw);
    QTest::newRow("3 5 in 3 5 3 5 3") << Ints{3, 5, 3, 5, 3} << QStringLiteral("3 5") << Ints{2004090, 2004092}
                                      << Ints{3, 3} << Ints{2, 2, 0, 2, 0, 3, 3, 2, 0} << draw;
    // Stats count the open match's -1 under all but in no other column, so next values {5, 5, -1}
    // give all 3, odd 2, prime 2 and min = max = 5.
    QTest::newRow("3 in 3 5 3 5 3") << Ints{3, 5, 3, 5, 3} << QStringLiteral("3") << Ints{2004089, 2004091, 2004093}
                                    << Ints{5, 5, -1} << Ints{3, 2, 0, 2, 0, 5, 5, 0, 2} << draw;
    // Matches may overlap: 1,1 matches at indices 0-1 and 1-2, so the next values are 1 and 0, and
    // both count under composite since neither is prime.
    QTest::newRow("overlapping 1 1") << Ints{1, 1, 1, 0} << QStringLiteral("1,1") << Ints{2004090, 2004091}
                                     << Ints{1, 0} << Ints{2, 1, 1, 0, 2, 0, 1, 1, 1} << draw;
    QTest::newRow("longer than the series") << Ints{3, 5, 3} << QStringLiteral("3 5 3 5") << Ints{} << Ints{}
                                            << Ints{0, 0, 0, 0, 0, 0, 0, 0, 0} << int(NextPagesState::Empty);
    QTest::newRow("no match") << Ints{3, 5, 3} << QStringLiteral("4") << Ints{} << Ints{}
                              << Ints{0, 0, 0, 0, 0, 0, 0, 0, 0} << int(NextPagesState::Empty);
    // Only digit runs form the sequence, so -3 reads as 3 and matches the last value, whose
    // follower is the open match.
    QTest::newRow("only the open match") << Ints{1, 2, 3} << QStringLiteral("-3") << Ints{2004091} << Ints{-1}
                                         << Ints{1, 0, 0, 0, 0, 0, 0, 0, 0} << int(NextPagesState::OnlyOpen);
    QTest::newRow("match and open match") << Ints{5, 3, 5, 3} << QStringLiteral("5 3") << Ints{2004090, 2004092}
                                          << Ints{5, -1} << Ints{2, 1, 0, 1, 0, 5, 5, 0, 1} << draw;
    // The small/big split depends on the series: here next value 4 counts small and 5 and 9 big,
    // while in the 1 1 row the next value 1 counts big.
    QTest::newRow("0 … 9 halves") << Ints{0, 9, 7, 0, 4, 0, 5} << QStringLiteral("0") << Ints{2004089, 2004092, 2004094}
                                  << Ints{9, 4, 5} << Ints{3, 2, 1, 1, 2, 4, 9, 1, 2} << draw;
}

void tst_integerSeries::search()
{
    QFETCH(Ints, values);
    QFETCH(QString, sequence);
    QFETCH(Ints, nextPeriods);
    QFETCH(Ints, nextValues);
    QFETCH(Ints, stats);
    QFETCH(int, pages);
    const SequenceSearchResult r = SearchSequence(series(values), sequence, fiveDraws());
    QVERIFY(!r.sequenceMissing);
    QCOMPARE(ints(r.NextPeriods), nextPeriods);
    QCOMPARE(ints(r.NextValues), nextValues);
    // There is one table row per next value, the open match included.
    QCOMPARE(r.rows.size(), std::size_t(nextValues.size()));
    const NextValueStats& s = r.stats;
    QCOMPARE((Ints{s.all, s.odd, s.even, s.prime, s.composite, s.min, s.max, s.small, s.big}), stats);
    QCOMPARE(int(r.pages), pages);
}

void tst_integerSeries::missingSequence_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    // Text without any digit counts as no sequence, leaving rows and next values empty.
    QTest::newRow("no digit") << QStringLiteral("a-b");
}

void tst_integerSeries::missingSequence()
{
    QFETCH(QString, text);
    const SequenceSearchResult r = SearchSequence(series({1, 2}), text, fiveDraws());
    QVERIFY(r.sequenceMissing);
    QVERIFY(r.rows.empty());
    QVERIFY(r.NextValues.empty());
}

void tst_integerSeries::drawText()
{
    // Reds are zero-padded to two digits and the blue follows a plus; an unknown period or an
    // empty history gives ---.
    QCOMPARE(SeriesDrawText(fiveDraws(), 2004088), QStringLiteral("02 10 19 22 24 32+14"));
    QCOMPARE(SeriesDrawText(fiveDraws(), 2004087), QStringLiteral("---"));
    QCOMPARE(SeriesDrawText(DrawHistoryData(), 2004088), QStringLiteral("---"));
}

void tst_integerSeries::counts()
{
    const ValueCountArrays c = CountValues(vec({1, 1, 4}));
    // CountedValues runs from the smallest to the largest value with no gaps, so the absent 2 and
    // 3 get count 0.
    QCOMPARE(ints(c.CountedValues), (Ints{1, 2, 3, 4}));
    QCOMPARE(ints(c.ValueCounts), (Ints{2, 0, 0, 1}));
    // The exchange sort moves 4 forward and leaves 3 and 2 where the swaps put them.
    QCOMPARE(ints(c.SortedValues), (Ints{1, 4, 3, 2}));
    QCOMPARE(ints(c.SortedCounts), (Ints{2, 1, 0, 0}));

    const ValueCountArrays ties = CountValues(vec({2, 0, 1, 2, 0}));
    // 0 and 2 tie at count 2, and 0 stays ahead of 2 here.
    QCOMPARE(ints(ties.SortedValues), (Ints{0, 2, 1}));
    QCOMPARE(ints(ties.SortedCounts), (Ints{2, 2, 1}));
}

void tst_integerSeries::nextCountsNeverNegative_data()
{
    QTest::addColumn<Ints>("next");
    QTest::addColumn<Ints>("counted");
    QTest::newRow("none") << Ints{} << Ints{};
    QTest::newRow("only the open match") << Ints{-1} << Ints{};
    // The open match's -1 never becomes a counted value; the remaining 3 and 5 span 3 to 5, and
    // the three arrays stay the same length.
    QTest::newRow("open match left out") << Ints{3, 5, -1} << Ints{3, 4, 5};
}

void tst_integerSeries::nextCountsNeverNegative()
{
    QFETCH(Ints, next);
    QFETCH(Ints, counted);
    const ValueCountArrays c = CountNextValues(vec(next));
    QCOMPARE(ints(c.CountedValues), counted);
    QCOMPARE(c.ValueCounts.size(), c.CountedValues.size());
    QCOMPARE(c.SortedValues.size(), c.CountedValues.size());
}

void tst_integerSeries::codedText()
{
    const IntegerSeries s =
        CodeTextSeries({1, 2, 3, 4}, {QStringLiteral(" 大 "), QStringLiteral("小"), QStringLiteral("大"), QString()});
    // Texts are trimmed before coding, so the padded and unpadded forms share code 0. Codes follow
    // first appearance, and the empty text gets its own code 2 and an empty entry.
    QCOMPARE(ints(s.Values), (Ints{0, 1, 0, 2}));
    QCOMPARE(s.ValueTexts, (QStringList{QStringLiteral("大"), QStringLiteral("小"), QString()}));
    QCOMPARE(ints(s.TextCounts), (Ints{2, 1, 1}));
    QVERIFY(s.isCodedText());
    QVERIFY(!series({1}).isCodedText());
}

void tst_integerSeries::transforms_data()
{
    QTest::addColumn<Ints>("values");
    QTest::addColumn<int>("transform");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<QString>("list");
    QTest::addColumn<Ints>("derived");
    // Odd/even and prime give 1 for odd and prime values, 0 otherwise; 0, 1 and 9 are not prime.
    QTest::newRow("odd/even") << Ints{0, 1, 2, 3} << int(TransformOddEven) << 5 << QString() << Ints{0, 1, 0, 1};
    QTest::newRow("prime") << Ints{0, 1, 2, 9, 11} << int(TransformPrime) << 5 << QString() << Ints{0, 0, 1, 0, 1};
    // Amplitude keeps the first value, then the absolute step from the previous one: 5, then |2 -
    // 5| = 3, then |7 - 2| = 5.
    QTest::newRow("amplitude") << Ints{5, 2, 7} << int(TransformAmplitude) << 5 << QString() << Ints{5, 3, 5};
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // A step from one end of the Integer to the other is more than an Integer holds: the largest one.
    QTest::newRow("amplitude across the Integer")
        << Ints{most, least, least, -1} << int(TransformAmplitude) << 5 << QString() << Ints{most, most, 0, most};
    // Omission counts the points since the same value last appeared, or since the start for a
    // first appearance: the 6 at index 4 is two points after the 6 at index 1.
    QTest::newRow("omission") << Ints{4, 6, 4, 4, 6} << int(TransformOmission) << 5 << QString() << Ints{0, 1, 1, 0, 2};
    // Run counts consecutive values above the parameter and resets to 0 at one that is not: 7 and
    // 8 give 1 and 2, then 2 gives 0.
    QTest::newRow("run above 5") << Ints{7, 8, 2, 9} << int(TransformRun) << 5 << QString() << Ints{1, 2, 0, 1};
    // Big/small gives 1 for values at or above the parameter, so 10 itself counts big.
    QTest::newRow("big from 10") << Ints{9, 10, 11} << int(TransformBigSmall) << 10 << QString() << Ints{0, 1, 1};
    QTest::newRow("mod 4") << Ints{9, 10, 0} << int(TransformRemainder) << 4 << QString() << Ints{1, 2, 0};
    // The least Integer by -1, which a box of the divisor takes: its remainder is 0, as for every other value.
    QTest::newRow("mod -1") << Ints{std::numeric_limits<int>::min(), -7, 7} << int(TransformRemainder) << -1
                            << QString() << Ints{0, 0, 0};
    // The remainder keeps the dividend's sign, as C++ % does, so -7 mod -3 is -1.
    QTest::newRow("mod -3") << Ints{-7, 7} << int(TransformRemainder) << -3 << QString() << Ints{-1, 1};
    // Zones split the span from the smallest to the largest value: 0 to 9 in 3 zones puts three
    // values in each of the first two zones and the last four, 9 included, in zone 3.
    QTest::newRow("0 … 9 in 3 zones") << Ints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << int(TransformZone) << 3 << QString()
                                      << Ints{1, 1, 1, 2, 2, 2, 3, 3, 3, 3};
    QTest::newRow("zones over the whole Integer")
        << Ints{0, most, least, 1} << int(TransformZone) << 2 << QString() << Ints{1, 2, 0, 1};
    // The span starts at the smallest value, not at 0, so 10 to 15 in 2 zones puts 10 and 12 in
    // zone 1 and 15 in zone 2.
    QTest::newRow("zones from the smallest")
        << Ints{10, 12, 15} << int(TransformZone) << 2 << QString() << Ints{1, 1, 2};
    // Listed gives 1 for values named in the comma list; a blank list names none.
    QTest::newRow("listed") << Ints{1, 2, 3} << int(TransformListed) << 5 << QStringLiteral("1,3") << Ints{1, 0, 1};
    QTest::newRow("blank list") << Ints{1, 2, 3} << int(TransformListed) << 5 << QStringLiteral("  ") << Ints{0, 0, 0};
}

void tst_integerSeries::transforms()
{
    QFETCH(Ints, values);
    QFETCH(int, transform);
    QFETCH(int, parameter);
    QFETCH(QString, list);
    QFETCH(Ints, derived);
    QCOMPARE(ints(TransformValues(vec(values), transform, parameter, list)), derived);
}

void tst_integerSeries::transformParameter_data()
{
    QTest::addColumn<int>("transform");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("replaced");
    // An unreadable or unusable parameter falls back to 5 and sets the flag. The divisor and the
    // zone count must be positive, while a run threshold of 0 and a single zone are kept.
    QTest::newRow("divisor") << int(TransformRemainder) << QStringLiteral("7") << 7 << false;
    QTest::newRow("no number") << int(TransformRemainder) << QStringLiteral("x") << 5 << true;
    QTest::newRow("divisor 0") << int(TransformRemainder) << QStringLiteral("0") << 5 << true;
    QTest::newRow("zones 0") << int(TransformZone) << QStringLiteral("0") << 5 << true;
    QTest::newRow("zones -2") << int(TransformZone) << QStringLiteral("-2") << 5 << true;
    QTest::newRow("one zone") << int(TransformZone) << QStringLiteral("1") << 1 << false;
    QTest::newRow("run over 0") << int(TransformRun) << QStringLiteral("0") << 0 << false;
    QTest::newRow("empty size") << int(TransformBigSmall) << QString() << 5 << true;
}

void tst_integerSeries::transformParameter()
{
    QFETCH(int, transform);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, replaced);
    // The flag starts at the opposite of the expected value, which proves the call writes it in
    // both cases.
    bool wasReplaced = !replaced;
    QCOMPARE(TransformParameter(transform, text, &wasReplaced), value);
    QCOMPARE(wasReplaced, replaced);
}

void tst_integerSeries::curvesSkipTheOpenMatch()
{
    // Three periods whose last value is the open match's -1.
    const SeriesCurves curves =
        BuildSeriesCurves(vec({2004090, 2004092, 2004093}), vec({5, 3, -1}), TransformAmplitude, 5, QString());
    // The -1 point is dropped, so both curves keep two points. x counts from 1 and the label is
    // the period; values use colour 0x0000FF and derived points 0xFF0000, and the amplitude at the
    // second point is |3 - 5| = 2.
    QCOMPARE(curves.values.size(), std::size_t(2));
    QCOMPARE(curves.derived.size(), std::size_t(2));
    QCOMPARE(curves.values[1].x, 2.0);
    QCOMPARE(curves.values[1].y, 3.0);
    QCOMPARE(curves.values[1].label, QStringLiteral("2004092"));
    QCOMPARE(curves.values[1].color, 0x0000FF);
    QCOMPARE(curves.derived[1].y, 2.0);
    QCOMPARE(curves.derived[1].color, 0xFF0000);
}

void tst_integerSeries::curvePaging_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("trackSet");
    QTest::addColumn<int>("trackMax");
    QTest::addColumn<bool>("scroll");
    QTest::addColumn<double>("axisMin");
    QTest::addColumn<double>("axisMax");
    // For a positive page, a trackbar is set only when points exceed the page by more than one: 32
    // points on a page of 30 give a range of 1 to 32 - 30 + 1 = 3, positioned at the last page,
    // with the axis from 3 to 32.
    QTest::newRow("31 points") << 31 << 30 << false << 0 << false << 1.0 << 31.0;
    QTest::newRow("32 points") << 32 << 30 << true << 3 << true << 3.0 << 32.0;
    // A page of 0 or less shows every point, yet the trackbar is still set, from 1 to points + 1 =
    // 51, with no scrollbar.
    QTest::newRow("page 0") << 50 << 0 << true << 51 << false << 1.0 << 50.0;
    QTest::newRow("no points") << 0 << 30 << false << 0 << false << 1.0 << 0.0;
    // A page of fewer than no points shows every point as 0 does, its trackbar's end within an int.
    QTest::newRow("page -1") << 50 << -1 << true << 51 << false << 1.0 << 50.0;
    QTest::newRow("page -2147483648") << 50 << std::numeric_limits<int>::min() << true << 51 << false << 1.0 << 50.0;
    QTest::newRow("page 2147483647") << 50 << std::numeric_limits<int>::max() << false << 0 << false << 1.0 << 50.0;
}

void tst_integerSeries::curvePaging()
{
    QFETCH(int, points);
    QFETCH(int, pageSize);
    QFETCH(bool, trackSet);
    QFETCH(int, trackMax);
    QFETCH(bool, scroll);
    QFETCH(double, axisMin);
    QFETCH(double, axisMax);
    TrackRange track;
    QCOMPARE(CurveTrackAfterDraw(points, pageSize, track), trackSet);
    // Rows without a trackbar check this window built by the test itself, from 1 to the point
    // count.
    AxisWindow window{false, 1, double(points)};
    if (trackSet) {
        QCOMPARE(track.minimum, 1);
        QCOMPARE(track.maximum, trackMax);
        QCOMPARE(track.position, trackMax);
        window = CurveWindow(points, pageSize, track.position);
    }
    QCOMPARE(window.scrollVisible, scroll);
    QCOMPARE(window.min, axisMin);
    QCOMPARE(window.max, axisMax);

    bool replaced = false;
    // A non-numeric page size becomes 30 and sets the flag, while 0 is accepted as given.
    QCOMPARE(CurvePageSize(QStringLiteral("abc"), &replaced), 30);
    QVERIFY(replaced);
    QCOMPARE(CurvePageSize(QStringLiteral("0"), &replaced), 0);
    QVERIFY(!replaced);
}

void tst_integerSeries::pageSizeChange()
{
    // With 40 points and a page of 30 the trackbar spans 1 to 40 - 30 + 1 = 11 and moves to its
    // end. With 20 points the page covers them all, so the range becomes 1 to 20 and the position
    // is left alone.
    const TrackRange shorter = CurvePageSizeTrack(40, 30);
    QCOMPARE(shorter.maximum, 11);
    QCOMPARE(shorter.position, 11);
    QVERIFY(shorter.setPosition);
    const TrackRange wider = CurvePageSizeTrack(20, 30);
    QCOMPARE(wider.minimum, 1);
    QCOMPARE(wider.maximum, 20);
    QVERIFY(!wider.setPosition);
    // The most negative page size still yields points + 1 = 41 as the end.
    const TrackRange negative = CurvePageSizeTrack(40, std::numeric_limits<int>::min());
    QCOMPARE(negative.maximum, 41);
    // At position 5 the window shows 30 points, from 5 to 34.
    const AxisWindow moved = CurveWindow(40, 30, 5);
    QVERIFY(moved.scrollVisible);
    QCOMPARE(moved.min, 5.0);
    QCOMPARE(moved.max, 34.0);
}

void tst_integerSeries::barPaging_data()
{
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("trackSet");
    QTest::addColumn<int>("trackMax");
    QTest::addColumn<double>("axisMin");
    QTest::addColumn<double>("axisMax");
    // Bars page only when there are more bars than a positive page size: 20 bars on a page of 15
    // give a trackbar from 1 to 20 - 15 + 1 = 6, starting at the first page with the axis from 0.5
    // to 15.5.
    QTest::newRow("fewer bars than a page") << 4 << 15 << false << 0 << 0.5 << 4.5;
    QTest::newRow("first page") << 20 << 15 << true << 6 << 0.5 << 15.5;
    QTest::newRow("page 0") << 20 << 0 << false << 0 << 0.5 << 20.5;
    QTest::newRow("as many as a page") << 15 << 15 << false << 0 << 0.5 << 15.5;
    QTest::newRow("page -1") << 20 << -1 << false << 0 << 0.5 << 20.5;
    QTest::newRow("page -2147483648") << 20 << std::numeric_limits<int>::min() << false << 0 << 0.5 << 20.5;
    QTest::newRow("page 2147483647") << 20 << std::numeric_limits<int>::max() << false << 0 << 0.5 << 20.5;
}

void tst_integerSeries::barPaging()
{
    QFETCH(int, bars);
    QFETCH(int, pageSize);
    QFETCH(bool, trackSet);
    QFETCH(int, trackMax);
    QFETCH(double, axisMin);
    QFETCH(double, axisMax);
    TrackRange track;
    QCOMPARE(BarTrackAfterDraw(bars, pageSize, track), trackSet);
    // Without a trackbar the rows expect this whole-range window, built here, from 0.5 to bars +
    // 0.5.
    AxisWindow window{false, 0.5, bars + 0.5};
    if (trackSet) {
        QCOMPARE(track.maximum, trackMax);
        QCOMPARE(track.position, 1);
        window = BarWindow(bars, pageSize, track.position);
        QVERIFY(window.scrollVisible);
        // At the trackbar's end the window reaches the last bar: position 6 shows bars 6 to 20,
        // ending at 20.5.
        const AxisWindow last = BarWindow(bars, pageSize, track.maximum);
        QCOMPARE(last.max, bars + 0.5);
    }
    QCOMPARE(window.min, axisMin);
    QCOMPARE(window.max, axisMax);

    bool replaced = false;
    // A non-numeric bar page size becomes 15.
    QCOMPARE(BarPageSize(QStringLiteral("x"), &replaced), 15);
    QVERIFY(replaced);
}

void tst_integerSeries::bars()
{
    const ValueCountArrays c = CountValues(vec({1, 1, 4}));
    // Unsorted bars follow CountedValues, one per value including zero counts, at x = 1, 2, and so
    // on; sorted bars follow SortedValues, so 1 with height 2 comes first, then 4.
    const std::vector<Chart::Point> byValue = CountBars(c, false, 0x0000FF);
    QCOMPARE(byValue.size(), std::size_t(4));
    QStringList labels;
    Ints heights;
    for (const Chart::Point& p : byValue) {
        labels << p.label;
        heights << int(p.y);
        QCOMPARE(p.color, 0x0000FF);
    }
    QCOMPARE(labels, (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(heights, (Ints{2, 0, 0, 1}));
    QCOMPARE(byValue[3].x, 4.0);
    const std::vector<Chart::Point> byCount = CountBars(c, true, 0x0000FF);
    QCOMPARE(byCount[0].label, QStringLiteral("1"));
    QCOMPARE(byCount[0].y, 2.0);
    QCOMPARE(byCount[1].label, QStringLiteral("4"));
}

void tst_integerSeries::average()
{
    std::vector<Chart::Point> values;
    for (int x = 1; x <= 50; ++x)
        values.push_back({double(x), double(x % 9), QString(), 0x0000FF});
    // Points 11 to 40 give 30 points, each the running mean of the y values from point 11 up to
    // it: the first equals point 11's y, and the second the mean of points 11 and 12.
    const std::vector<Chart::Point> line = SeriesAveragePoints(values, 11, 40);
    QCOMPARE(line.size(), std::size_t(30));
    QCOMPARE(line.front().x, 11.0);
    QCOMPARE(line.front().y, values[10].y);
    QCOMPARE(line[1].y, (values[10].y + values[11].y) / 2);

    // A start of 0, or a start after the end, gives no points.
    QVERIFY(SeriesAveragePoints(values, 0, 0).empty());
    QVERIFY(SeriesAveragePoints(values, 5, 4).empty());
    // Points past the end add nothing but count.
    const std::vector<Chart::Point> past = SeriesAveragePoints(values, 50, 51);
    QCOMPARE(past.size(), std::size_t(2));
    QCOMPARE(past[1].y, values[49].y / 2);
}

void tst_integerSeries::omissionSeries()
{
    // Red 5 in draws 1 and 4 of 6.
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 6; ++i) {
        const int first = i == 0 || i == 3 ? 5 : 6;
        draws.push_back({2010001 + i, first, 10, 11, 12, 13, 14, 3});
    }
    const DrawHistoryData history = DrawHistoryData::build(draws);
    // There is one point per appearance, holding the draws missed before it, plus one for the
    // latest draw holding the current omission. That gives 0 before draw 1, 2 before draw 4 (draws
    // 2 and 3) and 2 since (draws 5 and 6).
    const OmissionSeries s = BuildOmissionSeries(history, true, 5);
    QCOMPARE(ints(s.Periods), (Ints{2010001, 2010004, 2010006}));
    QCOMPARE(ints(s.Values), (Ints{0, 2, 2}));
    QCOMPARE(s.startText, QStringLiteral("2"));
    QCOMPARE(s.status, QStringLiteral("红球5的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)"));

    IntegerSeries detail;
    detail.Periods = s.Periods;
    detail.Values = s.Values;
    // The start text 2 serves as the sequence searched for.
    const SequenceSearchResult r = SearchSequence(detail, s.startText, history);
    // 2 matches at indices 1 and 2; the second match is the last point, so its follower is the
    // open match in period 2010007.
    QCOMPARE(ints(r.NextValues), (Ints{2, -1}));
    QCOMPARE(ints(r.NextPeriods), (Ints{2010006, 2010007}));

    // Red 6 is in the latest draw; blue 3 in every draw.
    const OmissionSeries latest = BuildOmissionSeries(history, true, 6);
    QCOMPARE(latest.Periods.back(), 2010006);
    // When the ball is in the latest draw, the closing point repeats that draw's period with
    // omission 0.
    QCOMPARE(latest.Periods[latest.Periods.size() - 2], 2010006);
    QCOMPARE(latest.Values.back(), 0);
    const OmissionSeries blue = BuildOmissionSeries(history, false, 3);
    // Blue 3 is in all six draws, so six appearance points plus the closing one make 7.
    QCOMPARE(blue.Values.size(), std::size_t(7));
    QCOMPARE(blue.status, QStringLiteral("蓝球3的遗漏值详细分析(趋势图中的蓝色点是当前遗漏值)"));
}

void tst_integerSeries::omissionSeriesEdges()
{
    const DrawHistoryData history = fiveDraws();
    const OmissionSeries never = BuildOmissionSeries(history, true, 33);
    // A red absent from all five draws leaves only the closing point, at the latest period with 5
    // draws missed, and start text 0.
    QCOMPARE(ints(never.Periods), (Ints{2004092}));
    QCOMPARE(ints(never.Values), (Ints{5}));
    QCOMPARE(never.startText, QStringLiteral("0"));

    const OmissionSeries empty = BuildOmissionSeries(DrawHistoryData(), false, 16);
    // With no draws at all there is still one point, and the start text is 0.
    QCOMPARE(empty.Values.size(), std::size_t(1));
    QCOMPARE(empty.startText, QStringLiteral("0"));
}

TAVRIN_TEST_GUILESS_MAIN(tst_integerSeries)
#include "tst_integerSeries.moc"
