// The older scheme stores (two SQLite files) moved to the scheme files on the first start after an older
// version: rows of any values, or bytes that are no database at all.
#include "fuzz/FuzzSupport.h"
#include "fuzz/SchemeChecks.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <climits>

#include <fuzzer/FuzzedDataProvider.h>

using namespace SchemeLoading;

namespace {

// A value of any kind SQLite stores, mostly small integers so that rows are often usable.
QVariant anyValue(FuzzedDataProvider& in, int small)
{
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(in.ConsumeIntegral<qint64>());
    case 2:
        return QVariant(in.ConsumeFloatingPoint<double>());
    case 3:
    case 4: {
        const std::string text = in.ConsumeRandomLengthString(40);
        return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    case 5: {
        const std::string bytes = in.ConsumeRandomLengthString(8);
        return QVariant(QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    default:
        return QVariant(in.ConsumeIntegralInRange(-1, small));
    }
}

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        fuzz::fail("old-store-fixture", sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        fuzz::fail("old-store-fixture", sql);
}

// A store with the table and columns the older version wrote, declared without types so that every row
// keeps the kinds of values it was given.
void writeStore(const QString& path, const QString& table, const QStringList& columns, FuzzedDataProvider& in,
                const std::function<QVariant(FuzzedDataProvider&, const QString&)>& value)
{
    const QString connection = QStringLiteral("fuzz-store");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            fuzz::fail("old-store-fixture", path);
        exec(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const int rows = in.ConsumeIntegralInRange(0, 6);
        db.transaction();
        for (int r = 0; r < rows; ++r) {
            QVariantList values;
            for (const QString& column : columns)
                values << value(in, column);
            exec(db, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QStringLiteral(", "))),
                 values);
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

QStringList areaColumns()
{
    QStringList columns{QStringLiteral("Name"), QStringLiteral("AreaCount"), QStringLiteral("Used")};
    for (int z = 1; z <= 10; ++z)
        columns << QStringLiteral("AreaName%1").arg(z) << QStringLiteral("AreaNos%1").arg(z);
    return columns;
}

QStringList matrixColumns()
{
    QStringList columns{QStringLiteral("Name"), QStringLiteral("ColCount"), QStringLiteral("RowCount"),
                        QStringLiteral("Used")};
    for (int i = 1; i <= 33; ++i)
        columns << QStringLiteral("C%1").arg(i) << QStringLiteral("R%1").arg(i);
    return columns;
}

// 0 for a value that is no integer or does not fit in one, as the migration reads counts.
int countOf(const QVariant& value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n >= INT_MIN && n <= INT_MAX ? int(n) : 0;
}

// Rows with a name and counts that the file reader would skip as too large for the grid of 33 reds.
int oversizedMatrices(const QString& path)
{
    int found = 0;
    const QString connection = QStringLiteral("fuzz-count");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT Name, ColCount, RowCount FROM HLTs"))) {
            while (query.next()) {
                const int cols = countOf(query.value(1));
                const int rows = countOf(query.value(2));
                if (!query.value(0).toString().trimmed().isEmpty() && cols >= 1 && rows >= 1 &&
                    (cols > MaxMatrixLines || rows > MaxMatrixLines))
                    ++found;
            }
        }
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

QString appDirNamed(const QString& name)
{
    const QString dir = fuzz::scratchPath(name) + QLatin1Char('/');
    QDir(dir).removeRecursively();
    if (!QDir().mkpath(dir + QStringLiteral("DB")))
        fuzz::fail("old-store-fixture", dir);
    return dir;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString appDir = appDirNamed(QStringLiteral("app"));
    if (in.ConsumeBool()) {
        // Bytes that may be no database: the load reports the store and goes on without it.
        const std::string bytes = in.ConsumeRandomLengthString(4096);
        fuzz::writeScratch(QStringLiteral("app/") + OldAreasStore, QByteArray(bytes.data(), qsizetype(bytes.size())));
        fuzz::writeScratch(QStringLiteral("app/") + OldMatrixStore, in.ConsumeBool() ? QByteArray() : QByteArray(bytes.data(), qsizetype(bytes.size())));
    } else {
        writeStore(appDir + OldAreasStore, QStringLiteral("Areas"), areaColumns(), in,
                   [](FuzzedDataProvider& p, const QString& column) {
                       return anyValue(p, column == QStringLiteral("AreaCount") ? 12 : 2);
                   });
        writeStore(appDir + OldMatrixStore, QStringLiteral("HLTs"), matrixColumns(), in,
                   [](FuzzedDataProvider& p, const QString& column) {
                       const bool count = column.endsWith(QStringLiteral("Count"));
                       QVariant value = anyValue(p, count ? 40 : 9);
                       if (column == QStringLiteral("Name") && value.typeId() != QMetaType::QString)
                           value = QStringLiteral("M%1").arg(p.ConsumeIntegralInRange(0, 99));
                       return value;
                   });
    }

    const int oversized = oversizedMatrices(appDir + OldMatrixStore);
    UserSchemes schemes;
    const LoadOutcome areas = LoadAreaSchemes(appDir, schemes);
    const LoadOutcome matrices = LoadMatrixSchemes(appDir, schemes);
    fuzz::checkLoadedSchemes(schemes, areas, matrices);
    FUZZ_CHECK("old-store-migration", areas.storeProblem.isEmpty() == areas.migrated,
               areas.storeProblem + areas.writeProblem);
    FUZZ_CHECK("old-store-migration", matrices.storeProblem.isEmpty() == matrices.migrated,
               matrices.storeProblem + matrices.writeProblem);

    // A scheme left behind is named, as the file reader names the schemes it skips.
    FUZZ_CHECK("old-store-skipped-reported", oversized == 0 || !matrices.schemeProblem.isEmpty(),
               QStringLiteral("%1 matrices skipped without a word").arg(oversized));

    // The files written by the migration load to the same schemes on the next start.
    UserSchemes again;
    const LoadOutcome areasAgain = LoadAreaSchemes(appDir, again);
    const LoadOutcome matricesAgain = LoadMatrixSchemes(appDir, again);
    if (!fuzz::writableSchemes(schemes))
        return 0;
    if (areas.migrated)
        FUZZ_CHECK("old-store-round-trip",
                   fuzz::sameList(schemes.AreaSchemes, again.AreaSchemes, fuzz::sameArea) &&
                       areas.used == areasAgain.used,
                   fuzz::areaDifference(schemes.AreaSchemes, again.AreaSchemes));
    if (matrices.migrated)
        FUZZ_CHECK("old-store-round-trip",
                   fuzz::sameList(schemes.MatrixSchemes, again.MatrixSchemes, fuzz::sameMatrix) &&
                       matrices.used == matricesAgain.used,
                   fuzz::matrixDifference(schemes.MatrixSchemes, again.MatrixSchemes));
    return 0;
}
