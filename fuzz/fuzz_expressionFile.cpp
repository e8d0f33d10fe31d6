// The expressions' file, read in one pass: it gives what looking each key up by the settings-file rules gives,
// Exp1/Name1, Exp2/Name2, … of section Expression up to the first pair with an empty member, and the choice.
#include "core/schemeLoading.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ProfileLookup.h"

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
    const ProfileLookup file(path);
    const QString section = QStringLiteral("Expression");
    QStringList names;
    QStringList expressions;
    for (int k = 1;; ++k) {
        const QString text = file.readString(section, QStringLiteral("Exp%1").arg(k));
        const QString name = file.readString(section, QStringLiteral("Name%1").arg(k));
        if (text.isEmpty() || name.isEmpty())
            break;
        names << name;
        expressions << text;
    }
    FUZZ_CHECK("expression-file-list", schemes.ExpressionNames == names && schemes.Expressions == expressions,
               QStringLiteral("%1 expressions, looked up %2").arg(schemes.Expressions.size()).arg(expressions.size()));
    const int used = file.readInteger(section, QStringLiteral("Used"), 1);
    const int expectedUsed = used < 0 || used > expressions.size() ? 1 : used;
    FUZZ_CHECK("expression-file-choice", outcome.used == expectedUsed,
               QStringLiteral("choice %1, looked up %2").arg(outcome.used).arg(expectedUsed));
    return 0;
}
