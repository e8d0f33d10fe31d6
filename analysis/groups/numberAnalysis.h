#pragma once

#include "core/DrawHistory.h"
#include "core/SchemeRecords.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class EvaluationBudget;

// The number-analysis grid: one row per draw of a range (rows 1 … R, ascending), the summary row R + 1
// ("平 均"), the eight draw columns and, to their right, the column groups of the ticked analyses. This is
// the logic under the grid: what a range is, what a group's columns look like and what it writes into them.

// Tints of the analysis columns (window-library colours 0x00BBGGRR).
inline constexpr int AnalysisColorOdd = 0xF9EBCE;   // new column with an odd index
inline constexpr int AnalysisColorEven = 0xF4DCA8;  // new column with an even index
inline constexpr int AnalysisColorBand = 0xD3FAE7;  // omission-table columns, odd index
inline constexpr int AnalysisColorBand2 = 0xB0F4C8; // omission-table columns, even index
inline constexpr int AnalysisColorHit = 0x0000FF;   // own colour of a marked cell (red)

// The grid: one title row, no fixed columns, read-only, Arial of height -11, cells centred.
inline constexpr int AnalysisTitleRowHeight = 55;
inline constexpr int AnalysisRowHeight = 18;
inline constexpr int AnalysisFixedColumns = 0;
inline constexpr int AnalysisFontHeight = -11;
inline const QString AnalysisFontName = QStringLiteral("Arial");
inline constexpr int AnalysisBaseColumnCount = 8;
inline constexpr int AnalysisBlueColumn = 7;

inline const QString AnalysisSummaryLabel = QStringLiteral("平 均");
inline const QString AnalysisInitStatus = QStringLiteral("初始化表头...");

// The option values of the tab that groups read.
struct AnalysisParameters
{
    int redZoneCount = 8;  // CB_analysis_area
    int redDivisor = 8;    // CB_analysis_div
    int blueZoneCount = 4; // CB_analysis_bArea
    int blueDivisor = 4;   // CB_analysis_bDiv
    int hotSpan = 6;       // ED_analysis_hot1: hot when drawn at least hotMin times in this many draws
    int hotMin = 2;        // ED_analysis_hot2
    int coldSpan = 6;      // ED_analysis_hot3: cold when not drawn in this many draws
    std::array<QString, 3> hotColdTexts{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("6")}; // as typed
    QString frequencyDraws = QStringLiteral("10"); // ed_analysis_frq, as typed
    QString numberGroup;                           // ed_AnalysisList
    QString ignoredNumbers;                        // ED_AnalysisList2
    // The chosen user expression with its name, matrix scheme and interval scheme.
    QString expression;
    QString expressionName;
    HLTFilter matrix;
    ComAreaFilter area;
};

// A range of the grid: draws first … last of the history (first ≤ last), row r showing draw first + r − 1.
struct AnalysisRange
{
    const DrawHistoryData* history = nullptr;
    int first = 0;
    int last = -1;
    AnalysisParameters parameters;
    // The time the evaluations of a user's expression may take while a group is computed; none: each
    // evaluation is bounded alone.
    EvaluationBudget* budget = nullptr;

    int rows() const { return last - first + 1; }
    int summaryRow() const { return rows() + 1; }
    int drawIndex(int row) const { return first + row - 1; }
    const DrawRecord& draw(int row) const { return history->DrawHistory[std::size_t(drawIndex(row))]; }
};

// The range of the two period choices (item indexes = draw indexes); a start after the end is swapped.
AnalysisRange MakeAnalysisRange(const DrawHistoryData& history, int startItem, int endItem,
                                const AnalysisParameters& parameters = {});

// The selection the period lists get after a load: the 30th draw from the end (the first when there are
// fewer) and the latest draw.
std::pair<int, int> AnalysisDefaultRange(int drawCount);

// How a column of a group is tinted when it is appended: by the parity of its grid index with the standard
// or the green pair or a pair of its own, or with a fixed colour.
enum class ColumnTint { Standard, Band, Parity, Fixed };

struct AnalysisColumn
{
    QString title;
    int width = 0;
    ColumnTint tint = ColumnTint::Standard;
    int color = 0;      // ColumnTint::Fixed; ColumnTint::Parity: at an odd index
    int fontColor = -1; // the column's font colour, -1 for the grid's
    int evenColor = 0;  // ColumnTint::Parity: at an even index
    int mostWidth = 0;  // for the user's own texts: the most their widest widens the column; 0: no limit
};

// The colour of a column appended at gridIndex.
int AnalysisColumnColor(const AnalysisColumn& column, int gridIndex);

// A cell with a look of its own; every other cell of a group follows its column's colour and font.
struct AnalysisCellMark
{
    int col = 0; // within the group
    int row = 0; // grid row
    int color = 0;
    int fontColor = -1; // -1: the column's font
    bool bold = false;
};

// What a group writes: the texts of rows 1 … R + 1 of its columns, the marked cells and which columns show.
// A coded result (made by Coded) keeps each cell as a 4-byte code into texts instead of a text: a group whose rows
// repeat a few texts then stays small enough for the caches on a long history.
struct AnalysisGroupResult
{
    int columnCount = 0;
    int drawRows = 0;
    std::vector<QString> cells; // row-major, grid rows 1 … drawRows + 1; empty in a coded result
    std::vector<quint32> codes; // a coded result's cells, in the order of cells: indexes into texts
    std::vector<QString> texts; // a coded result's texts, each once
    std::vector<AnalysisCellMark> marks;
    std::vector<bool> visible; // per column; empty: all shown
    QString status;            // a status text the computation leaves for after the fill, empty when none
    bool stopped = false;      // the evaluations ran out of their time or were refused: nothing is to be shown
    bool refused = false;      // stopped as the engine refused to compile the expression, not for its time

    AnalysisGroupResult() = default;
    AnalysisGroupResult(int columns, int rows);
    // Every cell the empty text 0; the group adds its texts and writes the codes.
    static AnalysisGroupResult Coded(int columns, int rows);
    bool coded() const { return !codes.empty(); }
    // The text of a cell of a plain result, to be written; a coded result is read through the const one.
    QString& cell(int col, int row)
    {
        Q_ASSERT(!coded());
        return cells[at(col, row)];
    }
    const QString& cell(int col, int row) const { return coded() ? texts[codes[at(col, row)]] : cells[at(col, row)]; }
    quint32& code(int col, int row) { return codes[at(col, row)]; }
    std::size_t at(int col, int row) const { return std::size_t((row - 1) * columnCount + col); }
    bool columnVisible(int col) const { return visible.empty() || visible[std::size_t(col)]; }
};

// A group's columns as the grid keeps them: each cell a 4-byte code into texts, column after column, every row of
// the grid. Most cells are shared number texts, so a long range costs a few bytes a cell instead of a text each.
struct AnalysisCodedColumns
{
    std::vector<QString> texts; // each distinct text once
    std::vector<quint32> codes; // codes[c * gridRows + r]: grid row r of the group's column c
};

// The columns of result over grid rows 0 … gridRows − 1: rows 1 … drawRows + 1 from the result, the others (the
// title row) from outside(col, row).
AnalysisCodedColumns CodeAnalysisColumns(const AnalysisGroupResult& result, int gridRows,
                                         const std::function<QString(int col, int row)>& outside);

using AnalysisCompute = AnalysisGroupResult (*)(const AnalysisRange&);

// The eight draw columns: titles, widths (55, then 25) and colours; all centred.
const std::vector<AnalysisColumn>& AnalysisBaseColumns();
// Rows 1 … R: period, reds and blue; row R + 1: "平 均" and the averages of columns 1 … 7.
AnalysisGroupResult BuildAnalysisBaseRows(const AnalysisRange& range);

// The text of n for a cell (NumberText). The texts of −999 … 999 are shared and stand on static characters, so that a cell
// holding one costs no allocation and its copies touch no reference count: a group fills and frees hundreds of
// thousands of them. Other values (floating, wider) keep QString::number.
QString AnalysisNumberText(int n);
QString AnalysisNumberText(long long) = delete;
QString AnalysisNumberText(unsigned long long) = delete;
QString AnalysisNumberText(long) = delete;
QString AnalysisNumberText(unsigned long) = delete;
QString AnalysisNumberText(double) = delete;

// An average of the summary row: total / rows with one decimal ("0.0").
QString AnalysisAverageText(long long total, int rows);

// The average of six values (a row's mean) as AnalysisAverageText writes it, made once per sum and shared by the
// rows with that sum: a long range holds a few hundred texts instead of one per row.
class AnalysisMeanOfSixTexts
{
public:
    QString text(long long sum)
    {
        if (sum < 0 || sum >= MaxSharedSum)
            return AnalysisAverageText(sum, 6);
        if (std::size_t(sum) >= m_texts.size())
            m_texts.resize(std::size_t(sum) + 1);
        QString& slot = m_texts[std::size_t(sum)];
        if (slot.isNull())
            slot = AnalysisAverageText(sum, 6);
        return slot;
    }

private:
    static constexpr long long MaxSharedSum = 1 << 16;
    std::vector<QString> m_texts;
};

// Texts that many rows of a group show (a pattern of a few small numbers), each made once and found again by a key
// that stands for it: a long range makes a few thousand texts instead of one per row, and the grid keeps each once.
class AnalysisSharedTexts
{
public:
    // The reference holds until the next call.
    template <typename MakeText> const QString& text(quint64 key, MakeText&& makeText)
    {
        auto found = m_texts.find(key);
        if (found == m_texts.end())
            found = m_texts.insert(key, makeText());
        return *found;
    }

private:
    QHash<quint64, QString> m_texts;
};

// The codes of number texts in a coded result, each text added to it when its number first comes: a number's
// code is found again in a table by its value, so a row of numbers costs no text and no search.
class AnalysisNumberCodes
{
public:
    // Numbers 0 … largest are found by their place; any other by a search.
    AnalysisNumberCodes(AnalysisGroupResult& result, int largest);
    quint32 code(int n)
    {
        if (n >= 0 && std::size_t(n) < m_byValue.size() && m_byValue[std::size_t(n)] != NoCode)
            return m_byValue[std::size_t(n)];
        return add(n);
    }
    // A text of its own (an average of the summary row).
    quint32 textCode(const QString& text);

private:
    static constexpr quint32 NoCode = 0xFFFFFFFF;
    quint32 add(int n);

    std::vector<QString>& m_texts;
    std::vector<quint32> m_byValue;
    QHash<int, quint32> m_others;
};

// Amplitude of a per-draw value for every row: |V(row) − V(row above)|; row 1 compares with the draw before
// the range, and is 0 when it is the first draw of the history.
std::vector<int> AnalysisAmplitudes(const AnalysisRange& range, const std::function<int(const DrawRecord&)>& value);

// The smallest value that is 0 or more; 2147483647 when there is none.
int MinOfNonNegInts(std::span<const int> values);

// The hint of a divisor choice: numbers 1 … maxNumber by their remainder. The status text lists the classes
// "r:n n n" separated by two blanks; the tooltip has one class a line.
struct RemainderHint
{
    QString status;
    QString tooltip;
};
RemainderHint RemainderClassHint(int divisor, int maxNumber);

// The zones of 1 … maxNumber as "1[1～4]　2[5～8]…", separated by an ideographic space.
QString ZoneListHint(int zoneCount, int maxNumber = 33);

// The scheme choices of the tab and the entry of their file that records the choice.
struct SchemeChoiceEntry
{
    QString combo; // objectName
    QString file;  // relative to the program folder
    QString section;
    QString key;
    QString box; // the box the choice ticks, empty when none
};
const std::vector<SchemeChoiceEntry>& AnalysisSchemeChoices();
const SchemeChoiceEntry* FindSchemeChoice(const QString& combo);
// Records item itemIndex (written as itemIndex + 1) in the scheme file, creating its folder when missing.
// Returns what the user is told when nothing was written (Tavrin::writeProblemText), empty on success.
QString WriteSchemeChoice(const QString& appDir, const SchemeChoiceEntry& entry, int itemIndex);
