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

namespace {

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
    default:
        return QVariant(in.ConsumeIntegralInRange(low, high));
    }
}

void writeTable(const QString& path, FuzzedDataProvider& in)
{
    const QString connection = QStringLiteral("fuzz-balls");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            fuzz::fail("draw-store-fixture", path);
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("CREATE TABLE balls (\"期号\" INTEGER PRIMARY KEY, \"红球1\", \"红球2\", "
                                       "\"红球3\", \"红球4\", \"红球5\", \"红球6\", \"蓝球\")")))
            fuzz::fail("draw-store-fixture", path);
        db.transaction();
        const int rows = in.ConsumeIntegralInRange(0, 40);
        for (int r = 0; r < rows; ++r) {
            query.prepare(QStringLiteral("INSERT OR REPLACE INTO balls VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            query.addBindValue(in.ConsumeBool() ? QVariant(2020001 + r) : QVariant(in.ConsumeIntegral<qint64>()));
            for (int p = 1; p <= 6; ++p)
                query.addBindValue(anyValue(in, 1, 33));
            query.addBindValue(anyValue(in, 1, 16));
            query.exec();
        }
        db.commit();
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
    writeTable(path, in);

    DrawStore store;
    std::vector<DrawRecord> draws;
    if (!store.openForStart(path) || !store.all(draws)) {
        FUZZ_CHECK("draw-store", !store.lastError().isEmpty(), QStringLiteral("a failure without a message"));
        return 0;
    }
    FUZZ_CHECK("draw-store", store.count() == int(draws.size()), QString::number(draws.size()));
    const DrawHistoryData history = DrawHistoryData::build(draws);
    if (history.empty())
        return 0;
    const int period = history.count();
    std::array<int, 34> reds{};
    std::array<int, 17> blues{};
    SortRedByFrequency(history, period, in.ConsumeIntegralInRange(-1, 50), reds);
    SortBlueByFrequency(history, period, blues);
    ClassifyHotWarmCold(history, period, in.ConsumeIntegralInRange(1, 20), in.ConsumeIntegralInRange(1, 5),
                        in.ConsumeIntegralInRange(1, 20), reds);
    const DrawRecord& last = history.DrawHistory.back();
    const std::array<int, 6> numbers{last[1], last[2], last[3], last[4], last[5], last[6]};
    SkewFromPreviousDraw(history, period - 1, numbers);
    ComputeAC(numbers);
    return 0;
}
