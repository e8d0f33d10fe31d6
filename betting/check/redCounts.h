#pragma once

#include "betting/list/BetList.h"
#include "betting/list/betNotices.h"

#include "platform/GridRect.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// How often each red number occurs. A line counts when it holds 6 or 7 numbers between 1 and 33 (every run
// of ASCII digits is one number, as the number-list reader takes them); each of its first six then adds 1,
// repeats included. Other lines are skipped.
struct RedCounts
{
    std::array<qint64, 34> count{}; // [n] for red n; [0] unused
};

// The lines are the bets' texts.
RedCounts countListReds(const BetList& bets);
// One line of text.
void countLineReds(const QString& line, RedCounts& counts);

// BitBtn2Click: the counts of the bet list or of the lines of a bet-list file, read in pieces whatever its
// size. An empty list or a missing file is refused; so is a file at its first line longer than a line of text may be
// (TextBounds::MaxLineBytes, Unreadable with textDamageRefusal), the rest of it unread, and a file no line of which
// counts (NoBets: an empty file, a selection or condition file chosen by mistake), whose zeros would stand for a
// list that was never there.
enum class RedCountTarget { BetList, File };
struct RedCountRun
{
    enum class Status { Ok, InvalidTarget, Unreadable, NoBets };
    Status status = Status::Ok;
    RedCounts counts;
    QString refusal; // Unreadable: what the file's refusal says (FileReading)
};
RedCountRun countRedTarget(RedCountTarget target, const BetList& bets, const QString& path);
// The refusal alone, for the check before the status line changes: false for an empty list or a missing file.
bool redCountTargetValid(RedCountTarget target, const BetList& bets, const QString& path);

// A number with its count, as a position of the grids shows it.
struct RedCountEntry
{
    int number = 0;
    qint64 count = 0;
};
using RedCountOrder = std::array<RedCountEntry, 33>;
// Positions 1 … 33 hold the numbers 1 … 33.
RedCountOrder redCountsByNumber(const RedCounts& counts);
// The exchange sort of the counts grid: for each position i and each later position j, the two exchange when
// i's count is less than j's. Equal counts are never exchanged directly, so the order among them is the
// sort's own, not necessarily the numbers' order.
RedCountOrder redCountsByCount(const RedCounts& counts);

// Both grids: the title row ("号码", "次数", a narrow separator, …) and 11 rows; row r shows positions r, r + 11
// and r + 22 as number and count in columns 0-1, 3-4 and 6-7, columns 2 and 5 being the separators.
constexpr int RedCountGridColumns = 8;
constexpr int RedCountGridRows = 12;
std::vector<QStringList> redCountGrid(const RedCountOrder& order);
bool isRedCountSeparatorColumn(int col);
// ExtStringGrid2FixedCellClick on a title cell: the cells of that column below the titles.
GridRect redCountColumnSelection(int col);
// Ctrl+C: the block's cells, a TAB between the cells of a row and CR LF between rows, nothing after the last.
QString redCountCopyText(const std::vector<QStringList>& grid, const GridRect& selection);

// The message for a refused or failed run, none for a run that counted: "统计目标无效，请重新选择！" for an
// empty list or a missing file, the refusal of a file that cannot be read, which says why, or that holds no bet
// (BetTexts::NoBetsRead), naming the file.
std::optional<BetNotice> redCountRunNotice(const RedCountRun& run, const QString& path);
