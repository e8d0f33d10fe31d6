#include "betting/list/betListFile.h"

#include "betting/betTexts.h"
#include "betting/list/BetKeySet.h"
#include "core/writeProblem.h"
#include "platform/AtomicFile.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/TextBounds.h"
#include "platform/TypedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 ReadChunk = 4 << 20;
constexpr std::size_t BatchSize = 1 << 14;
constexpr std::size_t WriteBatch = 1 << 15;

inline unsigned digit(char c)
{
    return unsigned(static_cast<unsigned char>(c)) - '0';
}

// The form every program-made line has: "NN-NN-NN-NN-NN-NN+NN" with reds 1-33 and blue 1-16. Such a line
// reads the same as under the general rule, only faster: bytes 0-7 and 9-16 are each "NN-NN-NN", three reds
// that are checked and converted a word at a time.
constexpr quint64 lanes(quint64 byte)
{
    return byte | byte << 24 | byte << 48; // bytes 0, 3 and 6 of a word
}

// Three reds from "NN-NN-NN" in a word (little-endian), in bytes 0, 1 and 2 of the result; false when the word
// has another form or a red outside 1-33.
inline bool threeReds(const char* p, quint64& reds)
{
    constexpr quint64 digits = 0xFFFF00FFFF00FFFFull;
    constexpr quint64 highNibbles = 0xF0F0F0F0F0F0F0F0ull & digits;
    constexpr quint64 threes = 0x3030303030303030ull & digits;
    constexpr quint64 separators = 0x00002D00002D0000ull; // "-" at bytes 2 and 5
    quint64 w;
    std::memcpy(&w, p, 8);
    // A digit has the high nibble 3 and keeps it when 6 is added (its low nibble is at most 9); once the
    // first test holds, adding 6 to each byte cannot carry into the next one.
    if ((w & ~digits) != separators || (w & highNibbles) != threes ||
        ((w + (0x0606060606060606ull & digits)) & highNibbles) != threes)
        return false;
    const quint64 d = (w & digits) - threes;
    const quint64 v = (d & lanes(0xFF)) * 10 + ((d >> 8) & lanes(0xFF)); // 0-99 in each lane, no carries
    // 34 and more reach bit 7 when 94 is added; only 0 stays below it when 127 is added.
    if (((v + lanes(94)) & lanes(0x80)) != 0 || ((v + lanes(127)) & lanes(0x80)) != lanes(0x80))
        return false;
    reds = (v & 0xFF) | ((v >> 16) & 0xFF00) | ((v >> 32) & 0xFF0000);
    return true;
}

inline bool readCanonicalLine(const char* p, Bet& bet)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the word tests assume little-endian order");
    quint64 first;
    quint64 second;
    if (p[8] != '-' || p[17] != '+' || !threeReds(p, first) || !threeReds(p + 9, second))
        return false;
    const unsigned hi = digit(p[18]);
    const unsigned lo = digit(p[19]);
    const unsigned blue = hi * 10 + lo;
    if (hi > 9 || lo > 9 || blue - 1 >= 16)
        return false;
    // Put together in a register and stored once: stored byte by byte and then copied as a whole, the bet
    // would stall on every line.
    const quint64 packed = first | second << 24 | quint64(blue) << 48;
    std::memcpy(static_cast<void*>(&bet), &packed, sizeof bet);
    return true;
}

// Collects bets in large pieces and joins them once at the end, so that the growing list is never copied
// into a twice larger block while it is read.
class PieceBuffer
{
public:
    void append(const Bet* first, const Bet* last)
    {
        while (first != last) {
            if (m_pieces.empty() || m_pieces.back().size() == PieceSize) {
                m_pieces.emplace_back();
                m_pieces.back().reserve(PieceSize);
            }
            std::vector<Bet>& piece = m_pieces.back();
            const std::size_t n = std::min<std::size_t>(PieceSize - piece.size(), std::size_t(last - first));
            piece.insert(piece.end(), first, first + n);
            first += n;
            m_count += qint64(n);
        }
    }
    qint64 count() const { return m_count; }
    // Appends every bet to out (which has room for them) and frees each piece as soon as it is copied.
    void moveInto(std::vector<Bet>& out)
    {
        for (std::vector<Bet>& piece : m_pieces) {
            out.insert(out.end(), piece.begin(), piece.end());
            std::vector<Bet>().swap(piece);
        }
        m_pieces.clear();
        m_count = 0;
    }

private:
    // 64 MB: large enough to be given back to the system when freed.
    static constexpr std::size_t PieceSize = std::size_t(8) << 20;
    std::vector<std::vector<Bet>> m_pieces;
    qint64 m_count = 0;
};

// Reads one line's bytes in as many pieces as they come, by the rules of readBetListLine, holding nothing of
// the line but its first seven numbers: a line of any length is read in one pass and in little memory.
class BetLineScanner
{
public:
    // Reads the line's bytes from p on, up to its end; returns where it ends (its CR or LF), or end when it goes
    // on in the next piece. Once decided() the rest of the line changes nothing and need not be read.
    const char* take(const char* p, const char* const end)
    {
        for (; p != end; ++p) {
            const unsigned d = digit(*p);
            if (d <= 9) {
                if (!addDigit(d))
                    return p;
            } else if (*p == '\r' || *p == '\n') {
                if (m_inRun)
                    endRun();
                return p;
            } else if (m_inRun && !endRun()) {
                return p;
            }
        }
        return end;
    }
    // A number too large for an integer made the line unreadable, whatever else it holds.
    bool decided() const { return m_tooLarge && !m_inRun; }
    // What the line read as; the scanner is then ready for the next line.
    BetLineRead finish(Bet& bet)
    {
        if (m_inRun)
            endRun();
        const bool tooLarge = m_tooLarge;
        const bool tooMany = m_tooMany;
        const int n = m_count;
        m_count = 0;
        m_tooMany = false;
        m_tooLarge = false;
        if (tooLarge)
            return BetLineRead::NumberTooLarge;
        if (n < 6 || tooMany)
            return BetLineRead::WrongCount;
        if (n == 7 && m_values[6] > 16)
            return BetLineRead::BlueOutOfRange;
        for (int i = 0; i < 6; ++i)
            bet.reds[i] = std::uint8_t(m_values[i]);
        bet.blue = std::uint8_t(n == 7 ? m_values[6] : 1);
        bet.flags = 0;
        return BetLineRead::Ok;
    }
    // The run of digits that was too large, as the line has it; a longer one cut after MaxShownDigits and marked.
    QString tooLargeText() const
    {
        return QString::fromLatin1(m_shown) + (m_cut ? QStringLiteral("…") : QString());
    }

private:
    static constexpr quint64 IntMax = 2147483647;
    static constexpr qsizetype MaxShownDigits = 64;

    // False once the run is decided too large and as much of it is kept as is shown.
    bool addDigit(unsigned d)
    {
        m_inRun = true;
        if (m_tooLarge) {
            if (m_shown.size() == MaxShownDigits) {
                m_cut = true;
                m_inRun = false;
                return false;
            }
            m_shown += char('0' + d);
            return true;
        }
        if (m_value == 0 && d == 0) {
            ++m_zeros;
            return true;
        }
        const quint64 next = m_value * 10 + d;
        if (next <= IntMax) {
            m_value = next;
            return true;
        }
        m_tooLarge = true;
        m_cut = false;
        m_shown = QByteArray(qsizetype(std::min<quint64>(m_zeros, MaxShownDigits)), '0');
        m_shown += QByteArray::number(m_value) + char('0' + d);
        if (m_shown.size() > MaxShownDigits) {
            m_shown.truncate(MaxShownDigits);
            m_cut = true;
            m_inRun = false;
            return false;
        }
        return true;
    }
    // False when the run that ends was too large.
    bool endRun()
    {
        m_inRun = false;
        if (m_tooLarge)
            return false;
        if (m_value >= 1 && m_value <= 33) {
            if (m_count == 7)
                m_tooMany = true;
            else
                m_values[m_count++] = unsigned(m_value);
        }
        m_value = 0;
        m_zeros = 0;
        return true;
    }

    unsigned m_values[7] = {};
    int m_count = 0;
    bool m_tooMany = false;
    bool m_inRun = false;
    quint64 m_value = 0; // of the run so far, while it is at most IntMax
    quint64 m_zeros = 0; // leading zeros of the run so far
    bool m_tooLarge = false;
    QByteArray m_shown;  // the too-large run as far as it is shown
    bool m_cut = false;  // the run goes on after what is shown
};

bool writeChunked(AtomicFile& file, const Bet* first, const Bet* last)
{
    std::vector<char> buffer(WriteBatch * (BetLineLength + 2));
    while (first != last) {
        const std::size_t n = std::min<std::size_t>(WriteBatch, std::size_t(last - first));
        char* out = buffer.data();
        for (std::size_t i = 0; i < n; ++i, out += BetLineLength + 2) {
            writeBetLine(first[i], out);
            out[BetLineLength] = '\r';
            out[BetLineLength + 1] = '\n';
        }
        const qint64 bytes = qint64(out - buffer.data());
        if (!file.write(buffer.data(), bytes))
            return false;
        first += n;
    }
    return true;
}

} // namespace

BetLineRead readBetListLine(const char* begin, const char* end, Bet& bet)
{
    // A line end within the bytes counts as any other character that is no digit.
    BetLineScanner scanner;
    for (const char* p = begin; p != end && !scanner.decided();) {
        p = scanner.take(p, end);
        if (p != end)
            ++p;
    }
    return scanner.finish(bet);
}

BetLineRead readBetListLine(const QString& line, Bet& bet)
{
    // Only ASCII digits count, so every other character may stand as a blank.
    QByteArray bytes(line.size(), ' ');
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line.at(i).unicode() < 0x80)
            bytes[i] = char(line.at(i).unicode());
    return readBetListLine(bytes.constData(), bytes.constData() + bytes.size(), bet);
}

namespace {

// The bad line as the status line tells it.
QString badLineText(BetListFileError::Kind kind, qint64 line, const QString& number)
{
    switch (kind) {
    case BetListFileError::Kind::WrongCount:
        return QStringLiteral("第%1注的候选号码个数不正确！").arg(line) + QStringLiteral("\r\n\r\n") +
               QStringLiteral("可被载入的投注列表是每行七个数字。") + QStringLiteral("\r\n") +
               QStringLiteral("前六个为红球，最后一个为蓝球，且不在1～33间的数字会被忽略！");
    case BetListFileError::Kind::BlueOutOfRange:
        return QStringLiteral("第%1注的蓝球号码不在1～16间！").arg(line);
    case BetListFileError::Kind::NumberTooLarge:
        return QStringLiteral("第%1注的号码“%2”超出整数范围！").arg(line).arg(number);
    default:
        return {};
    }
}

} // namespace

QString BetListFileError::message() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Unreadable:
        return refusal;
    case Kind::NoBets:
        return BetTexts::NoBetsRead + QDir::toNativeSeparators(path);
    case Kind::WrongCount:
    case Kind::BlueOutOfRange:
    case Kind::NumberTooLarge:
        // A file of another kind chosen by mistake (a selection file, a condition file) stops at its first line:
        // the file is named, as every refusal of a chosen file names it.
        return badLineText(kind, line, number) + QStringLiteral("\r\n\r\n") + BetTexts::ListFileUnchanged +
               QDir::toNativeSeparators(path);
    }
    return {};
}

QString BetListFileError::statusText() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Unreadable:
    case Kind::NoBets:
        return message();
    case Kind::WrongCount:
        return BetTexts::StatusBadFormat;
    case Kind::BlueOutOfRange:
    case Kind::NumberTooLarge:
        return badLineText(kind, line, number);
    }
    return {};
}

BetListFileError readBetListFile(const QString& path, const std::function<void(const Bet*, const Bet*)>& sink,
                                 qint64* lineCount, qint64 maxLineBytes)
{
    BetListFileError error;
    error.path = path;
    qint64 lines = 0;
    if (lineCount)
        *lineCount = 0;
    QFile file(path);
    if (!FileReading::openForReading(file, &error.refusal)) {
        error.kind = BetListFileError::Kind::Unreadable;
        return error;
    }
    // A UTF-16 list's digits are its characters: its bytes would hold NULs between them.
    const std::unique_ptr<Gbk::Utf16Device> utf16 = Gbk::Utf16Device::forMarked(file);
    QIODevice& text = utf16 ? static_cast<QIODevice&>(*utf16) : file;

    std::vector<Bet> batch(BatchSize);
    std::size_t inBatch = 0;
    std::vector<char> buffer(ReadChunk);
    BetLineScanner scanner;
    bool inLine = false; // the scanner holds the start of a line that went on past the last piece
    bool skipLf = false; // the last piece ended in CR: a LF that follows belongs to it
    // A line longer than the longest line of text the program reads (a bet with a note far longer than anyone
    // writes) is no bet list's: a file of zeros, or a device, is refused there, the rest of it unread.
    qint64 lineBytes = 0;   // of the line the scanner holds so far
    qint64 lineOffset = 0;  // where it begins
    qint64 pieceOffset = 0; // where the piece read begins
    // The error for the bad line just read.
    const auto badLine = [&](BetLineRead read) {
        switch (read) {
        case BetLineRead::WrongCount:
            error.kind = BetListFileError::Kind::WrongCount;
            break;
        case BetLineRead::BlueOutOfRange:
            error.kind = BetListFileError::Kind::BlueOutOfRange;
            break;
        default:
            error.kind = BetListFileError::Kind::NumberTooLarge;
            error.number = scanner.tooLargeText();
            break;
        }
        error.line = lines;
        if (lineCount)
            *lineCount = lines;
        return error;
    };
    for (;;) {
        const qint64 got = text.read(buffer.data(), ReadChunk);
        if (got < 0) {
            error.kind = BetListFileError::Kind::Unreadable;
            error.refusal = FileReading::refusal(file);
            return error;
        }
        if (got == 0)
            break;
        const char* p = buffer.data();
        const char* const end = p + got;
        if (skipLf && *p == '\n')
            ++p;
        skipLf = false;
        while (p != end) {
            const char* lineEnd;
            if (!inLine && end - p > BetLineLength && (p[BetLineLength] == '\r' || p[BetLineLength] == '\n') &&
                readCanonicalLine(p, batch[inBatch])) {
                lineEnd = p + BetLineLength;
            } else {
                if (!inLine) {
                    lineBytes = 0;
                    lineOffset = pieceOffset + qint64(p - buffer.data());
                }
                // Read as it is scanned: a long line costs one pass and holds nothing. The byte past the longest
                // line is looked at only for a line end.
                const char* const stop = end - p > maxLineBytes - lineBytes ? p + (maxLineBytes - lineBytes) : end;
                lineEnd = scanner.take(p, stop);
                if (lineEnd == stop && stop != end && *stop != '\r' && *stop != '\n') {
                    ++lines;
                    error.kind = BetListFileError::Kind::Unreadable;
                    error.refusal = textDamageRefusal(path, TextDamage{TextDamage::Kind::LongLine, lines, lineOffset});
                    error.line = lines;
                    if (lineCount)
                        *lineCount = lines;
                    return error;
                }
                lineBytes += qint64(lineEnd - p);
                inLine = !scanner.decided() && lineEnd == end;
                if (inLine)
                    break; // the line goes on in the next piece
                const BetLineRead read = scanner.finish(batch[inBatch]);
                if (read != BetLineRead::Ok) {
                    ++lines;
                    return badLine(read);
                }
            }
            ++lines;
            if (++inBatch == BatchSize) {
                sink(batch.data(), batch.data() + inBatch);
                inBatch = 0;
            }
            p = lineEnd;
            if (*p == '\r') {
                ++p;
                if (p == end)
                    skipLf = true;
                else if (*p == '\n')
                    ++p;
            } else {
                ++p;
            }
        }
        pieceOffset += got;
    }
    // A last line without a line end.
    if (inLine) {
        ++lines;
        const BetLineRead read = scanner.finish(batch[inBatch]);
        if (read != BetLineRead::Ok)
            return badLine(read);
        ++inBatch;
    }
    if (inBatch)
        sink(batch.data(), batch.data() + inBatch);
    if (lineCount)
        *lineCount = lines;
    if (lines == 0)
        error.kind = BetListFileError::Kind::NoBets;
    return error;
}

BetListFileError betListFileOpens(const QString& path)
{
    BetListFileError error;
    error.path = path;
    QFile file(path);
    if (!FileReading::openForReading(file, &error.refusal)) {
        error.kind = BetListFileError::Kind::Unreadable;
        return error;
    }
    // Its first bytes tell an empty file (also one an editor saved with nothing behind its byte order mark), and one
    // that fails as soon as it is read; the size does not, as a file of the system's (under /proc) tells none.
    char head[4] = {};
    const qint64 got = file.read(head, sizeof head);
    if (got < 0) {
        error.kind = BetListFileError::Kind::Unreadable;
        error.refusal = FileReading::refusal(file);
        return error;
    }
    const QByteArrayView read(head, got);
    const qsizetype mark = Gbk::utf16Mark(read) ? 2 : read.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (got <= mark)
        error.kind = BetListFileError::Kind::NoBets;
    return error;
}

BetListLoad loadBetListFile(const QString& path, qint64 maxLineBytes)
{
    BetListLoad load;
    // A file the program wrote has 22 bytes a bet: room for that many is taken at once, so such a file is read
    // straight into the list. Shorter lines spill into pieces, longer ones leave room over; either costs one
    // copy at the end.
    std::vector<Bet> bets;
    bets.reserve(std::size_t(QFileInfo(path).size() / (BetLineLength + 2) + 1));
    PieceBuffer spilled;
    load.error = readBetListFile(
        path,
        [&](const Bet* first, const Bet* last) {
            const std::size_t room = std::min(bets.capacity() - bets.size(), std::size_t(last - first));
            bets.insert(bets.end(), first, first + room);
            spilled.append(first + room, last);
        },
        &load.lineCount, maxLineBytes);
    if (load.error)
        return load;
    if (spilled.count() > 0) {
        std::vector<Bet> all;
        all.reserve(bets.size() + std::size_t(spilled.count()));
        all.insert(all.end(), bets.begin(), bets.end());
        std::vector<Bet>().swap(bets);
        spilled.moveInto(all);
        bets.swap(all);
    } else if (bets.capacity() - bets.size() > bets.size() / 16 + 64) {
        bets.shrink_to_fit();
    }
    load.bets = BetList(std::move(bets));
    return load;
}

BetListMerge mergeBetListFile(const BetList& present, const QString& path, bool dedup,
                              const std::function<void(qint64 index)>& progress)
{
    BetListMerge merge;
    PieceBuffer added;
    BetKeySet seen;
    if (dedup) {
        seen.reserve(present.count());
        seen.insert(present.begin(), present.end());
    }
    std::vector<std::uint8_t> fresh;
    qint64 index = 0;
    merge.error = readBetListFile(path, [&](const Bet* first, const Bet* last) {
        const std::size_t n = std::size_t(last - first);
        if (dedup) {
            fresh.resize(n);
            seen.insert(first, last, fresh.data());
            const Bet* run = first;
            for (std::size_t i = 0; i < n; ++i) {
                if (fresh[i])
                    continue;
                added.append(run, first + i);
                merge.dropped.push_back(first[i]);
                run = first + i + 1;
            }
            added.append(run, last);
        } else {
            added.append(first, last);
        }
        if (progress) {
            // Lines 0, 1000, 2000, … of the file, as they pass.
            for (qint64 next = (index + 999) / 1000 * 1000; next < index + qint64(n); next += 1000)
                progress(next);
        }
        index += qint64(n);
    });
    if (merge.error) {
        merge.dropped.clear();
        return merge;
    }
    if (added.count() == 0) {
        merge.merged = present;
        return merge;
    }
    std::vector<Bet> bets;
    bets.reserve(std::size_t(present.count() + added.count()));
    bets.insert(bets.end(), present.begin(), present.end());
    added.moveInto(bets);
    merge.merged = BetList(std::move(bets));
    return merge;
}

QString mergeProgressText(qint64 index)
{
    return QStringLiteral("合并投注列表...第%1注...请稍候...").arg(index + 1);
}

bool writeBetListFile(const QString& path, const Bet* first, const Bet* last)
{
    AtomicFile file(path);
    return file.open() && writeChunked(file, first, last) && file.commit();
}

bool writeBetListFile(const QString& path, const BetList& bets)
{
    return writeBetListFile(path, bets.begin(), bets.end());
}

QString writeFailedMessage(const QString& path)
{
    return Tavrin::writeProblemText(QDir::toNativeSeparators(path), QString());
}

QString writeDeletedBets(const QString& appDir, const std::vector<Bet>& dropped)
{
    if (dropped.empty())
        return {};
    const QString path = appDir + BetTexts::DeletedFile;
    QDir().mkpath(appDir + QStringLiteral("temp"));
    if (!writeBetListFile(path, dropped.data(), dropped.data() + dropped.size()))
        return writeFailedMessage(path);
    return {};
}

const QStringList RedSeparatorEntries = {QStringLiteral(",逗号"), QStringLiteral("|竖线"), BetTexts::ExportSpaceEntry,
                                         QStringLiteral("-"),     QStringLiteral("\\"),    QStringLiteral("/"),
                                         QStringLiteral("_"),     QStringLiteral("+"),     QStringLiteral("&"),
                                         QStringLiteral("^"),     QStringLiteral("%")};
const QStringList BlueSeparatorEntries = {QStringLiteral("|竖线"), QStringLiteral(",逗号"), BetTexts::ExportSpaceEntry,
                                          QStringLiteral("-"),     QStringLiteral("\\"),    QStringLiteral("/"),
                                          QStringLiteral("_"),     QStringLiteral("+"),     QStringLiteral("&"),
                                          QStringLiteral("^"),     QStringLiteral("%")};

QChar exportSeparator(const QString& comboText)
{
    if (comboText == BetTexts::ExportSpaceEntry || comboText.trimmed().isEmpty())
        return u' ';
    return comboText.at(0);
}

QString exportSeparatorUnencodable(const QString& comboText, const QString& field)
{
    const QChar separator = exportSeparator(comboText);
    if (separator == u' ')
        return QString();
    // The separator is the text's first character; a character outside the basic plane is named whole.
    return TypedText::gbkSaveRefusal(field, comboText.left(separator.isHighSurrogate() ? 2 : 1));
}

bool ExportBetListFormatted(const BetList& bets, QChar redSeparator, QChar blueSeparator, int betsPerLine,
                            bool redsOnly, const QString& fileName)
{
    const QByteArray red = Gbk::encode(QString(redSeparator));
    const QByteArray blue = Gbk::encode(QString(blueSeparator));
    betsPerLine = std::clamp(betsPerLine, 1, 10);

    AtomicFile file(fileName);
    if (!file.open())
        return false;
    QByteArray out;
    out.reserve(1 << 20);
    qint64 onLine = 0;
    char text[BetLineLength];
    for (const Bet& bet : bets) {
        writeBetLine(bet, text);
        for (int i = 0; i < 6; ++i) {
            out.append(text + 3 * i, 2);
            if (i < 5)
                out.append(red);
        }
        if (!redsOnly) {
            out.append(blue);
            out.append(text + 18, 2);
        }
        if (betsPerLine == 1) {
            out.append("\r\n", 2);
        } else {
            out.append('\t');
            if (++onLine == betsPerLine) {
                out.append("\r\n", 2);
                onLine = 0;
            }
        }
        if (out.size() >= (1 << 20)) {
            if (!file.write(out))
                return false;
            out.clear();
        }
    }
    if (onLine != 0)
        out.append("\r\n", 2);
    return file.write(out) && file.commit();
}
