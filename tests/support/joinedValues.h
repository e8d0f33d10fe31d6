#pragma once

#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

// What a whole read that joins the lines continuing a list (ProfileLookup::Values::WholeJoined) gives, worked out
// plainly from the file's lines, each decoded whole, without the reader's own rules of lines: a "[…]" line is a
// section, a line whose first character after blanks, tabs and U+3000 is ";" a comment, another line with "=" a key
// unless it begins with "["; the first section of a name and the first key of a name in it count, of the keys wanted
// (all without wanted). Below a key of a list (lists), up to the next key or section line, a line of only ASCII digits
// and the separators blank, tab, U+3000, "," "，" "、" ";" "-" "/" goes on with its value (also one that ends with the
// quote the key line's value opened and did not close, which it closes, blanks, tabs and U+3000 after it aside). Below
// any key kept, up to the next key kept or section line, a line of blanks, tabs and U+3000 at most is passed over
// without a word, and every other line that does not go on with a list is passed over and named with its number, under
// that key, the line of a key not kept (one not wanted, a repeated one) among them. The lines joined, each without the
// blanks and tabs around it, are joined by one blank; then a matching pair of quotes goes, with the blanks, tabs and
// U+3000 outside it. A list is named in joined when it took a later line and none was passed over. Shared by tests and
// fuzz targets.
struct JoinedValues
{
    QHash<QString, QHash<QString, QString>> values;    // by folded section and key names
    QList<ProfileLookup::ValueName> joined;            // the values read whole from later lines, in the file's order
    QList<ProfileLookup::PassedOver> passedOver;       // the values below which lines were passed over
    std::optional<ProfileLookup::LongValue> longValue; // the first value past the bound: nothing else is kept

    QString read(const QString& section, const QString& key, const QString& def) const
    {
        const auto s = values.constFind(ProfileLookup::folded(section));
        return s == values.cend() ? def : s->value(ProfileLookup::folded(key), def);
    }
};

namespace joinedValuesDetail {

inline bool blankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

inline QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blankOrTab(text[begin]))
        ++begin;
    while (end > begin && blankOrTab(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

inline QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.front() == '\t'))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\t'))
        bytes.chop(1);
    return bytes;
}

inline bool emptyLooking(const QString& text)
{
    for (QChar c : text)
        if (!blankOrTab(c) && c != QChar(0x3000))
            return false;
    return true;
}

inline bool itemsOnly(const QString& text)
{
    static const QString separators = QStringLiteral(" \t\u3000,，、;-/");
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && !separators.contains(c))
            return false;
    return true;
}

inline bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

inline bool anyBlank(QChar c)
{
    return blankOrTab(c) || c == QChar(0x3000);
}

inline QString withoutAnyBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && anyBlank(text[begin]))
        ++begin;
    while (end > begin && anyBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

inline bool isComment(const QString& line)
{
    return withoutAnyBlanks(line).startsWith(u';');
}

} // namespace joinedValuesDetail

inline JoinedValues joinedValues(const QByteArray& bytes, const ProfileLookup::Wanted& lists,
                                 qsizetype bound = ProfileLookup::MaxWholeValueBytes,
                                 const ProfileLookup::Wanted& wanted = {})
{
    using namespace joinedValuesDetail;
    JoinedValues out;
    QSet<QString> sections;
    QHash<QString, QString>* current = nullptr;
    QString shownSection;
    QString currentSection; // folded
    struct Open
    {
        QString key;
        QString shownKey;
        QStringList parts; // without the blanks around them; the first may be empty
        qsizetype bytes = 0;
        bool list = false;
        QChar quote; // opened by the key line and not closed yet
    };
    std::optional<Open> open;
    // The key kept last in the section, under which the lines passed over are named.
    struct Named
    {
        ProfileLookup::PassedOver passed;
        bool joined = false;
    };
    std::optional<Named> named;
    const auto close = [&] {
        if (!open)
            return true;
        QStringList parts = open->parts;
        if (parts.front().isEmpty())
            parts.removeFirst();
        const qsizetype bytes = open->bytes + std::max<qsizetype>(parts.size() - 1, 0);
        if (bytes > bound) {
            out.longValue = ProfileLookup::LongValue{shownSection, open->shownKey};
            return false;
        }
        QString value = parts.join(u' ');
        const QString inner = withoutAnyBlanks(value);
        if (inner.size() >= 2 && inner.front() == inner.back() && isQuote(inner.front()))
            value = inner.mid(1, inner.size() - 2);
        current->insert(open->key, value);
        named->joined = open->parts.size() > 1;
        open.reset();
        return true;
    };
    const auto endNaming = [&] {
        if (!named)
            return;
        if (named->passed.count > 0)
            out.passedOver.append(named->passed);
        else if (named->joined)
            out.joined.append(named->passed.value);
        named.reset();
    };
    qint64 number = 0;
    // In the encoding the whole file's bytes tell, past a byte order mark, as the readers read it: a UTF-16 text's
    // lines as UTF-8, which the bound counts; broken UTF-16 is no text, and nothing of it is kept.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    if (Gbk::isUtf16(encoding.encoding) && !encoding.readable)
        return out;
    QByteArray text = bytes.sliced(encoding.bomBytes);
    if (Gbk::isUtf16(encoding.encoding))
        text = Gbk::decode(text, encoding.encoding).toUtf8();
    Gbk::Codec codec(encoding.encoding);
    for (const QByteArray& lineBytes : Gbk::splitLines(text)) {
        ++number;
        const QString line = codec.decode(lineBytes);
        const QString body = trimmed(line);
        const qsizetype equals = body.indexOf(u'=');
        const bool section = body.startsWith(u'[') && body.contains(u']');
        const bool key = !body.startsWith(u'[') && !isComment(body) && equals >= 0;
        if (!section && !key) {
            if (!named || emptyLooking(body))
                continue;
            QString items = withoutAnyBlanks(body);
            const bool closes = open && !open->quote.isNull() && items.endsWith(open->quote);
            if (closes)
                items.chop(1);
            if (open && open->list && !isComment(body) && itemsOnly(items)) {
                open->parts.append(body);
                open->bytes += trimmedBytes(lineBytes).size();
                if (closes)
                    open->quote = QChar();
            } else {
                if (named->passed.lines.size() < ProfileLookup::PassedLinesKept)
                    named->passed.lines.append({number, ProfileLookup::shownName(body)});
                ++named->passed.count;
            }
            continue;
        }
        if (!close())
            break;
        if (section) {
            endNaming();
            const QString name = trimmed(body.mid(1, body.indexOf(u']') - 1));
            const QString folded = ProfileLookup::folded(name);
            shownSection = ProfileLookup::shownName(name);
            currentSection = folded;
            current = sections.contains(folded) ? nullptr : &out.values[folded];
            sections.insert(folded);
            continue;
        }
        const QString name = trimmed(body.left(equals));
        const QString folded = ProfileLookup::folded(name);
        if (!current || current->contains(folded) || (wanted && !wanted(currentSection, folded))) {
            if (named) {
                if (named->passed.lines.size() < ProfileLookup::PassedLinesKept)
                    named->passed.lines.append({number, ProfileLookup::shownName(body)});
                ++named->passed.count;
            }
            continue;
        }
        endNaming();
        named = Named{{{shownSection, ProfileLookup::shownName(name)}, {}, 0}, false};
        // The bytes after the first "=", a byte never inside a GBK character.
        const QByteArrayView value = trimmedBytes(QByteArrayView(lineBytes).sliced(lineBytes.indexOf('=') + 1));
        const QString text = trimmed(body.mid(equals + 1));
        Open opened{folded, ProfileLookup::shownName(name), {text}, value.size(), lists(currentSection, folded), {}};
        const QString inner = withoutAnyBlanks(text);
        if (!inner.isEmpty() && isQuote(inner.front()) && !(inner.size() >= 2 && inner.back() == inner.front()))
            opened.quote = inner.front();
        open = opened;
    }
    if (!out.longValue && close())
        endNaming();
    if (out.longValue) {
        out.values.clear();
        out.joined.clear();
        out.passedOver.clear();
    }
    return out;
}
