#pragma once

#include "platform/TextBounds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;
struct DrawHistoryData;

// The streak analysis of red-number groups: per group, the counts of each draw's reds in it, the streaks of
// draws whose count meets a condition, and the average counts.

namespace StreakTexts {
inline const QString Caption = QStringLiteral("号码组合出号自动分析");
inline const QString NoticeCaption = QStringLiteral("提示");
// How the notices of typed text name the export's counts.
inline const QString CountsField = QStringLiteral("每个组合开出号码个数");
inline const QString DoneCaption = QStringLiteral("恭喜");
inline const QString SortCaption = QStringLiteral("Tavrin－提示");
inline const QString NoFile = QStringLiteral("未选定号码组合文件或文件不存在！");
// A file no line of which holds a number 1..33 (an empty file): followed by the file.
inline const QString NoGroupsRead = QStringLiteral("所选择的文件中没有号码组合，未作任何改动：");
inline const QString NoContent = QStringLiteral("没有内容！");
inline const QString NoCounts = QStringLiteral("未指定有效的“开出号码个数”！");
inline const QString NoMarkedRow = QStringLiteral("未指定任何需要导出的组合!");
inline const QString ExportDone = QStringLiteral("保存批量过滤条件成功!");
// What to shorten when the export would pass the bounds of the batch window's read.
inline const QString ExportShorten = QStringLiteral("请少标记一些组合后再导出。");
inline const QString Overwrite = QStringLiteral("选择的文件已经存在，是否覆盖？");
inline const QString CannotSort = QStringLiteral("该字段无法进行排序!");
inline const QString Sorting = QStringLiteral("正在排序...注数较多时可能会比较慢，请稍候");
inline const QString SortDone = QStringLiteral("排序完成");
} // namespace StreakTexts

// One number group with its results.
struct myNoStru
{
    std::array<int, 33> InGroup{}; // 1 when red i+1 belongs to the group
    int MaxRun = 0;                // longest completed streak
    int CurrentRun = 0;            // streak still running at the end
    double Average = 0;
    double AverageLast11 = 0;
    double AverageLast22 = 0;
    QString Content;

    // The members as bits 1..33.
    std::uint64_t mask() const;
};

// The content modes (which draws form the sequence) and the conditions (which counts extend a streak).
enum StreakMode
{
    HistoryMode = 0,  // 历史出号: every draw
    OneStepMode = 1,  // 单个走势
    TwoStepMode = 2,  // 两期走势
    ThreeStepMode = 3 // 三期走势
};
constexpr int StreakConditionCount = 9;
// Bit r (0..6) set when a count r passes the condition (0..8) with the N of conditions 2..4.
std::uint8_t streakPassMask(int condition, int n);

// The reds of every draw, taken once per run so that workers never read the live history.
struct StreakDraws
{
    std::vector<std::uint64_t> masks; // bits 1..33 of each draw's reds, in period order
    // A draw holding a red twice counts it twice: such draws are kept whole here, by index.
    std::vector<std::pair<std::size_t, std::array<std::uint8_t, 6>>> repeats;

    static StreakDraws fromHistory(const DrawHistoryData& history);
    int count() const { return int(masks.size()); }
};

// Analyses one group in place (MaxRun, CurrentRun, the averages and Content); `counts` is scratch space of
// the caller, grown as needed.
void analyseGroup(const StreakDraws& draws, myNoStru& group, int mode, int condition, int n,
                  std::vector<std::uint8_t>& counts);
// The same without scratch space of the caller's.
void analyseGroup(const StreakDraws& draws, myNoStru& group, int mode, int condition, int n);

// The number-group file: every trimmed line read for numbers 1..33; a line without one is skipped. Nothing
// when the device fails while it is read, or at the first line past the bounds of a text file (too long a line,
// too many bytes or too many lines in all, whether they hold numbers or not), which damage then names.
std::optional<std::vector<myNoStru>> readNumberGroups(QIODevice& device, std::optional<TextDamage>* damage = nullptr);
std::vector<myNoStru> numberGroupsFromBytes(const QByteArray& bytes);

// A group appears in the result grid when its current streak reaches its longest and is not 0.
bool streakRowListed(const myNoStru& group);
// The group's numbers, two digits each, ascending, joined by blanks.
QString streakGroupText(const myNoStru& group);
// The eleven cells of a listed group's row, its mark "1" first.
QStringList streakRowTexts(const myNoStru& group);

// The export's name: ".TXT" appended unless the name ends in ".TXT" in any case.
QString streakExportName(const QString& chosen);
// The export's lines: for every row marked exactly "1" ([mark, group text] pairs in grid order), "[Fk]",
// "号码=" and the trimmed group, "个数=" and the trimmed counts text, each on one line as the batch filter's
// files hold them. Empty when no row is marked.
QStringList streakExportLines(const std::vector<std::pair<QString, QString>>& rows, const QString& counts);

// The mark menu: rows above (and including) the current one, or below it, get the mark, where the row's
// group cell is not empty. marks and groups are the data rows' cells from row 1 (index 0 = row 1).
void setStreakMarks(QStringList& marks, const QStringList& groups, int currentRow, bool above, const QString& mark);
