#pragma once

#include "analysis/gridExport.h"
#include "core/DrawHistory.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <span>
#include <vector>

// The column groups of the bet-list detail window: per bet, values from its six reds alone, from the latest
// draw or from the whole history. Each group is one entry of a table; its values are a pure function of the
// bet's reds, a context made once from the history and the window's current options.

// The reds of one bet in the order of its text (they need not be ascending, and may repeat).
using BetReds = std::array<int, 6>;

// What the groups read of the history, made once when the window opens so that a reload meanwhile changes
// none of its values.
struct BetDetailContext
{
    std::shared_ptr<const DrawHistoryData> history; // never null
    int drawCount = 0;
    int latestPeriod = 0;
    BetReds latest{}; // the reds of the latest draw, by position as stored
    // Reds 1 … 33 as bits 1 … 33: of each draw, and of the latest t draws together ([t], t = 1 … 5; all
    // draws when there are fewer).
    std::vector<quint64> drawReds;
    std::array<quint64, 6> recentReds{};
    // The draws holding each red 1 … 33, as bits of drawWords words (draw d: bit d % 64 of word d / 64).
    std::array<std::vector<quint64>, 34> drawsHolding;
    std::size_t drawWords = 0;
    std::array<int, 34> redOmission{};  // [1..33] after the latest draw; 0 without draws
    std::array<int, 10> tailOmission{}; // last digit 0 … 9 after the latest draw
    // Current omission of each class for class counts d = 2 … 11: [d][zone 1 … d] and [d][remainder 0 … d−1].
    std::array<std::array<int, 12>, 12> zoneOmission{};
    std::array<std::array<int, 12>, 12> remainderOmission{};

    static BetDetailContext make(std::shared_ptr<const DrawHistoryData> history);
    bool hasDraws() const { return drawCount > 0; }
};

// The window's options a run of a group reads.
struct BetDetailOptions
{
    int zoneCount = 8;                      // CB_analysis_area
    int divisor = 8;                        // CB_analysis_div
    std::array<int, 34> hotWarmColdClass{}; // [1..33]: 0 warm, 1 cold, 2 hot
    std::array<bool, 34> listed{};          // [1..33]: in the number list of ed_AnalysisList
};

// The control beside a group's box that the group reads.
enum class BetDetailOption { None, HotPanel, ZoneCombo, DivisorCombo, NumberList };

// Where the current cell goes after a run: the five plain groups go to column 1 when shown again and stay
// after appending; the others go to the group's last column after appending and its first when shown again,
// and to the last row.
enum class BetDetailCellMove { PlainGroup, GroupColumn, FirstColumn };

struct BetDetailColumn
{
    QString part; // the caption after the group's prefix
    int width = 30;
};

using BetDetailCompute = void (*)(const BetReds& reds, const BetDetailContext& context, const BetDetailOptions& options,
                                  QString* cells);

struct BetDetailGroup
{
    QString box;           // objectName of the check box; its handler is the name with "Click"
    QString text;          // of the box
    bool advanced = false; // on the tab 高级, else 基本
    QString prefix;
    std::vector<BetDetailColumn> columns;
    QString doneText;        // the status after a run; empty: the group writes no progress texts
    bool recompute = false;  // computed anew when shown again
    bool needsDraws = false; // its box is off without a draw
    BetDetailOption option = BetDetailOption::None;
    int classColumn = -1; // first of the eleven class columns, which show only for the classes d produces
    BetDetailCellMove cellMove = BetDetailCellMove::GroupColumn;
    BetDetailCompute compute = nullptr;

    QString marker() const { return prefix + columns.front().part; }
    QString title(int k) const { return prefix + columns[std::size_t(k)].part; }
    int columnCount() const { return int(columns.size()); }
    // Whether column k shows for the class count d of the group's combo.
    bool columnShown(int k, int d) const;
};

// The sixteen groups in the order of their boxes: 基本 then 高级.
const std::vector<BetDetailGroup>& BetDetailGroups();
const BetDetailGroup* FindBetDetailGroup(const QString& box);
// The order in which all boxes are unticked.
const std::vector<QString>& BetDetailUncheckOrder();

// The base columns: 序号, 红1 … 红6, 蓝.
inline constexpr int BetDetailBaseColumns = 8;
struct BetDetailBaseColumn
{
    QString caption;
    int width = 30;
    int color = 0; // window-library colour
};
const std::array<BetDetailBaseColumn, BetDetailBaseColumns>& BetDetailBaseColumnList();
// Colour of an appended column by the parity of its index.
int BetDetailColumnColor(int col);

// The class count d a group of the zone or remainder combo reads; 0 for the other groups.
int BetDetailClassCount(const BetDetailGroup& group, const BetDetailOptions& options);

// The numbers 1 … 33 of a number-list text; false when it holds none.
bool ReadBetDetailList(const QString& text, std::array<bool, 34>& listed);

// The export of the window's grid: no caption line in the text form, whose title row is written empty.
ExportMember BetDetailExportMember();

// The texts of the window.
namespace BetDetailTexts {
inline const QString Caption = QStringLiteral("投注列表详细分析");
inline const QString Prompt = QStringLiteral("Tavrin－提示");
inline const QString Analysing = QStringLiteral("正在分析...");
inline const QString Deleting = QStringLiteral("正在删除选定投注...请等待");
inline const QString RestoreQuestion = QStringLiteral("恢复投注列表到初始状态，是否继续？");
inline const QString Restoring = QStringLiteral("正在重新初始化投注列表...");
inline const QString Sorting = QStringLiteral("正在排序...注数较多时可能会比较慢，请稍候");
inline const QString Sorted = QStringLiteral("排序完成");
inline const QString NotSortable = QStringLiteral("该字段无法进行排序!");
inline const QString NoListNumber = QStringLiteral("自定义号码组合中未读取到有效的号码数据。");
inline const QString DeleteButton = QStringLiteral("从投注列表中删除选定");
inline const QString UndoButton = QStringLiteral("撤销本次所有删除操作");
inline const QString ListHint = QStringLiteral("输入号码序列后请按『回车键』对号码组合进行分析");
// "未删除到任何一行，当前列表共：" n "注", or "删除前列表共：" before "注,删除后剩余：" after "注".
QString deletedText(qint64 before, qint64 after);
// "初始化投注列表完成，当前列表共：" n "注"
QString restoredText(qint64 count);
} // namespace BetDetailTexts
