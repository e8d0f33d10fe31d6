/*
 * Checks the table of statistics detail kinds and the helpers around it. It covers each kind's row
 * (menu item, caption, chart title, series class, hidden flags, default range, modulus, compute
 * function), how a default start and a start/end selection resolve to a DetailRange and its chart
 * title, and what ComputeDetail returns for every kind. A generated history of several hundred
 * draws feeds the computation tests. Ranges are resolved against that history before being handed
 * to ComputeDetail, apart from the literal whole and last-draw ranges.
 */
#include "stats/detail/detailKinds.h"
#include "tests/support/TestMain.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

// Registers the enum with Qt's meta-type system so QTest data columns and QFETCH can carry
// Chart::SeriesKind values.
Q_DECLARE_METATYPE(Chart::SeriesKind)

// The table of the 43 statistics detail kinds and the range every recomputation works on.
class tst_detailKinds : public QObject
{
    Q_OBJECT

private slots:
    void tableCoversEveryKindOnce();
    void tableRows_data();
    void tableRows();
    void defaultStart_data();
    void defaultStart();
    void resolveRange_data();
    void resolveRange();
    void noDrawsNoRange();
    void reversedRangeComputesTheSame();
    void everyKindOverManyDraws();
};

namespace {

// Flattens a grid column by column, each column top to bottom, so two flattened grids compare
// equal only when every cell text matches at the same position.
QStringList cellTexts(const DetailGrid& grid)
{
    QStringList texts;
    for (int c = 0; c < grid.colCount; ++c) {
        for (int r = 0; r < grid.rowCount; ++r)
            texts << grid.cell(c, r);
    }
    return texts;
}

// 700 draws over several years (periods yyyy001 …), reds ascending and distinct.
DrawHistoryData manyDraws(int count = 700)
{
    std::vector<DrawRecord> draws;
    // Fixed seed: every call yields the same draws, so the expected titles and results stay stable
    // between runs.
    unsigned seed = 12345;
    for (int i = 0; i < count; ++i) {
        DrawRecord d{};
        // Period numbers restart every 150 draws: i = 0 gives 2003001, i = 150 gives 2004001, and
        // i = 699 gives 2007100, the last period the range titles expect.
        d[0] = (2003 + i / 150) * 1000 + i % 150 + 1;
        bool used[34] = {};
        for (int p = 1; p <= 6; ++p) {
            int x;
            do {
                // Linear congruential step; the high bits taken mod 33, plus 1, give a red from 1
                // to 33, and the loop draws again while that number is already used, so the six
                // reds are distinct.
                seed = seed * 1103515245u + 12345u;
                x = int((seed >> 16) % 33) + 1;
            } while (used[x]);
            used[x] = true;
        }
        // Scanning used[] upwards from 1 writes the six reds into slots 1 to 6 in ascending order.
        int p = 1;
        for (int x = 1; x <= 33; ++x)
            if (used[x])
                d[std::size_t(p++)] = x;
        // Slot 7 holds a blue cycling through 1 to 16.
        d[7] = i % 16 + 1;
        draws.push_back(d);
    }
    return DrawHistoryData::build(draws);
}

} // namespace

void tst_detailKinds::tableCoversEveryKindOnce()
{
    const auto kinds = DetailKinds();
    QCOMPARE(int(kinds.size()), DetailKindCount);
    QSet<QString> items, captions;
    for (int i = 0; i < DetailKindCount; ++i) {
        const DetailKind& k = kinds[std::size_t(i)];
        // Kinds are numbered 1 to 43 in table order, and both lookups must return the address of
        // the table's own entry.
        QCOMPARE(k.kind, i + 1);
        QCOMPARE(FindDetailKind(k.kind), &k);
        QCOMPARE(FindDetailKindByMenuItem(k.menuItem), &k);
        QVERIFY(k.caption.startsWith(u"Tavrin—"));
        items.insert(k.menuItem.toString());
        captions.insert(k.caption.toString());
        // Kinds 1, 11 to 15 and 33 open on the last 50 draws; every other kind opens on the last
        // 15.
        const bool fifty = k.kind == 1 || (k.kind >= 11 && k.kind <= 15) || k.kind == 33;
        QCOMPARE(k.defaultRange, fifty ? 50 : 15);
        QVERIFY(k.compute);
    }
    // Set sizes equal to the kind count prove that no two kinds share a menu item or a caption.
    QCOMPARE(items.size(), DetailKindCount);
    QCOMPARE(captions.size(), DetailKindCount);
    // The remainder kinds share one computation and differ only in q.
    const std::map<int, int> moduli{{34, 2}, {27, 3}, {35, 4}, {36, 5},  {20, 6},
                                    {37, 7}, {38, 8}, {39, 9}, {40, 10}, {41, 11}};
    for (const DetailKind& k : kinds) {
        const auto it = moduli.find(k.kind);
        // Kinds outside the map must carry modulus 0; the ten mapped kinds must also use kind 34's
        // compute function.
        QCOMPARE(k.modulus, it == moduli.end() ? 0 : it->second);
        if (it != moduli.end())
            QVERIFY(k.compute == FindDetailKind(34)->compute);
    }
    // Numbers outside 1 to 43 and an unknown menu item give null rather than an entry.
    QVERIFY(!FindDetailKind(0));
    QVERIFY(!FindDetailKind(44));
    QVERIFY(!FindDetailKindByMenuItem(u"Menu_AnalysisDistribute"));
}

void tst_detailKinds::tableRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("chartTitle");
    QTest::addColumn<Chart::SeriesKind>("series");
    QTest::addColumn<unsigned>("hidden");

    using S = Chart::SeriesKind;
    // Hidden is a bit set; these rows expect no flag, both flags, or, for kind 33, the hint flag
    // alone.
    const unsigned both = DetailHidesDataTab | DetailHidesHint;
    QTest::newRow("1") << 1 << "Menu_AnalysisSumLine"
                       << "Tavrin—和值K线图"
                       << "和值K线图" << S::Line << 0u;
    QTest::newRow("2") << 2 << "Menu_AnalysisLikeEnd"
                       << "Tavrin—同尾号情况图"
                       << "同尾号情况图" << S::Bar << both;
    QTest::newRow("5") << 5 << "Menu_AnalysisOddEvenPie"
                       << "Tavrin—奇偶数比例图"
                       << "奇偶数比例图" << S::Pie << 0u;
    // For kinds 8 and 31 the chart title is not the caption with its prefix removed, so the two
    // fields are checked separately.
    QTest::newRow("8") << 8 << "Menu_analysisNLink"
                       << "Tavrin—自然连号情况图"
                       << "自然连号号码数柱形图" << S::Bar << both;
    QTest::newRow("14") << 14 << "Menu_analysisEvenSumLine"
                        << "Tavrin—偶数和值K线图"
                        << "偶数和值K线图" << S::Line << 0u;
    QTest::newRow("16") << 16 << "Menu_AnalysisDistancePoint"
                        << "Tavrin—最大落差分布图"
                        << "最大落差分布图" << S::Point << both;
    QTest::newRow("17") << 17 << "Menu_AnalysisDistanceLine"
                        << "Tavrin—最大落差趋势图"
                        << "最大落差趋势图" << S::Line << both;
    QTest::newRow("18") << 18 << "Menu_AnalysisLikePerTerm"
                        << "Tavrin—重号情况图"
                        << "重号情况图" << S::Bar << 0u;
    QTest::newRow("24") << 24 << "Menu_AnalysisCoolHotS4"
                        << "Tavrin—冷热分析之每期中0-4间隔数趋势图"
                        << "每期中0-4间隔数趋势图" << S::Line << 0u;
    QTest::newRow("31") << 31 << "Menu_AnalysisDHR"
                        << "Tavrin—号码连续出现比率(DHR)分析"
                        << "号码连续出现比率(DHR)分析图" << S::Bar << 0u;
    QTest::newRow("33") << 33 << "Menu_AnalysisEndSum"
                        << "Tavrin—尾数和值K线图"
                        << "尾数和值K线图" << S::Line << unsigned(DetailHidesHint);
    QTest::newRow("42") << 42 << "Menu_Analysis_Constant"
                        << "Tavrin—恒值号分析图"
                        << "恒值号分析图" << S::Bar << 0u;
    QTest::newRow("43") << 43 << "Menu_AnalysisDispersive2"
                        << "Tavrin—号码散度(二)趋势图"
                        << "号码散度(二)趋势图" << S::Line << 0u;
}

void tst_detailKinds::tableRows()
{
    QFETCH(int, kind);
    QFETCH(QString, menuItem);
    QFETCH(QString, caption);
    QFETCH(QString, chartTitle);
    QFETCH(Chart::SeriesKind, series);
    QFETCH(unsigned, hidden);
    const DetailKind* k = FindDetailKind(kind);
    QVERIFY(k);
    QCOMPARE(k->menuItem.toString(), menuItem);
    QCOMPARE(k->caption.toString(), caption);
    QCOMPARE(k->chartTitle.toString(), chartTitle);
    QCOMPARE(k->series, series);
    QCOMPARE(k->hidden, hidden);
}

void tst_detailKinds::defaultStart_data()
{
    QTest::addColumn<int>("drawCount");
    QTest::addColumn<int>("defaultRange");
    QTest::addColumn<int>("start");
    // Start is a zero-based index: 700 draws minus a range of 50 gives 650, the 651st draw. With
    // no more draws than the range the start is 0, and with no draws it is -1.
    QTest::newRow("700 draws, last 50: draw 651") << 700 << 50 << 650;
    QTest::newRow("700 draws, last 15: draw 686") << 700 << 15 << 685;
    QTest::newRow("exactly D draws") << 15 << 15 << 0;
    QTest::newRow("fewer than D: the first draw") << 10 << 50 << 0;
    QTest::newRow("one draw") << 1 << 15 << 0;
    QTest::newRow("no draws") << 0 << 15 << -1;
}

void tst_detailKinds::defaultStart()
{
    QFETCH(int, drawCount);
    QFETCH(int, defaultRange);
    QFETCH(int, start);
    QCOMPARE(DetailDefaultStartIndex(drawCount, defaultRange), start);
}

void tst_detailKinds::resolveRange_data()
{
    QTest::addColumn<int>("drawCount");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("title");

    // Indices are zero-based into the generated draws; the title carries the periods of the first
    // and last draw, index 650 being 2007051 and 699 being 2007100.
    QTest::newRow("kind 1 as opened") << 700 << DetailDefaultStartIndex(700, FindDetailKind(1)->defaultRange) << 699
                                      << 650 << 699 << "第2007051—2007100期的和值K线图";
    // A start after the end is swapped rather than rejected.
    QTest::newRow("reversed: swapped") << 700 << 699 << 650 << 650 << 699 << "第2007051—2007100期的和值K线图";
    QTest::newRow("one draw") << 700 << 40 << 40 << 40 << 40 << "第2003041—2003041期的和值K线图";
    // -1 means no selection: a missing start gives 650 for 700 draws and 0 for 30 draws, and a
    // missing end gives the last draw.
    QTest::newRow("no selections: the last 50") << 700 << -1 << -1 << 650 << 699 << "第2007051—2007100期的和值K线图";
    QTest::newRow("no start, short history") << 30 << -1 << 20 << 0 << 20 << "第2003001—2003021期的和值K线图";
    QTest::newRow("no end") << 700 << 100 << -1 << 100 << 699 << "第2003101—2007100期的和值K线图";
}

void tst_detailKinds::resolveRange()
{
    QFETCH(int, drawCount);
    QFETCH(int, startIndex);
    QFETCH(int, endIndex);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, title);
    const DrawHistoryData history = manyDraws(drawCount);
    const std::optional<DetailRange> range = ResolveDetailRange(history, startIndex, endIndex);
    QVERIFY(range);
    QCOMPARE(range->first, first);
    QCOMPARE(range->last, last);
    QCOMPARE(range->drawCount(), last - first + 1);
    QCOMPARE(DetailChartTitle(history, *range, FindDetailKind(1)->chartTitle), title);
}

void tst_detailKinds::noDrawsNoRange()
{
    const DrawHistoryData empty;
    // An empty history yields no range even for explicit indices, so callers must check the
    // optional before dereferencing it.
    QVERIFY(!ResolveDetailRange(empty, -1, -1));
    QVERIFY(!ResolveDetailRange(empty, 0, 0));
}

void tst_detailKinds::reversedRangeComputesTheSame()
{
    const DrawHistoryData history = manyDraws();
    for (const DetailKind& kind : DetailKinds()) {
        if (!kind.compute)
            continue;
        // Each kind is computed over indices 600 to 680 given in both orders; memo, hint, every
        // grid cell and series 0's values and labels must match.
        const DetailResult forward = ComputeDetail(kind, history, *ResolveDetailRange(history, 600, 680), 518, 510);
        const DetailResult reversed = ComputeDetail(kind, history, *ResolveDetailRange(history, 680, 600), 518, 510);
        QCOMPARE(reversed.memo, forward.memo);
        QCOMPARE(reversed.hint, forward.hint);
        QCOMPARE(reversed.grid.has_value(), forward.grid.has_value());
        if (forward.grid)
            QCOMPARE(cellTexts(*reversed.grid), cellTexts(*forward.grid));
        QCOMPARE(reversed.series0.points.size(), forward.series0.points.size());
        for (std::size_t i = 0; i < forward.series0.points.size(); ++i) {
            QCOMPARE(reversed.series0.points[i].y, forward.series0.points[i].y);
            QCOMPARE(reversed.series0.points[i].label, forward.series0.points[i].label);
        }
    }
}

void tst_detailKinds::everyKindOverManyDraws()
{
    // Every kind computes over the whole history and over one draw; series 0 has the table's class, and the
    // per-draw kinds plot one point per draw.
    const DrawHistoryData history = manyDraws();
    for (const DetailKind& kind : DetailKinds()) {
        // The whole history and the single last draw exercise the widest and the narrowest ranges.
        for (const DetailRange range : {DetailRange{0, 699}, DetailRange{699, 699}}) {
            const DetailResult result = ComputeDetail(kind, history, range, 518, 510);
            QCOMPARE(result.series0.kind, kind.series);
            // Point markers are shown only for line series, and then at size 2.
            QCOMPARE(result.series0.pointersVisible, kind.series == Chart::SeriesKind::Line);
            if (result.series0.pointersVisible)
                QCOMPARE(result.series0.pointerSize, 2.0);
            const bool perDraw =
                QList<int>{1, 3, 4, 12, 14, 16, 17, 23, 24, 26, 28, 29, 30, 33, 43}.contains(kind.kind);
            if (perDraw)
                QCOMPARE(int(result.series0.points.size()), range.drawCount());
            // Rows after the draws: totals and shares (19, remainders), totals and averages (28), the average
            // (33); kinds 18 and 31 have rows of their own.
            const bool twoMore = kind.kind == 19 || kind.kind == 28 || kind.modulus > 0;
            const int summaryRows = twoMore ? 2 : kind.kind == 33 ? 1 : 0;
            if (result.grid) {
                const DetailGrid& g = *result.grid;
                // Each cell holds a code indexing the grid's shared texts list, so there must be
                // one in-range code per cell and one entry per column in each per-column array.
                QCOMPARE(g.codes.size(), std::size_t(g.colCount) * std::size_t(g.rowCount));
                QVERIFY(
                    std::all_of(g.codes.begin(), g.codes.end(), [&g](quint32 code) { return code < g.texts.size(); }));
                QCOMPARE(g.colWidths.size(), std::size_t(g.colCount));
                QCOMPARE(g.colColors.size(), std::size_t(g.colCount));
                QCOMPARE(g.centredTitles.size(), std::size_t(g.colCount));
            }
            if (result.grid && kind.kind != 18 && kind.kind != 31) {
                // One row comes before the draws, then one per draw, then the summary rows, so row
                // drawCount in column 0 holds the period of the range's last draw. For example,
                // kind 19 over the full range has 700 + 1 + 2 = 703 rows.
                QCOMPARE(result.grid->rowCount, range.drawCount() + 1 + summaryRows);
                QCOMPARE(result.grid->cell(0, range.drawCount()),
                         QString::number(history.DrawHistory[std::size_t(range.last)][0]));
            }
            // Every series beyond series 0 is drawn as a line.
            for (const Chart::Series& aux : result.auxiliary)
                QCOMPARE(aux.kind, Chart::SeriesKind::Line);
        }
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_detailKinds)
#include "tst_detailKinds.moc"
