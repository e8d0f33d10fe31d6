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
// plainly from the file's lines as the settings reader sees them: a key line of a list (lists) opens a value in a
// section kept (the first of its name, the first key of its name), every later line that holds only a list's items
// (ProfileLookup::isListLine) goes on with it up to the next key, section or blank line (ProfileLookup::looksBlank),
// each line's text without the blanks around it, joined by one blank; every other line is passed over; then the
// pair of quotes goes as from any whole value. Shared by tests and fuzz targets.
struct JoinedValues
{
    QHash<QString, QHash<QString, QString>> values;    // by folded section and key names
    QList<ProfileLookup::ValueName> joined;            // the values that took a later line, in the file's order
    std::optional<ProfileLookup::LongValue> longValue; // the first value past the bound: nothing else is kept

    QString read(const QString& section, const QString& key, const QString& def) const
    {
        const auto s = values.constFind(ProfileLookup::folded(section));
        return s == values.cend() ? def : s->value(ProfileLookup::folded(key), def);
    }
};

namespace joinedValuesDetail {

inline QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && (bytes.front() == ' ' || bytes.front() == '\t'))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\t'))
        bytes.chop(1);
    return bytes;
}

} // namespace joinedValuesDetail

inline JoinedValues joinedValues(const QByteArray& bytes, const ProfileLookup::Wanted& lists,
                                 qsizetype bound = ProfileLookup::MaxWholeValueBytes)
{
    using joinedValuesDetail::trimmedBytes;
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
    };
    std::optional<Open> open;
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
        current->insert(open->key, ProfileLookup::wholeValueText(parts.join(u' ')));
        if (open->parts.size() > 1)
            out.joined.append({shownSection, open->shownKey});
        open.reset();
        return true;
    };
    for (const QByteArray& lineBytes : Gbk::splitLines(bytes)) {
        const QString line = Gbk::decode(lineBytes);
        QStringView name;
        QStringView raw;
        const ProfileLookup::LineKind kind = ProfileLookup::parseLine(line, name, raw);
        if (kind == ProfileLookup::LineKind::Other) {
            const QStringView text = ProfileLookup::trimmedBlanks(line);
            if (open && open->list && ProfileLookup::isListLine(text)) {
                open->parts.append(text.toString());
                open->bytes += trimmedBytes(lineBytes).size();
            } else if (open && open->list && ProfileLookup::looksBlank(text) && !close()) {
                break;
            }
            continue;
        }
        if (!close())
            break;
        if (kind == ProfileLookup::LineKind::Section) {
            const QString folded = ProfileLookup::folded(name);
            shownSection = ProfileLookup::shownName(name);
            currentSection = folded;
            current = sections.contains(folded) ? nullptr : &out.values[folded];
            sections.insert(folded);
            continue;
        }
        const QString key = ProfileLookup::folded(name);
        if (!current || current->contains(key))
            continue;
        // The bytes after the first "=", a byte never inside a GBK character.
        const QByteArrayView value = trimmedBytes(QByteArrayView(lineBytes).sliced(lineBytes.indexOf('=') + 1));
        open = Open{key, ProfileLookup::shownName(name), {ProfileLookup::trimmedBlanks(raw).toString()}, value.size(),
                    lists(currentSection, key)};
    }
    if (!out.longValue)
        close();
    if (out.longValue) {
        out.values.clear();
        out.joined.clear();
    }
    return out;
}
