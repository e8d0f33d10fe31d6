#pragma once

#include "core/SchemeRecords.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Writing the user's scheme files the way the managers do, with the choice ("Used") each writer records.
// Every writer creates UserSet under the program folder (given with a trailing "/") and replaces the whole
// file at once; it returns what the user is told when nothing was written (Tavrin::writeProblemText), or an empty
// text.
namespace SchemeFiles {

// Position (1-based) of the first scheme bearing exactly that name; 0 when none does.
int findAreaScheme(const AreaSchemeList& schemes, const QString& name);
int findMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& name);
// The last scheme bearing that name: the one the managers' file writers record as chosen.
int lastAreaScheme(const AreaSchemeList& schemes, const QString& name);
int lastMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& name);

// The same by the name as the managers show it (FieldLimits::shownName): a name that fits is itself, a longer one
// an earlier version kept is found by its beginning.
int findShownAreaScheme(const AreaSchemeList& schemes, const QString& shown);
int findShownMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& shown);
int lastShownMatrixScheme(const std::vector<HLTFilter>& schemes, const QString& shown);

// The interval file with "idx" = the scheme named like the analysis box (trimmed), else -1.
QString saveAreaFile(const QString& appDir, const AreaSchemeList& schemes, const QString& boxText);
// The matrix file with "idx" = the scheme named like the analysis box (trimmed), else 0.
QString saveMatrixFile(const QString& appDir, const std::vector<HLTFilter>& schemes, const QString& boxText);
// The files written when a scheme is put to use: "idx" = its position.
QString useAreaScheme(const QString& appDir, const AreaSchemeList& schemes, int position);
QString useMatrixScheme(const QString& appDir, const std::vector<HLTFilter>& schemes, int position);
// The recorded choice of a file; def when the key is missing.
int readAreaUsed(const QString& appDir, int def);
int readMatrixUsed(const QString& appDir, int def);

// Removes the scheme at position (1-based), the later ones moving down; false when there is none.
bool removeAreaScheme(AreaSchemeList& schemes, int position);
bool removeAreaScheme(std::vector<ComAreaFilter>& schemes, int position);
bool removeMatrixScheme(std::vector<HLTFilter>& schemes, int position);

} // namespace SchemeFiles
