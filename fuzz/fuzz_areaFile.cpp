// The interval schemes' file, read in one pass straight into the schemes: it gives what looking each key up
// by the settings-file rules gives, section Area1, Area2, … up to the first without a name or a zone, with the
// names, zone names and number lists whole; and a choice written into it leaves every scheme as it was.
#include "core/schemeLoading.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"

#include <QDir>

#include <algorithm>

using namespace SchemeLoading;

namespace {

struct Expected
{
    std::vector<ComAreaFilter> schemes{1};
    int used = LoadOutcome().used;
};

Expected lookedUp(const QString& path)
{
    const ProfileLookup file(path);
    const ProfileLookup whole(path, nullptr, ProfileLookup::Values::Whole);
    Expected e;
    for (int n = 1;; ++n) {
        const QString section = QStringLiteral("Area%1").arg(n);
        ComAreaFilter scheme;
        scheme.Name = whole.readString(section, QStringLiteral("Name")).trimmed();
        const int count = file.readInteger(section, QStringLiteral("aCount"), 0);
        if (scheme.Name.isEmpty() || count <= 0)
            break;
        scheme.aCount = std::min(count, MaxZones);
        for (int z = 1; z <= scheme.aCount; ++z) {
            const QString a = QStringLiteral("A%1").arg(z);
            scheme.aName[std::size_t(z - 1)] = whole.readString(section, QStringLiteral("aName%1").arg(z), a).trimmed();
            scheme.aNo[std::size_t(z - 1)] = whole.readString(section, QStringLiteral("aNo%1").arg(z)).trimmed();
        }
        e.schemes.push_back(scheme);
    }
    const int idx = file.readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1);
    if (idx < int(e.schemes.size()))
        e.used = std::max(idx, -1);
    return e;
}

bool sameScheme(const ComAreaFilter& a, const ComAreaFilter& b)
{
    return a.Name == b.Name && a.aCount == b.aCount && a.aName == b.aName && a.aNo == b.aNo;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString appDir = fuzz::scratchPath(QStringLiteral("app")) + QLatin1Char('/');
    QDir(appDir).removeRecursively();
    if (!QDir().mkpath(appDir + QStringLiteral("UserSet")))
        fuzz::fail("area-file", appDir);
    const QString path = fuzz::writeScratch(QStringLiteral("app/") + AreasFile, fuzz::bytesOf(data, size));

    UserSchemes schemes;
    const LoadOutcome outcome = LoadAreaSchemes(appDir, schemes);
    const Expected expected = lookedUp(path);
    const AreaSchemeList& got = schemes.AreaSchemes;
    FUZZ_CHECK("area-file-schemes", got.size() == expected.schemes.size(),
               QStringLiteral("%1 schemes, looked up %2").arg(got.size()).arg(expected.schemes.size()));
    for (std::size_t n = 1; n < std::min(got.size(), expected.schemes.size()); ++n)
        FUZZ_CHECK("area-file-schemes", sameScheme(got[n], expected.schemes[n]),
                   QStringLiteral("scheme %1: <%2>, looked up <%3>").arg(n).arg(got[n].Name, expected.schemes[n].Name));
    FUZZ_CHECK("area-file-choice", outcome.used == expected.used,
               QStringLiteral("choice %1, looked up %2").arg(outcome.used).arg(expected.used));
    FUZZ_CHECK("area-file-choice", outcome.found == (got.size() > 1), QStringLiteral("found"));

    // A choice on the analysis tab writes its one entry through the one writer, whatever encoding the file was read
    // in (UTF-16, GBK whose bytes pass for UTF-8, names GBK lacks): the file loads the same schemes again.
    IniFile chosen(path);
    chosen.writeInteger(QStringLiteral("Used"), QStringLiteral("idx"), 1);
    if (!chosen.save())
        fuzz::fail("area-file-choice-saved", chosen.refusal());
    UserSchemes again;
    LoadAreaSchemes(appDir, again);
    const AreaSchemeList& reloaded = again.AreaSchemes;
    FUZZ_CHECK("area-file-choice-saved", reloaded.size() == got.size(),
               QStringLiteral("%1 schemes, %2 after the choice").arg(got.size()).arg(reloaded.size()));
    for (std::size_t n = 1; n < std::min(got.size(), reloaded.size()); ++n)
        FUZZ_CHECK("area-file-choice-saved", sameScheme(got[n], reloaded[n]),
                   QStringLiteral("scheme %1: <%2>, after the choice <%3>").arg(n).arg(got[n].Name, reloaded[n].Name));
    return 0;
}
