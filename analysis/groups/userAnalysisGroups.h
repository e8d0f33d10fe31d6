#pragma once

#include "analysis/groups/numberAnalysis.h"

#include <QString>

#include <optional>
#include <vector>

// The groups of the number-analysis grid that the user feeds: the frequency ranks over a typed number of
// draws, a typed group of numbers, and the user's matrix and interval schemes. Each is computed afresh on
// every tick, in one pass over the range after the draws before it have been taken in.

// What a bad input of a group does instead of a fill.
struct AnalysisInputProblem
{
    QString message;           // a message box (caption "提示", warning icon); empty: none
    QString status;            // a status text; empty: none
    QString focus;             // objectName of the edit that gets the focus; empty: none
    bool toSummaryRow = false; // the current row goes to the summary row
};

// A scheme's or expression's name as it stands in titles: the grid splits titles at "|", so a "|" of the
// name shows as "｜".
QString AnalysisTitleName(const QString& name);

// 频次分布图: the 33 reds of each row ranked over the N draws before it (rank 1 the most frequent), the ranks
// holding the row's reds marked, and how many of them stood in the ranks 1-11, 12-22 and 23-33. The summary
// row ranks the reds for the draw after the last row and averages the three counts. N is
// range.parameters.frequencyDraws.
std::vector<AnalysisColumn> FrequencyRankColumns();
AnalysisGroupResult ComputeFrequencyRankGroup(const AnalysisRange& range);
// The number of draws of ed_analysis_frq: a whole number of ASCII digits (blanks around it allowed).
std::optional<int> FrequencyDrawCount(const QString& text);
std::optional<AnalysisInputProblem> CheckFrequencyDraws(const AnalysisParameters& parameters);
inline const QString FrequencyDrawsMessage = QStringLiteral("“期数”定义有误，请修改！");
inline const QString FrequencyRankHint = QStringLiteral(
    "号码排列规则：按出现次数多→少排列，次数相同按遗漏值小→大排列，遗漏值相同按再上一次出现时的遗漏值小→大排列…");

// 码组分析: the reds of each row that are in the group (range.parameters.numberGroup), their count and sum
// with amplitudes, and how many draws each hit count 0 … 6 had been absent. A draw holding a number of the
// ignore list (range.parameters.ignoredNumbers) counts as no hit. The counts run through every draw before
// the range, so a draw's values do not depend on where the range starts.
std::vector<AnalysisColumn> NumberGroupColumns();
AnalysisGroupResult ComputeNumberGroup(const AnalysisRange& range);
std::optional<AnalysisInputProblem> CheckNumberGroup(const AnalysisParameters& parameters);
inline const QString NumberGroupEmptyStatus = QStringLiteral("自定义号码组合中未读取到有效的号码数据。");
inline const QString NumberGroupHint = QStringLiteral("输入号码序列后请按『回车键』对号码组合进行分析");
// How the notices name the group's two lists.
inline const QString NumberGroupField = QStringLiteral("码组分析的号码组合");
inline const QString NumberGroupIgnoredField = QStringLiteral("码组分析的同出忽略号码");

// 行列图分析: where each red of a row lies in the matrix scheme range.parameters.matrix, and how its rows and
// columns are hit. The row and column count columns beyond the scheme's size are hidden. A red placed in
// row or column 0 or beyond 17 (a hand-edited file) counts nowhere.
inline const QString MatrixTitlePrefix = QStringLiteral("统计数据|红球分析|自定义行列图(矩阵)分析|");
inline constexpr int MatrixGroupColumnCount = 48;
std::vector<AnalysisColumn> MatrixGroupColumns(const AnalysisParameters& parameters);
AnalysisGroupResult ComputeMatrixGroup(const AnalysisRange& range);

// 自定义分析: the reds of each row in each zone of the interval scheme range.parameters.area, with counts and
// their total. The columns of zones beyond the scheme's zone count are hidden and empty.
inline const QString AreaTitlePrefix = QStringLiteral("统计数据|红球分析|自定义分析|");
inline constexpr int AreaGroupColumnCount = 21;
std::vector<AnalysisColumn> AreaGroupColumns(const AnalysisParameters& parameters);
AnalysisGroupResult ComputeAreaGroup(const AnalysisRange& range);
