/*
 * Retries a statement step while SQLite reports a lock, for up to TimeoutMs, running the breath
 * between tries and telling the notice once as a wait starts and once as it ends; run, prepare,
 * exec and commit each wrap a query's steps in this loop.
 */
#include "platform/SqlBusyWait.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QString SqlBusyWait::connectOptions()
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(StepMs);
}

bool SqlBusyWait::isBusy(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The low byte holds the primary result code, so extended forms match too: 517 & 0xFF gives 5,
    // a busy code.
    return ok && ((code & 0xFF) == 5 || (code & 0xFF) == 6);
}

bool SqlBusyWait::retry(const std::function<bool()>& step, const std::function<QSqlError()>& error)
{
    QElapsedTimer waited;
    waited.start();
    bool waiting = false;
    bool done = false;
    while (!(done = step())) {
        // Any other error, or a lock still held after TimeoutMs, ends the wait with the step's
        // failure.
        if (!isBusy(error()) || waited.elapsed() >= TimeoutMs)
            break;
        if (!waiting && m_notice) {
            waiting = true;
            m_notice(true);
        }
        if (m_breath) {
            m_breathing = true;
            m_breath();
            m_breathing = false;
        }
    }
    if (waiting)
        m_notice(false);
    return done;
}

bool SqlBusyWait::run(QSqlQuery& query, const QString& sql, const std::function<void()>& bind)
{
    bool prepared = false;
    const auto step = [&] {
        // Prepare and bind happen only once: a try that failed at exec reruns exec alone, keeping
        // the bound values.
        if (!prepared) {
            if (!query.prepare(sql))
                return false;
            prepared = true;
            if (bind)
                bind();
        }
        return query.exec();
    };
    return retry(step, [&query] { return query.lastError(); });
}

bool SqlBusyWait::prepare(QSqlQuery& query, const QString& sql)
{
    return retry([&] { return query.prepare(sql); }, [&query] { return query.lastError(); });
}

bool SqlBusyWait::exec(QSqlQuery& query)
{
    return retry([&query] { return query.exec(); }, [&query] { return query.lastError(); });
}

bool SqlBusyWait::commit(const QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    if (run(query, QStringLiteral("COMMIT")))
        return true;
    error = query.lastError();
    return false;
}
