#pragma once

#include "analysis/groups/numberAnalysis.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The red-ball groups of the number-analysis grid that follow the reds through the draws before each row:
// association (runs, repeats, neighbours), odd numbers (reaction window, weight values), remainder and zone
// classes, hot and cold. Where a group keeps counters, the draws before the range warm them up, so that a
// draw's values do not depend on where the range starts.

// Runs of each red 1 … 33 over the draws processed so far, in draw order.
struct RedRunStatistics
{
    static constexpr int LongRun = 5; // runs of five or more draws count together

    std::array<int, 34> CurrentRun{};                            // open run ending with the latest draw
    std::array<std::array<int, LongRun + 1>, 34> FinishedRuns{}; // [n][L], L = 1 … 5

    void process(const DrawRecord& draw);
    // FinishedRuns with every open run counted once more at its length (at most 5).
    std::array<std::array<int, LongRun + 1>, 34> RunSnapshot() const;
    // Runs of one draw against runs of two and more, over the snapshot of all numbers; 0 without longer runs.
    double MeanDHR() const;
    // The same for one number, over its finished runs alone.
    double NumberDHR(int number) const;
};

// Class of a red by its DHR against the mean: 0 "<均值-0.8", 1 "均值±0.8", 2 ">均值+0.8".
int DhrClass(double numberDhr, double meanDhr);

// The reds of a draw as bits 1 … 33.
std::uint64_t RedMask(const DrawRecord& draw);

std::vector<AnalysisColumn> AssociationGroupColumns();
std::vector<AnalysisColumn> OddNumberGroupColumns();
std::vector<AnalysisColumn> RedClassOmissionColumns(bool zones);
std::vector<AnalysisColumn> HotColdGroupColumns();

// 关联分析: skew, DHR classes, repeats of the last one to five draws, the earlier draw sharing the most reds,
// the reds next to a red of the draw before (斜边号) and the isolated reds (孤码). The summary row classes
// every number 1 … 33 by its DHR after the last row.
AnalysisGroupResult ComputeAssociationGroup(const AnalysisRange& range);

// The reaction number of a base draw: the rounded mean red of the draws up to it, or from the means of its
// last seven, four and three draws.
int ReactionNumber(const DrawHistoryData& history, int baseDraw);
// The numbers around the reaction number: 1 … n + 2 when n ≤ 2, else n − 2 … n + 2 (up to 35).
std::vector<int> ReactionWindow(int reactionNumber);
// The six weighted sums of the base draw's reds, each brought to 0 … 30, ascending.
std::array<int, 6> WeightValues(const DrawRecord& baseDraw);
// 奇异分析: the window and weight values of each row's base draw (the draw before it) and the row's reds
// hitting them; the summary row shows them for the draw after the last row. Only the first draw of the
// history is its own base, without weight values.
AnalysisGroupResult ComputeOddNumberGroup(const AnalysisRange& range);

// 余数分析 / 区间分析: the reds' classes (remainder by range.parameters.redDivisor, zone by redZoneCount), the
// count and omission of every class, and how the classes follow the row above. Columns of classes beyond
// the option are hidden.
AnalysisGroupResult ComputeRedClassOmissionGroup(const AnalysisRange& range, bool zones);
AnalysisGroupResult ComputeRedRemainderGroup(const AnalysisRange& range);
AnalysisGroupResult ComputeRedZoneGroup(const AnalysisRange& range);
// The zones of 1 … 33 for zoneCount 2 … 11 as "1:1-16,2:17-33"; the hint of the zone choice after a run.
QString ZoneLayoutText(int zoneCount);

// 冷热分析: every red of a row classed on the draws before it (2 hot, 0 warm, 1 cold) with
// range.parameters.hotSpan, hotMin and coldSpan; the result's status text gives the classes for the draw
// after the last row.
AnalysisGroupResult ComputeHotColdGroup(const AnalysisRange& range);
// "下期热号2个： 5 17 温号…" for the classes of 1 … 33.
QString HotColdNextDrawText(const std::array<int, 34>& classes);

// The hot/cold panel PN_analysis_hot: "热:" [ED_analysis_hot1] "期内出" [ED_analysis_hot2] "次以上",
// "冷:" [ED_analysis_hot3] "期内未出现", "温:  其余号码", and SBT_analysis_hot, which recomputes the group.
// The edits keep their values in the settings file under [HC] H1, H2 and H3.
inline const QString HotColdRefreshHint = QStringLiteral("按设定刷新统计数据");
inline const QString HotColdSettingsSection = QStringLiteral("HC");
inline const QStringList HotColdSettingsKeys{QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")};
inline const QStringList HotColdEditDefaults{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("6")};
inline const QStringList HotColdPanelLabels{QStringLiteral("热:"),        QStringLiteral("期内出"),
                                            QStringLiteral("次以上"),     QStringLiteral("冷:"),
                                            QStringLiteral("期内未出现"), QStringLiteral("温:  其余号码")};

// The edits of the hot/cold panel, in the order in which they are checked, with the message of an empty one.
struct HotColdEdit
{
    QString edit; // objectName
    QString emptyMessage;
};
inline const QString HotSpanEmptyMessage = QStringLiteral("定义热号的期数不能为空！");
inline const QString HotMinEmptyMessage = QStringLiteral("定义热号的次数不能为空！");
inline const QString ColdSpanEmptyMessage = QStringLiteral("定义冷号的期数不能为空！");
const std::array<HotColdEdit, 3>& HotColdEdits();
// The first of the three texts (ED_analysis_hot1, hot2, hot3) that is empty, or none.
std::optional<HotColdEdit> FirstEmptyHotColdEdit(const QString& hotSpan, const QString& hotMin,
                                                 const QString& coldSpan);
// The first of the three texts that the rule cannot take, with its message: an empty one, or one past the
// edit's range (0 … 2147483647: a count of draws or of times drawn), which is named rather than read as 0.
struct HotColdRefusal
{
    QString edit; // objectName
    QString message;
};
std::optional<HotColdRefusal> RefusedHotColdEdit(const QString& hotSpan, const QString& hotMin,
                                                 const QString& coldSpan);
// Whether a text may stand in a hot/cold edit: decimal digits only (empty allowed). The edit checks every
// new text with it, typed or pasted, so that its value always reads as a number.
bool IsHotColdEditText(QStringView text);
