// The look-up reader of settings-form files: any bytes read line by line, in pieces of any size, give what the
// settings reader gives for every section and key the file names, and a reader told which keys are wanted keeps
// those alike. A reader of whole values gives what the settings reader gives as the file holds it.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "tests/support/TrickleDevice.h"

#include <QBuffer>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Every section and key name the lines hold, in the order met (a key with the section it stands in).
std::vector<std::pair<QString, QString>> namesIn(const QByteArray& bytes)
{
    std::vector<std::pair<QString, QString>> names;
    std::optional<QString> section; // none before the first section line
    for (const QByteArray& lineBytes : Gbk::splitLines(bytes)) {
        const QString line = Gbk::decode(lineBytes);
        QStringView name;
        QStringView raw;
        switch (ProfileLookup::parseLine(line, name, raw)) {
        case ProfileLookup::LineKind::Section:
            section = name.toString();
            names.emplace_back(*section, QStringLiteral("NoSuchKey"));
            break;
        case ProfileLookup::LineKind::Key:
            if (section && !name.isEmpty())
                names.emplace_back(*section, name.toString());
            break;
        case ProfileLookup::LineKind::Other:
            break;
        }
    }
    return names;
}

// Whether a filtered reader keeps the key: decided by the folded names only, as readers decide.
bool wantedKey(const QString& section, const QString& key)
{
    return section.size() % 3 != 1 && (key.isEmpty() || key.size() % 2 == 0);
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const IniFile ini = IniFile::fromBytes(bytes);
    QBuffer all;
    all.setData(bytes);
    all.open(QIODevice::ReadOnly);
    const ProfileLookup lookup(all);
    const ProfileLookup::Wanted wanted = wantedKey;
    QBuffer some;
    some.setData(bytes);
    some.open(QIODevice::ReadOnly);
    const ProfileLookup filtered(some, &wanted);
    // Pieces of 1 to 16 bytes, so that names, values and characters fall on their edges.
    TrickleDevice trickle(bytes, qint64(size % 16) + 1);
    trickle.open(QIODevice::ReadOnly);
    const ProfileLookup inPieces(trickle);
    TrickleDevice wholeTrickle(bytes, qint64(size % 7) + 1);
    wholeTrickle.open(QIODevice::ReadOnly);
    const ProfileLookup whole(wholeTrickle, nullptr, ProfileLookup::Values::Whole);

    const QString missing = QStringLiteral("\x01missing");
    for (const auto& [section, key] : namesIn(bytes)) {
        const QString expected = ini.readString(section, key, missing);
        const QString got = lookup.readString(section, key, missing);
        FUZZ_CHECK("lookup-like-settings", got == expected,
                   QStringLiteral("[%1] %2: <%3>, the settings reader <%4>").arg(section, key, got, expected));
        FUZZ_CHECK("lookup-like-settings", lookup.readInteger(section, key, -7) == ini.readInteger(section, key, -7),
                   QStringLiteral("[%1] %2: integer of <%3>").arg(section, key, got));
        FUZZ_CHECK("lookup-in-pieces", inPieces.readString(section, key, missing) == expected,
                   QStringLiteral("[%1] %2: <%3> in pieces").arg(section, key, inPieces.readString(section, key, missing)));
        const QString wholeExpected = ini.readWholeString(section, key, missing);
        const QString wholeGot = whole.readString(section, key, missing);
        FUZZ_CHECK("lookup-whole-values", wholeGot == wholeExpected,
                   QStringLiteral("[%1] %2: <%3>, whole <%4>").arg(section, key, wholeGot, wholeExpected));
        const bool keep = wantedKey(ProfileLookup::folded(section), ProfileLookup::folded(key));
        const QString kept = filtered.readString(section, key, missing);
        FUZZ_CHECK("lookup-wanted-keys", kept == (keep ? expected : missing),
                   QStringLiteral("[%1] %2: <%3> kept as <%4>").arg(section, key, expected, kept));
    }
    return 0;
}
