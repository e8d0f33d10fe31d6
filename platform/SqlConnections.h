#pragma once

#include <QSqlDatabase>
#include <QString>

// Qt's list of named database connections, reached through one lock of ours. Qt's list may be used from
// several threads, but when two threads meet on its own lock, one side of the hand-over runs inside QtCore,
// whose calls the thread checker is told to leave alone (tests/tsan-suppressions.txt): it then sees a lock
// released that it never saw taken. With every call of ours in order behind this lock, no two meet there.
namespace SqlConnections {

// A new connection of the driver under the name (replacing one of the same name).
QSqlDatabase add(const QString& driver, const QString& name);
// The connection of that name, not opened; an invalid one when there is none.
QSqlDatabase find(const QString& name);
bool contains(const QString& name);
// Removes the name's connection; no copy of it may be left in use.
void remove(const QString& name);

} // namespace SqlConnections
