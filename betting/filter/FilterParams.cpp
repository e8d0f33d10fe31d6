#include "betting/filter/FilterParams.h"

#include "betting/filter/rangeConditions.h"

#include <utility>

namespace {

const char* const PositionSwitches[6][7] = {
    {"ck_R1F_prime", "ck_R1F_oe", "ck_R1F_div", "ck_R1F_position", "ck_R1F_ZF", "ck_R1F_YL", "ck_R1F_Comster"},
    {"Ck_R2F_Prime", "CK_R2F_OE", "Ck_R2F_Div", "ck_R2F_position", "ck_R2F_ZF", "ck_R2F_YL", "ck_R2F_Comster"},
    {"Ck_R3F_Prime", "CK_R3F_OE", "Ck_R3F_Div", "ck_R3F_position", "ck_R3F_zf", "ck_R3F_YL", "ck_R3F_Comster"},
    {"ck_R4F_Prime", "ck_R4F_OE", "ck_R4F_Div", "ck_R4F_position", "ck_R4F_zf", "ck_R4F_YL", "ck_R4F_Comster"},
    {"ck_R5F_Prime", "ck_R5F_OE", "ck_R5F_Div", "ck_R5F_position", "ck_R5F_zf", "ck_R5F_YL", "ck_R5F_Comster"},
    {"ck_R6F_Prime", "ck_R6F_OE", "ck_R6F_Div", "ck_R6F_position", "ck_R6F_zf", "ck_R6F_YL", "ck_R6F_Comster"},
};

// The range conditions name their switches in their rows.
const std::pair<FilterCondition, const char*> OtherSwitches[] = {
    {FilterCondition::DivRSum, "ck_DivRSum"},
    {FilterCondition::DivRYLSum, "CK_DivRYLSUM"},
    {FilterCondition::ComAreaSum, "ck_comAreaSum"},
    {FilterCondition::ComAreaYLSum, "ck_ComAreaYLSum"},
    {FilterCondition::FilterComEnds, "ck_filter_ComEnds"},
    {FilterCondition::HLTEmptyH, "ck_Filter_HLT_emptyH"},
    {FilterCondition::HLTEmptyL, "ck_Filter_HLT_emptyL"},
    {FilterCondition::HLT1, "ck_Filter_HLT1"},
    {FilterCondition::HLT2, "ck_Filter_HLT2"},
    {FilterCondition::HLT3, "ck_Filter_HLT3"},
    {FilterCondition::ComArea1, "ck_Filter_ComArea1"},
    {FilterCondition::ComArea3, "ck_Filter_ComArea3"},
    {FilterCondition::ComArea2, "ck_Filter_ComArea2"},
    {FilterCondition::Cdiv1, "ck_Cdiv1"},
    {FilterCondition::Cdiv2, "ck_Cdiv2"},
    {FilterCondition::CDiv3, "ck_CDiv3"},
    {FilterCondition::Dis1, "ck_filter_dis1"},
    {FilterCondition::Dis2, "ck_filter_dis2"},
    {FilterCondition::Dis3, "ck_filter_dis3"},
    {FilterCondition::Dis4, "ck_filter_dis4"},
    {FilterCondition::Dis5, "ck_filter_dis5"},
    {FilterCondition::ComArea, "ck_ComArea"},
    {FilterCondition::Cfilter2, "ck_Cfilter2"},
    {FilterCondition::Cfilter3, "ck_Cfilter3"},
    {FilterCondition::Cfilter4, "ck_Cfilter4"},
    {FilterCondition::BetterComArea1, "ck_Filter_betterComArea1"},
    {FilterCondition::BetterComArea2, "ck_Filter_betterComArea2"},
    {FilterCondition::HaveBall, "ck_HaveBall"},
    {FilterCondition::Rmode, "ck_Filter_Rmode"},
    {FilterCondition::Rmode2, "ck_Filter_Rmode2"},
    {FilterCondition::Amode, "ck_filter_Amode"},
    {FilterCondition::HaveEnd, "ck_HaveEnd"},
    {FilterCondition::SelfYL, "ck_selfYL"},
    {FilterCondition::CFilter1, "ck_CFilter1"},
    {FilterCondition::ListMutex, "ck_ListMutex"},
    {FilterCondition::ComMutex1, "ck_ComMutex1"},
    {FilterCondition::ComMutex2, "ck_ComMutex2"},
    {FilterCondition::ComMutex3, "ck_ComMutex3"},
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
        for (int c = 0; c < 42; ++c)
            out[std::size_t(c)] = QString::fromLatin1(PositionSwitches[c / 7][c % 7]);
        for (const auto& [c, name] : OtherSwitches)
            out[std::size_t(c)] = QString::fromLatin1(name);
        for (const RangeConditionRow& r : rangeConditions())
            out[std::size_t(r.condition)] = r.switchName;
        return out;
    }();
    return names[std::size_t(condition)];
}

QString positionGroupSwitchName(int position)
{
    return QStringLiteral("ck_ball%1").arg(position + 1);
}

QString positionPrimeGroupName(int position)
{
    return QString::fromLatin1(PrimeGroups[position]);
}

QString positionParityGroupName(int position)
{
    return QString::fromLatin1(ParityGroups[position]);
}
