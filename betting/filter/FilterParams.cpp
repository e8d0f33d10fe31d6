#include "betting/filter/FilterParams.h"

namespace {

const char* const PositionSwitches[6][7] = {
    {"ck_R1F_prime", "ck_R1F_oe", "ck_R1F_div", "ck_R1F_position", "ck_R1F_ZF", "ck_R1F_YL", "ck_R1F_Comster"},
    {"Ck_R2F_Prime", "CK_R2F_OE", "Ck_R2F_Div", "ck_R2F_position", "ck_R2F_ZF", "ck_R2F_YL", "ck_R2F_Comster"},
    {"Ck_R3F_Prime", "CK_R3F_OE", "Ck_R3F_Div", "ck_R3F_position", "ck_R3F_zf", "ck_R3F_YL", "ck_R3F_Comster"},
    {"ck_R4F_Prime", "ck_R4F_OE", "ck_R4F_Div", "ck_R4F_position", "ck_R4F_zf", "ck_R4F_YL", "ck_R4F_Comster"},
    {"ck_R5F_Prime", "ck_R5F_OE", "ck_R5F_Div", "ck_R5F_position", "ck_R5F_zf", "ck_R5F_YL", "ck_R5F_Comster"},
    {"ck_R6F_Prime", "ck_R6F_OE", "ck_R6F_Div", "ck_R6F_position", "ck_R6F_zf", "ck_R6F_YL", "ck_R6F_Comster"},
};

const char* const ChainSwitches[FilterConditionCount - 42] = {
    "ck_zfSum",
    "ck_sum16",
    "ck_DivRSum",
    "CK_DivRYLSUM",
    "ck_Sum",
    "ck_comAreaSum",
    "ck_ComAreaYLSum",
    "ck_endSum",
    "ck_OpenEnds",
    "ck_filter_ComEnds",
    "ck_Hends",
    "ck_Lends",
    "ck_Oends",
    "ck_Eends",
    "ck_Pends",
    "ck_NPends",
    "ck_LikePerTerm",
    "ck_xbh",
    "ck_Constants",
    "ck_Filter_HLT_emptyH",
    "ck_Filter_HLT_emptyL",
    "ck_Filter_HLT1",
    "ck_Filter_HLT2",
    "ck_Filter_HLT3",
    "ck_Filter_ComArea1",
    "ck_Filter_ComArea3",
    "ck_Filter_ComArea2",
    "ck_Odd",
    "ck_Even",
    "ck_OddSum",
    "ck_EvenSum",
    "ck_Cdiv1",
    "ck_Cdiv2",
    "ck_CDiv3",
    "ck_Comends",
    "ck_small",
    "ck_big",
    "ck_area1",
    "ck_area2",
    "ck_area3",
    "ck_filter_dis1",
    "ck_filter_dis2",
    "ck_filter_dis3",
    "ck_filter_dis4",
    "ck_filter_dis5",
    "ck_ComArea",
    "ck_Prime",
    "ck_primeSum",
    "ck_link",
    "ck_link2",
    "ck_Oddlink",
    "ck_Oddlink2",
    "ck_EvenLink",
    "ck_EvenLink2",
    "ck_likeEnd",
    "ck_likeEnd2",
    "ck_Cfilter2",
    "ck_Cfilter3",
    "ck_Cfilter4",
    "ck_Filter_betterComArea1",
    "ck_Filter_betterComArea2",
    "ck_AC",
    "ck_dispersive",
    "ck_dispersive2",
    "ck_Space",
    "ck_MinSpace",
    "ck_MaxSpace",
    "ck_HaveBall",
    "ck_Filter_Rmode",
    "ck_Filter_Rmode2",
    "ck_filter_Amode",
    "ck_HaveEnd",
    "ck_selfYL",
    "ck_Hot",
    "CK_HCall",
    "ck_setOver",
    "ck_CFilter1",
    "ck_ListMutex",
    "ck_ComMutex1",
    "ck_ComMutex2",
    "ck_ComMutex3",
    "ck_maxLike",
};

const char* const PrimeGroups[6] = {"RadioG_R1F_prime", "RadioG_R2F_Prime", "RadioG_R3F_Prime",
                                    "RadioG_R4F_Prime", "RadioG_R5F_Prime", "RadioG_R6F_Prime"};
const char* const ParityGroups[6] = {"RadioG_R1F_OE", "RadioG_R2F_OE", "RadioG_R3F_OE",
                                     "RadioG_R4F_oe", "RadioG_R5F_oe", "RadioG_R6F_oe"};

} // namespace

QString filterSwitchName(FilterCondition condition)
{
    const int c = int(condition);
    if (c < 42)
        return QString::fromLatin1(PositionSwitches[c / 7][c % 7]);
    return QString::fromLatin1(ChainSwitches[c - 42]);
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
