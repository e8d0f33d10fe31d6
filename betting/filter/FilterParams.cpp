/*
 * Names the user-interface controls that switch the filter conditions on. A fixed table covers the
 * 42 per-position conditions, six positions by seven kinds; the condition rows name the rest, and
 * the per-position group and radio-group names come from small helpers.
 */
#include "betting/filter/FilterParams.h"

#include "betting/filter/conditions/conditionRows.h"

namespace {

const char* const PositionSwitches[6][7] = {
    {"ck_R1F_prime", "ck_R1F_oe", "ck_R1F_div", "ck_R1F_position", "ck_R1F_ZF", "ck_R1F_YL", "ck_R1F_Comster"},
    {"Ck_R2F_Prime", "CK_R2F_OE", "Ck_R2F_Div", "ck_R2F_position", "ck_R2F_ZF", "ck_R2F_YL", "ck_R2F_Comster"},
    {"Ck_R3F_Prime", "CK_R3F_OE", "Ck_R3F_Div", "ck_R3F_position", "ck_R3F_zf", "ck_R3F_YL", "ck_R3F_Comster"},
    {"ck_R4F_Prime", "ck_R4F_OE", "ck_R4F_Div", "ck_R4F_position", "ck_R4F_zf", "ck_R4F_YL", "ck_R4F_Comster"},
    {"ck_R5F_Prime", "ck_R5F_OE", "ck_R5F_Div", "ck_R5F_position", "ck_R5F_zf", "ck_R5F_YL", "ck_R5F_Comster"},
    {"ck_R6F_Prime", "ck_R6F_OE", "ck_R6F_Div", "ck_R6F_position", "ck_R6F_zf", "ck_R6F_YL", "ck_R6F_Comster"},
};

const char* const PrimeGroups[6] = {"RadioG_R1F_prime", "RadioG_R2F_Prime", "RadioG_R3F_Prime",
                                    "RadioG_R4F_Prime", "RadioG_R5F_Prime", "RadioG_R6F_Prime"};
const char* const ParityGroups[6] = {"RadioG_R1F_OE", "RadioG_R2F_OE", "RadioG_R3F_OE",
                                     "RadioG_R4F_oe", "RadioG_R5F_oe", "RadioG_R6F_oe"};

} // namespace

QString filterSwitchName(FilterCondition condition)
{
    static const std::array<QString, FilterConditionCount> names = [] {
        std::array<QString, FilterConditionCount> out;
        // Condition c below 42 takes row c / 7 and column c % 7, so condition 9 uses row 1, column
        // 2. The rest come from rows that carry a condition, built once.
        for (int c = 0; c < 42; ++c)
            out[std::size_t(c)] = QString::fromLatin1(PositionSwitches[c / 7][c % 7]);
        for (const FilterConditionRow& r : filterConditions()) {
            if (r.condition)
                out[std::size_t(*r.condition)] = r.switchName;
        }
        return out;
    }();
    return names[std::size_t(condition)];
}

QString positionGroupSwitchName(int position)
{
    // Positions count from 0, so position 0 names ck_ball1.
    return QStringLiteral("ck_ball%1").arg(position + 1);
}

QString positionPrimeGroupName(int position)
{
    // position indexes the six-entry table, so it must lie in 0 … 5.
    return QString::fromLatin1(PrimeGroups[position]);
}

QString positionParityGroupName(int position)
{
    return QString::fromLatin1(ParityGroups[position]);
}
