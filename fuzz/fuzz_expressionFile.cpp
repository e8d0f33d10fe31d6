// The expressions' file, read in one pass: it gives what looking each key up by the settings-file rules gives,
// Exp1/Name1, Exp2/Name2, … of section Expression up to the first pair with an empty member, but for a pair a read
// cannot give whole, and the choice of the same entry.
#include "core/schemeLoading.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"

#include <algorithm>
#include <vector>

#include <QDir>

using namespace SchemeLoading;

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString appDir = fuzz::scratchPath(QStringLiteral("app")) + QLatin1Char('/');
    QDir(appDir).removeRecursively();
    if (!QDir().mkpath(appDir + QStringLiteral("UserSet")))
        fuzz::fail("expression-file", appDir);
    const QString path = fuzz::writeScratch(QStringLiteral("app/") + ExpressionFile, fuzz::bytesOf(data, size));

    UserSchemes schemes;
    const LoadOutcome outcome = LoadExpressions(appDir, appDir + QStringLiteral("YarvSet.ini"), schemes);
    const IniFile file(path);
    const QString section = QStringLiteral("Expression");
    QStringList names;
    QStringList expressions;
    std::vector<int> places;
    int entries = 0;
    for (int k = 1;; ++k) {
        // No input reaches the bound of a whole read.
        const QString text = file.readWholeString(section, QStringLiteral("Exp%1").arg(k)).value_or(QString());
        const QString name = file.readWholeString(section, QStringLiteral("Name%1").arg(k)).value_or(QString());
        if (text.isEmpty() || name.isEmpty())
            break;
        ++entries;
        if (!ProfileLookup::valueFits(text) || !ProfileLookup::valueFits(name))
            continue;
        names << name;
        expressions << text;
        places.push_back(k - 1);
    }
    FUZZ_CHECK("expression-file-list",
               schemes.ExpressionNames == names && schemes.Expressions == expressions &&
                   schemes.ExpressionEntries == places,
               QStringLiteral("%1 expressions, looked up %2").arg(schemes.Expressions.size()).arg(expressions.size()));
    FUZZ_CHECK("expression-file-cut", outcome.schemeProblem.isEmpty() == (entries == int(places.size())),
               outcome.schemeProblem);
    int used = file.readInteger(section, QStringLiteral("Used"), 1);
    used = used < 0 || used > entries ? 1 : used;
    const auto listed = std::find(places.begin(), places.end(), used - 1);
    const int expectedUsed = used == 0 ? 0 : listed == places.end() ? 1 : int(listed - places.begin()) + 1;
    FUZZ_CHECK("expression-file-choice", outcome.used == expectedUsed,
               QStringLiteral("choice %1, looked up %2").arg(outcome.used).arg(expectedUsed));
    return 0;
}
