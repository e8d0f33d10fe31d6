// The matrix-formula database (the table master a user downloads or keeps): rows of any declared types and
// values, or bytes that are no database at all, listed, looked up, and written back. A failure always leaves
// a message; in a file SQLite finds whole, a formula committed reads back as it was written, and its key is
// listed.
#include "betting/cast/MasterStore.h"
#include "betting/cast/casting.h"
#include "betting/cast/masterManager.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include <fuzzer/FuzzedDataProvider.h>

FUZZ_SET_UP()

namespace {

QString text(FuzzedDataProvider& in, size_t length)
{
    const std::string bytes = in.ConsumeRandomLengthString(length);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QVariant value(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(in.ConsumeIntegral<qint64>());
    case 2:
        return QVariant(in.ConsumeIntegralInRange(0, 40));
    case 3:
        return QVariant(in.ConsumeFloatingPoint<double>());
    case 4:
        return QVariant(QByteArray::fromStdString(in.ConsumeRandomLengthString(16)));
    default:
        return QVariant(text(in, 200));
    }
}

// The table master as a user's file may hold it: its four columns, or others, declared with any type; rows of
// any values.
void writeTable(const QString& path, FuzzedDataProvider& in)
{
    const QString connection = QStringLiteral("fuzz-master");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            const QStringList names{QStringLiteral("选择"), QStringLiteral("选中"), QStringLiteral("保中"),
                                    QStringLiteral("矩阵")};
            const QStringList types{QStringLiteral("INTEGER"), QStringLiteral("TEXT"), QStringLiteral("REAL"),
                                    QStringLiteral("BLOB"), QString()};
            QStringList columns;
            for (const QString& name : names) {
                // Now and then a column is missing or named otherwise.
                const int form = in.ConsumeIntegralInRange(0, 7);
                if (form == 6)
                    continue;
                const QString column = form == 7 ? text(in, 6) : name;
                columns << '"' + QString(column).replace('"', QStringLiteral("\"\"")) + "\" " +
                               types[in.ConsumeIntegralInRange(0, int(types.size()) - 1)];
            }
            if (!columns.isEmpty() && query.exec(QStringLiteral("CREATE TABLE master (%1)").arg(columns.join(", ")))) {
                QStringList marks(columns.size(), QStringLiteral("?"));
                // One transaction: the file is written through once, not once a row.
                db.transaction();
                const int rows = in.ConsumeIntegralInRange(0, 24);
                for (int r = 0; r < rows; ++r) {
                    query.prepare(QStringLiteral("INSERT INTO master VALUES (%1)").arg(marks.join(", ")));
                    for (qsizetype c = 0; c < columns.size(); ++c)
                        query.addBindValue(value(in));
                    query.exec();
                }
                db.commit();
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

// Whether SQLite finds the file whole. A damaged file may take a commit and read back another row than the one
// written, without a word: only a sound file is held to the round trip.
bool sound(const QString& path)
{
    const QString connection = QStringLiteral("fuzz-master-check");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        ok = db.open() && query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
             query.value(0).toString() == QLatin1String("ok");
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString path = fuzz::scratchPath(QStringLiteral("master.db"));
    QFile::remove(path);
    // Gone after the input, with its journal: libFuzzer ends without removing the scratch folder.
    struct Remove
    {
        const QString& path;
        ~Remove()
        {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } remove{path};
    if (in.ConsumeIntegralInRange(0, 7) == 0) {
        // Bytes that may be no database at all.
        fuzz::writeScratch(QStringLiteral("master.db"), QByteArray::fromStdString(in.ConsumeRemainingBytesAsString()));
    } else {
        writeTable(path, in);
    }

    const bool whole = sound(path);
    MasterStore store;
    if (!store.open(path)) {
        FUZZ_CHECK("master-failure", !store.lastError().isEmpty(), QStringLiteral("open"));
        return 0;
    }
    std::vector<MasterKey> keys;
    if (!store.keys(keys)) {
        FUZZ_CHECK("master-failure", !store.lastError().isEmpty(), QStringLiteral("keys"));
        return 0;
    }
    // The rows as the formula manager and the cast read them.
    std::vector<MasterFormula> formulas;
    for (size_t i = 0; i < keys.size() && i < 32; ++i) {
        const MasterKey& key = keys[i];
        const QString name = masterKeyText(key);
        // The list names a key by one digit each for 选中 and 保中.
        if (key.choose >= 0 && key.hit >= 0 && key.hit <= 9 && key.guaranteed >= 0 && key.guaranteed <= 9)
            FUZZ_CHECK("master-key", masterKeyFromText(name) == key, name);
        QString formula;
        // A key read from a value of another type (7.5 listed as 7) may have no formula; a table without 矩阵
        // fails here.
        if (!store.find(key, formula))
            continue;
        masterLineCount(formula);
        if (key.choose >= 7 && key.choose <= 33)
            readMatrixFormula(formula, key.choose);
        formulas.push_back({key, formula});
    }

    // What the manager commits reads back as it was written, its key listed; a removed key has no formula. A few
    // commits show it: each is a transaction the file system writes through, the slowest step of an input.
    for (size_t i = 0; i < formulas.size() && i < 3; ++i) {
        const MasterFormula& formula = formulas[i];
        const QString name = masterKeyText(formula.key);
        const QString changed = formula.text + QStringLiteral("\n1 2 3 4 5 6");
        if (!store.commit(formula.key, changed)) {
            // A table of other declared types may refuse the values (a column NOT NULL of its own, a check).
            FUZZ_CHECK("master-failure", !store.lastError().isEmpty(), QStringLiteral("commit ") + name);
            continue;
        }
        // A read that fails says so; a damaged file may fail the read after a commit it took.
        QString read;
        if (store.find(formula.key, read))
            FUZZ_CHECK("master-round-trip", read == changed || !whole, name);
        else
            FUZZ_CHECK("master-round-trip", !store.lastError().isEmpty(), name);
        std::vector<MasterKey> listed;
        if (store.keys(listed))
            FUZZ_CHECK("master-round-trip", std::count(listed.begin(), listed.end(), formula.key) >= 1 || !whole, name);
        else
            FUZZ_CHECK("master-failure", !store.lastError().isEmpty(), QStringLiteral("keys"));
    }
    if (!formulas.empty()) {
        const MasterKey gone = formulas.front().key;
        if (store.remove(gone)) {
            QString read;
            FUZZ_CHECK("master-remove", !store.find(gone, read) || !whole, masterKeyText(gone));
        } else {
            FUZZ_CHECK("master-failure", !store.lastError().isEmpty(), QStringLiteral("remove"));
        }
        // Every formula in one transaction: all of them, or none.
        if (store.storeMany(formulas)) {
            for (const MasterFormula& formula : formulas) {
                QString read;
                FUZZ_CHECK("master-round-trip", store.find(formula.key, read) || !store.lastError().isEmpty() || !whole,
                           masterKeyText(formula.key));
            }
        } else {
            FUZZ_CHECK("master-failure", !store.lastError().isEmpty(), QStringLiteral("storeMany"));
        }
    }
    store.close();
    return 0;
}
