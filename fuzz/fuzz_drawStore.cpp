// The draw database as another program may have left it: rows of any values in a table without the checks
// this program's own table has, read as the start reads the history, and the history's first users.
#include "core/DrawHistory.h"
#include "core/DrawStore.h"
#include "core/metrics.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <map>
#include <optional>

namespace {

// Twelve cases: null, any integer, any real, text, -100 to 100, an in-range number plus 0.5 or
// minus 0.25 (never whole), a whole real in range, and five cases of an in-range integer.
QVariant anyValue(FuzzedDataProvider& in, int low, int high)
{
    switch (in.ConsumeIntegralInRange(0, 11)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(in.ConsumeIntegral<qint64>());
    case 2:
        return QVariant(in.ConsumeFloatingPoint<double>());
    case 3: {
        const std::string text = in.ConsumeRandomLengthString(12);
        return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    case 4:
        return QVariant(in.ConsumeIntegralInRange(-100, 100));
    case 5:
        return QVariant(in.ConsumeIntegralInRange(low, high) + (in.ConsumeBool() ? 0.5 : -0.25));
    case 6:
        return QVariant(double(in.ConsumeIntegralInRange(low, high)));
    default:
        return QVariant(in.ConsumeIntegralInRange(low, high));
    }
}

// The values of each period's row as they were given to the table.
using StoredRows = std::map<qint64, std::array<QVariant, 8>>;

// The whole number a value given to the table stands for, if it is one.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    // A real counts only if finite, within ±9e15 and whole, so 3.0 gives 3 and 3.5 or NaN gives
    // none; the bound keeps the cast below 2^53, where every whole real converts exactly.
    if (value.typeId() == QMetaType::Double) {
        const double real = value.toDouble();
        if (!(real >= -9e15 && real <= 9e15) || real != std::floor(real))
            return std::nullopt;
        return qint64(real);
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // A null value gives none even though toLongLong would report 0 for it.
    return ok && !value.isNull() ? std::optional<qint64>(number) : std::nullopt;
}

void writeTable(const QString& path, FuzzedDataProvider& in, StoredRows& stored)
{
    const QString connection = QStringLiteral("fuzz-balls");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            fuzz::fail("draw-store-fixture", path);
        QSqlQuery query(db);
        // Only the period is typed; the other columns keep each bound value as given, text, real
        // or null, with no range check.
        if (!query.exec(QStringLiteral("CREATE TABLE balls (\"期号\" INTEGER PRIMARY KEY, \"红球1\", \"红球2\", "
                                       "\"红球3\", \"红球4\", \"红球5\", \"红球6\", \"蓝球\")")))
            fuzz::fail("draw-store-fixture", path);
        db.transaction();
        const int rows = in.ConsumeIntegralInRange(0, 40);
        for (int r = 0; r < rows; ++r) {
            query.prepare(QStringLiteral("INSERT OR REPLACE INTO balls VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            std::array<QVariant, 8> row;
            // The period is either consecutive from 2020001 or any integer; a repeated period
            // replaces its row both in the table (INSERT OR REPLACE) and in stored, so the two
            // stay equal.
            row[0] = in.ConsumeBool() ? QVariant(qint64(2020001 + r)) : QVariant(in.ConsumeIntegral<qint64>());
            for (int p = 1; p <= 6; ++p)
                row[size_t(p)] = anyValue(in, 1, 33);
            row[7] = anyValue(in, 1, 16);
            for (const QVariant& value : row)
                query.addBindValue(value);
            // stored gets a row only when the insert succeeded.
            if (query.exec())
                stored[row[0].toLongLong()] = row;
        }
        db.commit();
        // The query is released and the database closed before removeDatabase at the end of the
        // scope.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString path = fuzz::scratchPath(QStringLiteral("ball.db"));
    QFile::remove(path);
    StoredRows stored;
    writeTable(path, in, stored);

    DrawStore store;
    std::vector<DrawRecord> draws;
    // Any refused open or read must come with a message.
    if (!store.openForStart(path) || !store.all(draws)) {
        FUZZ_CHECK("draw-store", !store.lastError().isEmpty(), QStringLiteral("a failure without a message"));
        return 0;
    }
    FUZZ_CHECK("draw-store", store.count() == int(draws.size()), QString::number(draws.size()));
    // Every value read is the whole number that was stored, never one rounded from a real.
    for (const DrawRecord& draw : draws) {
        // draw[0] is the period key; every draw read must match a row that was stored.
        const auto row = stored.find(draw[0]);
        FUZZ_CHECK("draw-store-exact", row != stored.end(), QString::number(draw[0]));
        // A stored null, text that is no number, or non-whole real gives none, which never equals
        // a read value, so such a value read as a number fails here.
        for (size_t i = 1; i < 8; ++i)
            FUZZ_CHECK("draw-store-exact", wholeNumber(row->second[i]) == std::optional<qint64>(draw[i]),
                       QStringLiteral("period %1, column %2: %3 read from %4")
                           .arg(draw[0])
                           .arg(i)
                           .arg(draw[i])
                           .arg(row->second[i].toString()));
    }
    const DrawHistoryData history = DrawHistoryData::build(draws);
    if (history.empty())
        return 0;
    const int period = history.count();
    // Sized one past the largest red (33) and blue (16) the rows were built with.
    std::array<int, 34> reds{};
    std::array<int, 17> blues{};
    // The parameters come from the rest of the input; the results are not compared, so these calls
    // are run only for their own checks.
    SortRedByFrequency(history, period, in.ConsumeIntegralInRange(-1, 50), reds);
    SortBlueByFrequency(history, period, blues);
    ClassifyHotWarmCold(history, period, in.ConsumeIntegralInRange(1, 20), in.ConsumeIntegralInRange(1, 5),
                        in.ConsumeIntegralInRange(1, 20), reds);
    // The last draw's six reds feed the skew against the period before it and the AC value.
    const DrawRecord& last = history.DrawHistory.back();
    const std::array<int, 6> numbers{last[1], last[2], last[3], last[4], last[5], last[6]};
    SkewFromPreviousDraw(history, period - 1, numbers);
    ComputeAC(numbers);
    return 0;
}
