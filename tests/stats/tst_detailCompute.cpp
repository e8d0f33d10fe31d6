#include "stats/detailKinds.h"

#include "platform/VclColor.h"

#include <QRegularExpression>
#include <QTest>

#include <vector>

using Draws = std::vector<DrawRecord>;
Q_DECLARE_METATYPE(Draws)

// The computations of the sum, class-share and pattern kinds on small histories. Each case states what it
// expects as "probe=text" lines; a probe names one shown value of the result (see probe()).
class TestDetailCompute : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void defaultWidthRoundsHalvesToEven_data();
    void defaultWidthRoundsHalvesToEven();
    void recomputationReplacesTheGrid();
};

namespace {

constexpr int Width = 518;

DrawRecord draw(int period, int r1, int r2, int r3, int r4, int r5, int r6, int blue = 1)
{
    return DrawRecord{period, r1, r2, r3, r4, r5, r6, blue};
}

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// Probes: s0.count, s0.sum (total of the Y values), s0.x[i], s0.y[i], s0.label[i], s0.color[i], s0.marks,
// aux.count, aux0.y[i], aux0.label[i], aux0.color[i], grid.rows, grid.cols, grid.width, grid.colwidth[c],
// grid.color[c], cell[c,r], memo.count, memo[i], hint. Absent parts read "<none>", a hidden hint "<hidden>".
QString probe(const DetailResult& result, const QString& path)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^([a-z0-9.]+)(?:\[(\d+)(?:,(\d+))?\])?$)"));
    const QRegularExpressionMatch m = pattern.match(path);
    if (!m.hasMatch())
        return QStringLiteral("<bad probe>");
    const QString name = m.captured(1);
    const int i = m.captured(2).toInt();
    const int j = m.captured(3).toInt();
    const QString none = QStringLiteral("<none>");

    if (name.startsWith(QLatin1String("s0.")) || name.startsWith(QLatin1String("aux0."))) {
        const bool aux = name.startsWith(QLatin1String("aux0."));
        if (aux && result.auxiliary.empty())
            return none;
        const Chart::Series& s = aux ? result.auxiliary[0] : result.series0;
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
    if (name == QLatin1String("hint"))
        return result.hint ? *result.hint : QStringLiteral("<hidden>");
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
    if (i >= g.colCount)
        return none;
    if (name == QLatin1String("grid.colwidth"))
        return number(g.colWidths[std::size_t(i)]);
    if (name == QLatin1String("grid.color"))
        return number(g.colColors[std::size_t(i)]);
    if (name == QLatin1String("cell"))
        return j < g.rowCount ? g.cell(i, j) : none;
    return QStringLiteral("<bad probe>");
}

// Sums 30, 183 and an all-even draw (odd sum 0).
Draws sumBinDraws()
{
    return {draw(2010001, 1, 2, 3, 4, 5, 15), draw(2010002, 28, 29, 30, 31, 32, 33), draw(2010003, 2, 4, 6, 8, 10, 12)};
}

} // namespace

void TestDetailCompute::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");

    const QString red = number(VclColor::clRed);
    const QString blue = number(VclColor::clBlue);
    const QString green = number(VclColor::clGreen);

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

    QTest::newRow("13: an all-even draw is in no odd-sum bin") << 13 << sumBinDraws() << 0 << 2
                                                               << QStringList{"s0.sum=2",
                                                                              "s0.y[2]=1",
                                                                              "s0.y[9]=1",
                                                                              "memo[9]=　2\t\t20..30\t\t\t1\t0.33",
                                                                              "memo[16]=　9\t\t90..100\t\t\t1\t0.33",
                                                                              "memo[7]=　0\t\t0..10\t\t\t0\t0.00"};

    QTest::newRow("15: an all-odd draw is in no even-sum bin")
        << 15 << Draws{draw(2010001, 1, 3, 5, 7, 9, 11), draw(2010002, 2, 3, 5, 7, 9, 11)} << 0 << 1
        << QStringList{"s0.sum=1", "s0.y[0]=1", "memo[7]=　0\t\t0..10\t\t\t1\t0.50"};

    QTest::newRow("12 and 14: odd and even sums plotted")
        << 12 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 2, 3, 4, 5, 7)} << 0 << 1
        << QStringList{"s0.y[0]=9", "s0.y[1]=16", "aux0.y[1]=12.5", "s0.label[1]=2010002"};
    QTest::newRow("14: even sum line") << 14 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 2, 3, 4, 5, 7)}
                                       << 0 << 1 << QStringList{"s0.y[0]=12", "s0.y[1]=6", "aux0.y[1]=9"};

    const Draws allOdd{draw(2010001, 1, 3, 5, 7, 9, 11)};
    QTest::newRow("5: all odd") << 5 << allOdd << 0 << 0
                                << QStringList{
                                       "s0.count=2",
                                       "s0.y[0]=6",
                                       "s0.label[0]=奇数:1.000",
                                       "s0.color[0]=" + red,
                                       "s0.y[1]=0",
                                       "s0.label[1]=偶数:0.000",
                                       "s0.color[1]=" + blue,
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
    QTest::newRow("4: even count line") << 4 << allOdd << 0 << 0 << QStringList{"s0.count=1", "s0.y[0]=0"};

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

    QTest::newRow("2: same last digits")
        << 2 << Draws{draw(2010001, 1, 5, 11, 15, 21, 30), draw(2010002, 1, 2, 3, 4, 5, 6)} << 0 << 1
        << QStringList{"s0.count=7",   "s0.y[0]=1",        "s0.y[1]=0",   "s0.y[5]=1",     "s0.x[5]=5",
                       "s0.label[5]=", "grid.rows=<none>", "memo=<none>", "hint=<hidden>", "aux.count=0"};
    QTest::newRow("8: consecutive") << 8 << Draws{draw(2010001, 4, 5, 6, 20, 22, 30)} << 0 << 0
                                    << QStringList{"s0.y[3]=1", "s0.sum=1"};
    QTest::newRow("9: odd two apart") << 9 << Draws{draw(2010001, 3, 5, 7, 10, 12, 20)} << 0 << 0
                                      << QStringList{"s0.y[3]=1", "s0.sum=1"};
    QTest::newRow("10: even two apart") << 10 << Draws{draw(2010001, 3, 5, 7, 10, 12, 20)} << 0 << 0
                                        << QStringList{"s0.y[2]=1", "s0.sum=1"};

    QTest::newRow("16: spread") << 16 << Draws{draw(2010001, 2, 9, 13, 20, 27, 33)} << 0 << 0
                                << QStringList{"s0.count=1",       "s0.x[0]=1",   "s0.y[0]=31",   "s0.label[0]=2010001",
                                               "grid.rows=<none>", "memo=<none>", "hint=<hidden>"};

    const Draws repeats{draw(2010001, 1, 2, 3, 4, 5, 6), draw(2010002, 1, 2, 10, 11, 12, 13),
                        draw(2010003, 20, 21, 22, 23, 24, 25)};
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
    QTest::newRow("18: previous draw before the range")
        << 18 << repeats << 1 << 2 << QStringList{"s0.y[0]=1", "s0.y[2]=1", "cell[3,2]=50.00%"};

    const Draws adjacent{draw(2010001, 2, 11, 14, 20, 25, 30), draw(2010002, 1, 12, 13, 20, 32, 33)};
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
    QTest::newRow("32: previous draw before the range")
        << 32 << adjacent << 1 << 1
        << QStringList{"cell[7,1]= 1 12 13", "memo[5]=　3\t1\t1.00", "memo[9]=平均个数：3.00"};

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
    QTest::newRow("42: no pair at all") << 42 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6)} << 0 << 0
                                        << QStringList{"cell[2,1]=", "cell[5,1]=0", "s0.sum=0",
                                                       "memo[1]=1\t1+33\t0\t0.00", "memo[16]=16\t16+18\t0\t0.00"};

    QTest::newRow("19: frame only until its computation exists")
        << 19 << Draws{draw(2010001, 1, 2, 3, 4, 5, 6)} << 0 << 0
        << QStringList{"s0.count=0", "aux.count=0", "grid.rows=<none>", "memo=<none>", "hint="};
}

void TestDetailCompute::kinds()
{
    QFETCH(int, kind);
    QFETCH(Draws, draws);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, expected);

    const DrawHistoryData history = DrawHistoryData::build(draws);
    const DetailKind* k = FindDetailKind(kind);
    QVERIFY(k);
    const DetailResult result = ComputeDetail(*k, history, DetailRange{first, last}, Width, Width - 8);
    QCOMPARE(result.series0.kind, k->series);
    for (const QString& line : expected) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString path = line.left(eq);
        QCOMPARE(path + QLatin1String(" = ") + probe(result, path), path + QLatin1String(" = ") + line.mid(eq + 1));
    }
}

void TestDetailCompute::defaultWidthRoundsHalvesToEven_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("width");
    // Kind 1: (W − 60) / 12.
    QTest::newRow("38.5 -> 38") << 522 << 38;
    QTest::newRow("39.5 -> 40") << 534 << 40;
    QTest::newRow("38.58 -> 39") << 523 << 39;
}

void TestDetailCompute::defaultWidthRoundsHalvesToEven()
{
    QFETCH(int, windowWidth);
    QFETCH(int, width);
    const DrawHistoryData history = DrawHistoryData::build({draw(2010001, 1, 2, 3, 4, 5, 6)});
    const DetailResult result = ComputeDetail(*FindDetailKind(1), history, DetailRange{0, 0}, windowWidth, 0);
    QVERIFY(result.grid);
    QCOMPARE(result.grid->defaultColWidth, width);
}

void TestDetailCompute::recomputationReplacesTheGrid()
{
    // A draw with pairs, then a range without: the pair cells of the same row are empty again.
    const DrawHistoryData history =
        DrawHistoryData::build({draw(2010001, 1, 10, 17, 24, 30, 33), draw(2010002, 1, 2, 3, 4, 5, 6)});
    const DetailKind& kind = *FindDetailKind(42);
    QCOMPARE(ComputeDetail(kind, history, DetailRange{0, 0}, Width, 0).grid->cell(2, 1), QStringLiteral("1+33"));
    const DetailResult later = ComputeDetail(kind, history, DetailRange{1, 1}, Width, 0);
    QCOMPARE(later.grid->cell(2, 1), QString());
    QCOMPARE(later.grid->cell(3, 1), QString());
}

QTEST_GUILESS_MAIN(TestDetailCompute)
#include "tst_detailCompute.moc"
