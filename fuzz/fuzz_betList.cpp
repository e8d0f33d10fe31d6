// Bet-list files: the load, the merge, the red count of a file, and the file written from a loaded list. A file the
// load or the merge refuses leaves the list and its undo history as they were.
#include "betting/check/redCounts.h"
#include "betting/list/betListCommands.h"
#include "betting/list/betListFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "tests/support/EmptyConditionSnapshots.h"

namespace {

bool valid(const Bet& bet)
{
    for (std::uint8_t red : bet.reds)
        if (red < 1 || red > 33)
            return false;
    return bet.blue >= 1 && bet.blue <= 16;
}

bool sameBets(const BetList& a, const BetList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameBet);
}

// The list a window shows, with an undo point behind it; a refused file must leave both.
struct ShownList
{
    EmptyConditionSnapshots conditions;
    UndoHistory history{conditions};
    BetList list;
    ShownList()
    {
        list.append(Bet{{1, 2, 3, 4, 5, 6}, 7, 0});
        history.ResetUndoHistory(list);
        history.PushUndoPoint(list, BetList());
    }
    bool unchanged() const { return list.count() == 1 && history.pointCount() == 2; }
};

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("bets.txt"), bytes);
    const BetListLoad load = loadBetListFile(path);

    // The reference: line by line, up to the first line that is no bet; a UTF-16 file's lines are its text's.
    std::vector<Bet> expected;
    qint64 badLine = 0;
    const QList<QByteArray> lines = Gbk::splitLines(fuzz::heldBytes(bytes));
    const Gbk::Encoding textEncoding = Gbk::utf16Mark(bytes) ? Gbk::Encoding::Utf8 : Gbk::Encoding::Gbk;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Bet bet;
        if (readBetListLine(lines[i].constData(), lines[i].constData() + lines[i].size(), bet) != BetLineRead::Ok) {
            badLine = i + 1;
            break;
        }
        Bet fromText;
        FUZZ_CHECK("bet-line", readBetListLine(Gbk::decode(lines[i], textEncoding), fromText) == BetLineRead::Ok &&
                                   sameBet(bet, fromText),
                   QStringLiteral("line %1 reads differently as text").arg(i + 1));
        expected.push_back(bet);
    }

    // Under a bound on lines these inputs reach: up to the first line past it the file reads as without the bound;
    // that line is refused as too long, or as the number too large its first bytes hold, and nothing is taken.
    const qint64 bound = BetLineLength + (size > 0 ? data[0] % 48 : 0);
    const BetListLoad bounded = loadBetListFile(path, bound);
    qint64 longLine = 0;
    for (qsizetype i = 0; i < lines.size() && longLine == 0; ++i) {
        if (lines[i].size() > bound)
            longLine = i + 1;
    }
    if (longLine == 0 || (badLine > 0 && badLine < longLine)) {
        FUZZ_CHECK("bet-list-bound",
                   bounded.error.kind == load.error.kind && bounded.error.line == load.error.line &&
                       bounded.lineCount == load.lineCount && sameBets(bounded.bets, load.bets),
                   QStringLiteral("no line passes %1 bytes, the load says %2").arg(bound).arg(bounded.error.message()));
    } else {
        const bool tooLong = bounded.error.kind == BetListFileError::Kind::Unreadable &&
                             bounded.error.message().startsWith(QStringLiteral("第%1行长于").arg(longLine));
        FUZZ_CHECK("bet-list-bound",
                   (tooLong || bounded.error.kind == BetListFileError::Kind::NumberTooLarge) &&
                       bounded.error.line == longLine && bounded.bets.isEmpty(),
                   QStringLiteral("line %1 passes %2 bytes, the load says %3")
                       .arg(longLine)
                       .arg(bound)
                       .arg(bounded.error.message()));
    }

    // A refused file changes nothing of the list shown, loaded or merged.
    {
        ShownList loaded;
        FUZZ_CHECK("bet-list-refused", applyBetListLoad(load, loaded.list, loaded.history) != bool(load.error),
                   load.error.message());
        FUZZ_CHECK("bet-list-refused", !load.error || loaded.unchanged(), load.error.message());
        ShownList merged;
        const BetListMerge merge = mergeBetListFile(merged.list, path, false);
        const QString scratch = fuzz::scratchPath(QStringLiteral("app/"));
        FUZZ_CHECK("bet-list-refused",
                   applyBetListMerge(merge, merged.list, merged.history, scratch) != bool(merge.error),
                   merge.error.message());
        FUZZ_CHECK("bet-list-refused", !merge.error || merged.unchanged(), merge.error.message());
    }

    if (badLine > 0) {
        FUZZ_CHECK("bet-list-load", load.error && load.error.line == badLine && load.bets.isEmpty(),
                   QStringLiteral("line %1 is bad, the load says %2").arg(badLine).arg(load.error.line));
        FUZZ_CHECK("bet-list-load", !load.error.message().isEmpty() && !load.error.statusText().isEmpty(),
                   QStringLiteral("no message"));
        return 0;
    }
    // A file without a line holds no bet: refused by name.
    if (lines.isEmpty()) {
        FUZZ_CHECK("bet-list-empty",
                   load.error.kind == BetListFileError::Kind::NoBets && load.error.message().endsWith(path) &&
                       betListFileOpens(path).kind == BetListFileError::Kind::NoBets &&
                       countRedTarget(RedCountTarget::File, BetList(), path).status == RedCountRun::Status::NoBets,
                   load.error.message());
        return 0;
    }
    FUZZ_CHECK("bet-list-load", !load.error && load.lineCount == lines.size(), load.error.message());
    FUZZ_CHECK("bet-list-load", sameBets(load.bets, BetList(std::vector<Bet>(expected))),
               QStringLiteral("the bets differ from the lines"));
    for (const Bet& bet : load.bets)
        FUZZ_CHECK("bet-list-load", valid(bet), formatBetLine(bet));

    // Written and read again: the same bets.
    const QString written = fuzz::scratchPath(QStringLiteral("written.txt"));
    if (!writeBetListFile(written, load.bets))
        fuzz::fail("bet-list-write", written);
    const BetListLoad again = loadBetListFile(written);
    FUZZ_CHECK("bet-list-round-trip", !again.error && sameBets(again.bets, load.bets), again.error.message());

    // Merged into itself with duplicates dropped, every bet is there once.
    const BetListMerge merge = mergeBetListFile(load.bets, path, true);
    FUZZ_CHECK("bet-list-merge", !merge.error, merge.error.message());
    FUZZ_CHECK("bet-list-merge", merge.merged.count() + qint64(merge.dropped.size()) == 2 * load.bets.count(),
               QString::number(merge.merged.count()));
    const BetListMerge plain = mergeBetListFile(load.bets, path, false);
    FUZZ_CHECK("bet-list-merge", !plain.error && plain.merged.count() == 2 * load.bets.count() &&
                                     plain.dropped.empty(),
               plain.error.message());

    // The red count of the file is the red count of its bets.
    const RedCountRun counted = countRedTarget(RedCountTarget::File, BetList(), path);
    FUZZ_CHECK("red-count", counted.status == RedCountRun::Status::Ok &&
                                counted.counts.count == countListReds(load.bets).count,
               QStringLiteral("the file's red counts differ from its bets'"));
    return 0;
}
