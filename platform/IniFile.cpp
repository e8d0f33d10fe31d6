#include "platform/IniFile.h"

#include "platform/Gbk.h"
#include "platform/IntegerText.h"

#include <algorithm>

namespace {

// The longest value the profile functions return, in GBK bytes.
constexpr qsizetype MaxValueBytes = 2047;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

char16_t foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

bool isBlankLine(const QString& text)
{
    return trimmedBlanks(text).isEmpty();
}

// Cuts at a character boundary so that the GBK text takes at most MaxValueBytes.
QString limitedToMaxBytes(const QString& value)
{
    if (value.size() * 2 <= MaxValueBytes || Gbk::encode(value).size() <= MaxValueBytes)
        return value;
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        const qsizetype width = (i + 1 < value.size() && value.at(i).isHighSurrogate()) ? 2 : 1;
        const qsizetype charBytes = value.at(i).unicode() < 0x80 ? 1 : Gbk::encode(value.mid(i, width)).size();
        if (bytes + charBytes > MaxValueBytes)
            break;
        bytes += charBytes;
        i += width;
    }
    return value.left(i);
}

QString singleLine(const QString& value)
{
    QString out = value;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QStringList lines;
    m_existed = Gbk::readLines(path, lines);
    m_lines.reserve(lines.size());
    for (const QString& text : std::as_const(lines))
        m_lines.push_back(parse(text));
}

IniFile::Line IniFile::parse(const QString& text)
{
    Line line;
    line.text = text;
    const QStringView body = trimmedBlanks(text);
    if (body.startsWith(u'[')) {
        const qsizetype close = body.indexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = trimmedBlanks(body.mid(1, close - 1)).toString();
        }
        return line;
    }
    if (body.startsWith(u';'))
        return line;
    const qsizetype equals = body.indexOf(u'=');
    if (equals >= 0) {
        line.kind = Line::Kind::Key;
        line.name = trimmedBlanks(body.left(equals)).toString();
    }
    return line;
}

int IniFile::findSection(const QString& section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, section))
            return int(i);
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    size_t i = size_t(sectionLine) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Kind::Section)
        ++i;
    return int(i);
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    if (sectionLine < 0)
        return -1;
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Kind::Key && sameName(m_lines[i].name, key))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString& section) const
{
    const int s = findSection(section);
    if (s < 0)
        return false;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Kind::Key)
            return true;
    }
    return false;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.kind != Line::Kind::Section)
            continue;
        const bool known =
            std::any_of(names.cbegin(), names.cend(), [&](const QString& name) { return sameName(name, line.name); });
        if (!known)
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const int s = findSection(section);
    if (s < 0)
        return names;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind != Line::Kind::Key)
            continue;
        const bool known =
            std::any_of(names.cbegin(), names.cend(), [&](const QString& name) { return sameName(name, line.name); });
        if (!known)
            names.append(line.name);
    }
    return names;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int k = findKey(findSection(section), key);
    if (k < 0)
        return def;
    const QString& text = m_lines[k].text;
    QStringView value = trimmedBlanks(QStringView(text).mid(text.indexOf(u'=') + 1));
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return limitedToMaxBytes(value.toString());
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    return toIntegerDef(readString(section, key), def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString text = singleLine(value);
    const int s = findSection(section);
    if (s < 0) {
        m_lines.push_back(parse(QLatin1Char('[') + section + QLatin1Char(']')));
        m_lines.push_back(parse(key + QLatin1Char('=') + text));
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = parse(m_lines[k].name + QLatin1Char('=') + text);
        return;
    }
    int at = sectionEnd(s);
    while (at - 1 > s && m_lines[at - 1].kind == Line::Kind::Other && isBlankLine(m_lines[at - 1].text))
        --at;
    m_lines.insert(m_lines.begin() + at, parse(key + QLatin1Char('=') + text));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int s = findSection(section);
    for (int k = findKey(s, key); k >= 0; k = findKey(s, key))
        m_lines.erase(m_lines.begin() + k);
}

void IniFile::eraseSection(const QString& section)
{
    for (int s = findSection(section); s >= 0; s = findSection(section))
        m_lines.erase(m_lines.begin() + s, m_lines.begin() + sectionEnd(s));
}

QStringList IniFile::lines() const
{
    QStringList out;
    out.reserve(qsizetype(m_lines.size()));
    for (const Line& line : m_lines)
        out.append(line.text);
    return out;
}

bool IniFile::save()
{
    return Gbk::writeLines(m_path, lines());
}
