#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A double-clicked column of an analysis grid turned into an integer series for the detail window: every
// cell read as an integer; failing that, as a decimal rounded half to even; failing that, as a text coded by
// its first appearance.

enum class HandOverMember {
    Detail, // the number-analysis grid: rows 1 … rowCount − 2, the period in column 0
    Link    // the linkage grid: rows 1 … rowCount − 1 without blank cells, the period in column 8
};

enum class SeriesPass { Number, Decimal, Text };

inline const QString HandOverTooWideMessage = QStringLiteral("数据太多，不支持详细分析！");
inline const QString HandOverStartStatus = QStringLiteral("正在统计数据...请稍候...");
inline const QString HandOverDecimalNote = QStringLiteral("　(注:小数均四舍五入处理)");
// A series whose largest value exceeds its smallest by more than this is refused.
inline constexpr int HandOverMaxSpan = 1000;

// What the reader needs of a grid: its row count, a cell's text and whether a cell has the red background.
struct HandOverCells
{
    int rowCount = 0;
    std::function<QString(int col, int row)> text;
    std::function<bool(int col, int row)> red; // may be empty: no cell is red
};

struct HandOverSeries
{
    SeriesPass pass = SeriesPass::Number;
    std::vector<int> Periods;
    std::vector<int> Values; // index-parallel to Periods, every value 0 or more
    // Text series only: the distinct trimmed texts in order of first appearance and their counts.
    QStringList ValueTexts;
    std::vector<int> TextCounts;
    // The clicked point (on the number grid's last row: the row above): an integer cell's text, "0" for a red
    // linkage cell, else the point's value.
    QString startText;
    QString status;    // "双击列：" title "　　周期：" first "～" last, and the decimal note
    bool empty() const { return Values.empty(); }
};

// Whether a double click on the column hands anything over.
bool HandOverColumnReacts(HandOverMember member, int col);

// The series of column col; clickedRow is the grid row of the double-clicked cell. Nothing (an empty series)
// when no row is read.
HandOverSeries ReadHandOverSeries(HandOverMember member, const HandOverCells& grid, int col, int clickedRow,
                                  const QString& title);

// The largest value exceeds the smallest by more than HandOverMaxSpan.
bool HandOverTooWide(const std::vector<int>& values);

// A decimal number as the old library read one (optional sign, digits with an optional "." part, an optional
// exponent; blanks around it), rounded half to even. Nothing for any other text, or a value that is not finite
// or lies outside 32 bits.
std::optional<int> RoundedDecimal(const QString& text);

// Codes the trimmed texts by first appearance: values[i] is the index of texts[i] among distinct.
void CodeTexts(const QStringList& texts, std::vector<int>& values, QStringList& distinct, std::vector<int>& counts);
