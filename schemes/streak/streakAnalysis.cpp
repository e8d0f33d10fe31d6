#include "schemes/streak/streakAnalysis.h"

#include "betting/filter/batchFilterFile.h"
#include "core/DrawHistory.h"
#include "platform/Gbk.h"
#include "platform/Rounding.h"
#include "platform/largeBlocks.h"

#include <QBuffer>

#include <algorithm>
#include <bit>

std::uint64_t myNoStru::mask() const
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 33; ++i) {
        if (InGroup[std::size_t(i)] == 1)
            bits |= std::uint64_t(1) << (i + 1);
    }
    return bits;
}

std::uint8_t streakPassMask(int condition, int n)
{
    std::uint8_t bits = 0;
    for (int r = 0; r <= 6; ++r) {
        bool pass = false;
        switch (condition) {
        case 0: pass = r > 0; break;
        case 1: pass = r == 0; break;
        case 2: pass = r >= n; break;
        case 3: pass = r <= n; break;
        case 4: pass = r == n; break;
        case 5: pass = r % 2 == 1; break;
        case 6: pass = r % 2 == 0; break;
        case 7: pass = r == 2 || r == 3 || r == 5; break;
        case 8: pass = r == 0 || r == 1 || r == 4 || r == 6; break;
        default: break;
        }
        if (pass)
            bits |= std::uint8_t(1u << r);
    }
    return bits;
}

StreakDraws StreakDraws::fromHistory(const DrawHistoryData& history)
{
    StreakDraws draws;
    draws.masks.reserve(history.DrawHistory.size());
    for (std::size_t d = 0; d < history.DrawHistory.size(); ++d) {
        const DrawRecord& draw = history.DrawHistory[d];
        std::uint64_t bits = 0;
        bool repeated = false;
        std::array<std::uint8_t, 6> reds{};
        for (int i = 0; i < 6; ++i) {
            const int red = draw[std::size_t(i + 1)];
            reds[std::size_t(i)] = std::uint8_t(red >= 1 && red <= 33 ? red : 0);
            if (red < 1 || red > 33)
                continue;
            const std::uint64_t bit = std::uint64_t(1) << red;
            repeated = repeated || (bits & bit) != 0;
            bits |= bit;
        }
        draws.masks.push_back(bits);
        if (repeated)
            draws.repeats.emplace_back(d, reds);
    }
    return draws;
}

namespace {

double average(std::int64_t sum, int values)
{
    return values > 0 ? double(sum) / values : 0.0;
}

// The streaks over the counts of a whole sequence, without a branch on the data: a run ends where a count
// fails, and only ended runs count towards the longest.
struct StreakWalk
{
    int maxRun = 0;
    int run = 0;
    std::int64_t total = 0;

    void add(unsigned r, std::uint8_t pass)
    {
        const unsigned keep = 0u - ((pass >> r) & 1u);
        maxRun = std::max(maxRun, int(unsigned(run) & ~keep));
        run = int((unsigned(run) + 1u) & keep);
        total += r;
    }
};

template <typename Count>
void walkMasks(const std::uint64_t* masks, std::size_t size, std::uint64_t bits, std::uint8_t pass,
               StreakWalk& walk, Count count)
{
    for (std::size_t d = 0; d < size; ++d)
        walk.add(unsigned(count(masks[d] & bits)), pass);
}

void walkPortable(const std::uint64_t* masks, std::size_t size, std::uint64_t bits, std::uint8_t pass,
                  StreakWalk& walk)
{
    walkMasks(masks, size, bits, pass, walk, [](std::uint64_t v) { return std::popcount(v); });
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same walk with the processor's population count, which the portable build may not assume.
__attribute__((target("popcnt"))) void walkPopcnt(const std::uint64_t* masks, std::size_t size,
                                                  std::uint64_t bits, std::uint8_t pass, StreakWalk& walk)
{
    walkMasks(masks, size, bits, pass, walk, [](std::uint64_t v) { return __builtin_popcountll(v); });
}

bool hasPopcnt()
{
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}
#endif

void walkAll(const std::uint64_t* masks, std::size_t size, std::uint64_t bits, std::uint8_t pass, StreakWalk& walk)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (hasPopcnt()) {
        walkPopcnt(masks, size, bits, pass, walk);
        return;
    }
#endif
    walkPortable(masks, size, bits, pass, walk);
}

QString contentText(int mode, int c1, int c2, int c3)
{
    switch (mode) {
    case OneStepMode: return QString::number(c1);
    case TwoStepMode: return QStringLiteral("%1→%2").arg(c2).arg(c1);
    case ThreeStepMode: return QStringLiteral("%1→%2→%3").arg(c3).arg(c2).arg(c1);
    default: return QStringLiteral("---");
    }
}

} // namespace

void analyseGroup(const StreakDraws& draws, myNoStru& group, int mode, int condition, int n,
                  std::vector<std::uint8_t>& counts)
{
    const std::uint64_t bits = group.mask();
    const std::uint8_t pass = streakPassMask(condition, n);
    const int drawCount = draws.count();
    const std::size_t size = std::size_t(drawCount);
    const std::uint64_t* masks = draws.masks.data();

    // Every draw in order and no draw holding a red twice: one pass over the masks, the counts never stored.
    if ((mode < OneStepMode || mode > ThreeStepMode) && draws.repeats.empty()) {
        StreakWalk walk;
        walkAll(masks, size, bits, pass, walk);
        std::int64_t last11 = 0;
        std::int64_t last22 = 0;
        for (std::size_t k = 0; k < size && k < 22; ++k) {
            const int r = std::popcount(masks[size - 1 - k] & bits);
            last22 += r;
            if (k < 11)
                last11 += r;
        }
        const int taken = int(std::min<std::size_t>(size, std::size_t(INT32_MAX)));
        group.Content = contentText(HistoryMode, 0, 0, 0);
        group.MaxRun = walk.maxRun;
        group.CurrentRun = walk.run;
        group.Average = average(walk.total, taken);
        group.AverageLast11 = average(last11, std::min(taken, 11));
        group.AverageLast22 = average(last22, std::min(taken, 22));
        return;
    }

    if (counts.size() < 2 * size)
        counts.resize(2 * size);
    std::uint8_t* count = counts.data();
    std::uint8_t* sequence = counts.data() + size;
    for (std::size_t d = 0; d < size; ++d)
        count[d] = std::uint8_t(std::popcount(masks[d] & bits));
    // A draw holding a red twice counts it at each place.
    for (const auto& [d, reds] : draws.repeats) {
        int r = 0;
        for (const std::uint8_t red : reds)
            r += red != 0 && ((bits >> red) & 1u);
        count[d] = std::uint8_t(std::min(r, 7));
    }

    const int c1 = drawCount >= 1 ? count[size - 1] : -1;
    const int c2 = drawCount >= 2 ? count[size - 2] : -1;
    const int c3 = drawCount >= 3 ? count[size - 3] : -1;
    group.Content = contentText(mode, c1, c2, c3);

    const std::uint8_t* values = count;
    std::size_t length = size;
    if (mode >= OneStepMode && mode <= ThreeStepMode) {
        // Only draws whose predecessors repeat the latest counts form the sequence; skipped draws do not
        // break a streak.
        length = 0;
        for (std::size_t d = std::size_t(mode); d < size; ++d) {
            if (count[d - 1] != c1 || (mode >= 2 && count[d - 2] != c2) || (mode >= 3 && count[d - 3] != c3))
                continue;
            sequence[length++] = count[d];
        }
        values = sequence;
    }

    StreakWalk walk;
    for (std::size_t k = 0; k < length; ++k)
        walk.add(values[k], pass);
    std::int64_t last11 = 0;
    std::int64_t last22 = 0;
    for (std::size_t k = 0; k < length && k < 22; ++k) {
        const std::uint8_t r = values[length - 1 - k];
        last22 += r;
        if (k < 11)
            last11 += r;
    }
    const int taken = int(std::min<std::size_t>(length, std::size_t(INT32_MAX)));
    group.MaxRun = walk.maxRun;
    group.CurrentRun = walk.run;
    group.Average = average(walk.total, taken);
    group.AverageLast11 = average(last11, std::min(taken, 11));
    group.AverageLast22 = average(last22, std::min(taken, 22));
}

void analyseGroup(const StreakDraws& draws, myNoStru& group, int mode, int condition, int n)
{
    std::vector<std::uint8_t> counts;
    analyseGroup(draws, group, mode, condition, n, counts);
}

std::optional<std::vector<myNoStru>> readNumberGroups(QIODevice& device, std::optional<TextDamage>* damage)
{
    // An ASCII digit in GBK or UTF-8 text is always the character itself, never half of a two-byte one, and every
    // other byte only separates numbers: the lines' numbers are read from the bytes, nothing decoded. A group costs
    // some 140 bytes: the file is read within the bounds of a text file, and so their number is bounded by its
    // lines.
    if (damage)
        damage->reset();
    std::vector<std::uint64_t> lines; // the members of each line that has any
    std::uint64_t members = 0;        // of the line being read
    unsigned value = 0;               // of the run of digits being read, held at 100 once out of range
    bool inRun = false;
    const auto endRun = [&] {
        if (inRun && value >= 1 && value <= 33)
            members |= std::uint64_t(1) << value;
        inRun = false;
        value = 0;
    };
    // A UTF-16 text's digits are its characters, read from its UTF-8: its bytes hold NULs between them, and its line
    // ends may stand inside a character. A broken unit is no digit either.
    const std::unique_ptr<Gbk::Utf16Device> utf16 = Gbk::Utf16Device::forMarked(device);
    Gbk::LineReader reader(utf16 ? static_cast<QIODevice&>(*utf16) : device);
    QByteArrayView piece;
    bool lineEnds = false;
    while (reader.nextPiece(piece, lineEnds)) {
        // A run of digits may go on in the line's next piece.
        for (const char byte : piece) {
            const unsigned c = static_cast<unsigned char>(byte);
            if (c - unsigned('0') <= 9u) {
                value = std::min(value * 10 + (c - unsigned('0')), 100u);
                inRun = true;
            } else {
                endRun();
            }
        }
        if (!lineEnds)
            continue;
        endRun();
        if (members != 0)
            lines.push_back(members);
        members = 0;
    }
    if (reader.failed())
        return std::nullopt;
    if (reader.damage()) {
        if (damage)
            *damage = *reader.damage();
        return std::nullopt;
    }
    // The groups are made once their number is known: growing them line by line would copy them over and over.
    std::vector<myNoStru> groups;
    reserveLarge(groups, lines.size());
    for (const std::uint64_t bits : lines) {
        myNoStru& group = groups.emplace_back();
        for (int i = 0; i < 33; ++i)
            group.InGroup[std::size_t(i)] = int((bits >> (i + 1)) & 1u);
    }
    return groups;
}

std::vector<myNoStru> numberGroupsFromBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readNumberGroups(buffer).value_or(std::vector<myNoStru>());
}

bool streakRowListed(const myNoStru& group)
{
    return group.CurrentRun >= group.MaxRun && group.CurrentRun > 0;
}

QString streakGroupText(const myNoStru& group)
{
    QStringList parts;
    for (int i = 0; i < 33; ++i) {
        if (group.InGroup[std::size_t(i)] == 1)
            parts.append(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    return parts.join(u' ');
}

QStringList streakRowTexts(const myNoStru& group)
{
    return {QStringLiteral("1"),
            streakGroupText(group),
            QString::number(group.MaxRun),
            QString::number(group.CurrentRun),
            QString::number(group.CurrentRun - group.MaxRun),
            formatFixed(group.Average, 2),
            formatFixed(group.AverageLast11, 2),
            formatFixed(group.AverageLast11 - group.Average, 2),
            formatFixed(group.AverageLast22, 2),
            formatFixed(group.AverageLast22 - group.Average, 2),
            group.Content};
}

QString streakExportName(const QString& chosen)
{
    return chosen.right(4).compare(QLatin1String(".TXT"), Qt::CaseInsensitive) == 0 ? chosen
                                                                                     : chosen + QStringLiteral(".TXT");
}

QStringList streakExportLines(const std::vector<std::pair<QString, QString>>& rows, const QString& counts)
{
    std::vector<BatchCondition> conditions;
    for (const auto& [mark, numbers] : rows) {
        if (mark == QLatin1String("1"))
            conditions.push_back({batchConditionText(numbers), batchConditionText(counts)});
    }
    return batchConditionLines(conditions);
}

void setStreakMarks(QStringList& marks, const QStringList& groups, int currentRow, bool above, const QString& mark)
{
    const int first = above ? 0 : std::max(currentRow - 1, 0);
    const int last = above ? std::min(currentRow - 1, int(marks.size()) - 1) : int(marks.size()) - 1;
    for (int k = first; k <= last && k < groups.size(); ++k) {
        if (!groups[k].isEmpty())
            marks[k] = mark;
    }
}
