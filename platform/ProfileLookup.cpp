#include "platform/ProfileLookup.h"

#include "platform/Gbk.h"
#include "platform/IntegerText.h"

#include <QFile>
#include <QSet>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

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

QString ProfileLookup::valueText(QStringView raw)
{
    QStringView v = trimmedBlanks(raw);
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\''))
        v = v.mid(1, v.size() - 2);
    QString text = v.toString();
    if (text.size() * 2 <= MaxValueBytes || Gbk::encode(text).size() <= MaxValueBytes)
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
    if (body.startsWith(u';'))
        return LineKind::Other;
    const qsizetype equals = body.indexOf(u'=');
    if (equals < 0)
        return LineKind::Other;
    name = trimmedBlanks(body.left(equals));
    rawValue = body.mid(equals + 1);
    return LineKind::Key;
}

ProfileLookup::ProfileLookup(QIODevice& device, const Wanted* wanted) : m_wanted(wanted)
{
    read(device);
}

ProfileLookup::ProfileLookup(const QString& path, const Wanted* wanted) : m_wanted(wanted)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        read(file);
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
    Gbk::LineReader lines(device);
    Gbk::Codec codec;
    QByteArray bytes;
    QString section;                            // the current section's folded name
    QHash<QString, QString>* current = nullptr; // null: a section whose keys are not kept
    QSet<QString> seen;                         // sections kept, so that a repeated one adds nothing
    while (lines.next(bytes)) {
        const QString line = codec.decode(bytes);
        QStringView name;
        QStringView raw;
        const LineKind kind = parseLine(line, name, raw);
        if (kind == LineKind::Section) {
            section = folded(name);
            current = nullptr;
            // Sections no reader wants are not even remembered.
            if ((m_wanted && !(*m_wanted)(section, QString())) || seen.contains(section))
                continue;
            seen.insert(section);
            current = &m_sections[section];
            continue;
        }
        if (kind != LineKind::Key || !current)
            continue;
        const QString key = folded(name);
        if (current->contains(key) || (m_wanted && !(*m_wanted)(section, key)))
            continue;
        current->insert(key, valueText(raw));
    }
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
    return toIntegerDef(readString(section, key), def);
}
