// The matrix schemes' file, read in one pass: it gives what looking each key up by the settings-file rules gives,
// section matrix1, matrix2, … up to the first without a name or a count, those too large skipped; names whole; and a
// choice written into it leaves every scheme as it was.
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
    std::vector<HLTFilter> schemes{1};
    int used = LoadOutcome().used;
};

int placed(int value, int count)
{
    return value >= 1 && value <= count ? value : 0;
}

Expected lookedUp(const QString& path)
{
    const ProfileLookup file(path);
    const ProfileLookup whole(path, nullptr, ProfileLookup::Values::Whole);
    Expected e;
    std::vector<int> listed{0};
    int n = 1;
    for (;; ++n) {
        const QString section = QStringLiteral("matrix%1").arg(n);
        HLTFilter scheme;
        scheme.Name = whole.readString(section, QStringLiteral("Name"));
        scheme.ColCount = file.readInteger(section, QStringLiteral("ColCount"), 0);
        scheme.RowCount = file.readInteger(section, QStringLiteral("RowCount"), 0);
        if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1)
            break;
        if (scheme.ColCount > MaxMatrixLines || scheme.RowCount > MaxMatrixLines) {
            listed.push_back(-1);
            continue;
        }
        for (int i = 1; i <= 33; ++i) {
            scheme.Col[i] = placed(file.readInteger(section, QStringLiteral("Col%1").arg(i), 0), scheme.ColCount);
            scheme.Row[i] = placed(file.readInteger(section, QStringLiteral("Row%1").arg(i), 0), scheme.RowCount);
        }
        e.schemes.push_back(scheme);
        listed.push_back(int(e.schemes.size()) - 1);
    }
    const int idx = file.readInteger(QStringLiteral("Used"), QStringLiteral("idx"), -1);
    if (idx < n)
        e.used = idx < 1 ? std::max(idx, -1) : listed[size_t(idx)];
    return e;
}

bool sameScheme(const HLTFilter& a, const HLTFilter& b)
{
    return a.Name == b.Name && a.ColCount == b.ColCount && a.RowCount == b.RowCount && a.Col == b.Col &&
           a.Row == b.Row;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString appDir = fuzz::scratchPath(QStringLiteral("app")) + QLatin1Char('/');
    QDir(appDir).removeRecursively();
    if (!QDir().mkpath(appDir + QStringLiteral("UserSet")))
        fuzz::fail("matrix-file", appDir);
    const QString path = fuzz::writeScratch(QStringLiteral("app/") + MatrixFile, fuzz::bytesOf(data, size));

    UserSchemes schemes;
    const LoadOutcome outcome = LoadMatrixSchemes(appDir, schemes);
    const Expected expected = lookedUp(path);
    const std::vector<HLTFilter>& got = schemes.MatrixSchemes;
    FUZZ_CHECK("matrix-file-schemes", got.size() == expected.schemes.size(),
               QStringLiteral("%1 schemes, looked up %2").arg(got.size()).arg(expected.schemes.size()));
    for (std::size_t n = 1; n < std::min(got.size(), expected.schemes.size()); ++n)
        FUZZ_CHECK("matrix-file-schemes", sameScheme(got[n], expected.schemes[n]),
                   QStringLiteral("scheme %1: <%2>, looked up <%3>").arg(n).arg(got[n].Name, expected.schemes[n].Name));
    FUZZ_CHECK("matrix-file-choice", outcome.used == expected.used,
               QStringLiteral("choice %1, looked up %2").arg(outcome.used).arg(expected.used));

    // A choice on the analysis tab writes its one entry through the one writer, whatever encoding the file was read
    // in (UTF-16, GBK whose bytes pass for UTF-8, names GBK lacks): the file loads the same schemes again.
    IniFile chosen(path);
    chosen.writeInteger(QStringLiteral("Used"), QStringLiteral("idx"), 1);
    if (!chosen.save())
        fuzz::fail("matrix-file-choice-saved", chosen.refusal());
    UserSchemes again;
    LoadMatrixSchemes(appDir, again);
    const std::vector<HLTFilter>& reloaded = again.MatrixSchemes;
    FUZZ_CHECK("matrix-file-choice-saved", reloaded.size() == got.size(),
               QStringLiteral("%1 schemes, %2 after the choice").arg(got.size()).arg(reloaded.size()));
    for (std::size_t n = 1; n < std::min(got.size(), reloaded.size()); ++n)
        FUZZ_CHECK("matrix-file-choice-saved", sameScheme(got[n], reloaded[n]),
                   QStringLiteral("scheme %1: <%2>, after the choice <%3>").arg(n).arg(got[n].Name, reloaded[n].Name));
    return 0;
}
