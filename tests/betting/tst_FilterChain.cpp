/*
 * Tests FilterChain, which gives each bet a mark from the enabled filter conditions. In strict
 * mode a passing bet gets 2 and a failing bet gets 1. In tolerant mode a bet gets the number of
 * failed conditions, so a bet that fails none gets 0. Randomised runs compare FilterChain's marks
 * with reference::mark across many parameter sets. Table-driven and hand-built cases pin down
 * single measures, the two modes, position kinds, lists, patterns and gaps. The last tests check
 * that markRange writes only its span, honours a stop flag that is already set, and agrees with
 * mark when red parts repeat.
 */
#include "betting/filter/FilterChain.h"
#include "filterReference.h"
#include "tests/support/TestMain.h"
#include "tests/support/drawFixtures.h"
#include "tests/support/makeBet.h"

#include <QRandomGenerator>
#include <QtTest>

#include <atomic>
#include <map>

using C = FilterCondition;
using K = FilterPositionKind;

namespace {

// Scheme 1: five rows (red v in row (v - 1) / 7 + 1) and seven columns ((v - 1) % 7 + 1).
UserSchemes matrixSchemes()
{
    // Builds a single matrix scheme laid out row by row over the reds 1 … 33: for example 15 sits
    // in row 14 / 7 + 1 = 3 and column 14 % 7 + 1 = 1, and 33 sits in row 5, column 5.
    UserSchemes s;
    HLTFilter m;
    m.Name = QStringLiteral("7x5");
    m.RowCount = 5;
    m.ColCount = 7;
    for (int v = 1; v <= 33; ++v) {
        // Row and Col are indexed by the red's value, so index 0 is never written here.
        m.Row[std::size_t(v)] = (v - 1) / 7 + 1;
        m.Col[std::size_t(v)] = (v - 1) % 7 + 1;
    }
    s.MatrixSchemes.push_back(m);
    return s;
}

FilterParams paramsFor(const DrawHistoryData& h)
{
    // The history must hold at least one draw, because back() is read on both tables below.
    FilterParams p;
    // Current omission of each red comes from the last row of the omission table, indexed by red
    // value 1 … 33.
    const auto& last = h.OmissionTable.back();
    for (int v = 1; v <= 33; ++v)
        p.CurrentRedOmission[std::size_t(v)] = last[std::size_t(v)];
    // Draw records keep their reds at indices 1 … 6, so the latest draw's reds are copied with the
    // same indexing.
    for (int k = 1; k <= 6; ++k)
        p.LatestDrawReds[std::size_t(k)] = h.DrawHistory.back()[std::size_t(k)];
    return p;
}

// The range slot of each condition tested against a range.
FilterRange* rangeOf(FilterParams& p, C c)
{
    // Built once per process and maps each plain range condition to a pointer to the FilterRange
    // member that bounds it.
    static const std::map<C, FilterRange FilterParams::*> rangeSlots = {
        {C::ZfSum, &FilterParams::SwingSumRange},
        {C::Sum16, &FilterParams::FirstLastSumRange},
        {C::DivRSum, &FilterParams::RemainderSumRange},
        {C::DivRYLSum, &FilterParams::RemainderOmissionSumRange},
        {C::Sum, &FilterParams::SumRange},
        {C::ComAreaSum, &FilterParams::ZoneSumRange},
        {C::ComAreaYLSum, &FilterParams::ZoneOmissionSumRange},
        {C::EndSum, &FilterParams::TailSumRange},
        {C::OpenEnds, &FilterParams::DistinctTailRange},
        {C::FilterComEnds, &FilterParams::ListedTailRange},
        {C::Hends, &FilterParams::HighTailRange},
        {C::Lends, &FilterParams::LowTailRange},
        {C::Oends, &FilterParams::OddTailRange},
        {C::Eends, &FilterParams::EvenTailRange},
        {C::Pends, &FilterParams::PrimeTailRange},
        {C::NPends, &FilterParams::CompositeTailRange},
        {C::LikePerTerm, &FilterParams::RepeatRange},
        {C::Xbh, &FilterParams::DiagonalRange},
        {C::Constants, &FilterParams::ConstantPairRange},
        {C::HLTEmptyH, &FilterParams::EmptyRowRange},
        {C::HLTEmptyL, &FilterParams::EmptyColumnRange},
        {C::ComArea1, &FilterParams::ZoneNumbersRange1},
        {C::ComArea2, &FilterParams::ZoneNumbersRange2},
        {C::ComArea3, &FilterParams::ZoneNumbersRange3},
        {C::Odd, &FilterParams::OddCountRange},
        {C::Even, &FilterParams::EvenCountRange},
        {C::OddSum, &FilterParams::OddSumRange},
        {C::EvenSum, &FilterParams::EvenSumRange},
        {C::Comends, &FilterParams::TailDigitRange},
        {C::Small, &FilterParams::SmallRange},
        {C::Big, &FilterParams::BigRange},
        {C::Area1, &FilterParams::Area1Range},
        {C::Area2, &FilterParams::Area2Range},
        {C::Area3, &FilterParams::Area3Range},
        {C::ComArea, &FilterParams::ChosenZoneRange},
        {C::Prime, &FilterParams::PrimeCountRange},
        {C::PrimeSum, &FilterParams::PrimeSumRange},
        {C::Link, &FilterParams::ConsecutiveNumberRange},
        {C::Link2, &FilterParams::ConsecutivePairRange},
        {C::OddLink, &FilterParams::OddStepNumberRange},
        {C::OddLink2, &FilterParams::OddStepPairRange},
        {C::EvenLink, &FilterParams::EvenStepNumberRange},
        {C::EvenLink2, &FilterParams::EvenStepPairRange},
        {C::LikeEnd, &FilterParams::SameTailNumberRange},
        {C::LikeEnd2, &FilterParams::SameTailPairRange},
        {C::AC, &FilterParams::ACRange},
        {C::Dispersive, &FilterParams::DispersionRange},
        {C::Dispersive2, &FilterParams::Dispersion2Range},
        {C::Space, &FilterParams::SpanRange},
        {C::MinSpace, &FilterParams::MinGapRange},
        {C::MaxSpace, &FilterParams::MaxGapRange},
        {C::SelfYL, &FilterParams::ChosenOmissionRange},
        {C::Hot, &FilterParams::HotRange},
        {C::HCall, &FilterParams::OmissionSumRange},
        {C::SetOver, &FilterParams::SkewRange},
        {C::CFilter1, &FilterParams::RecentRepeatRange},
        {C::MaxLike, &FilterParams::MaxSharedRange},
    };
    const auto it = rangeSlots.find(c);
    if (it != rangeSlots.end())
        return &(p.*(it->second));
    // Conditions whose range sits inside a compound slot are matched one by one after the map
    // misses.
    if (c == C::Cdiv1)
        return &p.RemainderCount1.Range;
    if (c == C::Cdiv2)
        return &p.RemainderCount2.Range;
    if (c == C::CDiv3)
        return &p.RemainderCount3.Range;
    // Relies on HLT1 … HLT3 being declared next to each other in FilterCondition; any value in
    // between would map to MatrixLine3.
    if (c >= C::HLT1 && c <= C::HLT3)
        return &(c == C::HLT1 ? p.MatrixLine1 : c == C::HLT2 ? p.MatrixLine2 : p.MatrixLine3).Range;
    // Conditions with no range slot give nullptr, which randomSetup skips and measures treats as a
    // test failure.
    return nullptr;
}

// Builds a fresh chain for each call, so every assertion sees exactly the parameters set just
// before it, with the five-draw fixture and the 7x5 scheme by default.
int markWith(const FilterParams& p, const FilterControls& f, const Bet& b, const DrawHistoryData& h = fiveDraws(),
             const UserSchemes& s = matrixSchemes())
{
    return FilterChain(p, f, h, s).mark(b);
}

FilterControls only(std::initializer_list<C> conditions, bool tolerant = false)
{
    // Only the listed conditions are switched on; an empty list gives a chain with nothing
    // enabled.
    FilterControls f;
    for (C c : conditions)
        f.enabled.set(std::size_t(c));
    f.tolerant = tolerant;
    return f;
}

// Random parameters over every slot; each condition is on with probability `share`.
struct RandomSetup
{
    // Parameters start from paramsFor(h), so current omissions and the latest reds match the
    // history passed to randomSetup.
    FilterParams p;
    // Switches start default-constructed; randomSetup then turns conditions on at random and fills
    // the per-position indices.
    FilterControls f;
};

// count draws of six distinct reds, sorted, from period 2010001 on.
DrawHistoryData randomHistory(QRandomGenerator& g, int count)
{
    // QRandomGenerator::bounded(1, 34) yields 1 … 33, and the used bit mask redraws until the red
    // is new, so each draw holds six distinct reds.
    std::vector<DrawRecord> draws;
    for (int d = 0; d < count; ++d) {
        std::array<int, 6> reds{};
        std::uint64_t used = 0;
        for (int& r : reds) {
            do
                r = int(g.bounded(1, 34));
            while (used & (std::uint64_t(1) << r));
            used |= std::uint64_t(1) << r;
        }
        // Sorted because drawn records list their reds in ascending order; blues are 1 … 16.
        std::sort(reds.begin(), reds.end());
        draws.push_back(draw(2010001 + d, reds, int(g.bounded(1, 17))));
    }
    return DrawHistoryData::build(draws);
}

RandomSetup randomSetup(QRandomGenerator& g, const DrawHistoryData& h, double share)
{
    // rnd is inclusive at both ends, since bounded excludes its upper bound and hi + 1 is passed.
    RandomSetup s{paramsFor(h), {}};
    FilterParams& p = s.p;
    FilterControls& f = s.f;
    auto rnd = [&g](int lo, int hi) { return int(g.bounded(lo, hi + 1)); };
    // A random range starts in 0 … scale / 2 and spans 0 … scale more; with scale 6 the low end is
    // 0 … 3 and the high end at most 9.
    auto range = [&](int scale) {
        const int lo = rnd(0, scale / 2);
        return FilterRange{lo, lo + rnd(0, scale)};
    };
    // Every condition index is visited, so range slots get values even for conditions left off;
    // sum-type measures get scale 120, all others scale 6.
    for (int c = 0; c < FilterConditionCount; ++c) {
        if (g.generateDouble() < share)
            f.enabled.set(std::size_t(c));
        if (FilterRange* r = rangeOf(p, C(c)))
            *r = range(c == int(C::Sum) || c == int(C::OddSum) || c == int(C::EvenSum) || c == int(C::PrimeSum) ||
                               c == int(C::ZfSum) || c == int(C::HCall) || c == int(C::Sum16)
                           ? 120
                           : 6);
    }
    for (int n = 0; n < 6; ++n) {
        p.PositionRange[std::size_t(n)] = range(33);
        p.PositionSwingRange[std::size_t(n)] = range(20);
        p.PositionOmissionRange[std::size_t(n)] = range(10);
        // A zero divisor is drawn with probability 1/41, so that case is reached now and then.
        p.PositionDivisor[std::size_t(n)] = rnd(0, 40) == 0 ? 0 : rnd(2, 9);
        p.PositionExcludedRemainder[std::size_t(n)] = rnd(0, 8);
        // Number lists start and end with a space and hold 1 … 20 values separated by spaces, in
        // the same shape as the literal used in positionKinds.
        QString list = QStringLiteral(" ");
        for (int k = rnd(1, 20); k > 0; --k)
            list += QString::number(rnd(1, 33)) + u' ';
        p.PositionNumberTexts[std::size_t(n)] = list;
        // Indices -1 … 1 cover no choice plus the two kinds for prime and parity.
        f.positionPrimeIndex[std::size_t(n)] = rnd(-1, 1);
        f.positionParityIndex[std::size_t(n)] = rnd(-1, 1);
    }
    // Zero occurs with probability 1/31 here, and the same pattern reappears for the remainder
    // pattern divisor.
    p.RemainderSumDivisor = rnd(0, 30) == 0 ? 0 : rnd(2, 11);
    p.RemainderOmissionDivisor = rnd(2, 11);
    for (int& e : p.RemainderOmission)
        e = rnd(0, 12);
    // ChosenZone is drawn after ZoneCount so that it stays within 1 … ZoneCount.
    p.ZoneCount = rnd(1, 11);
    p.ChosenZone = rnd(1, p.ZoneCount);
    for (int& e : p.ZoneOmission)
        e = rnd(0, 12);
    for (int k = rnd(1, 5); k > 0; --k)
        p.ListedTails.Items << rnd(0, 9);
    p.ListedTails.Count = int(p.ListedTails.Items.size());
    p.ChosenOmission = rnd(0, 5);
    p.RecentDrawCount = rnd(1, 10);
    for (int& t : p.RequiredTails)
        t = rnd(0, 8) == 0 ? 10 : rnd(0, 11);
    const QString balls[] = {QStringLiteral("-"),   QStringLiteral("05"), QStringLiteral("12"), QStringLiteral("7-"),
                             QStringLiteral("1-0"), QStringLiteral("00"), QStringLiteral("33"), QStringLiteral("2")};
    for (QString& t : p.RequiredNumberTexts)
        t = balls[rnd(0, 7)];
    // Both empty row and empty column checks use the single 7x5 scheme from matrixSchemes, with
    // its counts of 5 rows and 7 columns.
    p.EmptyRowScheme = p.EmptyColumnScheme = 1;
    p.EmptyRowCount = 5;
    p.EmptyColumnCount = 7;
    p.EmptyRowHits = rnd(0, 3);
    p.EmptyColumnHits = rnd(0, 2);
    for (MatrixLineSlot* m : {&p.MatrixLine1, &p.MatrixLine2, &p.MatrixLine3}) {
        m->Scheme = 1;
        m->Line = rnd(1, 5);
    }
    // Lists get 0 … 12 entries of 0 … 40, so empty lists and values outside the red range both
    // reach the chain.
    for (std::vector<int>* list : {&p.ZoneNumbers1, &p.ZoneNumbers2, &p.ZoneNumbers3, &p.ComboNumbers1,
                                   &p.ComboNumbers2, &p.ComboNumbers3, &p.ExclusiveList1, &p.ExclusiveList2}) {
        list->clear();
        for (int k = rnd(0, 12); k > 0; --k)
            list->push_back(rnd(0, 40));
    }
    // Each allowed-count entry is 0 or 1, so any count may be allowed or refused.
    for (auto* counts : {&p.ComboCounts1, &p.ComboCounts2, &p.ComboCounts3})
        for (auto& e : *counts)
            e = std::uint8_t(rnd(0, 1));
    for (int v = 1; v <= 33; ++v)
        p.BetterComboFlags[std::size_t(v)] = std::uint8_t(rnd(0, 2) == 0);
    for (int k = rnd(1, 30); k > 0; --k)
        p.BetterComboSums.Items << rnd(0, 120);
    for (int k = rnd(1, 4); k > 0; --k)
        p.BetterComboTailCounts.Items << rnd(0, 6);
    p.BetterComboSums.Count = int(p.BetterComboSums.Items.size());
    p.BetterComboTailCounts.Count = int(p.BetterComboTailCounts.Items.size());
    // Pair texts are two digits plus a dash, for example 5 gives "05-" and 12 gives "12-".
    auto pairText = [&](int v) { return v > 9 ? QString::number(v) + u'-' : u'0' + QString::number(v) + u'-'; };
    for (MutexPairSlot* m : {&p.MutexPair1, &p.MutexPair2, &p.MutexPair3})
        *m = {pairText(rnd(1, 33)), pairText(rnd(1, 33))};
    // About one edit in six is left blank; listsAndTexts shows that a blank edit skips the mutex
    // check.
    for (int k = 0; k < 6; ++k)
        f.mutexTexts[std::size_t(k)] = rnd(0, 5) == 0 ? QString() : QStringLiteral("5");
    // Entry 0 of each gap table is left untouched; from 1 on each gap is allowed with probability
    // 3/4.
    for (auto& gaps : p.AllowedGaps)
        for (std::size_t k = 1; k < gaps.size(); ++k)
            gaps[k] = std::uint8_t(rnd(0, 3) != 0);
    p.RemainderPatternDivisor = rnd(0, 30) == 0 ? 0 : rnd(2, 9);
    p.RemainderSequenceDivisor = rnd(2, 9);
    p.ZoneSequenceCount = rnd(1, 9);
    // Patterns of actual bets, so that both verdicts occur.
    for (int k = 0; k < 40; ++k) {
        // Reds here may repeat and are not sorted.
        int r[6];
        for (int& v : r)
            v = rnd(1, 33);
        std::int64_t pattern = 0, sequence = 0, zones = 0;
        // Pattern digits are counts per remainder in remainder order, for example divisor 3 and
        // reds 1 2 4 5 8 11 give counts 0, 2, 4, read as 24.
        if (p.RemainderPatternDivisor > 0) {
            std::vector<int> counts(std::size_t(p.RemainderPatternDivisor), 0);
            for (int v : r)
                ++counts[std::size_t(v % p.RemainderPatternDivisor)];
            for (int c : counts)
                pattern = pattern * 10 + c;
        }
        // Sequence digits are each red's remainder in bet order and zone digits are each red's
        // zone from ZoneOfNumber, both with the first red as the leading digit.
        for (int v : r) {
            sequence = sequence * 10 + v % p.RemainderSequenceDivisor;
            zones = zones * 10 + ZoneOfNumber(33, v, p.ZoneSequenceCount);
        }
        p.RemainderPatterns.push_back(pattern);
        p.RemainderSequences.push_back(sequence);
        p.ZoneSequences.push_back(zones);
    }
    // Each pattern kind is switched at random between excluding and requiring the listed values.
    f.remainderPatternExclude = rnd(0, 1);
    f.remainderSequenceExclude = rnd(0, 1);
    f.zoneSequenceExclude = rnd(0, 1);
    // -1 … 9 includes the no-digit setting that listsAndTexts uses with C::Comends.
    f.tailDigitIndex = rnd(-1, 9);
    for (int& i : f.matrixRowIndex)
        i = rnd(0, 1);
    return s;
}

} // namespace

// Qt Test class whose private slots run as test functions; measures takes its rows from
// measures_data.
class tst_FilterChain : public QObject
{
    Q_OBJECT

private slots:
    void matchesThePlainReading();
    void measures_data();
    void measures();
    void marksByMode();
    void positionKinds();
    void listsAndTexts();
    void patternsAndMatrices();
    void gapsOfUnorderedReds();
    void markRangeStopsAndReusesMarks();
    void longRangeKeepsMarksByRedPart();
};

void tst_FilterChain::matchesThePlainReading()
{
    // A history long enough for ck_maxLike to meet every count.
    QRandomGenerator g(20261212);
    // Every tenth draw repeated in full gives bets sharing all six reds.
    const DrawHistoryData h = randomHistory(g, 300);
    const UserSchemes schemes = matrixSchemes();

    // failedStrict counts strict failures and tolerantAboveOne counts tolerant marks above 1; the
    // final checks use them to show both verdicts occurred.
    qint64 compared = 0, failedStrict = 0, tolerantAboveOne = 0;
    for (int set = 0; set < 50; ++set) {
        // Every fifth set turns conditions on with probability 0.02 and the others with 0.08, so
        // sparse and denser chains are both compared.
        RandomSetup s = randomSetup(g, h, set % 5 == 0 ? 0.02 : 0.08);
        std::vector<Bet> bets;
        for (int i = 0; i < 2000; ++i) {
            std::array<int, 6> r{};
            // Shape 0 gives sorted distinct reds, 1 unsorted distinct reds, 2 reds that may
            // repeat, and 3 a drawn record with one red replaced.
            const int shape = i % 4;
            if (shape == 3 && !h.empty()) {
                const DrawRecord& d = h.DrawHistory[std::size_t(g.bounded(0, h.count()))];
                for (int k = 0; k < 6; ++k)
                    r[std::size_t(k)] = d[std::size_t(k + 1)];
                // The replaced red may equal one already present, so this shape can also repeat a
                // red.
                r[std::size_t(g.bounded(0, 6))] = int(g.bounded(1, 34)); // five or six shared
            } else {
                std::uint64_t used = 0;
                for (int& v : r) {
                    do
                        v = int(g.bounded(1, 34));
                    while (shape != 2 && (used & (std::uint64_t(1) << v)));
                    used |= std::uint64_t(1) << v;
                }
                if (shape == 0)
                    std::sort(r.begin(), r.end());
            }
            bets.push_back(makeBet(r, int(g.bounded(1, 17))));
            // Repeating the reds with another blue exercises marks kept by red part, which must
            // not depend on the blue.
            if (i % 7 == 0)
                bets.push_back(makeBet(r, int(g.bounded(1, 17)))); // same reds, another blue
        }
        for (bool tolerant : {false, true}) {
            s.f.tolerant = tolerant;
            const FilterChain chain(s.p, s.f, h, schemes);
            // Marks start at startMark() because markRange leaves untouched any slot it does not
            // write.
            std::vector<std::int32_t> marks(bets.size(), chain.startMark());
            chain.markRange(bets.data(), marks.data(), 0, qint64(bets.size()));
            for (std::size_t i = 0; i < bets.size(); ++i) {
                const int expected = reference::mark(bets[i], s.p, s.f, h, schemes);
                if (marks[i] != expected) {
                    // On a mismatch each enabled condition is rerun alone against the reference,
                    // so the failure message names the conditions that differ.
                    QString enabled;
                    for (int c = 0; c < FilterConditionCount; ++c)
                        if (s.f.on(C(c)) && reference::mark(bets[i], s.p, only({C(c)}, tolerant), h, schemes) !=
                                                FilterChain(s.p, only({C(c)}, tolerant), h, schemes).mark(bets[i]))
                            enabled += filterSwitchName(C(c)) + u' ';
                    QFAIL(qPrintable(QStringLiteral("set %1 bet %2 (%3) tolerant %4: %5 != %6; differing: %7")
                                         .arg(set)
                                         .arg(i)
                                         .arg(formatBetLine(bets[i]))
                                         .arg(tolerant)
                                         .arg(marks[i])
                                         .arg(expected)
                                         .arg(enabled)));
                }
                ++compared;
                failedStrict += !tolerant && expected == 1;
                tolerantAboveOne += tolerant && expected > 1;
            }
        }
    }
    // Each set yields 2000 + 286 bets (i % 7 == 0 holds 286 times below 2000), so 50 sets in two
    // modes compare 228600 marks.
    QVERIFY(compared >= 200000);
    // Both verdicts and real counts occurred.
    QVERIFY(failedStrict > 1000 && failedStrict < compared / 2 - 1000);
    QVERIFY(tolerantAboveOne > 1000);
}

void tst_FilterChain::measures_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("measure");

    const QList<int> a{1, 2, 3, 10, 20, 30};
    // Each row gives a condition, six reds and the value that condition should measure for them.
    auto row = [](const char* name, C c, QList<int> reds, int m) { QTest::newRow(name) << int(c) << reds << m; };
    // For 1 2 3 10 20 30: sum 66, odd reds 1 and 3 with sum 4, primes 2 and 3 with sum 5, span 29
    // and tails 1 2 3 0 0 0 summing to 6 over 4 distinct digits.
    row("sum", C::Sum, a, 66);
    row("sum lower edge", C::Sum, {1, 2, 3, 4, 20, 30}, 60);
    row("odd", C::Odd, a, 2);
    row("even", C::Even, a, 4);
    row("odd sum", C::OddSum, a, 4);
    row("even sum", C::EvenSum, a, 62);
    row("prime count", C::Prime, a, 2);
    row("prime sum", C::PrimeSum, a, 5);
    row("small", C::Small, a, 4);
    row("big", C::Big, a, 2);
    row("area1", C::Area1, a, 4);
    row("area2", C::Area2, a, 1);
    row("area3", C::Area3, a, 1);
    row("tail sum", C::EndSum, a, 6);
    row("first and last", C::Sum16, a, 31);
    row("swing sum", C::ZfSum, a, 51);
    row("distinct tails", C::OpenEnds, a, 4);
    row("high tails", C::Hends, a, 0);
    row("low tails", C::Lends, a, 4);
    row("odd tails", C::Oends, a, 2);
    row("even tails", C::Eends, a, 2);
    row("prime tails", C::Pends, a, 2);
    row("composite tails", C::NPends, a, 2);
    row("link numbers", C::Link, a, 3);
    row("link pairs", C::Link2, a, 2);
    row("same tail numbers", C::LikeEnd, a, 3);
    row("same tail pairs", C::LikeEnd2, a, 3);
    row("odd step numbers", C::OddLink, {3, 5, 7, 20, 22, 33}, 3);
    row("odd step pairs", C::OddLink2, {3, 5, 7, 20, 22, 33}, 2);
    row("even step numbers", C::EvenLink, {3, 5, 7, 20, 22, 33}, 2);
    row("even step pairs", C::EvenLink2, {3, 5, 7, 20, 22, 33}, 1);
    row("constants", C::Constants, {1, 9, 10, 17, 24, 33}, 2);
    row("diagonal", C::Xbh, {1, 2, 4, 6, 13, 19}, 3);
    row("repeat", C::LikePerTerm, {1, 2, 3, 4, 5, 12}, 2);
    row("omission sum", C::HCall, a, 21);
    row("skew", C::SetOver, a, 4);
    row("max shared: the latest draw", C::MaxLike, {5, 12, 16, 24, 27, 33}, 6);
    row("max shared: five of the first", C::MaxLike, {1, 5, 12, 20, 28, 2}, 5);
    row("AC", C::AC, {1, 2, 3, 4, 5, 6}, 0);
    row("dispersion two", C::Dispersive2, a, 10);
    row("span", C::Space, a, 29);
    row("min gap", C::MinSpace, a, 1);
    row("max gap", C::MaxSpace, a, 10);
    // In the 7x5 scheme these reds fill rows 1, 2 and 3 twice each, leaving rows 4 and 5 empty.
    row("empty rows", C::HLTEmptyH, {1, 2, 8, 9, 15, 16}, 2);
    // The examples the switches' hints give.
    const QList<int> hint{6, 15, 16, 17, 30, 33};
    row("hint: span", C::Space, hint, 27);
    row("hint: max gap", C::MaxSpace, hint, 13);
    row("hint: min gap", C::MinSpace, hint, 1);
    row("hint: tail sum", C::EndSum, hint, 27);
    row("hint: distinct tails", C::OpenEnds, {3, 8, 10, 11, 14, 30}, 5);
    const QList<int> tails{5, 14, 15, 17, 24, 32};
    row("hint: high tails", C::Hends, tails, 2);
    row("hint: low tails", C::Lends, tails, 2);
    row("hint: odd tails", C::Oends, tails, 2);
    row("hint: even tails", C::Eends, tails, 2);
    row("hint: prime tails", C::Pends, tails, 3);
    row("hint: composite tails", C::NPends, tails, 1);
    row("hint: first and last", C::Sum16, tails, 37);
}

void tst_FilterChain::measures()
{
    QFETCH(int, condition);
    QFETCH(QList<int>, reds);
    QFETCH(int, measure);
    const C c = C(condition);
    // The empty row settings matter only for the HLTEmptyH row, which measures against scheme 1
    // with its 5 rows.
    FilterParams p = paramsFor(fiveDraws());
    p.EmptyRowScheme = 1;
    p.EmptyRowCount = 5;
    p.EmptyRowHits = 0;
    const Bet b = makeBet({reds[0], reds[1], reds[2], reds[3], reds[4], reds[5]});
    FilterRange* range = rangeOf(p, c);
    QVERIFY(range);
    // Strict mode, so 2 means pass and 1 means fail.
    const FilterControls f = only({c});
    *range = {measure, measure};
    // A range of exactly the expected value passes and ranges just above or just below fail, so
    // the measure must equal the row's value.
    QCOMPARE(markWith(p, f, b), 2);
    *range = {measure + 1, measure + 5};
    QCOMPARE(markWith(p, f, b), 1);
    *range = {measure - 5, measure - 1};
    QCOMPARE(markWith(p, f, b), 1);
}

void tst_FilterChain::marksByMode()
{
    FilterParams p = paramsFor(fiveDraws());
    p.SumRange = {100, 140};  // 66 fails
    p.OddCountRange = {3, 3}; // 2 fails
    p.BigRange = {3, 6};      // 2 fails
    p.SmallRange = {0, 6};    // passes
    const Bet b = makeBet({1, 2, 3, 10, 20, 30}, 16);
    QCOMPARE(markWith(p, only({C::Sum, C::Odd, C::Big, C::Small}), b), 1);
    QCOMPARE(markWith(p, only({C::Sum, C::Odd, C::Big, C::Small}, true), b), 3);
    QCOMPARE(markWith(p, only({C::Small}, true), b), 0);
    QCOMPARE(markWith(p, only({C::Small}), b), 2);
    // Nothing on: every bet keeps its start mark, whatever its reds.
    QCOMPARE(markWith(p, only({}), makeBet({40, 0, 3, 3, 3, 3})), 2);
    QCOMPARE(markWith(p, only({}, true), b), 0);
    // The blue never counts.
    QCOMPARE(markWith(p, only({C::Sum, C::Odd, C::Big}, true), makeBet({1, 2, 3, 10, 20, 30}, 1)), 3);
    // A zero divisor or a red no bet text can hold: 1 in both modes, in place of the failures counted.
    p.RemainderCount1 = {0, 0, {0, 6}};
    // Sum and Odd fail as well, yet the zero divisor gives 1 rather than a failure count of 3.
    QCOMPARE(markWith(p, only({C::Sum, C::Odd, C::Cdiv1}, true), b), 1);
    QCOMPARE(markWith(p, only({C::Small}, true), makeBet({1, 2, 3, 10, 20, 34})), 1);
    // ck_ListMutex counts its conflicts in tolerant mode, fails once in strict mode.
    p.ExclusiveList1 = {1, 2};
    p.ExclusiveList2 = {3};
    // List 1 holds 1 and 2 and list 2 holds 3, so the bet's reds 1, 2 and 3 give the two conflicts
    // 1–3 and 2–3.
    QCOMPARE(markWith(p, only({C::ListMutex}, true), b), 2);
    QCOMPARE(markWith(p, only({C::ListMutex, C::Sum}, true), b), 3);
    QCOMPARE(markWith(p, only({C::ListMutex}), b), 1);
    QCOMPARE(markWith(p, only({C::ListMutex}), makeBet({3, 4, 5, 10, 20, 30})), 2);
    p.ExclusiveList2 = {3, 1};
    // 1 is in both lists and the bet holds no 3, so 1 conflicts only with itself, which is not
    // counted.
    QCOMPARE(markWith(p, only({C::ListMutex}, true), makeBet({1, 4, 5, 10, 20, 30})), 0); // not with itself
}

void tst_FilterChain::positionKinds()
{
    FilterParams p = paramsFor(fiveDraws());
    FilterControls f = only({positionCondition(0, K::Prime)});
    f.positionPrimeIndex[0] = 1; // 合数
    // With composite wanted, a first red of 1 passes and 2 fails; with prime wanted, 1 fails, so 1
    // counts as not prime.
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 6})), 2);
    QCOMPARE(markWith(p, f, makeBet({2, 3, 4, 5, 6, 7})), 1);
    f.positionPrimeIndex[0] = 0; // 质数
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 6})), 1);

    f = only({positionCondition(2, K::List)});
    p.PositionNumberTexts[2] = QStringLiteral(" 5 12 ");
    QCOMPARE(markWith(p, f, makeBet({1, 2, 5, 20, 21, 22})), 2);
    QCOMPARE(markWith(p, f, makeBet({1, 2, 12, 20, 21, 22})), 2);
    QCOMPARE(markWith(p, f, makeBet({1, 2, 15, 20, 21, 22})), 1);
    // The third red is read in bet order, so 2 is checked against the list even though 3 appears
    // earlier.
    QCOMPARE(markWith(p, f, makeBet({1, 3, 2, 20, 21, 22})), 1);

    f = only({positionCondition(5, K::Divisor), positionCondition(5, K::OddEven), positionCondition(5, K::Range)},
             true);
    p.PositionDivisor[5] = 5;
    p.PositionExcludedRemainder[5] = 0;
    f.positionParityIndex[5] = 0; // odd wanted
    p.PositionRange[5] = {20, 33};
    // 10 has remainder 0 by 5, is even and lies below 20, failing all three kinds; 21 passes all
    // three.
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 10})), 3);
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 21})), 0);

    // Swing against the latest draw's red at the same position, omission of the red itself.
    f = only({positionCondition(0, K::Swing), positionCondition(0, K::Omission)}, true);
    p.PositionSwingRange[0] = {0, 2};    // latest first red 5
    p.PositionOmissionRange[0] = {0, 0}; // drawn in the latest draw
    // Against the latest first red 5: red 5 has swing 0 and omission 0; red 4 has swing 1 but is
    // not in the latest draw; red 1 fails both.
    QCOMPARE(markWith(p, f, makeBet({5, 6, 7, 8, 9, 10})), 0);
    QCOMPARE(markWith(p, f, makeBet({4, 6, 7, 8, 9, 10})), 1);
    QCOMPARE(markWith(p, f, makeBet({1, 6, 7, 8, 9, 10})), 2);
}

void tst_FilterChain::listsAndTexts()
{
    FilterParams p = paramsFor(fiveDraws());
    const Bet b = makeBet({3, 5, 13, 20, 27, 33});

    p.RequiredNumberTexts = {QStringLiteral("05"), QStringLiteral("-"), QStringLiteral("-")};
    QCOMPARE(markWith(p, only({C::HaveBall}), b), 2);
    QCOMPARE(markWith(p, only({C::HaveBall}), makeBet({3, 6, 13, 20, 27, 33})), 1);
    p.RequiredNumberTexts = {QStringLiteral("0-2"), QStringLiteral("3-"), QStringLiteral("-")}; // across reds
    QCOMPARE(markWith(p, only({C::HaveBall}), b), 2);

    p.RequiredTails = {3, 7, 10};
    // Tails 3 and 7 come from 3 and 27; changing 27 to 28 leaves no red ending in 7.
    QCOMPARE(markWith(p, only({C::HaveEnd}), b), 2);
    QCOMPARE(markWith(p, only({C::HaveEnd}), makeBet({3, 5, 13, 20, 28, 33})), 1);
    p.RequiredTails = {3, 3, 10}; // asked for once
    QCOMPARE(markWith(p, only({C::HaveEnd}), makeBet({3, 4, 14, 20, 28, 31})), 2);
    p.RequiredTails = {11, 10, 10};
    QCOMPARE(markWith(p, only({C::HaveEnd}), b), 1);

    p.MutexPair1 = {QStringLiteral("05-"), QStringLiteral("33-")};
    FilterControls f = only({C::ComMutex1});
    QCOMPARE(markWith(p, f, b), 2); // the edits read blank: skipped
    f.mutexTexts[0] = QStringLiteral("5");
    f.mutexTexts[1] = QStringLiteral("33");
    QCOMPARE(markWith(p, f, b), 1);
    QCOMPARE(markWith(p, f, makeBet({3, 6, 13, 20, 27, 33}, 5)), 2); // the blue never matches
    p.MutexPair1 = {QStringLiteral("05-"), QStringLiteral("05-")};
    QCOMPARE(markWith(p, f, b), 2);

    p.ListedTails.Items = {3, 7};
    p.ListedTails.Count = 2;
    p.ListedTailRange = {1, 1};
    QCOMPARE(markWith(p, only({C::FilterComEnds}), makeBet({3, 13, 5, 20, 21, 22})), 2); // tails 3, 3, 5: one listed
    QCOMPARE(markWith(p, only({C::FilterComEnds}), makeBet({3, 13, 7, 10, 11, 20})), 1); // 3 and 7: two

    FilterControls comends = only({C::Comends});
    comends.tailDigitIndex = -1;
    p.TailDigitRange = {0, 0};
    QCOMPARE(markWith(p, comends, b), 2);
    p.TailDigitRange = {1, 2};
    QCOMPARE(markWith(p, comends, b), 1);

    p.ComboNumbers1 = {1, 2, 3};
    p.ComboCounts1 = {};
    // With every allowed count at zero, the bet fails whatever its count of listed numbers.
    QCOMPARE(markWith(p, only({C::Cfilter2}), b), 1); // no allowed count: every bet fails
    p.ComboCounts1[1] = 1;
    // The bet holds one of 1 2 3 (the red 3), and a count of 1 is now allowed.
    QCOMPARE(markWith(p, only({C::Cfilter2}), b), 2);

    p.BetterComboFlags = {};
    p.BetterComboFlags[3] = p.BetterComboFlags[13] = p.BetterComboFlags[20] = 1;
    p.BetterComboSums.Items = {36};
    p.BetterComboTailCounts.Items = {2};
    // The flagged reds in the bet are 3, 13 and 20, with sum 36 and the two distinct tails 3 and
    // 0, so tail count 2 passes and 3 fails.
    QCOMPARE(markWith(p, only({C::BetterComArea1, C::BetterComArea2}), b), 2);
    p.BetterComboTailCounts.Items = {3};
    QCOMPARE(markWith(p, only({C::BetterComArea1, C::BetterComArea2}), b), 1);
}

void tst_FilterChain::patternsAndMatrices()
{
    FilterParams p = paramsFor(fiveDraws());
    FilterControls f = only({C::Rmode});
    p.RemainderPatternDivisor = 2;
    p.RemainderPatterns = {33};
    f.remainderPatternExclude = true;
    // 1 … 6 by remainder of 2 give counts 3 and 3, read as 33, which is listed: excluded it fails,
    // required it passes.
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 6})), 1);
    f.remainderPatternExclude = false;
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 6})), 2);
    // Reds 1 3 5 7 9 10 give counts 1 and 5, read as 15, which is not listed.
    QCOMPARE(markWith(p, f, makeBet({1, 3, 5, 7, 9, 10})), 1);

    f = only({C::Amode});
    p.ZoneSequenceCount = 3;
    p.ZoneSequences = {112233};
    f.zoneSequenceExclude = false;
    // With three zones 1 … 11, 12 … 22 and 23 … 33, these reds give 112233; replacing 25 with 21
    // gives 112223.
    QCOMPARE(markWith(p, f, makeBet({1, 5, 12, 20, 25, 33})), 2);
    QCOMPARE(markWith(p, f, makeBet({1, 5, 12, 20, 21, 33})), 1);

    f = only({C::Rmode2});
    p.RemainderSequenceDivisor = 3;
    p.RemainderSequences = {120120};
    f.remainderSequenceExclude = true;
    // 1 … 6 by remainder of 3 read 120120, the excluded sequence.
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 4, 5, 6})), 1);

    // The hints' examples: counts 0, 2, 4 by remainder of 3 read "24"; remainders 0 1 2 1 2 1 read "12121";
    // three-zone ratios 222 and 321 as the sequences 112233 and 111223.
    f = only({C::Rmode});
    f.remainderPatternExclude = false;
    p.RemainderPatternDivisor = 3;
    p.RemainderPatterns = {24};
    QCOMPARE(markWith(p, f, makeBet({1, 2, 4, 5, 8, 11})), 2);
    f = only({C::Rmode2});
    f.remainderSequenceExclude = false;
    p.RemainderSequences = {12121};
    QCOMPARE(markWith(p, f, makeBet({3, 4, 5, 7, 8, 10})), 2);
    // The last red 9 adds a remainder 0, giving 121210 rather than the listed 12121.
    QCOMPARE(markWith(p, f, makeBet({3, 4, 5, 7, 8, 9})), 1);
    f = only({C::Amode});
    f.zoneSequenceExclude = false;
    p.ZoneSequences = {111223};
    QCOMPARE(markWith(p, f, makeBet({1, 2, 3, 12, 13, 30})), 2);

    // The diagonal hint: after 3 8 10 11 14 30, the numbers 2 4 7 9 10 11 12 13 15 29 31 are diagonal.
    const DrawHistoryData after = DrawHistoryData::build({draw(2007043, {3, 8, 10, 11, 14, 30}, 1)});
    FilterParams d = paramsFor(after);
    d.DiagonalRange = {6, 6};
    // All six reds are on the hint's diagonal list, and none of the second bet's reds are.
    QCOMPARE(markWith(d, only({C::Xbh}), makeBet({2, 4, 7, 9, 12, 29}), after), 2);
    d.DiagonalRange = {0, 0};
    QCOMPARE(markWith(d, only({C::Xbh}), makeBet({1, 5, 16, 20, 25, 33}), after), 2);

    f = only({C::HLT1});
    p.MatrixLine1 = {1, 3, {2, 2}};
    f.matrixRowIndex[0] = 0; // "--": a column
    // Column 3 of the 7x5 scheme holds 3, 10, 17, 24 and 31; the bet has 3 and 10, a count of 2
    // within {2, 2}.
    QCOMPARE(markWith(p, f, makeBet({3, 10, 20, 21, 22, 23})), 2);
    f.matrixRowIndex[0] = 3; // a row: 15 … 21
    QCOMPARE(markWith(p, f, makeBet({3, 10, 20, 21, 22, 23})), 2);
    // Row 3 holds 16, 20 and 21 from this bet, a count of 3 outside {2, 2}.
    QCOMPARE(markWith(p, f, makeBet({3, 10, 16, 20, 21, 22})), 1);
}

void tst_FilterChain::gapsOfUnorderedReds()
{
    FilterParams p = paramsFor(fiveDraws());
    for (auto& gaps : p.AllowedGaps)
        gaps.fill(1);
    // A gap outside 1 … 28 fails: unsorted, repeated, or too wide.
    QCOMPARE(markWith(p, only({C::Dis1}), makeBet({5, 3, 7, 8, 9, 10})), 1);
    QCOMPARE(markWith(p, only({C::Dis2}), makeBet({1, 5, 5, 8, 9, 10})), 1);
    QCOMPARE(markWith(p, only({C::Dis1}), makeBet({1, 30, 31, 32, 33, 2})), 1);
    // 29 − 1 is 28 and the next three gaps are 1, so gaps 1 to 4 all pass.
    QCOMPARE(markWith(p, only({C::Dis1, C::Dis2, C::Dis3, C::Dis4}), makeBet({1, 29, 30, 31, 32, 2})), 2);
    QCOMPARE(markWith(p, only({C::Dis5}), makeBet({1, 29, 30, 31, 32, 2})), 1);
    // Other measures take unsorted and repeated reds without reading outside their tables.
    FilterControls all;
    all.enabled.set();
    all.tolerant = true;
    const UserSchemes s = matrixSchemes();
    // Schemes and divisors are set to usable values so each measure runs over these reds.
    p.EmptyRowScheme = p.EmptyColumnScheme = p.MatrixLine1.Scheme = p.MatrixLine2.Scheme = p.MatrixLine3.Scheme = 1;
    p.RemainderSumDivisor = p.RemainderOmissionDivisor = p.RemainderPatternDivisor = p.RemainderSequenceDivisor = 3;
    p.RemainderCount1.Divisor = p.RemainderCount2.Divisor = p.RemainderCount3.Divisor = 3;
    p.PositionDivisor.fill(4);
    const Bet odd = makeBet({33, 33, 1, 1, 17, 2});
    QCOMPARE(FilterChain(p, all, fiveDraws(), s).mark(odd), reference::mark(odd, p, all, fiveDraws(), s));
}

void tst_FilterChain::markRangeStopsAndReusesMarks()
{
    FilterParams p = paramsFor(fiveDraws());
    p.SumRange = {0, 60};
    const FilterChain chain(p, only({C::Sum}), fiveDraws(), matrixSchemes());
    std::vector<Bet> bets{makeBet({1, 2, 3, 4, 5, 6}, 1), makeBet({1, 2, 3, 4, 5, 6}, 2), makeBet({20, 21, 22, 23, 24, 25}, 1),
                          makeBet({1, 2, 3, 4, 5, 6}, 3)};
    // Marks start at 7, a value the chain never gives under strict Sum, so untouched slots stay
    // visible.
    std::vector<std::int32_t> marks(bets.size(), 7);
    // Sums 21 pass and 135 fails a range of 0 … 60; the return value equals the number of bets
    // marked.
    QCOMPARE(chain.markRange(bets.data(), marks.data(), 0, 4), 4);
    QCOMPARE(marks, (std::vector<std::int32_t>{2, 2, 1, 2}));
    marks.assign(4, 7);
    // Bets 1 and 3 share the reds of bet 0 with other blues and get the same mark, while slots 0
    // and 3 keep 7.
    QCOMPARE(chain.markRange(bets.data(), marks.data(), 3, 1), 3); // the same bets as 1 … 3
    QCOMPARE(marks, (std::vector<std::int32_t>{7, 2, 1, 7}));
    std::atomic<bool> stop{true};
    marks.assign(4, 7);
    // With the flag already set, nothing is marked and 0 is returned.
    QCOMPARE(chain.markRange(bets.data(), marks.data(), 0, 4, &stop), 0);
    QCOMPARE(marks, (std::vector<std::int32_t>{7, 7, 7, 7}));
}

// A range long enough to keep marks by red part, where parts come back far apart (and some are unsorted or
// repeat a red): every bet gets the mark the chain gives it alone, strict and tolerant.
void tst_FilterChain::longRangeKeepsMarksByRedPart()
{
    QRandomGenerator g(20261213);
    const DrawHistoryData h = randomHistory(g, 200);
    const UserSchemes schemes = matrixSchemes();
    std::vector<std::array<int, 6>> parts;
    for (int i = 0; i < 3000; ++i) {
        std::array<int, 6> r{};
        for (int& v : r)
            v = int(g.bounded(1, 34));
        // Every fifth part stays unsorted and may repeat a red, since draws here are not checked
        // for duplicates.
        if (i % 5 != 0)
            std::sort(r.begin(), r.end());
        parts.push_back(r);
    }
    std::vector<Bet> bets;
    // 24 rounds of 3000 parts give 72000 bets, each part coming back 3000 bets later with a blue
    // cycling through 1 … 16.
    for (int round = 0; round < 24; ++round) {
        for (const auto& r : parts)
            bets.push_back(makeBet(r, round % 16 + 1));
    }
    QVERIFY(bets.size() >= 70000);
    for (int set = 0; set < 4; ++set) {
        RandomSetup s = randomSetup(g, h, 0.08);
        for (bool tolerant : {false, true}) {
            s.f.tolerant = tolerant;
            const FilterChain chain(s.p, s.f, h, schemes);
            // -7 is never a mark, so any slot markRange skipped would differ from mark below.
            std::vector<std::int32_t> marks(bets.size(), -7);
            QCOMPARE(chain.markRange(bets.data(), marks.data(), 0, qint64(bets.size())), qint64(bets.size()));
            for (std::size_t i = 0; i < bets.size(); ++i) {
                // mark on one bet is the standard: marks kept by red part must give each bet the
                // mark it gets on its own.
                if (marks[i] != chain.mark(bets[i]))
                    QFAIL(qPrintable(QStringLiteral("set %1 bet %2 (%3) tolerant %4: %5 != %6")
                                         .arg(set)
                                         .arg(i)
                                         .arg(formatBetLine(bets[i]))
                                         .arg(tolerant)
                                         .arg(marks[i])
                                         .arg(chain.mark(bets[i]))));
            }
        }
    }
}

TAVRIN_TEST_GUILESS_MAIN(tst_FilterChain)
#include "tst_FilterChain.moc"
