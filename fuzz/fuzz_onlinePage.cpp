// The online results page: its text, its header check and its draw lines, as the update reads them, and
// the draws it would store.
#include "core/DrawStore.h"
#include "core/drawText.h"
#include "core/onlineUpdate.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"

#include <QFile>

#include <map>

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytesOf(data, size);
    const QString text = OnlineDrawUpdate::pageText(body);
    QStringList lines = Gbk::splitLines(text);
    if (!OnlineDrawUpdate::isValidPage(text, lines) || OnlineDrawUpdate::hasDrawInHeader(lines))
        return 0;
    lines.remove(0, 3);

    // Two stored draws, so that lines equal to them are left out.
    const std::vector<DrawRecord> stored{{2003001, 10, 11, 12, 13, 26, 28, 11}, {2003002, 4, 9, 19, 20, 21, 26, 12}};
    const QStringList fresh = OnlineDrawUpdate::newDrawLines(lines, stored);
    FUZZ_CHECK("page-new-lines", fresh.size() <= lines.size(), QString::number(fresh.size()));
    for (const QString& line : fresh) {
        FUZZ_CHECK("page-new-lines", !line.trimmed().isEmpty() && line == line.trimmed(), line);
        for (const DrawRecord& draw : stored)
            FUZZ_CHECK("page-new-lines", line != formatDrawLine(draw), line);
    }
    OnlineDrawUpdate::questionText(fresh);

    std::vector<DrawRecord> draws;
    for (const QString& line : fresh) {
        DrawRecord draw{};
        if (!OnlineDrawUpdate::readDrawLine(line, draw))
            return 0;
        // What the update stores has passed the same check as an entered draw (the row keeps the page's order
        // of the reds).
        DrawRecord checked = draw;
        FUZZ_CHECK("page-draw-check", CheckEnteredDraw(checked) == DrawCheck::Ok, line);
        draws.push_back(draw);
    }
    if (draws.empty())
        return 0;

    // Stored in one go, the draws read back as the last line of each period gave them.
    const QString path = fuzz::scratchPath(QStringLiteral("page.db"));
    QFile::remove(path);
    DrawStore store;
    if (!store.open(path, true))
        fuzz::fail("draw-store", store.lastError());
    FUZZ_CHECK("page-store", store.storeMany(draws), store.lastError());
    std::map<int, DrawRecord> expected;
    for (const DrawRecord& draw : draws)
        expected[draw[0]] = draw;
    std::vector<DrawRecord> read;
    FUZZ_CHECK("page-store", store.all(read), store.lastError());
    FUZZ_CHECK("page-store", read.size() == expected.size(), QString::number(read.size()));
    for (const DrawRecord& draw : read)
        FUZZ_CHECK("page-store", expected[draw[0]] == draw, QString::number(draw[0]));
    return 0;
}
