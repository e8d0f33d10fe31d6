// The online results page: its text, its header check and its draw lines, as the update reads them, and
// the draws it would store.
#include "core/DrawStore.h"
#include "core/drawText.h"
#include "core/onlineUpdate.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QFile>

#include <algorithm>
#include <map>

FUZZ_SET_UP()

namespace {

// How many figures each run of ASCII digits of the line has.
QList<qsizetype> figuresIn(const QString& line)
{
    QList<qsizetype> figures;
    qsizetype run = 0;
    for (const QChar c : line + QLatin1Char(' ')) {
        if (c >= u'0' && c <= u'9') {
            ++run;
        } else if (run > 0) {
            figures << run;
            run = 0;
        }
    }
    return figures;
}

// The runs of ASCII digits of the line, counted up to nine.
int numbersIn(const QString& line)
{
    int count = 0;
    bool inNumber = false;
    for (const QChar c : line) {
        const bool digit = c >= u'0' && c <= u'9';
        if (digit && !inNumber && ++count == 9)
            break;
        inNumber = digit;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytesOf(data, size);
    const QString text = OnlineDrawUpdate::pageText(body);
    QStringList lines = Gbk::splitLines(text);
    if (!OnlineDrawUpdate::isValidPage(text, lines) || OnlineDrawUpdate::drawInHeader(lines) >= 0)
        return 0;
    lines.remove(0, 3);

    // A page that gives one period two draws is refused as a whole, naming two such lines.
    if (const auto conflict = OnlineDrawUpdate::periodConflict(lines)) {
        DrawRecord first{};
        DrawRecord second{};
        FUZZ_CHECK("page-conflict",
                   OnlineDrawUpdate::readDrawLine(conflict->first, first) &&
                       OnlineDrawUpdate::readDrawLine(conflict->second, second) && first[0] == second[0] &&
                       first != second,
                   conflict->first + QLatin1Char('\n') + conflict->second);
        const auto onPage = [&lines](const QString& named) {
            return std::any_of(lines.begin(), lines.end(), [&named](const QString& l) { return l.trimmed() == named; });
        };
        FUZZ_CHECK("page-conflict", onPage(conflict->first) && onPage(conflict->second),
                   conflict->first + QLatin1Char('\n') + conflict->second);
        // Both named, each cut as the refusal of a single line cuts it.
        const QString text = OnlineDrawUpdate::periodConflictText(*conflict);
        FUZZ_CHECK("page-conflict", text.count(QLatin1Char('\n')) == 3 && text.size() < 300, text);
        return 0;
    }

    // Two stored draws, so that lines with their numbers are left out and lines of their periods with other
    // numbers are offered as changes.
    const std::vector<DrawRecord> stored{{2003001, 10, 11, 12, 13, 26, 28, 11}, {2003002, 4, 9, 19, 20, 21, 26, 12}};
    const std::vector<OnlineDrawUpdate::OfferedDraw> offered = OnlineDrawUpdate::offeredDraws(lines, stored);
    FUZZ_CHECK("page-offered", offered.size() <= std::size_t(lines.size()), QString::number(offered.size()));
    for (const OnlineDrawUpdate::OfferedDraw& line : offered) {
        FUZZ_CHECK("page-offered", !line.line.isEmpty() && line.line == line.line.trimmed(), line.line);
        DrawRecord read{};
        FUZZ_CHECK("page-offered", OnlineDrawUpdate::readDrawLine(line.line, read) == line.draw.has_value(), line.line);
        // A draw is read from eight numbers exactly, never from the first eight of more, each with the figures of
        // the draw text line: a line cut inside its blue is no draw.
        FUZZ_CHECK("page-numbers", !line.draw || numbersIn(line.line) == 8, line.line);
        FUZZ_CHECK("page-figures", !line.draw || figuresIn(line.line) == QList<qsizetype>({7, 2, 2, 2, 2, 2, 2, 2}),
                   line.line);
        FUZZ_CHECK("page-offered", !line.draw || *line.draw == read, line.line);
        const auto same =
            std::find_if(stored.begin(), stored.end(), [&](const DrawRecord& d) { return d[0] == read[0]; });
        if (line.draw) {
            FUZZ_CHECK("page-offered", same == stored.end() || *same != read, line.line);
            FUZZ_CHECK("page-offered", line.stored.has_value() == (same != stored.end()), line.line);
        } else {
            FUZZ_CHECK("page-offered", !line.stored, line.line);
        }
    }
    // A line that cannot be read refuses the page before the question: the user is never asked about it.
    for (const OnlineDrawUpdate::OfferedDraw& line : offered) {
        if (!line.draw) {
            // However long the line, the refusal shows its beginning only.
            const qsizetype named = OnlineDrawUpdate::listErrorText(QString(), line.line).size() -
                                    OnlineDrawUpdate::listErrorText(QString(), QString()).size();
            FUZZ_CHECK("page-refusal", named <= 81, line.line);
            return 0;
        }
    }
    const QString question = OnlineDrawUpdate::questionText(offered);
    // One line a shown draw after the heading and the empty line, and one more for the mark of a longer list;
    // each page line cut as a refusal cuts it, so that the question fits on the screen.
    const qsizetype shown = std::min<qsizetype>(qsizetype(offered.size()), 10);
    FUZZ_CHECK("page-question",
               question.count(QLatin1Char('\n')) == shown + 1 + (offered.size() > 10 ? 1 : 0) || offered.empty(),
               question);
    FUZZ_CHECK("page-question", question.size() <= 20 + shown * (81 + 30) + 10, QString::number(question.size()));

    std::vector<DrawRecord> draws;
    for (const OnlineDrawUpdate::OfferedDraw& line : offered) {
        DrawRecord draw = *line.draw;
        // What the update stores has passed the same check as an entered draw and has its reds sorted as it
        // leaves them.
        DrawRecord checked = draw;
        FUZZ_CHECK("page-draw-check", CheckEnteredDraw(checked) == DrawCheck::Ok && checked == draw, line.line);
        draws.push_back(draw);
    }
    if (draws.empty())
        return 0;

    // Stored in one go, the draws read back as the lines gave them: no two lines of a period differ.
    const QString path = fuzz::scratchPath(QStringLiteral("page.db"));
    QFile::remove(path);
    DrawStore store;
    if (!store.open(path, true))
        fuzz::fail("draw-store", store.lastError());
    FUZZ_CHECK("page-store", store.storeMany(draws), store.lastError());
    std::map<int, DrawRecord> expected;
    for (const DrawRecord& draw : draws) {
        const auto known = expected.find(draw[0]);
        FUZZ_CHECK("page-conflict", known == expected.end() || known->second == draw, QString::number(draw[0]));
        expected[draw[0]] = draw;
    }
    std::vector<DrawRecord> read;
    FUZZ_CHECK("page-store", store.all(read), store.lastError());
    FUZZ_CHECK("page-store", read.size() == expected.size(), QString::number(read.size()));
    for (const DrawRecord& draw : read)
        FUZZ_CHECK("page-store", expected[draw[0]] == draw, QString::number(draw[0]));
    return 0;
}
