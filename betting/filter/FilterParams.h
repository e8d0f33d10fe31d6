#pragma once

#include "core/numberList.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

// The conditions of the worker chain, named by their switches: each is one bit of FilterControls::enabled. The
// rows of buildRows() give the order of collection, and their chain ranks the order of the steps. The 42
// per-position kinds come first: position n (0 … 5), kind k (FilterPositionKind) is PositionFirst + 7 n + k.
enum class FilterCondition : int {
    PositionFirst = 0,
    PositionLast = 41,
    ZfSum = 42,
    Sum16,
    DivRSum,
    DivRYLSum,
    Sum,
    ComAreaSum,
    ComAreaYLSum,
    EndSum,
    OpenEnds,
    FilterComEnds,
    Hends,
    Lends,
    Oends,
    Eends,
    Pends,
    NPends,
    LikePerTerm,
    Xbh,
    Constants,
    HLTEmptyH,
    HLTEmptyL,
    HLT1,
    HLT2,
    HLT3,
    ComArea1,
    ComArea3,
    ComArea2,
    Odd,
    Even,
    OddSum,
    EvenSum,
    Cdiv1,
    Cdiv2,
    CDiv3,
    Comends,
    Small,
    Big,
    Area1,
    Area2,
    Area3,
    Dis1,
    Dis2,
    Dis3,
    Dis4,
    Dis5,
    ComArea,
    Prime,
    PrimeSum,
    Link,
    Link2,
    OddLink,
    OddLink2,
    EvenLink,
    EvenLink2,
    LikeEnd,
    LikeEnd2,
    Cfilter2,
    Cfilter3,
    Cfilter4,
    BetterComArea1,
    BetterComArea2,
    AC,
    Dispersive,
    Dispersive2,
    Space,
    MinSpace,
    MaxSpace,
    HaveBall,
    Rmode,
    Rmode2,
    Amode,
    HaveEnd,
    SelfYL,
    Hot,
    HCall,
    SetOver,
    CFilter1,
    ListMutex,
    ComMutex1,
    ComMutex2,
    ComMutex3,
    MaxLike,
    Count
};
constexpr int FilterConditionCount = int(FilterCondition::Count);
static_assert(FilterConditionCount == 124, "42 per-position kinds and 82 further conditions");

enum class FilterPositionKind : int { Prime, OddEven, Divisor, Range, Swing, Omission, List };

constexpr FilterCondition positionCondition(int position, FilterPositionKind kind)
{
    return FilterCondition(position * 7 + int(kind));
}

// The switch (objectName of its check box) of a chain condition.
QString filterSwitchName(FilterCondition condition);
// Group switches ck_ball1 … ck_ball6 and the radio groups of the per-position prime and parity kinds.
QString positionGroupSwitchName(int position);
QString positionPrimeGroupName(int position);
QString positionParityGroupName(int position);

struct FilterRange
{
    int Min = 0;
    int Max = 0;
    bool contains(long long v) const { return v >= Min && v <= Max; }
    friend bool operator==(const FilterRange&, const FilterRange&) = default;
};

struct RemainderCountSlot
{
    int Divisor = 0;
    int Remainder = 0;
    FilterRange Range;
};

struct MatrixLineSlot
{
    int Scheme = 0;
    int Line = 0;
    FilterRange Range;
};

struct MutexPairSlot
{
    QString First;
    QString Second;
};

// The prepared filter parameters of one run. Only the slots of the conditions that stay switched on are
// written; the others keep their defaults and are not read.
struct FilterParams
{
    FilterRange SumRange, OddCountRange, EvenCountRange, OddSumRange, EvenSumRange, PrimeCountRange, PrimeSumRange,
        SmallRange, BigRange, Area1Range, Area2Range, Area3Range, TailSumRange, TailDigitRange, DistinctTailRange,
        HighTailRange, LowTailRange, OddTailRange, EvenTailRange, PrimeTailRange, CompositeTailRange, ListedTailRange,
        ConsecutiveNumberRange, ConsecutivePairRange, OddStepNumberRange, OddStepPairRange, EvenStepNumberRange,
        EvenStepPairRange, SameTailNumberRange, SameTailPairRange, ConstantPairRange, FirstLastSumRange, SwingSumRange,
        DiagonalRange, ACRange, DispersionRange, Dispersion2Range, SpanRange, MinGapRange, MaxGapRange,
        RemainderSumRange, RemainderOmissionSumRange, ZoneSumRange, ZoneOmissionSumRange, ChosenZoneRange, RepeatRange,
        HotRange, ChosenOmissionRange, OmissionSumRange, SkewRange, RecentRepeatRange, MaxSharedRange, EmptyRowRange,
        EmptyColumnRange, ZoneNumbersRange1, ZoneNumbersRange2, ZoneNumbersRange3;
    std::array<FilterRange, 6> PositionRange{}, PositionSwingRange{}, PositionOmissionRange{};

    QString FilterExpression;
    FilterRange ExpressionRange;
    MyStrToInt ExpressionValues;
    std::array<int, 6> PositionDivisor{}, PositionExcludedRemainder{};
    std::array<QString, 6> PositionNumberTexts;
    RemainderCountSlot RemainderCount1, RemainderCount2, RemainderCount3;
    int RemainderSumDivisor = 0;
    int RemainderOmissionDivisor = 0;
    std::array<int, 11> RemainderOmission{};
    int ZoneCount = 0;
    int ChosenZone = 0;
    std::array<int, 12> ZoneOmission{}; // entries 1..11 (0 unused)
    MyStrToInt ListedTails;
    int ChosenOmission = 0;
    int RecentDrawCount = 0;
    std::array<int, 3> RequiredTails{10, 10, 10};
    std::array<QString, 3> RequiredNumberTexts{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
    int EmptyRowScheme = 0, EmptyRowCount = 0, EmptyRowHits = 0;
    int EmptyColumnScheme = 0, EmptyColumnCount = 0, EmptyColumnHits = 0;
    MatrixLineSlot MatrixLine1, MatrixLine2, MatrixLine3;
    std::vector<int> ZoneNumbers1, ZoneNumbers2, ZoneNumbers3;
    std::vector<int> ComboNumbers1, ComboNumbers2, ComboNumbers3;
    std::array<std::uint8_t, 7> ComboCounts1{}, ComboCounts2{}, ComboCounts3{};
    std::array<std::uint8_t, 34> BetterComboFlags{};
    MyStrToInt BetterComboSums;
    MyStrToInt BetterComboTailCounts;
    std::vector<int> ExclusiveList1, ExclusiveList2;
    MutexPairSlot MutexPair1, MutexPair2, MutexPair3;
    std::array<std::array<std::uint8_t, 29>, 5> AllowedGaps{}; // AllowedGaps1 … 5, entries 1..28
    std::vector<std::int64_t> RemainderPatterns, RemainderSequences, ZoneSequences;
    int RemainderPatternDivisor = 0, RemainderSequenceDivisor = 0, ZoneSequenceCount = 0;
    std::array<int, 34> CurrentRedOmission{}; // entries 1..33
    std::array<int, 7> LatestDrawReds{};      // entries 1..6
};

// What the workers read besides FilterParams: the switches of the chain as they stand after the
// parameters were collected (group switches ck_ball1 … 6 and ck_ComMutex already folded in), and the
// selectors and edits they read while testing. Taken once before the workers start.
struct FilterControls
{
    std::bitset<FilterConditionCount> enabled;
    bool tolerant = false;                    // ck_Filter_CanError
    std::array<int, 6> positionPrimeIndex{};  // RadioG_R1F_prime …
    std::array<int, 6> positionParityIndex{}; // RadioG_R1F_OE …
    bool remainderPatternExclude = true;      // RB_FIlter_Rmode1
    bool remainderSequenceExclude = true;     // RB_FIlter_Rmode12
    bool zoneSequenceExclude = true;          // RB_FIlter_Amode1
    int tailDigitIndex = 0;                   // CB_Comends
    std::array<int, 3> matrixRowIndex{};      // CB_Filter_HLT1_H … 3
    std::array<QString, 6> mutexTexts;        // ED_ComMutex1_1, ED_ComMutex1_2, … ED_ComMutex3_2

    bool on(FilterCondition c) const { return enabled.test(std::size_t(c)); }
};
