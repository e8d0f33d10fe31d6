// The streak analysis's number-group file (any text; every line's numbers 1..33 form a group).
#include "core/DrawHistory.h"
#include "core/numberList.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "schemes/streak/streakAnalysis.h"

// Feeds any bytes to the number-group reader and compares its groups with a reference reading, in
// which each decoded line's numbers 1..33 become a bit mask and lines without any are dropped.
// Each group's text is then checked, and the streak analysis is run over three fixed draws, with
// the range of each run and average result checked.
FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    std::vector<myNoStru> groups = numberGroupsFromBytes(bytes);
    // A UTF-16 file's lines and numbers are its text's.
    const QByteArray held = fuzz::heldBytes(bytes);
    // heldBytes gives a UTF-16 file's text as UTF-8, so those lines decode as UTF-8 and all others
    // as GBK.
    const Gbk::Encoding encoding = Gbk::utf16Mark(bytes) ? Gbk::Encoding::Utf8 : Gbk::Encoding::Gbk;
    // A CRLF counts as two breaks, so this is only an upper bound: "1\r\n2" allows three groups.
    FUZZ_CHECK("group-count", groups.size() <= std::size_t(held.count('\n') + held.count('\r') + 1),
               QString::number(groups.size()));
    // The groups read from the bytes are those of every decoded line's numbers.
    std::vector<std::uint64_t> decoded;
    for (const QByteArray& line : Gbk::splitLines(held)) {
        std::uint64_t bits = 0;
        for (const int number : ParseNumberList(Gbk::decode(line, encoding).trimmed(), 1, 33).Items)
            bits |= std::uint64_t(1) << number;
        if (bits != 0)
            decoded.push_back(bits);
    }
    std::vector<std::uint64_t> read;
    for (const myNoStru& group : groups)
        read.push_back(group.mask());
    FUZZ_CHECK("decoded-lines", read == decoded,
               QStringLiteral("%1 groups read, %2 decoded").arg(read.size()).arg(decoded.size()));
    // Static, so the draws are built once for all inputs.
    static const StreakDraws draws = StreakDraws::fromHistory(DrawHistoryData::build(
        {{2020001, 1, 2, 3, 4, 5, 6, 1}, {2020002, 7, 8, 9, 10, 11, 12, 2}, {2020003, 1, 8, 13, 20, 27, 33, 3}}));
    for (myNoStru& group : groups) {
        const QString text = streakGroupText(group);
        FUZZ_CHECK("group-text", !text.isEmpty() && text.size() % 3 == 2, text);
        // Missing bytes give 0 for that argument.
        analyseGroup(draws, group, size > 0 ? data[0] % 4 : 0, size > 1 ? data[1] % 9 : 0, size > 2 ? data[2] % 7 : 0);
        FUZZ_CHECK("runs", group.MaxRun >= 0 && group.CurrentRun >= 0 && group.MaxRun + group.CurrentRun <= 3,
                   QString::number(group.MaxRun));
        FUZZ_CHECK("average", group.Average >= 0 && group.Average <= 6, QString::number(group.Average));
    }
    return 0;
}
