#pragma once

#include "betting/filter/ConditionState.h"

#include <QList>
#include <QString>

#include <array>

struct DrawHistoryData;
struct HLTFilter;
struct UserSchemes;

// The paste menus of the filter tabs (PM_1, PM_2, pmPM_ComNo) and the number lists they paste: decimal
// numbers without leading zeros joined by single blanks.

namespace ConditionTexts {
inline const QString HotColdStatus =
    QStringLiteral("提示：冷热号的定义可以通过“数据统计”页“冷热分析”进行设置，设置后在本框内重新调用即生效！");
inline const QString FrequencyWindowBad = QStringLiteral("频次分布分析中的“期数”定义有误，请修改！");
inline const QString FrequencyWindowCaption = QStringLiteral("提示");
// A hot/cold panel value that is not an integer. %1: which value, as the settings' notices name it
// (MainSettings::HotSpanField, …), %2: its text.
inline const QString HotColdValueBad = QStringLiteral("“%1”定义有误（“%2”不是有效的整数），请修改！");
inline const QString BatchFilterMenu = QStringLiteral("批量过滤");
inline const QString BatchFilterHint = QStringLiteral("对当前投注列表进行批量的号码组合过滤");
} // namespace ConditionTexts

struct PasteMenuItem
{
    QString objectName; // empty for generated items
    QString caption;    // "-" for a separator
    QString hint;
    QString operation; // the click operation; PasteMenuItemHint for generated items
    QString list;      // generated items: the number list they paste
    QList<PasteMenuItem> items;
};

// The fixed items of the three menus, in order; the four sub-menus of PM_1 are empty here.
QList<PasteMenuItem> pm1Items();
QList<PasteMenuItem> pm2Items();
QList<PasteMenuItem> comNoItems();

struct PasteTarget
{
    QString objectName;
    int tag = 0; // 2: a memo, whose lines the list replaces
};
// The editors outside the filter tabs that carry PM_1 (those on the tabs are marked in the condition table).
QList<PasteTarget> pm1OtherTargets();

// TMainFrm.BuildPasteMenus: the sub-menus 自定区间, 行列图, 自动区间 and 自动余数, in that order, lists computed
// now.
QList<PasteMenuItem> BuildPasteMenus(const UserSchemes& schemes);

// PM_1's paste rule: the list replaces the target's whole content (its lines when its Tag is 2).
void pasteNumberList(ControlState& target, int targetTag, const QString& list);
// TMainFrm.PasteMenuItemHint: pastes the item's stored list.
void PasteMenuItemHint(ControlState& target, int targetTag, const PasteMenuItem& item);

QString numberListText(const QList<int>& numbers);

// Neighbours of the latest draw's reds (draw order): N68Click, N69Click, N71Click, N70Click.
QString leftNeighbours(const std::array<int, 6>& reds);
QString rightNeighbours(const std::array<int, 6>& reds);
QString bothNeighbours(const std::array<int, 6>& reds);
QString isolatedNumbers(const std::array<int, 6>& reds);
// The reds of the latest draw of the history (zeros when it is empty).
std::array<int, 6> latestReds(const DrawHistoryData& history);

// Numbers 1..33 in zone k of n equal zones, and with remainder r when divided by n.
QString zoneNumbers(int zoneCount, int zone);
QString remainderNumbers(int divisor, int remainder);
// Rows and columns of a matrix scheme.
QString matrixRowNumbers(const HLTFilter& scheme, int row);
QString matrixColumnNumbers(const HLTFilter& scheme, int column);

// N03Click: start (the parent item's caption) to end (the clicked item's caption).
QString countRange(int start, int end);

// TMainFrm.TailsWithOmission: the last digits whose current omission is Mode (0, 1, 2), 3..5 (Mode 3) or
// above 5 (Mode 5).
QString TailsWithOmission(const DrawHistoryData& history, int Mode);
QString TailsWithOmission(const std::array<int, 11>& tailOmissionRow, int Mode);

struct PasteListResult
{
    bool ok = false;
    QString list;
    QString error; // shown instead of pasting
};
// Menu_PHClick (class 2), Menu_PWClick (0), Menu_PCClick (1) from the three hot/cold panel texts.
PasteListResult hotWarmColdList(const DrawHistoryData& history, const QString& hotSpan, const QString& hotMin,
                                const QString& coldSpan, int cls);
// menu_pHNClick (third 0), menu_PMNClick (1), Menu_PLNClick (2) from the text of ed_analysis_frq.
PasteListResult frequencyList(const DrawHistoryData& history, const QString& window, int third);

// PopM_ComAreaClick opens the batch filter only for a list with bets.
bool batchFilterOpens(qint64 betCount);
