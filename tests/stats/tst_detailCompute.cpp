/*
 * Checks ComputeDetail for detail kinds looked up by number with FindDetailKind, each over a small
 * history built by DrawHistoryData::build. A data row gives the kind, the draws, the first and
 * last indices of the range, and expected "probe=text" lines. checkKind computes the result with a
 * window width of 518 and a grid width of 510, then compares each probe's text. probe() reads that
 * text out of the result's main series, auxiliary series, grid, memo, hint and chart hint. Further
 * tests cover the half-to-even rounding of the default column width, cells emptied when a kind is
 * recomputed over another range, and how DetailGrid reads back numbers and text.
 */
#include "stats/detail/detailKinds.h"

#include "platform/VclColor.h"
#include "tests/support/TestMain.h"

#include <QRegularExpression>
#include <QTest>

#include <vector>

using Draws = std::vector<DrawRecord>;
// Registers the draw vector with Qt's meta-type system, so it can be a QTest data column and be
// read with QFETCH.
Q_DECLARE_METATYPE(Draws)

// The computations of the sum, class-share and pattern kinds on small histories. Each case states what it
// expects as "probe=text" lines; a probe names one shown value of the result (see probe()).
class tst_detailCompute : public QObject
{
    Q_OBJECT

private slots:
    // The rows cover the sum kinds 1 and 11–15, the share kinds 3–7, the pattern kinds 2, 8–10,
    // 16, 18 and 32, and the pairs adding up to 34 (kind 42).
    void kinds_data();
    void kinds();
    // Last digits, remainders, primes, AC values, omissions, gaps, dispersions and DHR.
    void numberAndSpacingKinds_data();
    void numberAndSpacingKinds();
    void defaultWidthRoundsHalvesToEven_data();
    void defaultWidthRoundsHalvesToEven();
    void recomputationReplacesTheGrid();
    void gridNumbers_data();
    void gridNumbers();

private:
    // Computes the kind of the current data row and compares every probe of its expected lines.
    void checkKind();
};

namespace {

// Width is the window width passed to every data-driven ComputeDetail call, and checkKind passes
// Width − 8 = 510 as the grid width. For kind 1, (518 − 60) / 12 = 38.17 gives a default column
// width of 38.
constexpr int Width = 518;

// Blue defaults to 1; no case in this file sets it.
DrawRecord draw(int period, int r1, int r2, int r3, int r4, int r5, int r6, int blue = 1)
{
    return DrawRecord{period, r1, r2, r3, r4, r5, r6, blue};
}

QString number(double value)
{
    // Uses up to 15 significant digits, so whole numbers print without a decimal point (100, −1)
    // and 12.5 prints as is. Expected lines can therefore be written plainly, and colors compare
    // as integers.
    return QString::number(value, 'g', 15);
}

// Probes: s0.count, s0.sum (total of the Y values), s0.x[i], s0.y[i], s0.label[i], s0.color[i], s0.marks,
// aux.count, the same for auxiliary series k as auxk.…, grid.rows, grid.cols, grid.width, grid.colwidth[c],
// grid.color[c], grid.centred[c], cell[c,r], memo.count, memo[i], hint, tooltip (the chart's pop-up hint).
// Absent parts read "<none>", a hidden hint "<hidden>".
QString probe(const DetailResult& result, const QString& path)
{
    // A probe is a lower-case dotted name with an optional [i] or [i,j]. Missing indices read 0,
    // so "s0.count" and "memo" run with i = 0.
    static const QRegularExpression pattern(QStringLiteral(R"(^([a-z0-9.]+)(?:\[(\d+)(?:,(\d+))?\])?$)"));
    const QRegularExpressionMatch m = pattern.match(path);
    if (!m.hasMatch())
        return QStringLiteral("<bad probe>");
    const QString name = m.captured(1);
    const int i = m.captured(2).toInt();
    const int j = m.captured(3).toInt();
    const QString none = QStringLiteral("<none>");

    static const QRegularExpression seriesName(QStringLiteral(R"(^(s0|aux(\d))\.)"));
    if (const QRegularExpressionMatch sm = seriesName.match(name); sm.hasMatch()) {
        const bool aux = sm.captured(1) != QLatin1String("s0");
        const std::size_t auxIndex = std::size_t(sm.captured(2).toInt());
        if (aux && auxIndex >= result.auxiliary.size())
            return none;
        const Chart::Series& s = aux ? result.auxiliary[auxIndex] : result.series0;
        const QString field = name.mid(name.indexOf(QLatin1Char('.')) + 1);
        if (field == QLatin1String("count"))
            return number(double(s.points.size()));
        if (field == QLatin1String("marks"))
            return s.marksVisible ? QStringLiteral("on") : QStringLiteral("off");
        if (field == QLatin1String("sum")) {
            double total = 0;
            for (const Chart::Point& p : s.points)
                total += p.y;
            return number(total);
        }
        if (i >= int(s.points.size()))
            return none;
        const Chart::Point& p = s.points[std::size_t(i)];
        if (field == QLatin1String("x"))
            return number(p.x);
        if (field == QLatin1String("y"))
            return number(p.y);
        if (field == QLatin1String("label"))
            return p.label;
        if (field == QLatin1String("color"))
            return number(p.color);
        return QStringLiteral("<bad probe>");
    }
    if (name == QLatin1String("aux.count"))
        return number(double(result.auxiliary.size()));
    // A hint that is absent reads <hidden>. That differs from an empty hint, which kind 43 expects
    // as "hint=".
    if (name == QLatin1String("hint"))
        return result.hint ? *result.hint : QStringLiteral("<hidden>");
    if (name == QLatin1String("tooltip"))
        return result.chartHint ? *result.chartHint : none;
    if (name.startsWith(QLatin1String("memo"))) {
        if (!result.memo)
            return none;
        if (name == QLatin1String("memo.count"))
            return number(result.memo->size());
        return i < result.memo->size() ? result.memo->at(i) : none;
    }
    if (!result.grid)
        return none;
    const DetailGrid& g = *result.grid;
    if (name == QLatin1String("grid.rows"))
        return number(g.rowCount);
    if (name == QLatin1String("grid.cols"))
        return number(g.colCount);
    if (name == QLatin1String("grid.width"))
        return number(g.defaultColWidth);
    // Column-indexed probes check i against the column count before the name is tested, and cell
    // also checks the row j. Cell coordinates are column first, then row, and row 0 holds the
    // titles.
    if (i >= g.colCount)
        return none;
    if (name == QLatin1String("grid.colwidth"))
        return number(g.colWidths[std::size_t(i)]);
    if (name == QLatin1String("grid.color"))
        return number(g.colColors[std::size_t(i)]);
    if (name == QLatin1String("grid.centred"))
        return g.centredTitles[std::size_t(i)] ? QStringLiteral("yes") : QStringLiteral("no");
    if (name == QLatin1String("cell"))
        return j < g.rowCount ? g.cell(i, j) : none;
    return QStringLiteral("<bad probe>");
}

// Sums 30, 183 and an all-even draw (odd sum 0).
Draws sumBinDraws()
{
    // The red sums are 1+2+3+4+5+15 = 30, 28+…+33 = 183, and 2+4+…+12 = 42.
    return {draw(2010001, 1, 2, 3, 4, 5, 15), draw(2010002, 28, 29, 30, 31, 32, 33), draw(2010003, 2, 4, 6, 8, 10, 12)};
}

} // namespace

void tst_detailCompute::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");

    // probe() prints colors as numbers, so the VclColor constants are converted to text the same
    // way before they are compared.
    const QString red = number(VclColor::clRed);
    const QString blue = number(VclColor::clBlue);
    const QString green = number(VclColor::clGreen);

    // The sums are 100, 110 and 90, and the running average is 100, 105, 100. The deviation column
    // measures each sum against the fixed 102 the hint names, not against that average: 100 − 102
    // = −2 and 90 − 102 = −12. The first draw's odd and even sums are 15 + 25 = 40 and 10 + 12 +
    // 18 + 20 = 60. The memo averages the odd sums 40, 40, 20 and the even sums 60, 70, 70. The
    // grid has a title row plus the three draws. The average points have an empty label and color
    // −1.
    QTest::newRow("1: sum line, running average, grid")
        << 1
        << Draws{draw(2008001, 10, 12, 15, 18, 20, 25), draw(2008002, 10, 12, 15, 18, 25, 30),
                 draw(2008003, 5, 10, 15, 18, 20, 22)}
        << 0 << 2
        << QStringList{"s0.count=3",
                       "s0.x[0]=1",
                       "s0.y[0]=100",
                       "s0.label[0]=2008001",
                       "s0.color[0]=" + red,
                       "s0.y[1]=110",
                       "s0.x[2]=3",
                       "s0.y[2]=90",
                       "aux.count=1",
                       "aux0.y[0]=100",
                       "aux0.y[1]=105",
                       "aux0.y[2]=100",
                       "aux0.label[1]=",
                       "aux0.color[1]=-1",
                       "grid.rows=4",
                       "grid.cols=11",
                       "grid.width=38",
                       "grid.colwidth[0]=55",
                       "grid.colwidth[1]=-1",
                       "grid.colwidth[8]=80",
                       "grid.color[0]=13171703",
                       "grid.color[1]=14941691",
                       "grid.color[10]=13171703",
                       "cell[0,0]=期号",
                       "cell[1,0]=红球1",
                       "cell[6,0]=红球6",
                       "cell[7,0]=和值",
                       "cell[8,0]=偏离平均值",
                       "cell[9,0]=奇和",
                       "cell[10,0]=偶和",
                       "cell[0,1]=2008001",
                       "cell[1,1]=10",
                       "cell[6,1]=25",
                       "cell[7,1]=100",
                       "cell[8,1]=-2",
                       "cell[9,1]=40",
                       "cell[10,1]=60",
                       "cell[8,3]=-12",
                       "hint=若红球和偏离平均值102太多，会迅速向另一方向调整!",
                       "memo.count=4",
                       "memo[0]=期数：3",
                       "memo[1]=红球平均值：100.00",
                       "memo[2]=奇数平均值：33.33",
                       "memo[3]=偶数平均值：66.67"};

    // 5 + 10 + 15 + 17 + 18 + 20 = 85, and 85 − 102 = −17. A single draw's running average is its
    // own sum.
    QTest::newRow("1: deviation -17 for a sum of 85") << 1 << Draws{draw(2008001, 5, 10, 15, 17, 18, 20)} << 0 << 0
                                                      << QStringList{"cell[7,1]=85", "cell[8,1]=-17", "aux0.y[0]=85"};

    QTest::newRow("11: sum bins 30 -> 2, 183 -> 18") << 11 << sumBinDraws() << 0 << 2
                                                     << QStringList{"s0.count=19",
                                                                    "s0.x[0]=0",
                                                                    "s0.y[0]=0",
                                                                    "s0.y[1]=0",
                                                                    "s0.y[2]=1",
                                                                    "s0.y[3]=0",
                                                                    "s0.y[4]=1",
                                                                    "s0.x[18]=18",
                                                                    "s0.y[18]=1",
                                                                    "s0.label[2]=",
                                                                    "s0.color[2]=" + red,
                                                                    "aux.count=1",
                                                                    "aux0.count=0",
                                                                    "memo.count=26",
                                                                    "memo[4]=",
                                                                    "memo[5]=\t\t　　　☆图表说明☆",
                                                                    "memo[6]=横坐标\t\t和值范围\t　出现次数\t所占比例",
                                                                    "memo[7]=　0\t\t0..10\t\t\t0\t0.00",
                                                                    "memo[9]=　2\t\t20..30\t\t\t1\t0.33",
                                                                    "memo[25]=　18\t\t180..190\t\t\t1\t0.33",
                                                                    "cell[9,3]=0",
                                                                    "cell[10,3]=42"};

    // The odd sums are 1+3+5+15 = 24 (bin 2) and 29+31+33 = 93 (bin 9). The all-even draw's odd
    // sum of 0 goes in no bin, so the counts total 2 while the shares still divide by three draws.
    QTest::newRow("13: an all-even draw is in no odd-sum bin") << 13 << sumBinDraws() << 0 << 2
                                                               << QStringList{"s0.sum=2",
                                                                              "s0.y[2]=1",
                                                                              "s0.y[9]=1",
                                                                              "memo[9]=　2\t\t20..30\t\t\t1\t0.33",
                                                                              "memo[16]=　9\t\t90..100\t\t\t1\t0.33",
                                                                              "memo[7]=　0\t\t0..10\t\t\t0\t0.00"};

    // The all-odd draw's even sum of 0 is skipped. The second draw's even sum of 2 falls in bin 0,
    // so bin 0 holds 1 of 2 draws.
    QTest::newRow("15: an all-odd draw is in no even-sum bin")
        << 15 << Draws{draw(2010001, 1, 3, 5, 7, 9, 11), draw(2010002, 2, 3, 5, 7, 9, 11)} << 0 << 1
        << QStringList{"s0.sum=1", "s0.y[0]=1", "memo[7]=　0\t\t0..10\t\t\t1\t0.50"};

    // The odd sums are 1+3+5 = 9 and 1+3+5+7 = 16, and the running average is (9 + 16) / 2 = 12.5.
    QTest::newRow("12 and 14: odd and even sums plotted")
        << 12 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 2, 3, 4, 5, 7)} << 0 << 1
        << QStringList{"s0.y[0]=9", "s0.y[1]=16", "aux0.y[1]=12.5", "s0.label[1]=2010002"};
    // The even sums are 2+4+6 = 12 and 2+4 = 6, and the running average is (12 + 6) / 2 = 9.
    QTest::newRow("14: even sum line") << 14 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 2, 3, 4, 5, 7)}
                                       << 0 << 1 << QStringList{"s0.y[0]=12", "s0.y[1]=6", "aux0.y[1]=9"};

    const Draws allOdd{draw(2010001, 1, 3, 5, 7, 9, 11)};
    // Kind 5 is a two-slice pie over all reds in the range: 6 odd (share 6/6, red) and 0 even
    // (blue), with marks shown. memo[2..5] count the draws with each odd:even split, from 6:0 down
    // to 0:6, two splits per line. memo[8..11] list the fixed theoretical values in the same
    // order. The grid adds odd, even and their difference after the period and six reds.
    QTest::newRow("5: all odd") << 5 << allOdd << 0 << 0
                                << QStringList{
                                       "s0.count=2",
                                       "s0.y[0]=6",
                                       "s0.label[0]=奇数:1.000",
                                       "s0.color[0]=" + red,
                                       "s0.y[1]=0",
                                       "s0.label[1]=偶数:0.000",
                                       "s0.color[1]=" + blue,
                                       "s0.marks=on",
                                       "grid.cols=10",
                                       "grid.width=46",
                                       "cell[7,0]=奇数",
                                       "cell[8,0]=偶数",
                                       "cell[9,0]=奇偶差",
                                       "cell[7,1]=6",
                                       "cell[8,1]=0",
                                       "cell[9,1]=6",
                                       "hint=[期数]<=10，[奇偶差]>=8时,奇偶数可能发生偏转!",
                                       "memo.count=12",
                                       "memo[0]=期数：1\t奇数：6\t偶数：0\t总奇偶差：6",
                                       "memo[1]=当前选中期数中：",
                                       "memo[2]=奇:偶=6:0  出现：1  概率：1.00\t\t奇:偶=5:1  出现：0  概率：0.00",
                                       "memo[3]=奇:偶=4:2  出现：0  概率：0.00\t\t奇:偶=3:3  出现：0  概率：0.00",
                                       "memo[4]=奇:偶=2:4  出现：0  概率：0.00\t\t奇:偶=1:5  出现：0  概率：0.00",
                                       "memo[5]=奇:偶=0:6  出现：0  概率：0.00",
                                       "memo[6]=",
                                       "memo[7]=附《双色球奇偶比概率(理论概率)》：",
                                       "memo[8]=奇:偶=6:0  概率：0.0112\t\t奇:偶=5:1  概率：0.0894",
                                       "memo[9]=奇:偶=4:2  概率：0.2579\t\t奇:偶=3:3  概率：0.3438",
                                       "memo[10]=奇:偶=2:4  概率：0.2235\t\t奇:偶=1:5  概率：0.0670",
                                       "memo[11]=奇:偶=0:6  概率：0.0072"};
    // The odd counts are 6 and 2 (1 and 33 in the second draw). The last column is odd minus even,
    // so draw 2 gives 2 − 4 = −2. Over both draws there are 8 odd and 4 even, a difference of 4,
    // and the splits 6:0 and 2:4 each occur once (0.50).
    QTest::newRow("3: odd count line")
        << 3 << Draws{draw(2010001, 1, 3, 5, 7, 9, 11), draw(2010002, 1, 2, 4, 6, 8, 33)} << 0 << 1
        << QStringList{"s0.count=2",
                       "s0.y[0]=6",
                       "s0.y[1]=2",
                       "s0.label[1]=2010002",
                       "cell[9,2]=-2",
                       "memo[0]=期数：2\t奇数：8\t偶数：4\t总奇偶差：4",
                       "memo[2]=奇:偶=6:0  出现：1  概率：0.50\t\t奇:偶=5:1  出现：0  概率：0.00",
                       "memo[4]=奇:偶=2:4  出现：1  概率：0.50\t\t奇:偶=1:5  出现：0  概率：0.00"};
    // The even-count line for an all-odd draw is a single point at 0.
    QTest::newRow("4: even count line") << 4 << allOdd << 0 << 0 << QStringList{"s0.count=1", "s0.y[0]=0"};

    // Small is 1–16 and big is 17–33. 10, 11, 12 and 16 give 4 small, and 17 and 20 give 2 big.
    // The difference is big minus small, −2, and the pie shares are 4/6 = 0.667 and 2/6 = 0.333.
    // Splits are written big:small, so this draw is the 2:4 entry and 6:0 shows no draw.
    QTest::newRow("6: 16 is small, 17 big")
        << 6 << Draws{draw(2010001, 10, 11, 12, 16, 17, 20)} << 0 << 0
        << QStringList{"cell[7,0]=[1-16]",
                       "cell[8,0]=[17-33]",
                       "cell[9,0]=大小差",
                       "cell[7,1]=4",
                       "cell[8,1]=2",
                       "cell[9,1]=-2",
                       "s0.y[0]=4",
                       "s0.label[0]=小区(1-16):0.667",
                       "s0.color[0]=" + red,
                       "s0.y[1]=2",
                       "s0.label[1]=大区(>16):0.333",
                       "s0.color[1]=" + blue,
                       "hint=[期数]<=10，[大小差]>=8时,大小号可能发生偏转!",
                       "memo[0]=期数：1\t小号：4\t大号：2\t总大小差：-2",
                       "memo[2]=大:小=6:0  出现：0  概率：0.00\t\t大:小=5:1  出现：0  概率：0.00",
                       "memo[4]=大:小=2:4  出现：1  概率：1.00\t\t大:小=1:5  出现：0  概率：0.00",
                       "memo[7]=附《双色球大小比概率(理论概率)》：",
                       "memo[11]=大:小=0:6  概率：0.0072"};

    // The zone edges are 11/12 and 22/23. Draw 1 has 11 in the first zone, 12 and 22 in the
    // second, and 23, 30 and 33 in the third. Draw 2 is all first zone. The slices 7, 2 and 3 add
    // up to 6 × 2 = 12 reds, giving 7/12 = 0.583, 2/12 = 0.167 and 3/12 = 0.25, with green for the
    // middle zone.
    QTest::newRow("7: zone edges, slices add up to 6N")
        << 7 << Draws{draw(2010001, 11, 12, 22, 23, 30, 33), draw(2010002, 1, 2, 3, 4, 5, 6)} << 0 << 1
        << QStringList{"cell[7,0]=[1-11]",
                       "cell[8,0]=[12-22]",
                       "cell[9,0]=[23-33]",
                       "cell[7,1]=1",
                       "cell[8,1]=2",
                       "cell[9,1]=3",
                       "s0.sum=12",
                       "s0.y[0]=7",
                       "s0.label[0]=小区(1-11):0.583",
                       "s0.color[0]=" + red,
                       "s0.y[1]=2",
                       "s0.label[1]=中区(12-22):0.167",
                       "s0.color[1]=" + green,
                       "s0.y[2]=3",
                       "s0.label[2]=大区(23-33):0.250",
                       "s0.color[2]=" + blue,
                       "hint=某时期内出现较少的区间在接下来的几期应该重点关注！",
                       "memo.count=13",
                       "memo[0]=期数：2",
                       "memo[1]=[01-11]：7\t概率：0.58",
                       "memo[2]=[12-22]：2\t概率：0.17",
                       "memo[3]=[23-33]：3\t概率：0.25",
                       "memo[5]=附《双色球每区间出号概率(理论概率)》：",
                       "memo[6]=某个区间出现0个号码的概率：6.74%",
                       "memo[12]=某个区间出现6个号码的概率：0.04%"};

    // Draw 1 has five reds that share a last digit with another red (1, 11, 21 and 5, 15); draw 2
    // has none. The expectations count one draw at x = 5 and one at x = 0 among seven unlabelled
    // points 0..6. This kind has no grid, memo, hint or auxiliary series.
    QTest::newRow("2: same last digits")
        << 2 << Draws{draw(2010001, 1, 5, 11, 15, 21, 30), draw(2010002, 1, 2, 3, 4, 5, 6)} << 0 << 1
        << QStringList{"s0.count=7",   "s0.y[0]=1",        "s0.y[1]=0",   "s0.y[5]=1",     "s0.x[5]=5",
                       "s0.label[5]=", "grid.rows=<none>", "memo=<none>", "hint=<hidden>", "aux.count=0"};
    // 4, 5 and 6 form one run of three consecutive numbers, counted at x = 3. No other red touches
    // them.
    QTest::newRow("8: consecutive") << 8 << Draws{draw(2010001, 4, 5, 6, 20, 22, 30)} << 0 << 0
                                    << QStringList{"s0.y[3]=1", "s0.sum=1"};
    // 3, 5 and 7 form a chain of three odd numbers, each two apart.
    QTest::newRow("9: odd two apart") << 9 << Draws{draw(2010001, 3, 5, 7, 10, 12, 20)} << 0 << 0
                                      << QStringList{"s0.y[3]=1", "s0.sum=1"};
    // In the same draw, 10 and 12 are the only even pair two apart, since 20 is eight past 12. The
    // draw is counted at x = 2.
    QTest::newRow("10: even two apart") << 10 << Draws{draw(2010001, 3, 5, 7, 10, 12, 20)} << 0 << 0
                                        << QStringList{"s0.y[2]=1", "s0.sum=1"};

    // The spread is the largest red minus the smallest: 33 − 2 = 31, plotted at x = 1 with the
    // period as its label.
    QTest::newRow("16: spread") << 16 << Draws{draw(2010001, 2, 9, 13, 20, 27, 33)} << 0 << 0
                                << QStringList{"s0.count=1",       "s0.x[0]=1",   "s0.y[0]=31",   "s0.label[0]=2010001",
                                               "grid.rows=<none>", "memo=<none>", "hint=<hidden>"};

    // Draw 2 repeats 1 and 2 from draw 1, and draw 3 repeats none of draw 2.
    const Draws repeats{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 2, 10, 11, 12, 13),
                        draw(2010003, 20, 21, 22, 23, 24, 25)};
    // The range starts at the first draw of the history, which counts as 0 repeats, so the two
    // draws land at 0 and 2. Grid columns 1..7 stand for 0..6 repeats. Row 2 gives the observed
    // shares (50%, 0%, 50%), and row 3 gives observed minus theoretical: 50 − 26.73 = 23.27 and 0
    // − 43.73 = −43.73.
    QTest::newRow("18: from the first draw")
        << 18 << repeats << 0 << 1 << QStringList{"s0.count=7",          "s0.y[0]=1",
                                                  "s0.y[2]=1",           "hint=<hidden>",
                                                  "memo=<none>",         "grid.rows=4",
                                                  "grid.cols=8",         "grid.width=57",
                                                  "grid.colwidth[0]=60", "grid.color[1]=14941691",
                                                  "cell[0,0]=重号个数",  "cell[1,0]=0",
                                                  "cell[7,0]=6",         "cell[0,1]=理论概率",
                                                  "cell[1,1]=26.73%",    "cell[7,1]=0.00009%",
                                                  "cell[0,2]=实际概率",  "cell[1,2]=50.00%",
                                                  "cell[2,2]=0.00%",     "cell[3,2]=50.00%",
                                                  "cell[0,3]=差　　值",  "cell[1,3]=23.27%",
                                                  "cell[2,3]=-43.73%",   "cell[3,3]=26.23%",
                                                  "cell[6,3]=-0.01%",    "cell[7,3]=-0.00009%"};
    // Range 1..2 compares draw 2 with draw 1, even though draw 1 lies before the range, and draw 3
    // with draw 2. That again gives 2 and 0 repeats and the same points.
    QTest::newRow("18: previous draw before the range")
        << 18 << repeats << 1 << 2 << QStringList{"s0.y[0]=1", "s0.y[2]=1", "cell[3,2]=50.00%"};

    // Draw 2's 1, 12 and 13 are each one away from draw 1's 2, 11 and 14. 20 repeats exactly and
    // so is not counted.
    const Draws adjacent{draw(2010001, 2, 11, 14, 20, 25, 30), draw(2010002, 1, 12, 13, 20, 32, 33)};
    // The history's first draw has no previous draw, so its cell is empty and its count is 0. The
    // mean is (0 + 3) / 2 = 1.50, and memo[2 + c] holds count c. The next-draw list is every
    // number one away from a red of the last draw, kept within 1..33: 2 (from 1), 11 and 13 (from
    // 12), 12 and 14 (from 13), 19 and 21 (from 20), 31 and 33 (from 32), and 32 (from 33).
    QTest::newRow("32: from the first draw") << 32 << adjacent << 0 << 1
                                             << QStringList{"grid.rows=3",
                                                            "grid.cols=9",
                                                            "grid.width=46",
                                                            "grid.colwidth[7]=100",
                                                            "cell[7,0]=斜边号",
                                                            "cell[8,0]=个数",
                                                            "cell[7,1]=",
                                                            "cell[8,1]=0",
                                                            "cell[7,2]= 1 12 13",
                                                            "cell[8,2]=3",
                                                            "cell[6,2]=33",
                                                            "s0.y[0]=1",
                                                            "s0.y[3]=1",
                                                            "hint=据统计，双色球斜边号每期平均数约为1.8个左右!",
                                                            "memo.count=11",
                                                            "memo[0]=统计期数：2",
                                                            "memo[1]=个数\t期数\t比例",
                                                            "memo[2]=　0\t1\t0.50",
                                                            "memo[3]=　1\t0\t0.00",
                                                            "memo[5]=　3\t1\t0.50",
                                                            "memo[8]=　6\t0\t0.00",
                                                            "memo[9]=平均个数：1.50",
                                                            "memo[10]=下期斜边号： 2 11 12 13 14 19 21 31 32 33"};
    // A range starting at draw 2 still compares it with draw 1. The single draw therefore has 3,
    // holds the whole share, and the mean is 3.00.
    QTest::newRow("32: previous draw before the range")
        << 32 << adjacent << 1 << 1
        << QStringList{"cell[7,1]= 1 12 13", "memo[5]=　3\t1\t1.00", "memo[9]=平均个数：3.00"};

    // Draw 1 has 1 + 33 and 10 + 24, and draw 2 has 3 + 31; 17 cannot pair with itself. The
    // sixteen possible pairs 1+33 … 16+18 are the chart's x = 1..16. Memo shares divide by the 3
    // pairs found, not by the 2 draws: 1/3 = 0.33. The grid writes the reds with two digits and
    // leaves unused pair columns empty.
    QTest::newRow("42: pairs adding up to 34")
        << 42 << Draws{draw(2010001, 1, 10, 17, 24, 30, 33), draw(2010002, 3, 8, 15, 22, 27, 31)} << 0 << 1
        << QStringList{"grid.rows=3",
                       "grid.cols=6",
                       "grid.width=76",
                       "grid.colwidth[0]=55",
                       "grid.colwidth[5]=30",
                       "grid.color[5]=14941691",
                       "cell[0,0]=期号",
                       "cell[1,0]=开奖号码",
                       "cell[2,0]=恒值号一",
                       "cell[3,0]=恒值号二",
                       "cell[4,0]=恒值号三",
                       "cell[5,0]=组数",
                       "cell[0,1]=2010001",
                       "cell[1,1]=01 10 17 24 30 33",
                       "cell[2,1]=1+33",
                       "cell[3,1]=10+24",
                       "cell[4,1]=",
                       "cell[5,1]=2",
                       "cell[1,2]=03 08 15 22 27 31",
                       "cell[2,2]=3+31",
                       "cell[5,2]=1",
                       "s0.count=16",
                       "s0.x[0]=1",
                       "s0.y[0]=1",
                       "s0.label[0]=1+33",
                       "s0.color[0]=" + red,
                       "s0.label[15]=16+18",
                       "s0.marks=on",
                       "hint=恒值号每期基本为0或1组，较少出现2组",
                       "memo.count=17",
                       "memo[0]=X轴\t恒值号\t次数\t比例",
                       "memo[1]=1\t1+33\t1\t0.33",
                       "memo[3]=3\t3+31\t1\t0.33",
                       "memo[2]=2\t2+32\t0\t0.00",
                       "memo[16]=16\t16+18\t0\t0.00"};
    // With no pair, the pair cells stay empty, the group count is 0, and every memo share is 0.00.
    QTest::newRow("42: no pair at all") << 42 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6)} << 0 << 0
                                        << QStringList{"cell[2,1]=", "cell[5,1]=0", "s0.sum=0",
                                                       "memo[1]=1\t1+33\t0\t0.00", "memo[16]=16\t16+18\t0\t0.00"};
}

void tst_detailCompute::kinds()
{
    checkKind();
}

void tst_detailCompute::numberAndSpacingKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");
    const QString red = number(VclColor::clRed);
    const QString blue = number(VclColor::clBlue);
    const QString teal = number(VclColor::clTeal);
    const QString green = number(VclColor::clGreen);

    // Draw 1 has 30 (digit 0), 1, 11 and 21 (digit 1), and 5 and 15 (digit 5). Draw 2 has 31
    // (digit 1), 2, 12 and 22 (digit 2), and 23 and 33 (digit 3). Column d + 1 lists digit d. The
    // totals row counts over 12 reds: digit 1 has 4 (4/12 = 0.33) and digit 0 has 1 (0.08). The
    // chart has an unlabelled point per digit at x = d. The theoretical values are each digit's
    // share of 1..33: 3/33 = 9.09% and 4/33 = 12.12%.
    const Draws digits{draw(2010001, 1, 5, 11, 15, 21, 30), draw(2010002, 2, 12, 22, 23, 31, 33)};
    QTest::newRow("19: last digits") << 19 << digits << 0 << 1
                                     << QStringList{"grid.rows=5",
                                                    "grid.cols=11",
                                                    "grid.width=42",
                                                    "grid.colwidth[0]=55",
                                                    "grid.color[0]=13171703",
                                                    "grid.color[1]=14941691",
                                                    "cell[0,0]=期号",
                                                    "cell[1,0]=尾数0",
                                                    "cell[10,0]=尾数9",
                                                    "cell[0,1]=2010001",
                                                    "cell[2,1]=1,11,21",
                                                    "cell[6,1]=5,15",
                                                    "cell[1,1]=30",
                                                    "cell[3,1]=",
                                                    "cell[10,1]=",
                                                    "cell[3,2]=2,12,22",
                                                    "cell[4,2]=23,33",
                                                    "cell[2,2]=31",
                                                    "cell[0,3]=合　计",
                                                    "cell[0,4]=概　率",
                                                    "cell[2,3]=4",
                                                    "cell[2,4]=0.33",
                                                    "cell[1,3]=1",
                                                    "cell[1,4]=0.08",
                                                    "cell[5,3]=0",
                                                    "cell[5,4]=0.00",
                                                    "s0.count=10",
                                                    "s0.x[1]=1",
                                                    "s0.y[1]=4",
                                                    "s0.label[1]=",
                                                    "s0.y[3]=2",
                                                    "s0.sum=12",
                                                    "hint=某时期内出现较少的尾数在接下来的几期应该重点关注！",
                                                    "tooltip=<none>",
                                                    "memo.count=12",
                                                    "memo[0]=附《双色球尾数概率(理论概率)》：",
                                                    "memo[1]=尾数\t包含号码\t理论概率",
                                                    "memo[2]=0\t10,20,30\t\t9.09%",
                                                    "memo[3]=1\t1,11,21,31\t12.12%",
                                                    "memo[5]=3\t3,13,23,33\t12.12%",
                                                    "memo[6]=4\t4,14,24\t\t9.09%",
                                                    "memo[11]=9\t9,19,29\t\t9.09%"};

    // Equal cells in several rows, reds in the order drawn, and numbers no red can be (a table written by other
    // means).
    const Draws repeatedDigits{draw(2010001, 21, 1, 2, 3, 4, 5), draw(2010002, 21, 1, 2, 3, 4, 5),
                               draw(2010003, 0, 10, 300, 3, 4, 5), draw(2010004, 1, 10, 20, 3, 4, 5)};
    // Cells list reds in the order drawn (21 before 1) and group numbers outside 1..33 by last
    // digit too (0, 10, 300). A row that repeats the previous one gets the same cells. The totals
    // row 5 gives digit 0 3 + 2 = 5 and digit 1 2 + 2 + 1 = 5.
    QTest::newRow("19: repeated cells and odd numbers")
        << 19 << repeatedDigits << 0 << 3
        << QStringList{"cell[2,1]=21,1", "cell[2,2]=21,1", "cell[3,2]=2", "cell[1,3]=0,10,300", "cell[4,3]=3",
                       "cell[1,4]=10,20", "cell[2,4]=1",  "cell[1,5]=5",  "cell[2,5]=5"};

    // Last-digit sums 51, 20 and 30.
    const Draws digitSums{draw(2010001, 8, 9, 18, 19, 28, 29), draw(2010002, 1, 2, 3, 4, 5, 15),
                          draw(2010003, 5, 6, 7, 12, 14, 16)};
    // Draw 1's digits 8 9 8 9 8 9 sum to 51, draw 2's 1+2+3+4+5+5 to 20, and draw 3's 5+6+7+2+4+6
    // to 30. An average row follows the draw rows. This kind has a running-average line but no
    // memo and no hint.
    QTest::newRow("33: last-digit sum 51") << 33 << digitSums << 0 << 0
                                           << QStringList{"grid.rows=3",
                                                          "grid.cols=9",
                                                          "grid.width=46",
                                                          "grid.colwidth[7]=92",
                                                          "cell[7,0]=尾数",
                                                          "cell[8,0]=尾数和",
                                                          "cell[7,1]= 8 9 8 9 8 9",
                                                          "cell[8,1]=51",
                                                          "cell[0,2]=平　均",
                                                          "cell[8,2]=51.00",
                                                          "s0.y[0]=51",
                                                          "s0.label[0]=2010001",
                                                          "aux.count=1",
                                                          "hint=<hidden>",
                                                          "memo.count=<none>"};
    // For range 1..2 the average is (20 + 30) / 2 = 25.00 in row 3. Points are 1-based within the
    // range. The running average runs 20, 25, and its points carry labels and the red color.
    QTest::newRow("33: average row and line")
        << 33 << digitSums << 1 << 2 << QStringList{"cell[8,1]=20",        "cell[8,2]=30", "cell[0,3]=平　均",
                                                    "cell[8,3]=25.00",     "s0.x[1]=2",    "s0.y[1]=30",
                                                    "aux0.y[0]=20",        "aux0.y[1]=25", "aux0.label[1]=2010003",
                                                    "aux0.color[1]=" + red};

    const Draws oneDraw{draw(2010001, 1, 5, 11, 15, 21, 30)};
    // The grid is 510 wide: value columns (510 − 100) / q − 20, at least 50.
    QTest::newRow("34: remainders of 2") << 34 << oneDraw << 0 << 0
                                         << QStringList{"grid.rows=4",
                                                        "grid.cols=5",
                                                        "cell[0,0]=期号",
                                                        "cell[1,0]=余数0",
                                                        "cell[2,0]=",
                                                        "cell[3,0]=余数1",
                                                        "cell[4,0]=",
                                                        "grid.colwidth[0]=55",
                                                        "grid.color[0]=-1",
                                                        "grid.colwidth[1]=185",
                                                        "grid.color[1]=14941691",
                                                        "grid.centred[1]=yes",
                                                        "grid.colwidth[2]=20",
                                                        "grid.color[2]=13171703",
                                                        "grid.centred[2]=no",
                                                        "grid.colwidth[3]=185",
                                                        "grid.color[3]=14941691",
                                                        "grid.color[4]=13171703",
                                                        "grid.centred[0]=no",
                                                        "cell[0,1]=2010001",
                                                        "cell[1,1]=30",
                                                        "cell[2,1]=1",
                                                        "cell[3,1]=1,5,11,15,21",
                                                        "cell[4,1]=5",
                                                        "cell[0,2]=合　计",
                                                        "cell[1,2]=1",
                                                        "cell[2,2]=",
                                                        "cell[3,2]=5",
                                                        "cell[0,3]=概　率",
                                                        "cell[1,3]=0.17",
                                                        "cell[3,3]=0.83",
                                                        "s0.count=2",
                                                        "s0.x[1]=1",
                                                        "s0.y[0]=1",
                                                        "s0.y[1]=5",
                                                        "hint=某时期内出现空档或过多的余数，接下来应该重点关注!",
                                                        "memo.count=2",
                                                        "memo[0]=余数[0]包含： 02 04 06 08 10 12 14 16 18 20 22 24 "
                                                        "26 28 30 32",
                                                        "memo[1]=余数[1]包含： 01 03 05 07 09 11 13 15 17 19 21 23 "
                                                        "25 27 29 31 33"};
    // q = 3 gives 7 columns, and 15, 21 and 30 leave remainder 0.
    QTest::newRow("27: remainders of 3, memo") << 27 << oneDraw << 0 << 0
                                               << QStringList{"grid.cols=7", "cell[1,1]=15,21,30", "cell[2,1]=3",
                                                              "memo[0]=余数[0]包含： 03 06 09 12 15 18 21 24 27 30 33"};
    // q = 4 gives 9 columns, and column 7 gets 410 / 4 − 20 = 82.5, rounded half to even.
    QTest::newRow("35: column width 82.5 rounds to 82")
        << 35 << oneDraw << 0 << 0 << QStringList{"grid.cols=9", "grid.colwidth[7]=82"};
    // With q = 11 there are 23 columns, and 410 / 11 − 20 ≈ 17 is raised to 50. Remainder r sits
    // in column 1 + 2r: 11 leaves 0, 1 leaves 1, 30 leaves 8 (column 17) and 21 leaves 10 (column
    // 21). An empty class gets a blank value cell, a 0 count, a 0 total and a 0.00 share. The
    // eleven chart points add up to the 6 reds.
    QTest::newRow("41: remainders of 11, empty remainders count 0") << 41 << oneDraw << 0 << 0
                                                                    << QStringList{"grid.rows=4",
                                                                                   "grid.cols=23",
                                                                                   "grid.colwidth[1]=50",
                                                                                   "grid.colwidth[21]=50",
                                                                                   "grid.colwidth[22]=20",
                                                                                   "cell[21,0]=余数10",
                                                                                   "cell[1,1]=11",
                                                                                   "cell[2,1]=1",
                                                                                   "cell[3,1]=1",
                                                                                   "cell[5,1]=",
                                                                                   "cell[6,1]=0",
                                                                                   "cell[21,1]=21",
                                                                                   "cell[22,1]=1",
                                                                                   "cell[17,1]=30",
                                                                                   "cell[5,2]=0",
                                                                                   "cell[5,3]=0.00",
                                                                                   "s0.count=11",
                                                                                   "s0.sum=6",
                                                                                   "memo.count=11",
                                                                                   "memo[0]=余数[0]包含： 11 22 33",
                                                                                   "memo[1]=余数[1]包含： 01 12 23",
                                                                                   "memo[10]=余数[10]包含： 10 21 32"};

    // Draw 1 is all primes. Draw 2 has none, and draw 3 has only 2.
    const Draws primes{draw(2010001, 2, 3, 5, 7, 11, 13), draw(2010002, 1, 4, 6, 8, 9, 10),
                       draw(2010003, 2, 4, 6, 8, 9, 10)};
    // The difference column is the prime count minus 2, the theoretical value the hint names: 6 −
    // 2 = 4 and 0 − 2 = −2. Points x = 0..6 count draws per prime count. memo[3 + c] gives count c
    // with observed, theoretical and difference, for example 50.00 − 6.74 = 43.26.
    QTest::newRow("21: primes per draw") << 21 << primes << 0 << 1
                                         << QStringList{"grid.rows=3",
                                                        "grid.cols=10",
                                                        "grid.width=44",
                                                        "grid.colwidth[7]=70",
                                                        "cell[7,0]=质数",
                                                        "cell[8,0]=个数",
                                                        "cell[9,0]=差值",
                                                        "cell[7,1]=2,3,5,7,11,13",
                                                        "cell[8,1]=6",
                                                        "cell[9,1]=4",
                                                        "cell[7,2]=",
                                                        "cell[8,2]=0",
                                                        "cell[9,2]=-2",
                                                        "s0.count=7",
                                                        "s0.y[0]=1",
                                                        "s0.y[2]=0",
                                                        "s0.x[6]=6",
                                                        "s0.y[6]=1",
                                                        "hint=每期中奖号码中质数个数的理论值为2个!",
                                                        "tooltip=<none>",
                                                        "memo.count=10",
                                                        "memo[0]=红球中包含质数：2,3,5,7,11,13,17,19,23,29,31",
                                                        "memo[1]=",
                                                        "memo[2]=个数\t期数\t比例\t理论值\t差值",
                                                        "memo[3]=　0 \t1\t50.00%\t6.74%\t43.26%",
                                                        "memo[5]=　2 \t0\t0.00%\t36.33%\t-36.33%",
                                                        "memo[9]=　6 \t1\t50.00%\t0.04%\t49.96%"};
    // Kind 22 has one point per prime of 1..33, at x = 0..10 in the memo's order. Draw 2 has no
    // prime, so the total is 0 and every share is 0.00 against a theoretical 1/11 = 9.09%. This
    // kind also sets the chart hint.
    QTest::newRow("22: no prime at all (T = 0)") << 22 << primes << 1 << 1
                                                 << QStringList{"s0.count=11",
                                                                "s0.x[10]=10",
                                                                "s0.sum=0",
                                                                "tooltip=横坐标代表的质数见数据分析页的说明框!",
                                                                "memo.count=14",
                                                                "memo[2]=X轴\t质数\t期数\t比例\t理论值\t差值",
                                                                "memo[3]=　0\t　 2\t0\t0.00%\t9.09%\t-9.09%",
                                                                "memo[7]=　4\t　11\t0\t0.00%\t9.09%\t-9.09%",
                                                                "memo[13]=　10\t　31\t0\t0.00%\t9.09%\t-9.09%"};
    // Over range 0..2 the primes drawn are 2, 3, 5, 7, 11 and 13, then 2 again: seven in all. So 2
    // gets 2/7 = 28.57% and 3 gets 1/7 = 14.29%, with differences 28.57 − 9.09 = 19.48 and 5.20.
    // 11 is at x = 4, and 17 (x = 6) is never drawn.
    QTest::newRow("22: shares of the primes drawn") << 22 << primes << 0 << 2
                                                    << QStringList{"s0.y[0]=2",
                                                                   "s0.x[4]=4",
                                                                   "s0.y[4]=1",
                                                                   "s0.y[6]=0",
                                                                   "memo[3]=　0\t　 2\t2\t28.57%\t9.09%\t19.48%",
                                                                   "memo[4]=　1\t　 3\t1\t14.29%\t9.09%\t5.20%",
                                                                   "memo[9]=　6\t　17\t0\t0.00%\t9.09%\t-9.09%"};

    // The expected AC values fit the number of distinct differences between reds minus 5. 1..6 has
    // the five differences 1..5, giving 0. 1, 5, 11, 15, 21, 30 has 11 distinct differences,
    // giving 6.
    const Draws ac{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 5, 11, 15, 21, 30)};
    // Range 0..0 is one draw at AC 0, which is 100% against a theoretical 0.0084%. The chart has x
    // = 0..10, and memo[2 + v] describes value v.
    QTest::newRow("25: AC value 0") << 25 << ac << 0 << 0
                                    << QStringList{"grid.rows=2",
                                                   "grid.cols=8",
                                                   "grid.width=55",
                                                   "cell[7,0]=AC值",
                                                   "cell[7,1]=0",
                                                   "s0.count=11",
                                                   "s0.y[0]=1",
                                                   "s0.sum=1",
                                                   "hint=低于4的AC值出现概率很小，理论上只有4.15%",
                                                   "memo.count=13",
                                                   "memo[0]=统计期数：1",
                                                   "memo[1]=AC值\t出现次数\t概率\t理论概率\t差值",
                                                   "memo[2]=0\t1\t\t100.000%\t0.0084%\t\t99.992%",
                                                   "memo[8]=6\t0\t\t0.000%\t16.690%\t\t-16.690%",
                                                   "memo[12]=10\t0\t\t0.000%\t7.7000%\t\t-7.700%"};
    // Kind 26 plots the AC value per draw. Draw 2's value of 6 is half of the two draws, so 50.000
    // − 16.690 = 33.310.
    QTest::newRow("26: AC line") << 26 << ac << 0 << 1
                                 << QStringList{"s0.count=2",
                                                "s0.y[0]=0",
                                                "s0.y[1]=6",
                                                "s0.label[1]=2010002",
                                                "cell[7,2]=6",
                                                "memo[0]=统计期数：2",
                                                "memo[8]=6\t1\t\t50.000%\t16.690%\t\t33.310%"};

    // Draw 14 (index 13) holds 1 … 6 with the omissions 0, 1, 3, 7, 12 and 2; 20 … 24 come every draw and 25
    // last in draw 9.
    Draws omissions;
    // These are the first reds of draws 1..13. A value of 20 means the draw is 20..25; any other x
    // means x, 20..24. So 5 is in draw 1, 4 in draw 6, 3 in draw 10, 6 in draw 11, 2 in draw 12
    // and 1 in draw 13.
    const int firstReds[14] = {5, 20, 20, 20, 20, 4, 20, 20, 20, 3, 6, 2, 1, 0};
    for (int i = 0; i < 13; ++i) {
        const int x = firstReds[i];
        omissions.push_back(x == 20 ? draw(2010001 + i, 20, 21, 22, 23, 24, 25)
                                    : draw(2010001 + i, x, 20, 21, 22, 23, 24));
    }
    // Draw 14 sits at index 13 and is the range of the next two cases.
    omissions.push_back(draw(2010014, 1, 2, 3, 4, 5, 6));
    // Each red shows number·omission, the count of draws since it last appeared. 0, 1, 3 and 2 are
    // at most 4 (four of them). The total is 0+1+3+7+12+2 = 25, the difference from 25 is 0, and
    // the mean is 25 / 6 = 4.17. This kind's points are 0-based.
    QTest::newRow("23: omissions 0, 1, 3, 7, 12, 2")
        << 23 << omissions << 13 << 13
        << QStringList{"grid.rows=2",
                       "grid.cols=12",
                       "grid.width=34",
                       "grid.colwidth[7]=65",
                       "grid.colwidth[8]=44",
                       "cell[7,0]=0-4间隔",
                       "cell[8,0]=0-4总数",
                       "cell[9,0]=总间隔",
                       "cell[10,0]=差值",
                       "cell[11,0]=平均值",
                       "cell[0,1]=2010014",
                       "cell[1,1]=1·0",
                       "cell[2,1]=2·1",
                       "cell[3,1]=3·3",
                       "cell[4,1]=4·7",
                       "cell[5,1]=5·12",
                       "cell[6,1]=6·2",
                       "cell[7,1]= 0 1 3 2",
                       "cell[8,1]=4",
                       "cell[9,1]=25",
                       "cell[10,1]=0",
                       "cell[11,1]=4.17",
                       "s0.count=1",
                       "s0.x[0]=0",
                       "s0.y[0]=25",
                       "s0.label[0]=2010014",
                       "s0.color[0]=" + red,
                       "aux.count=1",
                       "aux0.x[0]=0",
                       "aux0.y[0]=25",
                       "aux0.label[0]=",
                       "aux0.color[0]=-1",
                       "hint=据统计，平均每期有3个间隔0-4的号码；总间隔数为25。",
                       "memo.count=3",
                       "memo[0]=若某期中出现间隔小于等于4的数远偏离3，下期可能向反方向逆转！",
                       "memo[1]=若连续几期的总间隔数都大于或小于25，则下一期出现逆转的可能性非常大！",
                       "memo[2]=若某期的总间隔数远大于25或远小于25，则下一期出现逆转的可能性非常大！"};
    // Kind 24 plots the number of omissions from 0 to 4 (here 4), with 3, the count the hint
    // names, as the auxiliary point. The as-of lists count draws after draw 14: its reds have 0
    // and draw 13's 20..24 have 1. 25, last in draw 9, has 5 and so falls in no list.
    QTest::newRow("24: hot reds of the last draw")
        << 24 << omissions << 13 << 13
        << QStringList{"s0.y[0]=4",
                       "aux0.y[0]=3",
                       "cell[9,1]=25",
                       "memo.count=18",
                       "memo[3]=",
                       "memo[4]=统计期数：1\t在统计期内：",
                       "memo[5]=间隔为[0]的号码共出现了1个。",
                       "memo[8]=间隔为[3]的号码共出现了1个。",
                       "memo[9]=间隔为[4]的号码共出现了0个。",
                       "memo[10]=提示：上面统计结果中出现最少的间隔可能下期会出现的比较多！",
                       "memo[11]=",
                       "memo[12]=截止到2010014：",
                       "memo[13]=间隔为[0]的号码有： 1 2 3 4 5 6",
                       "memo[14]=间隔为[1]的号码有： 20 21 22 23 24",
                       "memo[15]=间隔为[2]的号码有：",
                       "memo[17]=间隔为[4]的号码有："};
    // Range 11..12 ends at 2010013. Draws 12 and 13 each hold 20..24 at omission 0, ten in all,
    // while 1, unseen before index 12, shows 1·12. As of draw 13, 1 and 20..24 have 0, 2 has 1, 6
    // has 2, 3 has 3, and 25 has 4.
    QTest::newRow("24: range ending before the last draw")
        << 24 << omissions << 11 << 12
        << QStringList{"s0.count=2",
                       "s0.x[1]=1",
                       "s0.y[0]=5",
                       "cell[0,2]=2010013",
                       "cell[1,2]=1·12",
                       "cell[2,2]=20·0",
                       "memo[4]=统计期数：2\t在统计期内：",
                       "memo[5]=间隔为[0]的号码共出现了10个。",
                       "memo[12]=截止到2010013：",
                       "memo[13]=间隔为[0]的号码有： 1 20 21 22 23 24",
                       "memo[14]=间隔为[1]的号码有： 2",
                       "memo[15]=间隔为[2]的号码有： 6",
                       "memo[16]=间隔为[3]的号码有： 3",
                       "memo[17]=间隔为[4]的号码有： 25"};

    // Gaps are the differences between neighbouring reds. Draw 1 has 1, 8, 10, 10, 3 (min 1, max
    // 10, sum 32 = 33 − 1, mean 6.4). Draw 2 has five 2s (sum 10, mean 2.0). The totals row adds
    // the two draws (3, 12, 42, 8.4), and the last row divides them by the two draws. The main
    // line is the total gap, with the minimum (teal) and maximum (green) as 1-based auxiliary
    // lines.
    QTest::newRow("28: gaps") << 28 << Draws{draw(2010001, 1, 2, 10, 20, 30, 33), draw(2010002, 3, 5, 7, 9, 11, 13)}
                              << 0 << 1
                              << QStringList{"grid.rows=5",
                                             "grid.cols=12",
                                             "grid.width=36",
                                             "grid.colwidth[7]=60",
                                             "cell[7,0]=间距模式",
                                             "cell[8,0]=最小",
                                             "cell[9,0]=最大",
                                             "cell[10,0]=间距和",
                                             "cell[11,0]=平均值",
                                             "cell[1,1]=1",
                                             "cell[7,1]= 1 8 10 10 3",
                                             "cell[8,1]=1",
                                             "cell[9,1]=10",
                                             "cell[10,1]=32",
                                             "cell[11,1]=6.4",
                                             "cell[11,2]=2.0",
                                             "cell[0,3]=合　计",
                                             "cell[8,3]=3",
                                             "cell[9,3]=12",
                                             "cell[10,3]=42",
                                             "cell[11,3]=8.4",
                                             "cell[0,4]=平均值",
                                             "cell[8,4]=1.50",
                                             "cell[9,4]=6.00",
                                             "cell[10,4]=21.00",
                                             "cell[11,4]=4.20",
                                             "s0.y[0]=32",
                                             "s0.label[0]=2010001",
                                             "aux.count=2",
                                             "aux0.x[0]=1",
                                             "aux0.y[0]=1",
                                             "aux0.label[0]=2010001",
                                             "aux0.color[0]=" + teal,
                                             "aux1.y[0]=10",
                                             "aux1.y[1]=2",
                                             "aux1.label[1]=2010002",
                                             "aux1.color[1]=" + green,
                                             "tooltip=红线：总间距趋势\r\n青线：最小间距趋势\r\n绿线：最大间距趋势",
                                             "hint=开奖号码的平均间距应在5左右!",
                                             "memo.count=4",
                                             "memo[0]=号码间距指两个号码之间的差值!",
                                             "memo[1]=一组开奖号码中出现间距1，表明该组号码中有自然连号!",
                                             "memo[2]=一组开奖号码中出现间距2，表明该组号码中有奇数/偶数连号!",
                                             "memo[3]=在投注时，号码的平均间距应该在5左右，同时要多关注连号!"};

    // With reds 1..6, the red farthest from every drawn one is 33, which is 33 − 6 = 27 away,
    // matching the expected 27. The memo table lists values 3..27 four to a line, so its last line
    // holds 27 alone, at share 1.00.
    QTest::newRow("29: dispersion 27, table ends with a single entry")
        << 29 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6)} << 0 << 0
        << QStringList{"grid.cols=8",
                       "grid.width=55",
                       "cell[7,0]=散度一",
                       "cell[7,1]=27",
                       "s0.y[0]=27",
                       "hint=散度(一)为5、6、7、8、9的号码是最常见的!",
                       "memo.count=12",
                       "memo[0]=散度(一)：33枚红球号码与6枚中奖号码之差(以结果的绝对值为基准)的最小值中的最大一个。",
                       "memo[1]=散度(一)值越大，说明号码的集中程序越高；散度值(一)越小，说明号码越分散!",
                       "memo[2]=理论上，双色球的最大散度(一)是27，最小散度(一)是3。",
                       "memo[3]=",
                       "memo[4]=散度\t次数\t比例‖\t散度\t次数\t比例‖\t散度\t次数\t比例‖\t散度\t次数\t比例",
                       "memo[5]=3\t0\t0.00‖\t4\t0\t0.00‖\t5\t0\t0.00‖\t6\t0\t0.00",
                       "memo[10]=23\t0\t0.00‖\t24\t0\t0.00‖\t25\t0\t0.00‖\t26\t0\t0.00",
                       "memo[11]=27\t1\t1.00‖\t"};
    // Kind 43 sets its hint to an empty text rather than hiding it, and its memo is one line
    // followed by two blank lines.
    QTest::newRow("43: dispersion 28, hint emptied")
        << 43 << Draws{draw(2010001, 1, 2, 3, 4, 5, 33)} << 0 << 0
        << QStringList{"cell[7,0]=散度二",
                       "cell[7,1]=28",
                       "s0.y[0]=28",
                       "hint=",
                       "memo.count=3",
                       "memo[0]=散度(二)：单注所有号码与当前号码之差(以结果的绝对值为准)的最小值中的最大的一个。",
                       "memo[1]=",
                       "memo[2]="};
    // The first draw has no previous draw, so its skew is 0. Draw 2's reds 10..15 are 4..9 from
    // draw 1's nearest red, 6, and the largest distance, 9, is the skew. Values 0..27 fill seven
    // lines of four, and a blank line ends the memo.
    QTest::newRow("30: skew 0 for the first draw, table ends with an empty line")
        << 30 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 10, 11, 12, 13, 14, 15)} << 0 << 1
        << QStringList{"cell[7,0]=偏度",
                       "cell[7,1]=0",
                       "cell[7,2]=9",
                       "s0.y[1]=9",
                       "hint=偏度为3、4、5、6、7的号码是最常见的!",
                       "memo.count=14",
                       "memo[0]=偏度：本期6个号码与上期6个号码之差的绝对值(6个)的最小值(6个)中最大的一个。",
                       "memo[1]=偏度值越大，说明该期号码与上期号码的整体偏离程序越大；",
                       "memo[2]=偏度值越小，说明该期号码与上期号码的整体偏离程序越小。",
                       "memo[3]=理论上，双色球的最大偏度是27，最小偏度是0(即两期的开奖号码相同)。",
                       "memo[4]=",
                       "memo[5]=偏度\t次数\t比例‖\t偏度\t次数\t比例‖\t偏度\t次数\t比例‖\t偏度\t次数\t比例",
                       "memo[6]=0\t1\t0.50‖\t1\t0\t0.00‖\t2\t0\t0.00‖\t3\t0\t0.00",
                       "memo[8]=8\t0\t0.00‖\t9\t1\t0.50‖\t10\t0\t0.00‖\t11\t0\t0.00",
                       "memo[12]=24\t0\t0.00‖\t25\t0\t0.00‖\t26\t0\t0.00‖\t27\t0\t0.00",
                       "memo[13]="};

    // The DHR grid has a title row and then one row per red 1..33. Its columns are runs of 1 to 5
    // consecutive draws, then the DHR. A lone draw gives each of 1..6 one run of one and DHR 1.00;
    // reds never drawn show "-" and 0.00. The chart has one red point per number at x = red, and
    // an auxiliary series at 6 in blue.
    QTest::newRow("31: one draw") << 31 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6)} << 0 << 0
                                  << QStringList{
                                         "grid.rows=34",
                                         "grid.cols=7",
                                         "grid.width=63",
                                         "grid.colwidth[0]=40",
                                         "grid.color[0]=13171703",
                                         "grid.color[1]=14941691",
                                         "cell[0,0]=号码",
                                         "cell[1,0]=只出现1期",
                                         "cell[2,0]=连续出现2期",
                                         "cell[5,0]=连续出现5期",
                                         "cell[6,0]=DHR",
                                         "cell[0,1]=1",
                                         "cell[1,1]=1",
                                         "cell[2,1]=-",
                                         "cell[6,1]=1.00",
                                         "cell[0,33]=33",
                                         "cell[1,7]=-",
                                         "cell[6,7]=0.00",
                                         "s0.count=33",
                                         "s0.x[0]=1",
                                         "s0.y[0]=1",
                                         "s0.label[0]=",
                                         "s0.color[0]=" + red,
                                         "s0.y[6]=0",
                                         "aux.count=1",
                                         "aux0.count=33",
                                         "aux0.x[32]=33",
                                         "aux0.y[0]=6",
                                         "aux0.color[0]=" + blue,
                                         "hint=DHR分析必须使用尽可能长的统计周期才有意义!",
                                         "memo.count=5",
                                         "memo[0]=统计期数：1",
                                         "memo[1]=　平均值：6.00",
                                         "memo[2]=DHR选号技巧：",
                                         "memo[3]=本期6个开奖号码中，DHR值越小，下期出现的可能性就越高!",
                                         "memo[4]=本期6个开奖号码中，DHR值小于平均值的，都是下期比较可能出现的号码。"};
    // 1 runs through all six draws; 7 runs two draws, then one; 20 three; 9 two up to the range's end.
    QTest::newRow("31: runs of one, two, three and five or more")
        << 31 << Draws{draw(2010001, 1, 7, 10, 20, 30, 33), draw(2010002, 1, 7, 11, 20, 31, 32),
                       draw(2010003, 1, 8, 12, 20, 28, 29), draw(2010004, 1, 7, 13, 21, 28, 29),
                       draw(2010005, 1, 9, 14, 22, 28, 29), draw(2010006, 1, 9, 15, 23, 24, 25)}
        << 0 << 5 << QStringList{"cell[1,1]=-",         "cell[4,1]=-",           "cell[5,1]=1",    "cell[6,1]=0.00",
                                 "cell[1,7]=1",         "cell[2,7]=1",           "cell[6,7]=1.00", "cell[2,9]=1",
                                 "cell[3,20]=1",        "cell[6,20]=0.00",       "cell[1,33]=1",   "cell[6,33]=1.00",
                                 "memo[0]=统计期数：6", "memo[1]=　平均值：2.83"};
}

void tst_detailCompute::numberAndSpacingKinds()
{
    checkKind();
}

void tst_detailCompute::checkKind()
{
    QFETCH(int, kind);
    QFETCH(Draws, draws);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, expected);

    const DrawHistoryData history = DrawHistoryData::build(draws);
    // FindDetailKind can return null for an unknown number, and QVERIFY stops the row there before
    // it is dereferenced.
    const DetailKind* k = FindDetailKind(kind);
    QVERIFY(k);
    // The fourth argument is the window width and the fifth the grid width that the remainder
    // kinds divide. series0 must carry the kind's own series type.
    const DetailResult result = ComputeDetail(*k, history, DetailRange{first, last}, Width, Width - 8);
    QCOMPARE(result.series0.kind, k->series);
    for (const QString& line : expected) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString path = line.left(eq);
        // Both sides are written as "path = text", so a failure names the probe that differs.
        QCOMPARE(path + QLatin1String(" = ") + probe(result, path), path + QLatin1String(" = ") + line.mid(eq + 1));
    }
}

void tst_detailCompute::defaultWidthRoundsHalvesToEven_data()
{
    // (522 − 60) / 12 = 38.5 goes to 38, and (534 − 60) / 12 = 39.5 goes to 40: each goes to its
    // even neighbour. 463 / 12 = 38.58 rounds normally to 39.
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("width");
    // Kind 1: (W − 60) / 12.
    QTest::newRow("38.5 -> 38") << 522 << 38;
    QTest::newRow("39.5 -> 40") << 534 << 40;
    QTest::newRow("38.58 -> 39") << 523 << 39;
}

void tst_detailCompute::defaultWidthRoundsHalvesToEven()
{
    QFETCH(int, windowWidth);
    QFETCH(int, width);
    const DrawHistoryData history = DrawHistoryData::build({draw(2010001, 1, 2, 3, 4, 5, 6)});
    // Only the window width varies here. Kind 1 must produce a grid for defaultColWidth to be
    // read.
    const DetailResult result = ComputeDetail(*FindDetailKind(1), history, DetailRange{0, 0}, windowWidth, 0);
    QVERIFY(result.grid);
    QCOMPARE(result.grid->defaultColWidth, width);
}

void tst_detailCompute::recomputationReplacesTheGrid()
{
    // A draw with pairs, then a range without: the pair cells of the same row are empty again.
    const DrawHistoryData history =
        DrawHistoryData::build({draw(2010001, 1, 10, 17, 24, 30, 33), draw(2010002, 1, 2, 3, 4, 5, 6)});
    // Kind 42's first draw has 1 + 33 and 10 + 24. Computing again over draw 2 alone, which has no
    // pair, must leave row 1's pair cells empty rather than keep the old pairs.
    const DetailKind& kind = *FindDetailKind(42);
    QCOMPARE(ComputeDetail(kind, history, DetailRange{0, 0}, Width, 0).grid->cell(2, 1), QStringLiteral("1+33"));
    const DetailResult later = ComputeDetail(kind, history, DetailRange{1, 1}, Width, 0);
    QCOMPARE(later.grid->cell(2, 1), QString());
    QCOMPARE(later.grid->cell(3, 1), QString());

    // The same row held primes, then a draw without any: "质数" is empty again.
    const DrawHistoryData primeHistory =
        DrawHistoryData::build({draw(2010001, 1, 10, 17, 24, 30, 33), draw(2010002, 1, 4, 6, 8, 9, 10)});
    // Draw 1 of this history has only one prime, 17, and draw 2 has none. So the prime list
    // empties while the count 0 and the difference 0 − 2 are still written.
    const DetailKind& primes = *FindDetailKind(21);
    QCOMPARE(ComputeDetail(primes, primeHistory, DetailRange{0, 0}, Width, 0).grid->cell(7, 1), QStringLiteral("17"));
    const DetailResult none = ComputeDetail(primes, primeHistory, DetailRange{1, 1}, Width, 0);
    QCOMPARE(none.grid->cell(7, 1), QString());
    QCOMPARE(none.grid->cell(8, 1), QStringLiteral("0"));
    QCOMPARE(none.grid->cell(9, 1), QStringLiteral("-2"));
}

void tst_detailCompute::gridNumbers_data()
{
    // Zero, ±999, ±1000 on either side of the bound the row names mark, and a value the size of a
    // period. Each must read back as QString::number of itself.
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("0") << 0LL;
    QTest::newRow("least shared") << -999LL;
    QTest::newRow("greatest shared") << 999LL;
    QTest::newRow("past the shared, above") << 1000LL;
    QTest::newRow("past the shared, below") << -1000LL;
    QTest::newRow("a period") << 2010001LL;
}

// A figure reads as its decimal text in every cell it is written to, and a later text of a cell replaces it
// there only.
void tst_detailCompute::gridNumbers()
{
    QFETCH(qlonglong, value);
    // The calls below use columns 0–1 and rows 0–2. Row 0 holds the titles.
    DetailGrid grid;
    grid.reset(3, 2);
    grid.setTitle(0, QStringLiteral("期号"));
    // The same figure goes to two cells and value + 1 to a third, so each cell must keep its own
    // text.
    grid.setNumber(0, 1, value);
    grid.setNumber(1, 2, value);
    grid.setNumber(1, 1, value + 1);
    const QString text = QString::number(value);
    QCOMPARE(grid.cell(0, 1), text);
    QCOMPARE(grid.cell(1, 2), text);
    QCOMPARE(grid.cell(1, 1), QString::number(value + 1));
    QCOMPARE(grid.title(0), QStringLiteral("期号"));
    // A cell that was never written reads as an empty text.
    QCOMPARE(grid.cell(0, 2), QString());

    // Writing text over a cell, empty text included, changes only that cell. The other copy of the
    // figure still reads as before, and a figure can be written again into a cleared cell.
    grid.setCell(0, 1, QString());
    QCOMPARE(grid.cell(0, 1), QString());
    grid.setCell(1, 1, QStringLiteral("x"));
    QCOMPARE(grid.cell(1, 1), QStringLiteral("x"));
    QCOMPARE(grid.cell(1, 2), text);
    grid.setNumber(0, 2, value);
    QCOMPARE(grid.cell(0, 2), text);
}

TAVRIN_TEST_GUILESS_MAIN(tst_detailCompute)
#include "tst_detailCompute.moc"
