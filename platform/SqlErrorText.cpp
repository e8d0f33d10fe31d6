#include "platform/SqlErrorText.h"

#include "platform/AtomicFile.h"
#include "platform/SqlBusyWait.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace SqlErrorText {

int systemError(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return 0;
    // The driver hands out SQLite's own connection; another driver's handle is no business of ours.
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return 0;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection ? sqlite3_system_errno(connection) : 0;
}

QString known(const QSqlError& error, int systemError)
{
    if (SqlBusyWait::isBusy(error))
        return SqlBusyWait::LockedText;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return QString();
    // A write the system refused for a file grown past its limit or a quota is no full disk to SQLite, but the
    // user mends it the same way.
    if (code == 778) // SQLITE_IOERR_WRITE
        return systemError == 0 ? WriteText : WriteCauseText.arg(writeFailureCause(systemError));
    // The primary result codes; an extended code (SQLITE_IOERR_FSYNC, SQLITE_READONLY_DBMOVED …) keeps its
    // primary one in the low byte.
    switch (code & 0xFF) {
    case 8: // SQLITE_READONLY
        return ReadOnlyText;
    case 10: // SQLITE_IOERR
        return IoText;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return DamagedText;
    case 13: // SQLITE_FULL
        return FullText;
    case 14: // SQLITE_CANTOPEN
        return CannotOpenText;
    default:
        return QString();
    }
}

QString forUser(const QSqlError& error, int systemError)
{
    const QString words = known(error, systemError);
    return words.isEmpty() ? error.text() : words;
}

} // namespace SqlErrorText
