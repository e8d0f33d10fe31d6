/*
 * Finds, removes and writes user schemes kept in 1-based lists whose element 0 is never searched
 * or removed. The search and removal templates work on both plain vectors and AreaSchemeList
 * through the nameAt and eraseAt overloads, so one loop serves each list kind. The writers pass a
 * position to the SchemeLoading file writers through writeFile, which makes the folder first and
 * turns a refusal into the user's message; readUsed reads the recorded position back.
 */
#include "schemes/schemeFiles.h"

#include "core/schemeLoading.h"
#include "core/writeProblem.h"
#include "platform/FieldLimits.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace SchemeFiles {

namespace {

template <typename Scheme>
const QString& nameAt(const std::vector<Scheme>& schemes, size_t n)
{
    return schemes[n].Name;
}

// Without reading the rest of each scheme.
const QString& nameAt(const AreaSchemeList& schemes, size_t n)
{
    return schemes.name(n);
}

template <typename List>
int findFirst(const List& schemes, const QString& name)
{
    // Position 0 is skipped. The result is 0 both for no match and for the never-searched first
    // slot, so callers treat 0 as not found.
    for (size_t n = 1; n < schemes.size(); ++n)
        if (nameAt(schemes, n) == name)
            return int(n);
    return 0;
}

template <typename List>
int findLast(const List& schemes, const QString& name)
{
    // Counts down from size - 1 to 1. The test sees n before the decrement, so with four entries
    // it visits 3, 2, 1 and never 0; an empty or one-entry list visits none.
    for (size_t n = schemes.size(); n-- > 1;)
        if (nameAt(schemes, n) == name)
            return int(n);
    return 0;
}

template <typename List>
int findFirstShown(const List& schemes, const QString& shown)
{
    // Compares the shortened display form of each stored name, so a long stored name matches by
    // what the manager shows.
    for (size_t n = 1; n < schemes.size(); ++n)
        if (FieldLimits::shownName(nameAt(schemes, n)) == shown)
            return int(n);
    return 0;
}

template <typename List>
int findLastShown(const List& schemes, const QString& shown)
{
    for (size_t n = schemes.size(); n-- > 1;)
        if (FieldLimits::shownName(nameAt(schemes, n)) == shown)
            return int(n);
    return 0;
}

template <typename Write>
QString writeFile(const QString& appDir, const QString& file, Write write)
{
    const QString path = appDir + file;
    QString refusal;
    // The && skips the write when the folder can't be made, leaving refusal empty. Any failure
    // yields writeProblemText of the path; success yields an empty text.
    const bool ok = QDir().mkpath(QFileInfo(path).absolutePath()) && write(path, &refusal);
    return ok ? QString() : Tavrin::writeProblemText(path, refusal);
}

template <typename Scheme>
void eraseAt(std::vector<Scheme>& schemes, int position)
{
    schemes.erase(schemes.begin() + position);
}

void eraseAt(AreaSchemeList& schemes, int position)
{
    schemes.erase(size_t(position));
}

template <typename List>
bool removeAt(List& schemes, int position)
{
    // Only 1..size-1 is removable; 0, negatives and positions past the end are refused and leave
    // the list unchanged.
    if (position < 1 || position >= int(schemes.size()))
        return false;
    eraseAt(schemes, position);
    return true;
}

int readUsed(const QString& path, int def)
{
    return IniFile(path).readInteger(QStringLiteral("Used"), QStringLiteral("idx"), def);
}

} // namespace

int findAreaScheme(const AreaSchemeList& schemes, const QString& name)
{
    return findFirst(schemes, name);
}

int findMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& name)
{
    return findFirst(schemes, name);
}

int findShownAreaScheme(const AreaSchemeList& schemes, const QString& shown)
{
    return findFirstShown(schemes, shown);
}

int findShownMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& shown)
{
    return findFirstShown(schemes, shown);
}

int lastShownMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& shown)
{
    return findLastShown(schemes, shown);
}

int lastAreaScheme(const AreaSchemeList& schemes, const QString& name)
{
    return findLast(schemes, name);
}

int lastMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& name)
{
    return findLast(schemes, name);
}

QString saveAreaFile(const QString& appDir, const AreaSchemeList& schemes, const QString& boxText)
{
    const QString chosen = boxText.trimmed();
    // An empty or unmatched box records -1 in the interval file; when names repeat, the last
    // scheme with that name wins.
    const int found = chosen.isEmpty() ? 0 : lastAreaScheme(schemes, chosen);
    return useAreaScheme(appDir, schemes, found > 0 ? found : -1);
}

QString saveMatrixFile(const QString& appDir, const std::vector<HLTFilter>& schemes, const QString& boxText)
{
    const QString chosen = boxText.trimmed();
    // Unlike the interval file, a missing match records 0 here, since lastMatrixScheme returns 0
    // when no name matches.
    return useMatrixScheme(appDir, schemes, chosen.isEmpty() ? 0 : lastMatrixScheme(schemes, chosen));
}

QString useAreaScheme(const QString& appDir, const AreaSchemeList& schemes, int position)
{
    return writeFile(appDir, SchemeLoading::AreasFile, [&](const QString& path, QString* refusal) {
        return SchemeLoading::WriteAreaFile(path, schemes, position, refusal);
    });
}

QString useMatrixScheme(const QString& appDir, const std::vector<HLTFilter>& schemes, int position)
{
    return writeFile(appDir, SchemeLoading::MatrixFile, [&](const QString& path, QString* refusal) {
        return SchemeLoading::WriteMatrixFile(path, schemes, position, refusal);
    });
}

int readAreaUsed(const QString& appDir, int def)
{
    return readUsed(appDir + SchemeLoading::AreasFile, def);
}

int readMatrixUsed(const QString& appDir, int def)
{
    return readUsed(appDir + SchemeLoading::MatrixFile, def);
}

bool removeAreaScheme(AreaSchemeList& schemes, int position)
{
    return removeAt(schemes, position);
}

bool removeAreaScheme(std::vector<ComAreaFilter>& schemes, int position)
{
    return removeAt(schemes, position);
}

bool removeMatrixScheme(std::vector<HLTFilter>& schemes, int position)
{
    return removeAt(schemes, position);
}

} // namespace SchemeFiles
