#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class EvaluationBudget;
class ExpressionGroupEvaluator;
struct DrawHistoryData;

// The column groups of the linkage grid: each describes the draw that followed every listed draw. A group is
// found again by the title of its first column (the expression group by a text its first title contains);
// its values come from the next draw's cells of each row.
namespace LinkageGroups {

enum Id { Sum, OddEven, Prime, Zone, Remainder, Tail, Gaps, Chart, Expression, List, BlueOddEven, BluePrime,
          BlueZone, BlueRemainder, GroupCount };

struct Column
{
    QString title;
    int width = 20;
    int mostWidth = 0; // for the user's own texts: the most their widest widens the column; 0: no limit
};

// What a group's progress shows per row: the next draw's period (column 8) or the listed draw's (column 0).
enum class RowText { None, NextPeriod, Period };

struct Group
{
    Id id;
    QString box;     // objectName of its check box
    int page;        // 0 红球, 1 蓝球
    QString keyTitle;
    bool oddA;       // an odd column index takes colour A
    bool refill;     // recomputed when ticked again
    QString creatingText;
    QString rowPrefix; // per-row progress: prefix + the row's period + suffix
    QString rowSuffix;
    RowText rowText;
    QString closingText;
    QString parameter;      // objectName of its parameter control, empty when none
    QString parameterLabel; // objectName of the label beside it
};

// In the order a new search unticks their boxes.
const std::vector<Group>& Groups();
const Group& group(Id id);
const Group* findGroup(const QString& box);

inline constexpr int ColourA = 0xF9EBCE;
inline constexpr int ColourB = 0xF4DCA8;
// The colour of a new column at index col.
int columnColour(const Group& g, int col);

// The columns of a group; expressionName only for the expression group ("|" in it shows as "｜").
std::vector<Column> columns(Id id, const QString& expressionName = QString());

// One cell of a group: its text and, where the group gives one, its own background ($00BBGGRR) or its own
// font (yellow and bold).
struct Cell
{
    QString text;
    int background = -1;
    bool marked = false;
};

// The next draw of a row: columns 8 to 15; none when column 9 is empty (the latest draw has no next draw).
struct NextDraw
{
    QString period;
    std::array<int, 6> reds{};
    int blue = 0;
};
std::optional<NextDraw> nextDrawOf(const QStringList& rowCells);

// The cells of one row for every group but 分布图, 表达式 and 号码组合. parameter: the zone count or divisor of
// the groups that have one.
std::vector<Cell> rowCells(Id id, const NextDraw& next, int parameter = 0);
// How many of the tally columns after the fixed ones a group shows for its parameter, and where they start.
struct Tally
{
    int first = 0;   // offset of the first tally column
    int count = 0;   // how many exist
    int visible = 0; // how many are shown
};
std::optional<Tally> tallyOf(Id id, int parameter);

// 号码组合: the reds of the next draw, in position order, that are in the list, two digits each; their count.
std::vector<Cell> listCells(const NextDraw& next, const std::vector<int>& list);

// 分布图 over all rows (rows without a next draw count too): per row the 33 cells.
std::vector<std::vector<Cell>> chartCells(const std::vector<std::optional<NextDraw>>& rows);

// The cells of a group (all but 表达式) row by row, as many per row as the group has columns: a row without a
// next draw has empty cells, but in 分布图. parameter as for rowCells, list for 号码组合. The vector handed to
// visit holds only that row's cells while the call lasts.
using RowVisitor = std::function<void(std::size_t row, const std::vector<Cell>& cells)>;
void visitGroupCells(Id id, const std::vector<std::optional<NextDraw>>& rows, int parameter,
                     const std::vector<int>& list, const RowVisitor& visit);

// 表达式: per row with a next draw the substituted text, the value cut after two decimals and its amplitude
// against the previous such row (the first against "0"); rows without a next draw stay empty. The tokens of
// a row are its next draw's (found in the history by its period) with the numbers as the cells show them.
std::vector<std::array<QString, 3>> expressionCells(const DrawHistoryData& history,
                                                    const std::vector<std::optional<NextDraw>>& rows,
                                                    const QString& expression, ExpressionGroupEvaluator& evaluator);
// The same texts row by row, every row visited (those without a next draw with empty texts); the array handed
// to visit holds only that row's texts while the call lasts. The evaluations share budget (none: a budget
// without an end of its own). The visit ends early, after the rows visited so far, when they ran out of it
// (TimedOut) or at the first value when the engine refused to compile the expression (Refused).
enum class ExpressionRun { Finished, TimedOut, Refused };
using ExpressionRowVisitor = std::function<void(std::size_t row, const std::array<QString, 3>& texts)>;
ExpressionRun visitExpressionCells(const DrawHistoryData& history, const std::vector<std::optional<NextDraw>>& rows,
                                   const QString& expression, ExpressionGroupEvaluator& evaluator,
                                   const ExpressionRowVisitor& visit, EvaluationBudget* budget = nullptr);

} // namespace LinkageGroups
