#include "platform/IniFile.h"

#include "platform/FileReading.h"
#include "platform/Gbk.h"
#include "platform/IntegerText.h"
#include "platform/ProfileLookup.h"
#include "platform/TextWriting.h"

#include <algorithm>

namespace {

QStringView trimmedBlanks(QStringView text)
{
    return ProfileLookup::trimmedBlanks(text);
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

bool isAsciiBytes(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isAsciiText(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The bytes of the text in UTF-8, a pair of surrogates as one character of four.
qsizetype utf8Bytes(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3;
    return bytes;
}

bool isBlankLine(const QString& text)
{
    return trimmedBlanks(text).isEmpty();
}

// The bytes of a key line's name as read: before its first "=" (a byte GBK never uses inside a character), without
// the blanks around it (bytes GBK never uses inside one either).
QByteArray rawKeyName(const QByteArray& raw)
{
    qsizetype end = raw.indexOf('=');
    qsizetype begin = 0;
    while (begin < end && (raw[begin] == ' ' || raw[begin] == '\t'))
        ++begin;
    while (end > begin && (raw[end - 1] == ' ' || raw[end - 1] == '\t'))
        --end;
    return raw.sliced(begin, end - begin);
}

} // namespace

QString profileSingleLine(const QString& value)
{
    QString out = value;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

QString profileValueText(const QString& value)
{
    const QStringView read = trimmedBlanks(value);
    if (ProfileLookup::unquoted(read).size() != read.size())
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

qsizetype profileValueBytes(const QString& value)
{
    return Gbk::encode(profileValueText(profileSingleLine(value))).size();
}

size_t IniFile::NameHash::operator()(QStringView name) const
{
    // FNV-1a over the case-folded UTF-16 units.
    quint64 h = 14695981039346656037ull;
    for (QChar c : name) {
        h ^= foldAscii(c);
        h *= 1099511628211ull;
    }
    return size_t(h);
}

bool IniFile::NameEqual::operator()(QStringView a, QStringView b) const
{
    return sameName(a, b);
}

namespace {

// Sections up to this many lines are searched line by line: an index would cost more than it saves.
constexpr size_t LinearSearchLines = 16;

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QByteArray bytes;
    m_notRegular = FileReading::standsNotRegular(path);
    m_existed = !m_notRegular && Gbk::readTextBytes(path, bytes, &m_damage);
    if (m_existed)
        m_read = load(bytes);
}

IniFile IniFile::fromBytes(const QByteArray& bytes, const TextBounds& bounds)
{
    IniFile ini;
    QByteArray read = bytes;
    ini.m_damage = Gbk::cutAtDamage(read, bounds);
    ini.load(read);
    return ini;
}

Gbk::TextEncoding IniFile::load(const QByteArray& bytes)
{
    // Bytes neither UTF-8 nor GBK read as GBK, as they always did: their lines are saved as read, and a value
    // with broken characters is named where it is saved (TypedText::keptAtClose).
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    QByteArray text = encoding.bomBytes > 0 ? bytes.sliced(encoding.bomBytes) : bytes;
    // UTF-16 is split into lines as the UTF-8 of its text: its bytes hold line ends inside characters.
    if (Gbk::isUtf16(encoding.encoding))
        text = Gbk::decode(text, encoding.encoding).toUtf8();
    const QList<QByteArray> rawLines = Gbk::splitLines(text);
    Gbk::Codec codec(encoding.encoding);
    // A file read as UTF-8 or UTF-16 keeps only its text: the save decides the encoding again (saveUserText).
    const bool keepRaw = encoding.encoding == Gbk::Encoding::Gbk;
    m_linesEncoding = encoding.encoding;
    for (const QByteArray& raw : rawLines) {
        Line line = parse(codec.decode(raw));
        // Plain ASCII is saved from the text byte for byte; only other bytes need keeping as read.
        if (keepRaw && !isAsciiBytes(raw)) {
            line.raw = raw;
            line.read = true;
        }
        if (line.kind == Line::Kind::Section)
            addSection(std::move(line));
        else if (m_sections.empty())
            m_preamble.push_back(std::move(line));
        else
            m_sections.back().body.push_back(std::move(line));
    }
    for (Section& section : m_sections)
        section.indexKeys();
    return encoding;
}

IniFile::Line IniFile::parse(const QString& text)
{
    Line line;
    line.text = text;
    QStringView name;
    QStringView raw;
    switch (ProfileLookup::parseLine(line.text, name, raw)) {
    case ProfileLookup::LineKind::Other:
        return line;
    case ProfileLookup::LineKind::Section:
        line.kind = Line::Kind::Section;
        break;
    case ProfileLookup::LineKind::Key:
        line.kind = Line::Kind::Key;
        break;
    }
    line.nameStart = name.data() - line.text.constData();
    line.nameLength = name.size();
    return line;
}

void IniFile::Section::indexKeys()
{
    keys.reset();
    if (body.size() <= LinearSearchLines)
        return;
    keys = std::make_unique<NameIndex>();
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i].kind == Line::Kind::Key)
            keys->try_emplace(body[i].name(), int(i));
    }
}

int IniFile::Section::findKey(QStringView key) const
{
    if (keys) {
        const auto it = keys->find(key);
        return it == keys->end() ? -1 : it->second;
    }
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i].kind == Line::Kind::Key && sameName(body[i].name(), key))
            return int(i);
    }
    return -1;
}

void IniFile::addSection(Line header)
{
    m_sections.push_back(Section{std::move(header), {}, {}});
    m_sectionIndex.try_emplace(m_sections.back().header.name(), int(m_sections.size()) - 1);
}

void IniFile::indexSections()
{
    m_sectionIndex.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.try_emplace(m_sections[i].header.name(), int(i));
}

int IniFile::findSection(QStringView section) const
{
    const auto it = m_sectionIndex.find(section);
    return it == m_sectionIndex.end() ? -1 : it->second;
}

bool IniFile::sectionExists(const QString& section) const
{
    const int s = findSection(section);
    if (s < 0)
        return false;
    const std::vector<Line>& body = m_sections[size_t(s)].body;
    return std::any_of(body.cbegin(), body.cend(), [](const Line& line) { return line.kind == Line::Kind::Key; });
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && m_sections[size_t(s)].findKey(key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const QStringView name = m_sections[i].header.name();
        if (findSection(name) == int(i))
            names.append(name.toString());
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const int s = findSection(section);
    if (s < 0)
        return names;
    const Section& sec = m_sections[size_t(s)];
    for (size_t i = 0; i < sec.body.size(); ++i) {
        if (sec.body[i].kind == Line::Kind::Key && sec.findKey(sec.body[i].name()) == int(i))
            names.append(sec.body[i].name().toString());
    }
    return names;
}

QStringList IniFile::keyLines(const QString& section) const
{
    QStringList names;
    const int s = findSection(section);
    if (s < 0)
        return names;
    for (const Line& line : m_sections[size_t(s)].body)
        if (line.kind == Line::Kind::Key)
            names.append(line.name().toString());
    return names;
}

const IniFile::Line* IniFile::keyLine(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : m_sections[size_t(s)].findKey(key);
    return k < 0 ? nullptr : &m_sections[size_t(s)].body[size_t(k)];
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const Line* line = keyLine(section, key);
    return line ? ProfileLookup::valueText(QStringView(line->text).mid(line->text.indexOf(u'=') + 1)) : def;
}

std::optional<QString> IniFile::readWholeString(const QString& section, const QString& key, const QString& def) const
{
    const Line* line = keyLine(section, key);
    if (!line)
        return def;
    const QStringView raw = QStringView(line->text).mid(line->text.indexOf(u'=') + 1);
    // The value's bytes in the file as its readers hold them: those read when they were not all ASCII (a "=" byte is
    // never part of a GBK character, so the first one is the text's); of a file read as UTF-8 or UTF-16, which keeps
    // only its text, its UTF-8, which the readers at start count; else those the text is written as.
    const QStringView text = trimmedBlanks(raw);
    qsizetype bytes = text.size();
    if (line->read)
        bytes = ProfileLookup::trimmedBlanks(QByteArrayView(line->raw).sliced(line->raw.indexOf('=') + 1)).size();
    else if (m_linesEncoding != Gbk::Encoding::Gbk && text.size() * 3 > ProfileLookup::MaxWholeValueBytes)
        bytes = utf8Bytes(text);
    else if (m_linesEncoding == Gbk::Encoding::Gbk && text.size() * 2 > ProfileLookup::MaxWholeValueBytes)
        bytes = Gbk::encode(text.toString()).size();
    if (bytes > ProfileLookup::MaxWholeValueBytes)
        return std::nullopt;
    return ProfileLookup::wholeValueText(raw);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    return toIntegerDef(ProfileLookup::numberText(readString(section, key)), def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString text = profileValueText(profileSingleLine(value));
    int s = findSection(section);
    if (s < 0) {
        addSection(parse(QLatin1Char('[') + section + QLatin1Char(']')));
        s = int(m_sections.size()) - 1;
    }
    Section& sec = m_sections[size_t(s)];
    const int k = sec.findKey(key);
    if (k >= 0) {
        Line& line = sec.body[size_t(k)];
        // The index points into the old text, which goes with it.
        if (sec.keys)
            sec.keys->erase(sec.keys->find(line.name()));
        // A name read from the file keeps its bytes: one that is not GBK reads as U+FFFD, which would be saved
        // as "?" and then stand for another key of the section spelled with "?".
        const bool keepName = line.read;
        const QByteArray name = keepName ? rawKeyName(line.raw) : QByteArray();
        line = parse(line.name().toString() + QLatin1Char('=') + text);
        if (keepName) {
            line.raw = name + '=' + Gbk::encode(text);
            line.read = true;
        }
        if (sec.keys)
            sec.keys->try_emplace(line.name(), k);
        return;
    }
    // Before the blank lines that end the section; only blank lines move, so no key's index changes.
    size_t at = sec.body.size();
    while (at > 0 && sec.body[at - 1].kind == Line::Kind::Other && isBlankLine(sec.body[at - 1].text))
        --at;
    sec.body.insert(sec.body.begin() + qsizetype(at), parse(key + QLatin1Char('=') + text));
    if (sec.keys)
        sec.keys->try_emplace(sec.body[at].name(), int(at));
    else if (sec.body.size() > LinearSearchLines)
        sec.indexKeys();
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
    if (s < 0)
        return;
    Section& sec = m_sections[size_t(s)];
    if (sec.findKey(key) < 0)
        return;
    std::erase_if(sec.body,
                  [&key](const Line& line) { return line.kind == Line::Kind::Key && sameName(line.name(), key); });
    sec.indexKeys();
}

void IniFile::eraseSection(const QString& section)
{
    if (findSection(section) < 0)
        return;
    std::erase_if(m_sections, [&section](const Section& sec) { return sameName(sec.header.name(), section); });
    indexSections();
}

void IniFile::eraseAllSections()
{
    m_sectionIndex.clear();
    m_sections.clear();
}

QStringList IniFile::lines() const
{
    QStringList out;
    out.reserve(qsizetype(m_preamble.size() + m_sections.size()));
    for (const Line& line : m_preamble)
        out.append(line.text);
    for (const Section& sec : m_sections) {
        out.append(sec.header.text);
        for (const Line& line : sec.body)
            out.append(line.text);
    }
    return out;
}

std::optional<QString> IniFile::setDamagedFileAside()
{
    if (!m_damage || m_path.isEmpty())
        return std::nullopt;
    std::optional<QString> aside = ::setDamagedFileAside(m_path, m_damage->offset);
    m_setAside = aside.has_value();
    return aside;
}

bool IniFile::save(const QString& shorten)
{
    m_refusal.clear();
    // A save would replace a pipe or a device with a file, or wait for a reader of the pipe; looked at now, as
    // the path may have changed since the read.
    if (!m_path.isEmpty() && FileReading::standsNotRegular(m_path)) {
        m_refusal = FileReading::notRegularWriteRefusal(m_path);
        return false;
    }
    // The lines read would take the place of the whole file.
    if (m_damage && !m_setAside && !m_path.isEmpty()) {
        m_refusal = damagedFileWriteRefusal(m_path, *m_damage);
        return false;
    }
    // The bytes in GBK, each line kept as read where it was, and the text their reading must give back: the writer
    // takes them when it does, else writes the text in UTF-8.
    QByteArray bytes;
    QString text;
    Gbk::Codec codec;
    const auto add = [&bytes, &text, &codec](const Line& line) {
        if (line.read)
            bytes += line.raw;
        else if (isAsciiText(line.text))
            bytes += line.text.toLatin1();
        else
            bytes += codec.encode(line.text);
        bytes += "\r\n";
        text += line.text;
        text += QLatin1String("\r\n");
    };
    for (const Line& line : m_preamble)
        add(line);
    for (const Section& sec : m_sections) {
        add(sec.header);
        for (const Line& line : sec.body)
            add(line);
    }
    if (m_path.isEmpty())
        return false;
    const SavedText saved = savedTextBytes(text, std::move(bytes));
    const TextSave save = saveUserText(m_path, saved, text, m_read, shorten);
    m_refusal = save.refusal;
    if (save.written)
        m_read = Gbk::TextEncoding{saved.encoding, saved.encoding == Gbk::Encoding::Gbk ? 0 : 3, true};
    return save.ok;
}
