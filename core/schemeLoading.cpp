#include "core/schemeLoading.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <climits>

namespace SchemeLoading {

namespace {

const QString AreaSection = QStringLiteral("Area");
const QString MatrixSection = QStringLiteral("matrix");
const QString UsedSection = QStringLiteral("Used");
const QString IdxKey = QStringLiteral("idx");
const QString ExpressionSection = QStringLiteral("Expression");
const QString UsedKey = QStringLiteral("Used");
const QString NameKey = QStringLiteral("Name");

// Fixed statements: nothing of the user's input goes into them.
const QString SelectAreas = QStringLiteral("select * from Areas order by Name");
const QString SelectMatrices = QStringLiteral("select * from HLTs order by Name");

std::atomic<quint64> s_nextConnection{0};

QString numbered(const QString& base, int n)
{
    return base + QString::number(n);
}

int fieldIndex(const QSqlRecord& record, const QString& name)
{
    return record.indexOf(name);
}

QString fieldText(const QSqlRecord& record, const QString& name)
{
    const int i = fieldIndex(record, name);
    return i < 0 ? QString() : record.value(i).toString().trimmed();
}

// 0 for a value that is no integer or does not fit in one.
int fieldInt(const QSqlRecord& record, const QString& name)
{
    const int i = fieldIndex(record, name);
    if (i < 0)
        return 0;
    bool ok = false;
    const qlonglong value = record.value(i).toLongLong(&ok);
    return ok && value >= INT_MIN && value <= INT_MAX ? int(value) : 0;
}

// Reads every row of a fixed query from an SQLite file opened read-only. False with the driver's error when
// the file is no database, lacks the table or breaks off while being read; no row is returned then.
bool readOldStore(const QString& path, const QString& sql, std::vector<QSqlRecord>& rows, QString& error)
{
    rows.clear();
    const QString connection = QStringLiteral("SchemeStore-%1").arg(s_nextConnection++);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(sql)) {
                error = query.lastError().text();
            } else {
                while (query.next())
                    rows.push_back(query.record());
                ok = !query.lastError().isValid();
                if (!ok) {
                    error = query.lastError().text();
                    rows.clear();
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// The damaged schemes of a file or store that were skipped, each in brackets.
QString skippedText(const QString& source, const QStringList& skipped)
{
    return DamagedSchemeText + source + QStringLiteral(" [") + skipped.join(QStringLiteral("] [")) + QLatin1Char(']');
}

QString storeProblemText(const QString& store, const QString& error)
{
    QString text = StoreUnreadableText + store;
    if (!error.trimmed().isEmpty())
        text += QStringLiteral(" (") + error.trimmed() + QLatin1Char(')');
    return text;
}

// Creates UserSet when missing and writes the migrated file; the outcome records a failure.
template <typename Write>
void writeMigrated(const QString& appDir, const QString& file, LoadOutcome& outcome, Write write)
{
    const QString path = appDir + file;
    const bool ok = QDir().mkpath(QFileInfo(path).absolutePath()) && write(path);
    if (ok)
        outcome.migrated = true;
    else
        outcome.writeProblem = WriteFailedText + file;
}

bool fitsMatrix(const HLTFilter& scheme)
{
    return scheme.ColCount <= MaxMatrixLines && scheme.RowCount <= MaxMatrixLines;
}

// A column or row outside the grid cannot be drawn or counted: such a number counts as not placed.
int placeWithin(int value, int count)
{
    return value >= 1 && value <= count ? value : 0;
}

} // namespace

LoadOutcome LoadAreaSchemes(const QString& appDir, UserSchemes& schemes)
{
    LoadOutcome outcome;
    std::vector<ComAreaFilter> loaded(1);
    const QString filePath = appDir + AreasFile;
    const QString storePath = appDir + OldAreasStore;

    if (QFileInfo::exists(filePath)) {
        const IniFile ini(filePath);
        int n = 1;
        for (;; ++n) {
            const QString section = numbered(AreaSection, n);
            const QString name = ini.readString(section, NameKey).trimmed();
            const int count = ini.readInteger(section, QStringLiteral("aCount"), 0);
            if (name.isEmpty() || count <= 0)
                break;
            ComAreaFilter scheme;
            scheme.Name = name;
            scheme.aCount = std::min(count, MaxZones);
            for (int z = 1; z <= scheme.aCount; ++z) {
                scheme.aName[z - 1] =
                    ini.readString(section, numbered(QStringLiteral("aName"), z), numbered(QStringLiteral("A"), z))
                        .trimmed();
                scheme.aNo[z - 1] = ini.readString(section, numbered(QStringLiteral("aNo"), z)).trimmed();
            }
            loaded.push_back(scheme);
        }
        // Every negative choice means the same: the first scheme.
        const int idx = ini.readInteger(UsedSection, IdxKey, -1);
        if (idx < n)
            outcome.used = std::max(idx, -1);
    } else if (QFileInfo::exists(storePath)) {
        std::vector<QSqlRecord> rows;
        QString error;
        if (!readOldStore(storePath, SelectAreas, rows, error)) {
            outcome.storeProblem = storeProblemText(OldAreasStore, error);
        } else {
            QStringList skipped;
            for (const QSqlRecord& row : rows) {
                ComAreaFilter scheme;
                scheme.Name = fieldText(row, QStringLiteral("Name"));
                const int count = fieldInt(row, QStringLiteral("AreaCount"));
                // The file cannot hold a nameless scheme or one without zones: its reader would stop there
                // and lose every later scheme. A named one is reported.
                if (scheme.Name.isEmpty() || count < 1) {
                    if (!scheme.Name.isEmpty())
                        skipped << scheme.Name;
                    continue;
                }
                scheme.aCount = std::min(count, MaxZones);
                for (int z = 1; z <= scheme.aCount; ++z) {
                    scheme.aName[z - 1] = fieldText(row, numbered(QStringLiteral("AreaName"), z));
                    scheme.aNo[z - 1] = fieldText(row, numbered(QStringLiteral("AreaNos"), z));
                }
                loaded.push_back(scheme);
                if (fieldInt(row, QStringLiteral("Used")) == 1)
                    outcome.used = int(loaded.size()) - 1;
            }
            if (!skipped.isEmpty())
                outcome.schemeProblem = skippedText(OldAreasStore, skipped);
            const int used = outcome.used;
            writeMigrated(appDir, AreasFile, outcome,
                          [&](const QString& path) { return WriteAreaFile(path, loaded, used); });
        }
    }

    outcome.found = loaded.size() > 1;
    schemes.AreaSchemes = std::move(loaded);
    return outcome;
}

LoadOutcome LoadMatrixSchemes(const QString& appDir, UserSchemes& schemes)
{
    LoadOutcome outcome;
    std::vector<HLTFilter> loaded(1);
    const QString filePath = appDir + MatrixFile;
    const QString storePath = appDir + OldMatrixStore;

    if (QFileInfo::exists(filePath)) {
        const IniFile ini(filePath);
        // Position in the file -> position in the list (0: skipped), for the recorded choice.
        std::vector<int> listed{0};
        QStringList skipped;
        int n = 1;
        for (;; ++n) {
            const QString section = numbered(MatrixSection, n);
            HLTFilter scheme;
            scheme.Name = ini.readString(section, NameKey);
            scheme.ColCount = ini.readInteger(section, QStringLiteral("ColCount"), 0);
            scheme.RowCount = ini.readInteger(section, QStringLiteral("RowCount"), 0);
            if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1)
                break;
            // Every list of columns or rows is sized by these counts.
            if (!fitsMatrix(scheme)) {
                listed.push_back(0);
                skipped << section;
                continue;
            }
            for (int i = 1; i <= 33; ++i) {
                scheme.Col[i] =
                    placeWithin(ini.readInteger(section, numbered(QStringLiteral("Col"), i), 0), scheme.ColCount);
                scheme.Row[i] =
                    placeWithin(ini.readInteger(section, numbered(QStringLiteral("Row"), i), 0), scheme.RowCount);
            }
            loaded.push_back(scheme);
            listed.push_back(int(loaded.size()) - 1);
        }
        const int idx = ini.readInteger(UsedSection, IdxKey, -1);
        if (idx < n)
            outcome.used = idx < 1 ? std::max(idx, -1) : (listed[size_t(idx)] > 0 ? listed[size_t(idx)] : -1);
        if (!skipped.isEmpty())
            outcome.schemeProblem = skippedText(MatrixFile, skipped);
    } else if (QFileInfo::exists(storePath)) {
        std::vector<QSqlRecord> rows;
        QString error;
        if (!readOldStore(storePath, SelectMatrices, rows, error)) {
            outcome.storeProblem = storeProblemText(OldMatrixStore, error);
        } else {
            QStringList skipped;
            for (const QSqlRecord& row : rows) {
                HLTFilter scheme;
                scheme.Name = fieldText(row, QStringLiteral("Name"));
                scheme.ColCount = fieldInt(row, QStringLiteral("ColCount"));
                scheme.RowCount = fieldInt(row, QStringLiteral("RowCount"));
                // As for intervals: the file reader would end the list at such a scheme, or skip it. A named
                // one is reported, as the file reader reports the schemes it skips.
                if (scheme.Name.isEmpty() || scheme.ColCount < 1 || scheme.RowCount < 1 || !fitsMatrix(scheme)) {
                    if (!scheme.Name.isEmpty())
                        skipped << scheme.Name;
                    continue;
                }
                for (int i = 1; i <= 33; ++i) {
                    scheme.Col[i] = placeWithin(fieldInt(row, numbered(QStringLiteral("C"), i)), scheme.ColCount);
                    scheme.Row[i] = placeWithin(fieldInt(row, numbered(QStringLiteral("R"), i)), scheme.RowCount);
                }
                loaded.push_back(scheme);
                if (fieldInt(row, QStringLiteral("Used")) == 1)
                    outcome.used = int(loaded.size()) - 1;
            }
            if (!skipped.isEmpty())
                outcome.schemeProblem = skippedText(OldMatrixStore, skipped);
            const int used = outcome.used;
            writeMigrated(appDir, MatrixFile, outcome,
                          [&](const QString& path) { return WriteMatrixFile(path, loaded, used); });
        }
    }

    outcome.found = loaded.size() > 1;
    schemes.MatrixSchemes = std::move(loaded);
    return outcome;
}

LoadOutcome LoadExpressions(const QString& appDir, const QString& settingsPath, UserSchemes& schemes)
{
    LoadOutcome outcome;
    schemes.ExpressionNames.clear();
    schemes.Expressions.clear();

    const QString filePath = appDir + ExpressionFile;
    const bool fromSettings = !QFileInfo::exists(filePath);
    const IniFile ini(fromSettings ? settingsPath : filePath);

    outcome.used = ini.readInteger(ExpressionSection, UsedKey, 1);
    for (int k = 1;; ++k) {
        const QString text = ini.readString(ExpressionSection, numbered(QStringLiteral("Exp"), k));
        const QString name = ini.readString(ExpressionSection, numbered(NameKey, k));
        if (text.isEmpty() || name.isEmpty())
            break;
        schemes.ExpressionNames.append(name);
        schemes.Expressions.append(text);
    }
    outcome.found = !schemes.Expressions.isEmpty();
    // A choice beyond the list (or before it) chooses the first expression rather than an item whose
    // position cannot even be computed.
    if (outcome.used < 0 || outcome.used > schemes.Expressions.size())
        outcome.used = 1;

    if (fromSettings && outcome.found) {
        const int used = outcome.used;
        writeMigrated(appDir, ExpressionFile, outcome, [&](const QString& path) {
            return WriteExpressionFile(path, schemes.ExpressionNames, schemes.Expressions, used);
        });
    }
    return outcome;
}

bool WriteAreaFile(const QString& path, const std::vector<ComAreaFilter>& areaSchemes, int used)
{
    IniFile ini(path);
    ini.eraseAllSections();
    for (size_t n = 1; n < areaSchemes.size(); ++n) {
        const ComAreaFilter& scheme = areaSchemes[n];
        const QString section = numbered(AreaSection, int(n));
        const int count = std::clamp(scheme.aCount, 0, MaxZones);
        ini.writeString(section, NameKey, scheme.Name);
        ini.writeInteger(section, QStringLiteral("aCount"), count);
        for (int z = 1; z <= count; ++z) {
            ini.writeString(section, numbered(QStringLiteral("aName"), z), scheme.aName[z - 1]);
            ini.writeString(section, numbered(QStringLiteral("aNo"), z), scheme.aNo[z - 1]);
        }
    }
    ini.writeInteger(UsedSection, IdxKey, used);
    return ini.save();
}

bool WriteMatrixFile(const QString& path, const std::vector<HLTFilter>& matrixSchemes, int used)
{
    IniFile ini(path);
    ini.eraseAllSections();
    for (size_t n = 1; n < matrixSchemes.size(); ++n) {
        const HLTFilter& scheme = matrixSchemes[n];
        const QString section = numbered(MatrixSection, int(n));
        ini.writeString(section, NameKey, scheme.Name);
        ini.writeInteger(section, QStringLiteral("ColCount"), scheme.ColCount);
        ini.writeInteger(section, QStringLiteral("RowCount"), scheme.RowCount);
        for (int i = 1; i <= 33; ++i) {
            ini.writeInteger(section, numbered(QStringLiteral("Col"), i), scheme.Col[i]);
            ini.writeInteger(section, numbered(QStringLiteral("Row"), i), scheme.Row[i]);
        }
    }
    ini.writeInteger(UsedSection, IdxKey, used);
    return ini.save();
}

bool WriteExpressionFile(const QString& path, const QStringList& names, const QStringList& expressions,
                         std::optional<int> used)
{
    Q_ASSERT(names.size() == expressions.size());
    IniFile ini(path);
    ini.eraseAllSections();
    const qsizetype count = std::min(names.size(), expressions.size());
    for (qsizetype k = 0; k < count; ++k) {
        ini.writeString(ExpressionSection, numbered(QStringLiteral("Exp"), int(k + 1)), expressions[k]);
        ini.writeString(ExpressionSection, numbered(NameKey, int(k + 1)), names[k]);
    }
    if (used)
        ini.writeInteger(ExpressionSection, UsedKey, *used);
    return ini.save();
}

} // namespace SchemeLoading
