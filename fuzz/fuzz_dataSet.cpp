// A database file scripts open through the program's query: a table of any declared types, names and values
// read whole and walked, and an SQL text split into its parameters.
#include "expr/classes/DataClasses.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Reads at most length bytes from the input and decodes them as UTF-8, so the text may hold fewer
// characters than the bytes it took.
QString text(FuzzedDataProvider& in, size_t length)
{
    const std::string bytes = in.ConsumeRandomLengthString(length);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QString quoted(const QString& name)
{
    // Quotes a name as an SQL identifier by doubling each double quote inside it, so a"b becomes
    // "a""b" and any name stays one identifier.
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

// Writes the table; false when SQLite refuses the made-up columns (nothing to read then).
bool writeTable(const QString& path, FuzzedDataProvider& in, int& rows)
{
    // A named connection keeps the default one untouched; the inner scope ends db and query before
    // removeDatabase, which Qt wants no live handle of.
    const QString connection = QStringLiteral("fuzz-dataset");
    bool ok = false;
    rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // Column names are c0 to c5 plus a random suffix; since the digit after 'c' differs,
            // two names never collide, and a refused CREATE comes from the type text.
            const int columns = in.ConsumeIntegralInRange(1, 6);
            QStringList defs;
            for (int c = 0; c < columns; ++c)
                defs << quoted(QStringLiteral("c%1").arg(c) + text(in, 6)) + ' ' + text(in, 16);
            ok = query.exec(QStringLiteral("CREATE TABLE t (%1)").arg(defs.join(QStringLiteral(", "))));
            // Each of up to 20 rows binds one value per column; ok stays false after a refused
            // CREATE, so no insert is tried then.
            const int count = in.ConsumeIntegralInRange(0, 20);
            for (int r = 0; ok && r < count; ++r) {
                QStringList marks;
                for (int c = 0; c < columns; ++c)
                    marks << QStringLiteral("?");
                query.prepare(QStringLiteral("INSERT INTO t VALUES (%1)").arg(marks.join(QStringLiteral(", "))));
                for (int c = 0; c < columns; ++c) {
                    // One of five kinds per value: null, integer, real, blob of up to 8 bytes, or
                    // text.
                    switch (in.ConsumeIntegralInRange(0, 4)) {
                    case 0:
                        query.addBindValue(QVariant());
                        break;
                    case 1:
                        query.addBindValue(in.ConsumeIntegral<qint64>());
                        break;
                    case 2:
                        query.addBindValue(in.ConsumeFloatingPoint<double>());
                        break;
                    case 3:
                        query.addBindValue(QByteArray::fromStdString(in.ConsumeRandomLengthString(8)));
                        break;
                    default:
                        query.addBindValue(text(in, 12));
                        break;
                    }
                }
                // Only inserts that succeed count, since the query's record count is checked
                // against rows.
                if (query.exec())
                    ++rows;
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // The result reports the CREATE alone; a table with zero rows still counts as written.
    return ok;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);

    // Every parameter name becomes one marker, and nothing else changes.
    const QString sql = text(in, 200);
    std::vector<QString> names;
    // With n names found, the split text holds exactly n more '?' than sql and is never longer.
    const QString split = expr::SplitParameters(sql, names);
    FUZZ_CHECK("parameters", split.count('?') == sql.count('?') + qsizetype(names.size()), sql);
    FUZZ_CHECK("parameters", split.size() <= sql.size(), sql);
    // Run on any declared type text; its result is not used.
    expr::FieldTypeOfDeclared(text(in, 20));

    const QString path = fuzz::scratchPath(QStringLiteral("fuzz.db"));
    // Without this, a file left by the run before would already hold t and the CREATE would be
    // refused.
    QFile::remove(path);
    int rows = 0;
    if (!writeTable(path, in, rows))
        return 0;
    // The query names the file without a folder, so the host data folder is set to the scratch
    // file's folder.
    expr::SetHostDataFolder(QFileInfo(path).absolutePath());
    expr::TavrinQueryObject query(expr::TavrinQueryClass());
    query.databaseName = "fuzz.db";
    query.tableName = "t";
    // An open the engine refuses with expr::Exception ends the run; any other exception escapes.
    try {
        query.open();
    } catch (const expr::Exception&) {
        return 0;
    }
    FUZZ_CHECK("dataset-rows", query.recordCount() == rows, QString::number(query.recordCount()));
    int walked = 0;
    // Walks from first to eof reading every field's value, so each stored kind is converted once.
    for (query.first(); !query.eof(); query.next()) {
        for (expr::FieldObject* field : query.fieldList())
            field->value();
        ++walked;
    }
    FUZZ_CHECK("dataset-walk", walked == rows, QString::number(walked));
    return 0;
}
