#pragma once

#include "betting/filter/conditionTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The small editors of the filter tabs: the sum-list editor of the number-group condition and the pick
// list that fills the spacing conditions.

namespace ConditionTexts {
inline const QString SumListNoGroup = QStringLiteral("请先在上面的号码组合框里输入一组号码！");
// The sum-list editor's bounds as its refusal names them.
inline const QString SumListLowField = QStringLiteral("出号和值下限");
inline const QString SumListHighField = QStringLiteral("出号和值上限");
inline const QString SumListTitle = QStringLiteral("号码组出号和值编辑界面");
inline const QString PickListCloseHint = QStringLiteral("关闭，写回数据");
} // namespace ConditionTexts

// The controls of TbetterComAreaSumEditFrm (no border, 256 × 175, on top of the main window), in reading
// order; CB_1 and CB_2 get their items from sumListItems when it is created.
QList<ControlSpec> sumListEditorControls();

// SB_Filter_betterComAreaClick and FormCreate: the largest sum of the group in ED_Filter_betterComArea1 (all
// of its numbers 1..33, or its six largest when there are more); none when it holds no such number.
std::optional<int> sumListLimit(const QString& group);
// The items of CB_1 and CB_2: "0" .. the limit.
QStringList sumListItems(int limit);

// Choices of the radio groups RG_1 (全部, 奇数, 偶数), RG_2 (全部, 质数, 合数), RG_3 (全部, 余0, 余1, 余2).
struct SumListClasses
{
    int oddEven = 0;
    int primeComposite = 0;
    int remainder3 = 0;
};

struct SumListResult
{
    bool ok = false;
    QString text;  // the new text of ED_Filter_betterComArea2
    QString error; // the message when a bound is refused; the editor then stays open
};
// SB_1Click: the sums from the two bounds (either order) that fall in at least one chosen class. A bound is
// taken only within the lists' range, 0 … limit (the group's largest sum); any other is refused by name
// before a sum is listed.
SumListResult sumListText(const QString& low, const QString& high, int limit, const SumListClasses& classes);

// The pick list of the spacing conditions (TComAreaFilterEditFrm with EditMode 1..5).
QString spacingPickerCaption(int k);
// Ticks of the items "1" .. "28" for the numbers of the spacing edit.
QList<bool> spacingPickerTicks(const QString& text);
// Ticks of the items "from" .. "to" for the numbers of a text (others are not ticked).
QList<bool> pickListTicks(const QString& text, int from, int to);
// SpeedButton1Click: the ticked items' texts joined by single blanks.
QString pickListText(const QStringList& items, const QList<bool>& ticks);
// The captions of the quick-tick buttons in their order: "奇", "偶", "质", "合", "大", "小", "0", "1", "2",
// "全", "清".
QStringList pickListQuickButtons();
// What the quick-tick button of that caption does to the ticks.
void pickListQuickTick(const QString& button, const QStringList& items, QList<bool>& ticks);
