/*
 * Holds an SQLite lock from a second, private connection for the object's lifetime. The
 * constructor opens that connection and starts a transaction of the kind Mode asks for. The
 * destructor rolls the transaction back, then removes the connection.
 */
#include "tests/support/DatabaseLock.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace {

// Atomic counter that gives every lock its own connection name, so several locks can exist at
// once.
std::atomic<int> s_next{0};

} // namespace

DatabaseLock::DatabaseLock(const QString& path, Mode mode) : m_connection(QStringLiteral("DatabaseLock-%1").arg(s_next++))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (db.open()) {
        QSqlQuery query(db);
        // A plain BEGIN takes no lock until the SELECT reads; the query must return a row for the
        // read lock to count as held.
        if (mode == Mode::Read)
            m_locked = query.exec(QStringLiteral("BEGIN")) && query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) &&
                       query.next();
        else
            m_locked = query.exec(mode == Mode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                          : QStringLiteral("BEGIN IMMEDIATE"));
    }
}

DatabaseLock::~DatabaseLock()
{
    {
        // Scoped so this handle is gone before removeDatabase runs, as removal expects no live
        // copies of the connection.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (m_locked) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("ROLLBACK"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}
