#include "platform/TextBounds.h"

#include "platform/AtomicFile.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

std::optional<TextDamage> findTextDamage(QByteArrayView bytes, const TextBounds& bounds)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qint64 line = 0;
    qsizetype at = 0;
    while (at < size) {
        ++line;
        const qsizetype begin = at;
        if (line > bounds.fileLines)
            return TextDamage{TextDamage::Kind::ManyLines, line, begin};
        // The line's end: the first CR or LF.
        const char* p = data + begin;
        const char* const end = data + size;
        while (p != end && *p != '\r' && *p != '\n')
            ++p;
        const qsizetype stop = p - data;
        qsizetype next = stop;
        if (stop < size) {
            ++next;
            if (data[stop] == '\r' && next < size && data[next] == '\n')
                ++next;
        }
        const bool longLine = stop - begin > bounds.lineBytes;
        const bool largeFile = next > bounds.fileBytes;
        if (longLine || largeFile) {
            // The bound its bytes pass first, as a reader taking them one by one finds it.
            const bool lineFirst = longLine && (!largeFile || begin + bounds.lineBytes <= bounds.fileBytes);
            return TextDamage{lineFirst ? TextDamage::Kind::LongLine : TextDamage::Kind::LargeFile, line, begin};
        }
        at = next;
    }
    return std::nullopt;
}

std::optional<TextDamage> cutAtTextDamage(QByteArray& bytes, const TextBounds& bounds)
{
    const std::optional<TextDamage> damage = findTextDamage(bytes, bounds);
    if (damage) {
        bytes.truncate(qsizetype(damage->offset));
        bytes.squeeze();
    }
    return damage;
}

qint64 textDamageByte(const TextDamage& damage, const TextBounds& bounds)
{
    switch (damage.kind) {
    case TextDamage::Kind::LongLine:
        return damage.offset + bounds.lineBytes;
    case TextDamage::Kind::LargeFile:
        return bounds.fileBytes;
    case TextDamage::Kind::ManyLines:
    case TextDamage::Kind::NotText:
        return damage.offset;
    }
    return damage.offset;
}

QString textDamageText(const TextDamage& damage, const TextBounds& bounds)
{
    switch (damage.kind) {
    case TextDamage::Kind::LongLine:
        return QStringLiteral("第%1行长于%2字节").arg(damage.line).arg(bounds.lineBytes);
    case TextDamage::Kind::LargeFile:
        return QStringLiteral("第%1行超出了文件的%2字节上限").arg(damage.line).arg(bounds.fileBytes);
    case TextDamage::Kind::ManyLines:
        return QStringLiteral("第%1行超出了文件的%2行上限").arg(damage.line).arg(bounds.fileLines);
    case TextDamage::Kind::NotText:
        return FileReading::notTextWhy(Gbk::Encoding::Utf16Le, damage.line);
    }
    return QString();
}

QString textDamageRefusal(const QString& file, const TextDamage& damage)
{
    // Said as every reader refuses bytes that are no text.
    if (damage.kind == TextDamage::Kind::NotText)
        return FileReading::notTextRefusal(file, Gbk::Encoding::Utf16Le, damage.line);
    // The file last, as a long path wraps onto lines of its own.
    return textDamageText(damage) + QStringLiteral("，文件未予读入，未作任何改动：") + file;
}

QString textDamageReadUpTo(const QString& file, const TextDamage& damage)
{
    return textDamageText(damage) + QStringLiteral("，只读入了此前的内容：") + file;
}

QString textSaveRefusal(const TextDamage& damage, const QString& where, const TextBounds& bounds)
{
    QString text = QStringLiteral("要保存的文件") + textDamageText(damage, bounds);
    if (!where.isEmpty())
        text += QStringLiteral("（") + where + QStringLiteral("）");
    return text + QStringLiteral("，保存后将无法再读入，未作保存");
}

namespace {

// The file's first bytes written at path in its place, atomically.
bool writeHead(const QString& from, qint64 bytes, const QString& path)
{
    QFile in(from);
    AtomicFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open())
        return false;
    constexpr qint64 Chunk = 1 << 20;
    QByteArray buffer(qsizetype(std::min(Chunk, std::max<qint64>(bytes, 1))), Qt::Uninitialized);
    for (qint64 left = bytes; left > 0;) {
        const qint64 got = in.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (got <= 0 || !out.write(buffer.constData(), got))
            return false;
        left -= got;
    }
    return out.commit();
}

} // namespace

std::optional<QString> setDamagedFileAside(const QString& path, qint64 goodBytes)
{
    constexpr int NumberedNames = 999;
    // A file the user may not write is theirs to keep as it stands: set aside, the lines read would take its place,
    // writable.
    if (writeRefusedError(path) != 0)
        return std::nullopt;
    const QString usual = path + QStringLiteral(".damaged");
    QString aside;
    for (int n = 0; n <= NumberedNames && aside.isEmpty(); ++n) {
        const QString name = n == 0 ? usual : usual + u'.' + QString::number(n);
        // A rename never replaces a file: one that stands at the name keeps it, and the next name is tried.
        if (QFile::rename(path, name))
            aside = name;
        else if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return std::nullopt;
    }
    if (aside.isEmpty())
        return std::nullopt;
    if (!writeHead(aside, goodBytes, path) && QFile::rename(aside, path))
        return std::nullopt;
    return aside;
}

QString damagedFileSetAsideText(const QString& file, const TextDamage& damage, const std::optional<QString>& aside)
{
    const QString text = textDamageReadUpTo(file, damage);
    if (aside)
        return text + QStringLiteral("\n原文件已另存为：") + *aside;
    return text + QStringLiteral("\n原文件无法另存，仍在原处");
}
