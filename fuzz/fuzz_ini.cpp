// The settings reader: any bytes read as a settings file, saved unchanged (left as they are) and with every value
// written back, which reads again as it was read.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFile>

#include <sys/stat.h>

namespace {

struct Snapshot
{
    QStringList sections;
    QList<QStringList> keys;
    QStringList values;
};

Snapshot snapshotOf(const IniFile& ini)
{
    Snapshot s;
    s.sections = ini.sections();
    for (const QString& section : std::as_const(s.sections)) {
        const QStringList keys = ini.keys(section);
        s.keys.append(keys);
        for (const QString& key : keys) {
            s.values.append(ini.readString(section, key));
            ini.readInteger(section, key, 0);
            ini.valueExists(section, key);
        }
        ini.keyLines(section);
        ini.sectionExists(section);
    }
    return s;
}

// The file's own number on its disk: a save that writes replaces the file with a fresh one.
qint64 nodeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("a.ini"), bytes);
    IniFile ini(path);
    const Snapshot read = snapshotOf(ini);

    // A file read only up to its damage (broken UTF-16 ends there) is not written until it was set aside.
    if (ini.damage()) {
        const bool refused = !ini.save() && !ini.refusal().isEmpty();
        FUZZ_CHECK("ini-damaged-save", refused && fileBytes(path) == bytes, ini.refusal());
        return 0;
    }
    // Saved without a change, the file is left as it stands: not written again (the same file, whatever the
    // encoding it was read in), so it reads as it did.
    const qint64 node = nodeOf(path);
    if (!ini.save())
        fuzz::fail("ini-save", path);
    FUZZ_CHECK("ini-unchanged-save", nodeOf(path) == node && fileBytes(path) == bytes,
               QStringLiteral("a save without a change wrote the file"));
    const Snapshot saved = snapshotOf(IniFile(path));
    FUZZ_CHECK("ini-unchanged-save",
               saved.sections == read.sections && saved.keys == read.keys && saved.values == read.values,
               QStringLiteral("the file reads differently after a save"));

    // Every value written back as it was read is read again unchanged, in whatever encoding the file was read: the
    // save keeps every character (GBK, else UTF-8), and the key and section names keep the bytes they were read
    // with where the save is GBK, also bytes that are not GBK. What a save writes is GBK or UTF-8 behind a mark,
    // never UTF-16 again nor a mix of the file's bytes and the program's.
    IniFile rewritten(path);
    int v = 0;
    for (qsizetype s = 0; s < read.sections.size(); ++s)
        for (const QString& key : read.keys[s])
            rewritten.writeString(read.sections[s], key, read.values[v++]);
    if (!rewritten.save())
        fuzz::fail("ini-save", path);
    const QByteArray written = fileBytes(path);
    const Gbk::TextEncoding writtenAs = Gbk::detectEncoding(written);
    FUZZ_CHECK("ini-saved-encoding",
               written == bytes || (writtenAs.encoding == Gbk::Encoding::Utf8 && writtenAs.bomBytes == 3) ||
                   (writtenAs.encoding == Gbk::Encoding::Gbk && writtenAs.bomBytes == 0),
               QStringLiteral("saved as neither GBK nor UTF-8 with a mark"));
    const IniFile again(path);
    v = 0;
    for (qsizetype s = 0; s < read.sections.size(); ++s) {
        for (const QString& key : read.keys[s]) {
            const QString& value = read.values[v++];
            if (!fuzz::writableText(value))
                continue;
            const QString got = again.readString(read.sections[s], key);
            FUZZ_CHECK("ini-value-round-trip", got == value,
                       QStringLiteral("[%1] %2: wrote <%3>, read <%4>").arg(read.sections[s], key, value, got));
        }
    }

    // A written key of any name and value reads back as written (line breaks become blanks): a value in any
    // encoding a file is read in, characters GBK lacks and code points no one assigned included.
    IniFile added(path);
    const QString value = Gbk::decodeText(bytes.left(64)).simplified();
    if (fuzz::writableText(value)) {
        added.writeString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), value);
        if (!added.save())
            fuzz::fail("ini-save", path);
        const QString got = IniFile(path).readString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"));
        FUZZ_CHECK("ini-value-round-trip", got == value, QStringLiteral("wrote <%1>, read <%2>").arg(value, got));
    }
    return 0;
}
