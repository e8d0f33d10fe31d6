#include "platform/SqlErrorText.h"

#include "platform/SqlBusyWait.h"

#include <QSqlError>

namespace SqlErrorText {

QString known(const QSqlError& error)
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
        return WriteText;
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

QString forUser(const QSqlError& error)
{
    const QString words = known(error);
    return words.isEmpty() ? error.text() : words;
}

} // namespace SqlErrorText
