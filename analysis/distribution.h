#pragma once

#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"

#include <QString>
#include <QStringList>

#include <array>

// The red and blue distribution grids: one row per draw, one column per number, then the selection row and
// four summary rows. Row r (1 … N) shows draw r − 1; row N + 1 is the selection row; the grid has N + 6 rows.

inline const QString DistributionPeriodTitle = QStringLiteral("期 号");
inline const QString DistributionNextDrawLabel = QStringLiteral("下一期");
inline const QString DistributionCountLabel = QStringLiteral("总次数");
inline const QString DistributionMaxOmissionLabel = QStringLiteral("最大遗漏");
inline const QString DistributionAverageOmissionLabel = QStringLiteral("平均遗漏");
inline const QString DistributionCurrentOmissionLabel = QStringLiteral("当前遗漏");

inline const QString RedOrderMessageCaption = QStringLiteral("提示");
inline const QString CustomOrderCountMessage =
    QStringLiteral("红球分布图的号码自定义排列功能要求列表中必须完整输入33个红球号码，请检查！");
inline const QString CustomOrderCountStatus = QStringLiteral("自定义列表中必须完整输入33个红球号码");
inline const QString CustomOrderMissingMessage = QStringLiteral("自定义列表中未找到号码：");
inline const QString SchemeOrderMessage = QStringLiteral("当前分区方案中未完整包含33个号码，不能用于红球分布图！");

// The items of the column-order choice, in their order.
enum class RedOrder { Natural = 0, EvenOdd, PrimeComposite, Remainder012, Custom, Scheme, Omission, Count };

// The red number shown in each column 1 … 33; entry 0 is unused.
using RedColumnOrder = std::array<int, 34>;

struct RedOrderResult
{
    bool ok = false;
    RedColumnOrder order{}; // on failure what the build got to; the caller keeps its previous order
    QStringList messages;   // warning boxes to show, in order (caption RedOrderMessageCaption)
    QString status;         // status-line text, empty when none
};

// Builds the column order for an item of the order choice. customText is the own order text (Custom),
// areaScheme the interval scheme of the order Scheme (null when none is loaded); the history's last
// omission row serves Omission and Count.
RedOrderResult BuildRedColumnOrder(int order, const DrawHistoryData& history, const QString& customText,
                                   const ComAreaFilter* areaScheme);

// Band of every column 1 … 33 (1: the first colour, 2: the second): odd zones take the first colour. Every
// order but Scheme zones the column positions into zoneCount zones; Scheme zones the column's number by
// the first zone of areaScheme that lists it.
std::array<int, 34> RedColumnBands(int order, int zoneCount, const RedColumnOrder& columns,
                                   const ComAreaFilter* areaScheme);
// Band of every blue column 1 … 16 (column j holds blue j).
std::array<int, 17> BlueColumnBands(int zoneCount);
int BlueColumnBand(int blue, int zoneCount);

// One number cell of a draw row.
struct DistributionCell
{
    bool drawn = false; // the number is in the draw: it shows itself on the strong colour
    QString text;       // the number, its omission after the draw, or empty
};

// row: 1 … N; the omission after the draw of row − 1 decides.
DistributionCell RedDistributionCell(const DrawHistoryData& history, int row, int red, bool showOmission);
DistributionCell BlueDistributionCell(const DrawHistoryData& history, int row, int blue, bool showOmission);

// A number's hits over the whole history: the gap before each hit but the first draw's, and the current run.
struct NumberSummary
{
    int count = 0;
    int maxGap = 0;
    int gapSum = 0;
    int current = 0;
};

NumberSummary RedNumberSummary(const DrawHistoryData& history, int red);
NumberSummary BlueNumberSummary(const DrawHistoryData& history, int blue);
// The texts of the rows 总次数, 最大遗漏, 平均遗漏 and 当前遗漏; a number never drawn shows "0" and then its
// current omission three times.
std::array<QString, 4> NumberSummaryTexts(const NumberSummary& summary);

inline int DistributionRowCount(const DrawHistoryData& history)
{
    return history.count() + 6;
}
