#include "betting/check/redCounts.h"

#include "betting/check/listToolTexts.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/TextBounds.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr qint64 ReadChunk = 4 << 20;

// Reads numbers character by character and counts each line when it ends, so a line may arrive in pieces.
class LineCounter
{
public:
    explicit LineCounter(RedCounts& counts) : m_counts(counts) {}

    void feed(char32_t c)
    {
        if (c >= '0' && c <= '9') {
            // Saturates above the int range: such a run is out of bounds however long it is.
            m_value = std::min<qint64>(m_value * 10 + (c - '0'), TooLarge);
            m_inRun = true;
            return;
        }
        endRun();
        if (c == '\r' || c == '\n')
            endLine();
    }
    // Ends the last line of a text (an empty line counts nothing, so a final line end does no harm).
    void finish()
    {
        endRun();
        endLine();
    }

private:
    static constexpr qint64 TooLarge = qint64(std::numeric_limits<int>::max()) + 1;

    void endRun()
    {
        if (!m_inRun)
            return;
        if (m_value >= 1 && m_value <= 33) {
            if (m_numbers < 6)
                m_firstSix[m_numbers] = int(m_value);
            if (m_numbers < 8)
                ++m_numbers;
        }
        m_value = 0;
        m_inRun = false;
    }
    void endLine()
    {
        if (m_numbers == 6 || m_numbers == 7)
            for (int n : m_firstSix)
                ++m_counts.count[n];
        m_numbers = 0;
    }

    RedCounts& m_counts;
    qint64 m_value = 0;
    bool m_inRun = false;
    int m_numbers = 0; // numbers in bounds on the line so far, at most 8
    std::array<int, 6> m_firstSix{};
};

inline bool redInRange(std::uint8_t red)
{
    return std::uint8_t(red - 1) < 33;
}

} // namespace

void countLineReds(const QString& line, RedCounts& counts)
{
    LineCounter counter(counts);
    for (QChar c : line)
        counter.feed(c.unicode());
    counter.finish();
}

RedCounts countListReds(const BetList& bets)
{
    // Four tallies, one for each bet of a group of four: bets in a row share most of their reds, and one
    // tally would make each count wait for the one before.
    std::array<std::array<qint64, 64>, 4> tallies{};
    RedCounts rest;
    const auto countBet = [&](const Bet& bet, std::array<qint64, 64>& tally) {
        const auto& r = bet.reds;
        if ((int(redInRange(r[0])) & int(redInRange(r[1])) & int(redInRange(r[2])) & int(redInRange(r[3])) &
             int(redInRange(r[4])) & int(redInRange(r[5]))) != 0) [[likely]] {
            // Six reds in bounds: the text holds six or seven numbers (the blue may be one), and the six are
            // the reds.
            for (std::uint8_t red : r)
                ++tally[red];
            return;
        }
        char text[BetLineLength];
        writeBetLine(bet, text);
        LineCounter counter(rest);
        for (char c : text)
            counter.feed(char32_t(c));
        counter.finish();
    };

    const Bet* p = bets.begin();
    const Bet* const end = bets.end();
    for (; end - p >= 4; p += 4) {
        countBet(p[0], tallies[0]);
        countBet(p[1], tallies[1]);
        countBet(p[2], tallies[2]);
        countBet(p[3], tallies[3]);
    }
    for (; p != end; ++p)
        countBet(*p, tallies[0]);

    RedCounts counts = rest;
    for (int n = 1; n <= 33; ++n)
        for (const auto& tally : tallies)
            counts.count[n] += tally[n];
    return counts;
}

namespace {

// A missing file, or a folder of that name, is no target.
bool fileTargetExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

RedCountRun countFileReds(const QString& path)
{
    RedCountRun read;
    if (!fileTargetExists(path)) {
        read.status = RedCountRun::Status::InvalidTarget;
        return read;
    }
    QFile file(path);
    if (!FileReading::openForReading(file, &read.refusal)) {
        read.status = RedCountRun::Status::Unreadable;
        return read;
    }
    // Digits are ASCII in GBK and never part of a double-byte character, so the bytes are read as they are; a UTF-16
    // file's as its text in UTF-8, where the same holds.
    const std::unique_ptr<Gbk::Utf16Device> utf16 = Gbk::Utf16Device::forMarked(file);
    QIODevice& text = utf16 ? static_cast<QIODevice&>(*utf16) : file;
    LineCounter counter(read.counts);
    std::vector<char> buffer(static_cast<std::size_t>(ReadChunk));
    // A line longer than a line of text may be holds no bet: the file (a file of zeros, say) is refused there, as
    // the list's 载入 refuses it, the rest of it unread.
    TextDamage line{TextDamage::Kind::LongLine, 1, 0};
    qint64 lineBytes = 0;
    qint64 offset = 0;
    bool afterCr = false;
    for (;;) {
        const qint64 got = text.read(buffer.data(), ReadChunk);
        if (got < 0) {
            read.status = RedCountRun::Status::Unreadable;
            read.counts = {};
            read.refusal = FileReading::refusal(file);
            return read;
        }
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i, ++offset) {
            const char c = buffer[std::size_t(i)];
            if (c == '\r' || c == '\n') {
                if (!(c == '\n' && afterCr)) {
                    ++line.line;
                    lineBytes = 0;
                }
                afterCr = c == '\r';
                line.offset = offset + 1;
            } else if (++lineBytes > TextBounds::MaxLineBytes) {
                read.status = RedCountRun::Status::Unreadable;
                read.counts = {};
                read.refusal = textDamageRefusal(path, line);
                return read;
            } else {
                afterCr = false;
            }
            counter.feed(char32_t(static_cast<unsigned char>(c)));
        }
    }
    counter.finish();
    // A counted line adds to six counts: none is counted when every count is 0.
    if (std::all_of(read.counts.count.begin(), read.counts.count.end(), [](qint64 n) { return n == 0; }))
        read.status = RedCountRun::Status::NoBets;
    return read;
}

} // namespace

bool redCountTargetValid(RedCountTarget target, const BetList& bets, const QString& path)
{
    return target == RedCountTarget::File ? fileTargetExists(path) : !bets.isEmpty();
}

RedCountRun countRedTarget(RedCountTarget target, const BetList& bets, const QString& path)
{
    if (target == RedCountTarget::File)
        return countFileReds(path);
    RedCountRun run;
    if (bets.isEmpty())
        run.status = RedCountRun::Status::InvalidTarget;
    else
        run.counts = countListReds(bets);
    return run;
}

RedCountOrder redCountsByNumber(const RedCounts& counts)
{
    RedCountOrder order;
    for (int i = 0; i < 33; ++i)
        order[i] = {i + 1, counts.count[i + 1]};
    return order;
}

RedCountOrder redCountsByCount(const RedCounts& counts)
{
    RedCountOrder order = redCountsByNumber(counts);
    for (int i = 0; i < 32; ++i)
        for (int j = i + 1; j < 33; ++j)
            if (order[i].count < order[j].count)
                std::swap(order[i], order[j]);
    return order;
}

bool isRedCountSeparatorColumn(int col)
{
    return col == 2 || col == 5;
}

std::vector<QStringList> redCountGrid(const RedCountOrder& order)
{
    std::vector<QStringList> grid(RedCountGridRows);
    for (int group = 0; group < 3; ++group) {
        if (group > 0)
            grid[0] << QString();
        grid[0] << ListToolTexts::RedCountNumberTitle << ListToolTexts::RedCountCountTitle;
    }
    for (int r = 1; r < RedCountGridRows; ++r) {
        for (int group = 0; group < 3; ++group) {
            const RedCountEntry& entry = order[std::size_t(r - 1 + 11 * group)];
            if (group > 0)
                grid[r] << QString();
            grid[r] << QString::number(entry.number) << QString::number(entry.count);
        }
    }
    return grid;
}

GridRect redCountColumnSelection(int col)
{
    return {col, 1, col, RedCountGridRows - 1};
}

QString redCountCopyText(const std::vector<QStringList>& grid, const GridRect& selection)
{
    QStringList rows;
    for (int r = selection.top; r <= selection.bottom; ++r) {
        QStringList cells;
        for (int c = selection.left; c <= selection.right; ++c)
            cells << (r >= 0 && r < int(grid.size()) ? grid[std::size_t(r)].value(c) : QString());
        rows << cells.join(u'\t');
    }
    return rows.join(QStringLiteral("\r\n"));
}

std::optional<BetNotice> redCountRunNotice(const RedCountRun& run, const QString& path)
{
    switch (run.status) {
    case RedCountRun::Status::Ok:
        break;
    case RedCountRun::Status::InvalidTarget:
        return BetNotice{ListToolTexts::CaptionReminder,
                         ListToolTexts::RedCountInvalidTarget,
                         DialogService::Icon::Warning,
                         DialogService::Ok,
                         {}};
    case RedCountRun::Status::Unreadable:
    case RedCountRun::Status::NoBets: {
        BetListFileError error;
        error.kind = run.status == RedCountRun::Status::NoBets ? BetListFileError::Kind::NoBets
                                                               : BetListFileError::Kind::Unreadable;
        error.path = path;
        error.refusal = run.refusal;
        return betListFileNotice(error);
    }
    }
    return std::nullopt;
}
