// The settings reader: any bytes read as a settings file, saved unchanged and with every value written back.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"

#include <QFile>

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
        QFile file(path);
        FUZZ_CHECK("ini-damaged-save", refused && file.open(QIODevice::ReadOnly) && file.readAll() == bytes,
                   ini.refusal());
        return 0;
    }
    // Saved without a change, the file reads as it did. (A file read as UTF-8 or UTF-16 is saved in GBK: one whose
    // text holds a character GBK lacks cannot come back.)
    if (!ini.save())
        fuzz::fail("ini-save", path);
    const Snapshot saved = snapshotOf(IniFile(path));
    FUZZ_CHECK("ini-unchanged-save",
               (saved.sections == read.sections && saved.keys == read.keys && saved.values == read.values) ||
                   (Gbk::detectEncoding(bytes).encoding != Gbk::Encoding::Gbk &&
                    !Gbk::unencodable(ini.lines().join(u'\n')).isEmpty()),
               QStringLiteral("the file reads differently after a save"));

    // Every value written back as it was read is read again unchanged, unless characters GBK lacks in the value
    // keep it from being written as it is: the key and section names keep the bytes they were read with, also
    // bytes that are not GBK (of a file read as GBK; one read as UTF-8 or UTF-16 is saved in GBK, a name GBK lacks
    // a character of as its substitute).
    const bool reencoded = Gbk::detectEncoding(bytes).encoding != Gbk::Encoding::Gbk;
    IniFile rewritten(path);
    int v = 0;
    for (qsizetype s = 0; s < read.sections.size(); ++s)
        for (const QString& key : read.keys[s])
            rewritten.writeString(read.sections[s], key, read.values[v++]);
    if (!rewritten.save())
        fuzz::fail("ini-save", path);
    const IniFile again(path);
    v = 0;
    for (qsizetype s = 0; s < read.sections.size(); ++s) {
        for (const QString& key : read.keys[s]) {
            const QString& value = read.values[v++];
            if (!fuzz::writableText(value) || (reencoded && !Gbk::unencodable(read.sections[s] + key).isEmpty()))
                continue;
            const QString got = again.readString(read.sections[s], key);
            FUZZ_CHECK("ini-value-round-trip", got == value,
                       QStringLiteral("[%1] %2: wrote <%3>, read <%4>").arg(read.sections[s], key, value, got));
        }
    }

    // A written key of any name and value reads back as written (line breaks become blanks).
    IniFile added(path);
    const QString value = Gbk::decode(bytes.left(64)).simplified();
    if (fuzz::writableText(value)) {
        added.writeString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), value);
        if (!added.save())
            fuzz::fail("ini-save", path);
        const QString got = IniFile(path).readString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"));
        FUZZ_CHECK("ini-value-round-trip", got == value, QStringLiteral("wrote <%1>, read <%2>").arg(value, got));
    }
    return 0;
}
