#pragma once

#include "betting/filter/batchFilterFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The mouse helpers of the batch filter window: the fixed groups of its quick-input list and the generator of
// remainder-class or zone conditions. Number lists are decimal numbers joined by single blanks.

namespace BatchHelperTexts {
inline const QString NoticeCaption = QStringLiteral("提示");
inline const QString GeneratorNotSet = QStringLiteral("请先完成设置。");
inline const QString GeneratorNoneTicked = QStringLiteral("至少需要选择1个条件或1个区间。");
inline const QString GeneratorBadRange = QStringLiteral("条件值设定有误。");
inline const QString GeneratorAskCaption = QStringLiteral("是否添加条件");
inline const QString FrequencyWindowBad =
    QStringLiteral("主窗口中“号码分析”中的“频次分布”的“期数”定义有误，请修改！");
} // namespace BatchHelperTexts

// ComboBox1 (快速输入号码): the 39 items in order, each with its group; item 0 has an empty group.
struct QuickInputGroup
{
    QString caption;
    QString numbers;
};
const QList<QuickInputGroup>& quickInputGroups();

// The classes of the generator: remainders of a divisor or equal zones of 1..33.
enum class ClassKind
{
    None,
    Remainder, // 余数: class r = the numbers n with n mod d = r, r = 0 .. d-1
    Zone,      // 区间: class k = the numbers in zone k of a equal zones, k = 1 .. a
};
struct NumberClasses
{
    ClassKind kind = ClassKind::None;
    int parameter = 0;       // the divisor or the number of zones
    QStringList captions;    // "除d余r" or "第k区"
    std::vector<QList<int>> numbers; // ascending
    int count() const { return int(captions.size()); }
    // The class index (0-based) of a number 1..33; -1 for anything else.
    int classOf(int number) const;
};
NumberClasses numberClasses(ClassKind kind, int parameter);

// 连出区/余数 (repeat true): the classes holding a red of the latest draw ticked, the others not; 独出区/余数
// (repeat false): the reverse. Reds outside 1..33 (an empty history gives zeros) belong to no class.
QList<bool> latestDrawClassTicks(const NumberClasses& classes, const std::array<int, 6>& latestReds, bool repeat);

// What 确定 does with the generator's settings.
struct ClassConditionPlan
{
    enum class Refusal
    {
        None,
        NotSet,     // no class in the list
        NoneTicked, // no class ticked
        BadRange,   // the upper bound above the number of ticked classes
    };
    Refusal refusal = Refusal::None;
    QString question; // asked before anything changes
    std::vector<BatchCondition> conditions;
    QString toleranceMin; // n - hi
    QString toleranceMax; // n - lo
};
// parameterText is the text of the divisor or zone-count box as shown; lo and hi are swapped when hi < lo.
ClassConditionPlan planClassConditions(const NumberClasses& classes, const QString& parameterText,
                                       const QList<bool>& ticks, bool withNumbers, int lo, int hi);
