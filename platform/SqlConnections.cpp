/*
 * Wraps Qt's named-connection calls so that every add, lookup, check and removal runs behind one
 * process-wide mutex, one call at a time; find passes false, so it never opens the connection it
 * returns.
 */
#include "platform/SqlConnections.h"

#include <mutex>

namespace {

std::mutex s_lock;

} // namespace

namespace SqlConnections {

QSqlDatabase add(const QString& driver, const QString& name)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    return QSqlDatabase::addDatabase(driver, name);
}

QSqlDatabase find(const QString& name)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    return QSqlDatabase::database(name, false);
}

bool contains(const QString& name)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    return QSqlDatabase::contains(name);
}

void remove(const QString& name)
{
    const std::lock_guard<std::mutex> guard(s_lock);
    QSqlDatabase::removeDatabase(name);
}

} // namespace SqlConnections
