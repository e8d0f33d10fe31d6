/*
 * Reads five kinds of per-position condition for all six red positions: a value range, an omission
 * range, a swing range, a divisor with an excluded remainder, and a list of numbers. Each kind is
 * read only where its positionCondition is on. Each kind takes its control names and defaults from
 * the tables at the top, indexed 0 to 5. One call covers every position, whatever row it comes
 * from.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/filterTexts.h"

// The per-position kinds of ck_ball1 … ck_ball6, read together at their place in the order of collection;
// the chain tests them in one step of its own.

void readPositions(ConditionReading& in, const FilterConditionRow&)
{
    static const char* const rangeEditors[6][2] = {{"ED_MinBall1", "ED_MaxBall1"}, {"ED_MinBall2", "ED_MaxBall2"},
                                                   {"ED_MinBall3", "ED_MaxBall3"}, {"ED_Minball4", "ED_MaxBall4"},
                                                   {"ED_MinBall5", "ED_maxBall5"}, {"ED_MinBall6", "ED_MaxBall6"}};
    // These are the default bounds per position, passed to range() with the editors. Position one
    // defaults to 1..15 and position six to 20..33.
    static const int rangeDefaults[6][2] = {{1, 15}, {2, 20}, {4, 25}, {8, 30}, {14, 32}, {20, 33}};
    static const char* const omissionEditors[6][2] = {
        {"ED_R1F_minYL", "ED_R1F_MaxYL"}, {"ED_R2F_minYL", "ED_R2F_MaxYL"}, {"ED_R3F_minYL", "ED_R3F_MaxYL"},
        {"ed_R4F_minYl", "ed_R4F_maxYL"}, {"ed_R5F_minYl", "ed_R5F_maxYL"}, {"ed_R6F_minYl", "ed_R6F_maxYL"}};
    // Omission and swing ranges have a lower default of 0 and take these per-position upper
    // defaults.
    static const int omissionMax[6] = {15, 15, 17, 19, 15, 12};
    static const char* const swingEditors[6][2] = {{"ed_R1F_minZF", "ed_R1F_maxZF"}, {"ed_R2F_MinZF", "ed_R2F_maxZF"},
                                                   {"ed_R3F_minZF", "ed_R3F_maxzf"}, {"ed_R4F_minZF", "ed_R4f_maxzf"},
                                                   {"ed_R5F_minZF", "ed_R5F_maxZF"}, {"ed_R6F_minZf", "ed_R6F_maxZF"}};
    static const int swingMax[6] = {15, 18, 19, 19, 18, 14};
    static const char* const divisors[6][2] = {{"CB_R1F_div", "CB_R1F_divR"}, {"CB_R2F_Div", "CB_R2F_divR"},
                                               {"CB_R3F_Div", "CB_R3F_divR"}, {"cb_R4F_div", "cb_R4F_DivR"},
                                               {"cb_R5F_div", "cb_R5F_DivR"}, {"cb_R6F_div", "cb_R6F_DivR"}};
    static const char* const lists[6] = {"ED_R1F_Comster", "ED_R2F_Comster", "ED_R3F_Comster",
                                         "ed_R4F_Comster", "ed_R5F_Comster", "ed_R6F_Comster"};
    using K = FilterPositionKind;
    auto n = [](const char* name) { return QString::fromLatin1(name); };
    // A range is read only when its condition is on, so a condition that is off keeps its earlier
    // slot.
    auto rangeIf = [&](FilterCondition c, FilterRange& slot, const char* minEditor, const char* maxEditor,
                       int minDefault, int maxDefault) {
        if (in.on(c))
            slot = in.range(filterSwitchName(c), n(minEditor), n(maxEditor), minDefault, maxDefault);
    };
    FilterParams& p = in.params();
    for (int i = 0; i < 6; ++i) {
        rangeIf(positionCondition(i, K::Range), p.PositionRange[std::size_t(i)], rangeEditors[i][0], rangeEditors[i][1],
                rangeDefaults[i][0], rangeDefaults[i][1]);
        rangeIf(positionCondition(i, K::Omission), p.PositionOmissionRange[std::size_t(i)], omissionEditors[i][0],
                omissionEditors[i][1], 0, omissionMax[i]);
    }
    for (int i = 0; i < 6; ++i)
        rangeIf(positionCondition(i, K::Swing), p.PositionSwingRange[std::size_t(i)], swingEditors[i][0],
                swingEditors[i][1], 0, swingMax[i]);
    for (int i = 0; i < 6; ++i) {
        const FilterCondition c = positionCondition(i, K::Divisor);
        if (!in.on(c))
            continue;
        // Both the divisor and the excluded remainder are read under the divisor switch's name.
        p.PositionDivisor[std::size_t(i)] = in.number(filterSwitchName(c), n(divisors[i][0]));
        p.PositionExcludedRemainder[std::size_t(i)] = in.number(filterSwitchName(c), n(divisors[i][1]));
    }
    for (int i = 0; i < 6; ++i) {
        const FilterCondition c = positionCondition(i, K::List);
        if (!in.on(c))
            continue;
        // The text starts and ends with a space and has one space between runs: runs "3" and "17"
        // give " 3 17 ".
        QString numbers = QStringLiteral(" ");
        const QStringList runs = digitRuns(in.text(n(lists[i])));
        for (const QString& run : runs)
            numbers += run + u' ';
        p.PositionNumberTexts[std::size_t(i)] = numbers;
        // With no runs, the lone space is still stored, the message names the position by its
        // digit, and the switch is ticked off.
        if (runs.isEmpty()) {
            in.message(FilterTexts::PositionListEmpty.arg(chineseDigit(i + 1)), FilterTexts::CaptionBrevikHint, false);
            in.switchOff(filterSwitchName(c));
        }
    }
}
