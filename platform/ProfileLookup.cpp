#include "platform/ProfileLookup.h"

#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IntegerText.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The name without the blanks around it, in its own buffer: a name as long as the file (one huge "[…]" or key)
// is then held once, not once more for each step.
void trimInPlace(QString& name)
{
    qsizetype end = name.size();
    while (end > 0 && isBlank(name[end - 1]))
        --end;
    name.truncate(end);
    qsizetype begin = 0;
    while (begin < end && isBlank(name[begin]))
        ++begin;
    name.remove(0, begin);
}

void chopBlanks(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    text.truncate(end);
}

// The trimmed name folded as folded() folds it, in the same buffer.
QString foldedInPlace(QString& name)
{
    for (QChar& c : name) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return std::exchange(name, QString());
}

// A name (or a whole value) as it is read, piece by piece. One past a megabyte gets a buffer beyond the largest
// the allocator keeps in its heap (glibc: 32 MiB) at once: such a buffer grows by remapping its pages, never by
// copying them, and only the pages written take memory. Grown by copying, a huge name held a copy that the heap
// keeps after freeing it, and took three times its bytes instead of two.
void appendToName(QString& name, QStringView text)
{
    constexpr qsizetype LongName = qsizetype(1) << 20;  // characters
    constexpr qsizetype MappedName = qsizetype(32) << 20; // characters: 64 MiB
    if (name.size() >= LongName && name.capacity() < MappedName)
        name.reserve(MappedName);
    name += text;
}

// Whether a value's bytes, fed as they come, end in a quote followed by nothing but blanks of either width: the end
// of a value in quotes, for a value too long to be decoded whole. A quote byte is never part of a GBK character, so
// the bytes after it are read from a character's start: U+3000 is the pair A1 A1 there, and a lone A1 is no blank.
class QuoteTail
{
public:
    void feed(QByteArrayView bytes)
    {
        qsizetype k = bytes.size();
        while (k > 0 && isTailByte(bytes[k - 1]))
            --k;
        if (k > 0) {
            const char c = bytes[k - 1];
            m_quote = c == '"' || c == '\'' ? c : 0;
            m_halfBlank = false;
        }
        for (; k < bytes.size() && m_quote; ++k) {
            if (static_cast<unsigned char>(bytes[k]) == 0xA1)
                m_halfBlank = !m_halfBlank;
            else if (m_halfBlank)
                m_quote = 0;
        }
    }
    // The quote, 0 when the value does not end in one.
    char quote() const { return m_halfBlank ? 0 : m_quote; }

private:
    static bool isTailByte(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA1; }

    char m_quote = 0;
    bool m_halfBlank = false; // the first byte of a U+3000 came last
};

} // namespace

QStringView ProfileLookup::trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QByteArrayView ProfileLookup::trimmedBlanks(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && (bytes[begin] == ' ' || bytes[begin] == '\t'))
        ++begin;
    while (end > begin && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t'))
        --end;
    return bytes.sliced(begin, end - begin);
}

bool ProfileLookup::isAnyBlank(QChar c)
{
    return isBlank(c) || c == QChar(0x3000);
}

bool ProfileLookup::isCommentLine(QStringView line)
{
    const auto first = std::find_if_not(line.begin(), line.end(), isAnyBlank);
    return first != line.end() && *first == u';';
}

QStringView ProfileLookup::unquoted(QStringView value)
{
    const QStringView inner = numberText(value);
    if (inner.size() >= 2 && inner.front() == inner.back() && (inner.front() == u'"' || inner.front() == u'\''))
        return inner.sliced(1, inner.size() - 2);
    return value;
}

QStringView ProfileLookup::numberText(QStringView value)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && isAnyBlank(value[begin]))
        ++begin;
    while (end > begin && isAnyBlank(value[end - 1]))
        --end;
    return value.sliced(begin, end - begin);
}

QChar ProfileLookup::openQuote(QStringView value)
{
    const auto first = std::find_if_not(value.begin(), value.end(), isAnyBlank);
    // A value in a matching pair is closed already.
    if (first == value.end() || (*first != u'"' && *first != u'\'') || unquoted(value).size() != value.size())
        return QChar();
    return *first;
}

QString ProfileLookup::wholeValueText(QStringView raw)
{
    return unquoted(trimmedBlanks(raw)).toString();
}

QString ProfileLookup::shownName(QStringView name)
{
    constexpr qsizetype Shown = 64;
    return name.size() > Shown ? name.first(Shown).toString() + QChar(0x2026) : name.toString();
}

QString ProfileLookup::longValueMessage(const QString& file, const LongValue& value)
{
    // The file last, as a long path wraps onto lines of its own.
    return QStringLiteral("[%1]的“%2”长于%3字节，文件未予读入，未作任何改动：")
               .arg(value.section, value.key, QString::number(MaxWholeValueBytes)) +
           file;
}

bool ProfileLookup::valueFits(const QString& value)
{
    return value.size() * 2 <= MaxValueBytes || Gbk::encode(value).size() <= MaxValueBytes;
}

QString ProfileLookup::valueText(QStringView raw)
{
    QString text = wholeValueText(raw);
    if (valueFits(text))
        return text;
    // Cut at a character boundary.
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype width = (i + 1 < text.size() && text.at(i).isHighSurrogate()) ? 2 : 1;
        const qsizetype charBytes = text.at(i).unicode() < 0x80 ? 1 : Gbk::encode(text.mid(i, width)).size();
        if (bytes + charBytes > MaxValueBytes)
            break;
        bytes += charBytes;
        i += width;
    }
    text.truncate(i);
    return text;
}

bool ProfileLookup::isListSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case 0x3000:
    case u',':
    case u'，':
    case u'、':
    case u';':
    case u'-':
    case u'/':
        return true;
    default:
        return false;
    }
}

bool ProfileLookup::isListLine(QStringView line)
{
    return !looksBlank(line) && !isCommentLine(line) &&
           std::all_of(line.begin(), line.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || isListSeparator(c); });
}

bool ProfileLookup::looksBlank(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return isBlank(c) || c == QChar(0x3000); });
}

ProfileLookup::LineKind ProfileLookup::parseLine(QStringView line, QStringView& name, QStringView& rawValue)
{
    const QStringView body = trimmedBlanks(line);
    if (body.startsWith(u'[')) {
        const qsizetype close = body.indexOf(u']');
        if (close <= 0)
            return LineKind::Other;
        name = trimmedBlanks(body.mid(1, close - 1));
        return LineKind::Section;
    }
    if (isCommentLine(body))
        return LineKind::Other;
    const qsizetype equals = body.indexOf(u'=');
    if (equals < 0)
        return LineKind::Other;
    name = trimmedBlanks(body.left(equals));
    rawValue = body.mid(equals + 1);
    return LineKind::Key;
}

ProfileLookup::ProfileLookup(QIODevice& device, const Wanted* wanted, Values values, qsizetype maxWholeBytes,
                             const Wanted* lists, const TextBounds& bounds)
    : m_wanted(wanted), m_values(values), m_maxWholeBytes(maxWholeBytes), m_lists(lists), m_bounds(bounds)
{
    read(device);
}

ProfileLookup::ProfileLookup(const QString& path, const Wanted* wanted, Values values, const Wanted* lists)
    : m_wanted(wanted), m_values(values), m_lists(lists)
{
    QFile file(path);
    // A pipe or a device would hold the reader for ever: it is read as a missing file.
    if (FileReading::openRegular(file))
        read(file);
}

bool ProfileLookup::keptAny() const
{
    return std::any_of(m_sections.cbegin(), m_sections.cend(), [](const auto& keys) { return !keys.isEmpty(); });
}

QString ProfileLookup::folded(QStringView name)
{
    QString out = name.toString();
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return out;
}

void ProfileLookup::read(QIODevice& device)
{
    // A line is read as its pieces come, by parseLine's and valueText's rules on its bytes: a blank, "[", ";",
    // "=" or quote byte is never part of a GBK character, names are decoded as they come (a "]" may be the
    // second byte of one), and of a value only what a read can give back is held: its first ValueHeadBytes
    // bytes, where its last byte that is no blank stands, and whether it ends in a quote (QuoteTail). So no line,
    // however long, is held whole.
    // A whole value is decoded as its pieces come, without the blanks around it: blanks are held back until a
    // byte that is no blank follows them, and only as many as could still stand inside a value within the bound;
    // the rest are counted. So blanks after a value cost at most the bound, however many, and a value is refused
    // at the byte that takes it past the bound, before that byte is decoded.
    // A line that may continue a whole value is read as any line that is no section or key is, as a name, until
    // its end tells that it holds no "="; only then is it counted against the bound and joined, when it holds only
    // a list's items. Below a value kept, comments and lines that open a section they never close are read as names
    // too, so that a line passed over there can be named.
    constexpr qsizetype ValueHeadBytes = 2 * MaxValueBytes + 8; // at least MaxValueBytes + 4 characters
    const bool whole = m_values != Values::Held;
    const bool joining = m_values == Values::WholeJoined;
    enum class Stage { Lead, Section, Key, Value, Note, Rest };
    // The encoding is decided on the whole file before a line is read, the bytes in it being ASCII where the
    // lines are split as in GBK (a UTF-16 text's are read as UTF-8). A file that failed to read shows in the
    // device's error.
    Gbk::TextEncoding encoding;
    if (!Gbk::detectEncoding(device, encoding, m_bounds))
        return;
    m_encoding = encoding.encoding;
    // Read as GBK, as IniFile reads them: the reader decides whether to refuse them, naming where they break.
    m_notText = !encoding.readable;
    if (m_notText && !Gbk::isUtf16(encoding.encoding) && !Gbk::brokenLine(device, m_notTextLine, m_bounds))
        return;
    Gbk::LineReader lines(device, m_bounds);
    // The first line's name does not begin with the mark.
    lines.readAs(encoding);
    Gbk::PieceDecoder names(encoding.encoding);
    Gbk::PieceDecoder values(encoding.encoding);
    QString wholeValue;
    QByteArray heldBlanks;     // the blanks after the whole value's last byte that is no blank, up to the bound
    qint64 heldBlankBytes = 0; // all of them
    QString shownSection;      // of a section kept, for a refused value
    QString shownKey;
    Gbk::Codec codec(encoding.encoding);
    QString section;                            // the current section's folded name
    QHash<QString, QString>* current = nullptr; // null: a section whose keys are not kept
    QSet<QString> seen;                         // sections kept, so that a repeated one adds nothing
    Stage stage = Stage::Lead;
    QString name;     // of the section or key being read
    QString key;      // the folded name of the key whose value is read
    QByteArray value; // the value's first bytes from its first that is no blank
    qint64 valueBytes = 0;
    qint64 lastNonBlankAt = -1;
    QuoteTail tail;         // of a value read for a settings read: whether it ends in a quote
    bool open = false;      // the whole value kept last may go on over the lines that follow
    bool naming = false;    // the lines passed over below are named under the value kept last in the section
    bool continued = false; // that value went on over later lines
    qint64 lineBytes = 0;   // of a line that may continue it: its bytes from its first that is no blank
    qint64 lineEnd = 0;     // and the end of its last that is no blank
    QChar unclosedQuote;    // the quote the open value began with, while no line has closed it
    PassedOver passed;      // the lines passed over below the value kept last
    qint64 lineNumber = 1;  // of the line being read

    // The value the lines below were named under is done: it was read whole, or lines were passed over below it.
    const auto finishNaming = [&] {
        if (!naming)
            return;
        if (passed.count > 0)
            m_passedOver.append(std::exchange(passed, PassedOver()));
        else if (continued)
            m_joined.append(passed.value);
        naming = false;
        continued = false;
    };
    const auto startSection = [&] {
        trimInPlace(name);
        if (whole)
            shownSection = shownName(name);
        section = foldedInPlace(name);
        current = nullptr;
        // Sections no reader wants are not even remembered.
        if ((m_wanted && !(*m_wanted)(section, QString())) || seen.contains(section))
            return;
        seen.insert(section);
        current = &m_sections[section];
    };
    const auto startValue = [&] {
        trimInPlace(name);
        if (whole && current)
            shownKey = shownName(name);
        key = foldedInPlace(name);
        if (!current || current->contains(key) || (m_wanted && !(*m_wanted)(section, key)))
            return false;
        value.resize(0);
        wholeValue.clear();
        heldBlanks.clear();
        heldBlankBytes = 0;
        valueBytes = 0;
        lastNonBlankAt = -1;
        tail = QuoteTail();
        open = joining && m_lists && (*m_lists)(section, key);
        unclosedQuote = QChar();
        if (joining) {
            finishNaming();
            naming = true;
            passed = PassedOver();
            passed.value = {shownSection, shownKey};
        }
        return true;
    };
    const auto endValue = [&] {
        if (whole) {
            appendToName(wholeValue, values.finish());
            heldBlanks.clear();
            // Its blanks are gone already; a matching pair of quotes goes in place, however long the value.
            const QStringView inside = unquoted(wholeValue);
            if (inside.size() != wholeValue.size()) {
                const qsizetype begin = inside.data() - wholeValue.constData();
                wholeValue.truncate(begin + inside.size());
                wholeValue.remove(0, begin);
            }
            current->insert(key, std::exchange(wholeValue, QString()));
            return;
        }
        if (lastNonBlankAt < value.size()) {
            current->insert(key, valueText(codec.decode(value)));
            return;
        }
        // A longer value: read gives back only its first characters, and it ends in a quote only if its last
        // byte that is no blank of either width is one.
        QString text = codec.decode(value);
        text.chop(1);
        text += tail.quote() ? QChar(QLatin1Char(tail.quote())) : QChar(u'x');
        current->insert(key, valueText(text));
    };
    const auto refuse = [&] {
        m_longValue = LongValue{shownSection, shownKey};
        m_sections.clear();
        m_joined.clear();
        m_passedOver.clear();
    };
    // A key or section line ends the open value; the naming of the lines below it ends at a key kept or a section.
    const auto closeValue = [&] {
        open = false;
        unclosedQuote = QChar();
        endValue();
    };
    // A line below the value kept last that goes on with none of it.
    const auto passLine = [&](QStringView text) {
        if (passed.lines.size() < PassedLinesKept)
            passed.lines.append({lineNumber, shownName(trimmedBlanks(text))});
        ++passed.count;
    };
    // Whether the line just ended goes on with the open value: its items and separators, and the quote that closes
    // the value's, if it ends with one (blanks of either width after it). A comment never does.
    const auto goesOn = [&](QStringView line) {
        QStringView body = trimmedBlanks(line);
        if (isCommentLine(body))
            return false;
        bool closes = false;
        if (!unclosedQuote.isNull()) {
            QStringView end = body;
            while (!end.isEmpty() && isAnyBlank(end.back()))
                end.chop(1);
            closes = end.endsWith(unclosedQuote);
            if (closes)
                body = end.chopped(1);
        }
        if (!std::all_of(body.begin(), body.end(),
                         [](QChar c) { return (c >= u'0' && c <= u'9') || isListSeparator(c); }))
            return false;
        if (closes)
            unclosedQuote = QChar();
        return true;
    };
    const auto countLine = [&](QByteArrayView bytes) {
        for (qsizetype k = bytes.size() - 1; k >= 0; --k) {
            if (bytes[k] != ' ' && bytes[k] != '\t') {
                lineEnd = lineBytes + k + 1;
                break;
            }
        }
        lineBytes += bytes.size();
    };
    // The line just ended goes on with the open value: its text without the blanks after it, behind one blank.
    // False when the value is then too long.
    const auto continueValue = [&] {
        const qint64 bytes = lineEnd + (valueBytes > 0 ? 1 : 0);
        if (valueBytes + bytes > m_maxWholeBytes) {
            refuse();
            return false;
        }
        chopBlanks(name);
        if (valueBytes > 0)
            appendToName(wholeValue, u" ");
        appendToName(wholeValue, name);
        name.clear();
        valueBytes += bytes;
        continued = true;
        return true;
    };

    QByteArrayView piece;
    bool lineEnds = false;
    while (lines.nextPiece(piece, lineEnds)) {
        qsizetype i = 0;
        while (i < piece.size()) {
            switch (stage) {
            case Stage::Lead:
                while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
                    ++i;
                if (i == piece.size())
                    break;
                name.clear();
                if (piece[i] == '[') {
                    stage = Stage::Section;
                    ++i;
                    lineBytes = lineEnd = 1;
                } else if (piece[i] == ';') {
                    stage = naming ? Stage::Note : Stage::Rest;
                } else {
                    stage = Stage::Key;
                    lineBytes = lineEnd = 0;
                }
                break;
            case Stage::Section: {
                const QByteArrayView rest = piece.sliced(i);
                const QString text = names.decode(rest);
                i = piece.size();
                const qsizetype close = text.indexOf(u']');
                if (close < 0) {
                    appendToName(name, text);
                    if (open)
                        countLine(rest);
                    break;
                }
                appendToName(name, QStringView(text).first(close));
                if (open)
                    closeValue();
                finishNaming();
                startSection();
                stage = Stage::Rest;
                break;
            }
            case Stage::Key: {
                const qsizetype equals = piece.indexOf('=', i);
                if (equals < 0) {
                    appendToName(name, names.decode(piece.sliced(i)));
                    if (open)
                        countLine(piece.sliced(i));
                    i = piece.size();
                    break;
                }
                // With its "=", so that a first byte of a character before it decodes as in the whole line.
                appendToName(name, names.decode(piece.sliced(i, equals + 1 - i)));
                i = equals + 1;
                // A comment behind ideographic blanks, which the line's first byte did not tell.
                if (isCommentLine(name)) {
                    stage = naming ? Stage::Note : Stage::Rest;
                    break;
                }
                name.chop(1);
                // A key not kept (one no reader wants, a repeated one) is a line passed over too, when named.
                QString keyLine = naming ? name + u'=' : QString();
                if (open)
                    closeValue();
                if (startValue()) {
                    stage = Stage::Value;
                } else if (naming) {
                    name = std::move(keyLine);
                    stage = Stage::Note;
                } else {
                    stage = Stage::Rest;
                }
                break;
            }
            case Stage::Value: {
                if (valueBytes == 0) {
                    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t'))
                        ++i;
                }
                const QByteArrayView rest = piece.sliced(i);
                i = piece.size();
                if (whole) {
                    qsizetype end = rest.size();
                    while (end > 0 && (rest[end - 1] == ' ' || rest[end - 1] == '\t'))
                        --end;
                    if (end > 0) {
                        if (valueBytes + heldBlankBytes + end > m_maxWholeBytes) {
                            refuse();
                            return;
                        }
                        // The blanks held back stand inside the value: through the decoder, as the line decodes.
                        appendToName(wholeValue, values.decode(heldBlanks));
                        appendToName(wholeValue, values.decode(rest.first(end)));
                        valueBytes += heldBlankBytes + end;
                        heldBlanks.clear();
                        heldBlankBytes = 0;
                    }
                    // Blanks past what the bound leaves are only counted: a byte after them ends the read anyway.
                    const qint64 room = m_maxWholeBytes - valueBytes - heldBlanks.size();
                    const qsizetype blanks = rest.size() - end;
                    heldBlanks.append(rest.sliced(end, qsizetype(std::clamp<qint64>(room, 0, blanks))));
                    heldBlankBytes += blanks;
                    break;
                }
                if (value.size() < ValueHeadBytes)
                    value.append(rest.first(std::min(rest.size(), ValueHeadBytes - value.size())));
                tail.feed(rest);
                for (qsizetype k = rest.size() - 1; k >= 0; --k) {
                    if (rest[k] != ' ' && rest[k] != '\t') {
                        lastNonBlankAt = valueBytes + k;
                        break;
                    }
                }
                valueBytes += rest.size();
                break;
            }
            case Stage::Note:
                appendToName(name, names.decode(piece.sliced(i)));
                i = piece.size();
                break;
            case Stage::Rest:
                i = piece.size();
                break;
            }
        }
        if (!lineEnds)
            continue;
        if (naming && stage == Stage::Key) {
            // Blank lines neither end a list nor go on with it.
            appendToName(name, names.finish());
            if (looksBlank(name)) {
                name.clear();
            } else if (open && goesOn(name)) {
                if (!continueValue())
                    return;
            } else {
                passLine(name);
            }
        } else if (naming && (stage == Stage::Note || stage == Stage::Section)) {
            appendToName(name, names.finish());
            if (stage == Stage::Section)
                name.prepend(u'[');
            passLine(name);
        } else {
            names.finish();
        }
        if (stage == Stage::Value && open) {
            // Its blanks at the line's end are gone; the next line may go on with it, and close its quote.
            appendToName(wholeValue, values.finish());
            heldBlanks.clear();
            heldBlankBytes = 0;
            unclosedQuote = openQuote(wholeValue);
        } else if (stage == Stage::Value) {
            endValue();
        }
        stage = Stage::Lead;
        ++lineNumber;
    }
    // A UTF-16 text ends at its first broken unit: such a file is no text, and nothing of it is kept.
    if (lines.damage() && lines.damage()->kind == TextDamage::Kind::NotText) {
        m_notTextLine = lines.damage()->line;
        m_sections.clear();
        m_joined.clear();
        m_passedOver.clear();
        return;
    }
    if (lines.damage()) {
        m_damage = lines.damage();
        m_sections.clear();
        m_joined.clear();
        m_passedOver.clear();
        return;
    }
    if (open)
        closeValue();
    finishNaming();
}

QString ProfileLookup::readString(const QString& section, const QString& key, const QString& def) const
{
    const QString s = folded(section);
    const QString k = folded(key);
    if (m_wanted && !(*m_wanted)(s, k))
        qWarning("ProfileLookup: %s/%s is read but was not kept", qPrintable(section), qPrintable(key));
    const auto found = m_sections.constFind(s);
    if (found == m_sections.cend())
        return def;
    const auto value = found->constFind(k);
    return value == found->cend() ? def : *value;
}

int ProfileLookup::readInteger(const QString& section, const QString& key, int def) const
{
    return toIntegerDef(numberText(readString(section, key)), def);
}
