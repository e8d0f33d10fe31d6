// Draw text: the import of draw text lines, the draw text file reader and the entry window's fields.
#include "core/DrawStore.h"
#include "core/drawEditing.h"
#include "core/drawText.h"
#include "fuzz/FuzzSupport.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

bool inRange(const DrawRecord& draw)
{
    for (int p = 1; p <= 6; ++p)
        if (draw[p] < 1 || draw[p] > 33)
            return false;
    return draw[7] >= 1 && draw[7] <= 16;
}

// The runs of ASCII digits of the text, as numbers (a run too long for an int as -1).
QList<int> digitRuns(const QString& text)
{
    QList<int> runs;
    static const QRegularExpression run(QStringLiteral("[0-9]+"));
    auto it = run.globalMatch(text);
    while (it.hasNext()) {
        bool ok = false;
        const int value = it.next().capturedView().toInt(&ok);
        runs << (ok ? value : -1);
    }
    return runs;
}

// A line the import takes is its draw and nothing more: its first 28 columns hold exactly eight numbers, the
// blue ends in column 28, and after it only a note follows a blank, beginning with no number.
bool wholeDrawOnly(const QString& line, const DrawRecord& draw)
{
    const QList<int> runs = digitRuns(line.left(28));
    if (line.size() < 28 || runs != QList<int>(draw.begin(), draw.end()) || !line[27].isDigit())
        return false;
    const QStringView rest = QStringView(line).mid(28);
    const QStringView note = rest.trimmed();
    return rest.isEmpty() || (rest.front().isSpace() && (note.isEmpty() || !note.front().isDigit()));
}

QString drawText(const DrawRecord& draw)
{
    QStringList numbers;
    for (int n : draw)
        numbers << QString::number(n);
    return numbers.join(u' ');
}

// The lines stored into a fresh store and exported again.
QStringList importAndExport(const QString& name, const QStringList& lines, DrawEditing::ImportResult& result)
{
    const QString path = fuzz::scratchPath(name);
    QFile::remove(path);
    DrawStore store;
    if (!store.open(path, true))
        fuzz::fail("draw-store", store.lastError());
    result = DrawEditing::importDrawLines(store, lines);
    QStringList exported;
    if (!DrawEditing::exportDrawLines(store, exported))
        fuzz::fail("draw-store", store.lastError());
    return exported;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList lines = Gbk::splitLines(Gbk::decode(bytes));

    for (const QString& line : lines) {
        std::optional<DrawRecord> draw = parseDrawLine(line);
        if (!draw)
            continue;
        FUZZ_CHECK("draw-line-whole", wholeDrawOnly(line, *draw), line);
        const DrawCheck check = CheckEnteredDraw(*draw);
        if (check != DrawCheck::Ok) {
            FUZZ_CHECK("draw-check", !drawCheckMessage(check).isEmpty(), line);
            continue;
        }
        FUZZ_CHECK("draw-check", inRange(*draw) && std::is_sorted(draw->begin() + 1, draw->begin() + 7), line);
        // A checked draw is written as its text line and read back the same.
        const std::optional<DrawRecord> again = parseDrawLine(formatDrawLine(*draw));
        FUZZ_CHECK("draw-line-round-trip", again && *again == *draw,
                   QStringLiteral("%1 -> %2").arg(line, formatDrawLine(*draw)));
    }

    // The file reader takes every line or none.
    std::vector<DrawRecord> draws;
    QString error;
    const bool fileRead = readDrawTextFile(fuzz::writeScratch(QStringLiteral("draws.txt"), bytes), draws, &error);
    // (The file's lines in the encoding its bytes tell: a UTF-16 file's are not its bytes' lines.)
    FUZZ_CHECK("draw-file",
               fileRead ? draws.size() == size_t(Gbk::splitLines(Gbk::decodeText(bytes)).size())
                        : draws.empty() && !error.isEmpty(),
               error);
    for (const DrawRecord& draw : draws)
        FUZZ_CHECK("draw-check", inRange(draw), drawText(draw));

    // 导入's 选择文件 takes a file within its limit as every chosen file is read, and refuses a larger one whole, by
    // its size: here a limit the first byte gives, about the inputs' own sizes.
    {
        const QString path = fuzz::scratchPath(QStringLiteral("draws.txt"));
        const qint64 limit = bytes.isEmpty() ? 0 : qint64(quint8(bytes.front())) * 32;
        QByteArray within;
        QString refusal;
        const bool taken = FileReading::readAllWithin(path, limit, within, &refusal);
        // Within the limit, bytes that are no text are refused as every chosen file's are.
        const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
        const bool text = encoding.readable;
        FUZZ_CHECK("import-limit", taken == (bytes.size() <= limit && text), refusal);
        QByteArray whole;
        FUZZ_CHECK("import-limit",
                   taken ? FileReading::readAll(path, whole) && within == whole
                         : within.isEmpty() &&
                               refusal == (bytes.size() > limit
                                               ? FileReading::tooLargeText(path, limit)
                                               : FileReading::notTextRefusal(path, encoding.encoding,
                                                                             Gbk::brokenLine(bytes))),
                   refusal);
        // What is taken goes into the text area, but a file of blank lines only, which leaves it as it was.
        if (taken) {
            const QStringList chosen = Gbk::splitLines(Gbk::decodeText(within));
            QString text = QStringLiteral("shown");
            const bool blank = std::all_of(chosen.begin(), chosen.end(),
                                           [](const QString& line) { return line.trimmed().isEmpty(); });
            FUZZ_CHECK("import-refused", DrawEditing::applyImportFileLines(chosen, text) == !blank, text);
            FUZZ_CHECK("import-refused", text == (blank ? QStringLiteral("shown") : chosen.join(u'\n')), text);
        }
    }

    // The import stores the lines before the first bad one; what it stored exports and imports again to the
    // same draws.
    DrawEditing::ImportResult result;
    const QStringList exported = importAndExport(QStringLiteral("a.db"), lines, result);
    FUZZ_CHECK("draw-import", result.databaseError.isEmpty(), result.databaseError);
    FUZZ_CHECK("draw-import", result.failedLine == 0 || result.storedLines == result.failedLine - 1,
               QStringLiteral("line %1 failed, %2 stored").arg(result.failedLine).arg(result.storedLines));
    FUZZ_CHECK("draw-import", exported.size() <= result.storedLines, QString::number(exported.size()));
    DrawEditing::ImportResult second;
    const QStringList again = importAndExport(QStringLiteral("b.db"), exported, second);
    FUZZ_CHECK("draw-import-round-trip", second.complete() && again == exported, exported.join(u'|'));

    // The entry window's fields: what passes its checks is a draw that passes the draw check, but for a red
    // repeated in two spellings ("01" and "001"), which the fields compare as text, and a period of seven digits
    // led by a zero; the draw check catches both, and the window says so.
    const QStringList fields = Gbk::decode(bytes.left(200)).split(QRegularExpression(QStringLiteral("[-:,\\s]+")));
    if (fields.size() >= 8) {
        DrawEditing::EntryFields entry;
        for (int i = 0; i < 8; ++i)
            entry[size_t(i)] = fields[i];
        if (DrawEditing::checkEntryFields(entry).field < 0) {
            DrawRecord draw = DrawEditing::entryDraw(entry);
            const DrawCheck check = CheckEnteredDraw(draw);
            const bool zeroLed = entry[0].startsWith(u'0');
            FUZZ_CHECK("draw-entry",
                       check == DrawCheck::Ok || check == DrawCheck::RedRepeated ||
                           (check == DrawCheck::BadPeriod && zeroLed),
                       fields.join(u' '));
        }
    }
    return 0;
}
