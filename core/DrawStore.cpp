/*
 * Keeps the draw history in an SQLite table named balls, one row per period, through a connection
 * of its own whose name comes from a counter shared by all instances. open() must succeed first;
 * each later operation begins with usable(), which clears the last error, and runs its statement
 * through m_wait. Every failure goes through one of the two fail() overloads, which set m_error
 * and m_busy and return false, so a caller can learn the message and whether the database was
 * busy. Reads turn rows into DrawRecord by column position; writes turn SQLite's constraint codes
 * into the store's own messages.
 */
#include "core/DrawStore.h"

#include "platform/SqlConnections.h"
#include "platform/SqlErrorText.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <climits>
#include <cmath>

namespace {

const QString Driver = QStringLiteral("QSQLITE");

// The checks keep every stored number inside the ranges the omission tables are indexed by.
const QString CreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS balls ("
                                           "\"期号\" INTEGER PRIMARY KEY CHECK (\"期号\" BETWEEN 1000000 AND 9999999), "
                                           "\"红球1\" INTEGER NOT NULL CHECK (\"红球1\" BETWEEN 1 AND 33), "
                                           "\"红球2\" INTEGER NOT NULL CHECK (\"红球2\" BETWEEN 1 AND 33), "
                                           "\"红球3\" INTEGER NOT NULL CHECK (\"红球3\" BETWEEN 1 AND 33), "
                                           "\"红球4\" INTEGER NOT NULL CHECK (\"红球4\" BETWEEN 1 AND 33), "
                                           "\"红球5\" INTEGER NOT NULL CHECK (\"红球5\" BETWEEN 1 AND 33), "
                                           "\"红球6\" INTEGER NOT NULL CHECK (\"红球6\" BETWEEN 1 AND 33), "
                                           "\"蓝球\" INTEGER NOT NULL CHECK (\"蓝球\" BETWEEN 1 AND 16))");
// The order is that of DrawRecord: period, six reds, blue. bindDraw binds in this order and
// readDraw reads by these positions.
const QString Columns =
    QStringLiteral("\"期号\", \"红球1\", \"红球2\", \"红球3\", \"红球4\", \"红球5\", \"红球6\", \"蓝球\"");
const QString SelectAll = QStringLiteral("SELECT %1 FROM balls ORDER BY \"期号\"").arg(Columns);
const QString SelectOne = QStringLiteral("SELECT %1 FROM balls WHERE \"期号\" = ?").arg(Columns);
const QString CountRows = QStringLiteral("SELECT COUNT(*) FROM balls");
const QString InsertRow = QStringLiteral("INSERT INTO balls (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(Columns);
const QString ReplaceRow =
    QStringLiteral("INSERT OR REPLACE INTO balls (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(Columns);
// The period is the last placeholder here, so update() binds draw[0] after the seven balls.
const QString UpdateRow = QStringLiteral("UPDATE balls SET \"红球1\" = ?, \"红球2\" = ?, \"红球3\" = ?, \"红球4\" = ?, "
                                         "\"红球5\" = ?, \"红球6\" = ?, \"蓝球\" = ? WHERE \"期号\" = ?");
const QString DeleteRow = QStringLiteral("DELETE FROM balls WHERE \"期号\" = ?");
const QString TableExists = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");

// Gives each store a distinct connection name, so one store's close() never removes another's
// connection. Being atomic, stores built on several threads at once still get different numbers.
std::atomic<quint64> s_nextConnection{0};

void bindDraw(QSqlQuery& query, const DrawRecord& draw)
{
    for (int value : draw)
        query.addBindValue(value);
}

// Reads the eight columns of the current row; false when one of them is not a whole number an int holds.
bool readDraw(const QSqlQuery& query, DrawRecord& draw)
{
    for (int i = 0; i < 8; ++i) {
        const QVariant value = query.value(i);
        if (value.isNull())
            return false;
        qlonglong number = 0;
        if (value.typeId() == QMetaType::Double) {
            // Converted, a real would be rounded: 6.5 would read as 7.
            const double real = value.toDouble();
            // NaN fails both comparisons, so the negated range test refuses it as well.
            if (!(real >= INT_MIN && real <= INT_MAX) || real != std::floor(real))
                return false;
            number = qlonglong(real);
        } else {
            bool ok = false;
            number = value.toLongLong(&ok);
            // A value past int's range, such as 3000000000, is refused rather than truncated.
            if (!ok || number < INT_MIN || number > INT_MAX)
                return false;
        }
        draw[i] = int(number);
    }
    return true;
}

// These are the CHECK ranges of CreateTable. A table opened without create may lack those checks,
// so all() tests each row itself.
bool ballsInRange(const DrawRecord& draw)
{
    for (int i = 1; i <= 6; ++i) {
        if (draw[i] < 1 || draw[i] > 33)
            return false;
    }
    return draw[7] >= 1 && draw[7] <= 16;
}

} // namespace

DrawStore::DrawStore() : m_connection(QStringLiteral("DrawStore-%1").arg(s_nextConnection++)) {}

DrawStore::~DrawStore()
{
    close();
}

bool DrawStore::fail(const QString& error)
{
    // A plain message never means the database was busy.
    m_error = error;
    m_busy = false;
    return false;
}

bool DrawStore::fail(const QSqlError& error)
{
    m_busy = SqlBusyWait::isBusy(error);
    // SQLite's text ("database is locked Unable to fetch row") tells the user nothing they can act on.
    m_error = SqlErrorText::forUser(error, SqlErrorText::systemError(SqlConnections::find(m_connection)));
    // SQLite's extended codes of the constraints the table has.
    const int code = error.nativeErrorCode().toInt();
    // These codes replace the general text with the store's own. Inserting a period that is
    // already stored gives 1555, hence StoredAlreadyText.
    if (code == 275) // SQLITE_CONSTRAINT_CHECK
        m_error = RefusedDrawText;
    else if (code == 1555 || code == 2067) // SQLITE_CONSTRAINT_PRIMARYKEY, SQLITE_CONSTRAINT_UNIQUE
        m_error = StoredAlreadyText;
    return false;
}

bool DrawStore::usable()
{
    // Clearing here means m_error describes only the call in progress.
    m_error.clear();
    m_busy = false;
    // While m_wait reports breathing, every operation is refused as locked, without touching the
    // database.
    if (m_wait.breathing()) {
        m_error = LockedText;
        m_busy = true;
        return false;
    }
    return isOpen() || fail(NotOpenText);
}

bool DrawStore::open(const QString& path, bool create)
{
    // Any earlier connection is closed first, so reopening replaces it.
    close();
    m_error.clear();
    m_busy = false;
    m_badPeriod.clear();
    const QFileInfo info(path);
    // SQLite would create a missing file on open; the draw database is an installation file.
    if (!create && !info.isFile())
        return fail(NotFoundText.arg(path));
    // The path exists but is not a regular file, for example a directory.
    if (info.exists() && !info.isFile())
        return fail(NotAFileText.arg(path));

    bool ok = false;
    {
        QSqlDatabase db = SqlConnections::add(Driver, m_connection);
        db.setDatabaseName(path);
        db.setConnectOptions(SqlBusyWait::connectOptions());
        if (!db.open()) {
            fail(db.lastError());
        } else {
            // A file that is not a database fails in the first statement, not on open; a locked one waits there.
            QSqlQuery query(db);
            // With create, an existing balls table is kept as it is, whatever checks it has.
            if (create && !m_wait.run(query, CreateTable))
                fail(query.lastError());
            else if (!m_wait.run(query, TableExists, [&query] { query.addBindValue(QStringLiteral("balls")); }) ||
                     !query.next())
                fail(query.lastError());
            else if (query.value(0).toInt() != 1)
                fail(NoTableText.arg(path));
            else
                ok = true;
        }
    }
    if (!ok) {
        const QString error = m_error;
        const bool busy = m_busy;
        close();
        // A failure that left no text of its own gets CannotOpenText with the path.
        m_error = error.isEmpty() ? CannotOpenText.arg(path) : error;
        m_busy = busy;
    }
    return ok;
}

bool DrawStore::openForStart(const QString& path)
{
    if (!open(path))
        return false;
    // Counting the rows makes a file that opens but cannot be read fail here, at start.
    if (count() >= 0)
        return true;
    const QString error = m_error;
    const bool busy = m_busy;
    close();
    fail(error);
    // fail(QString) has just cleared m_busy; the count's busy flag is put back.
    m_busy = busy;
    return false;
}

bool DrawStore::isOpen() const
{
    return SqlConnections::contains(m_connection) && SqlConnections::find(m_connection).isOpen();
}

void DrawStore::close()
{
    if (!SqlConnections::contains(m_connection))
        return;
    {
        QSqlDatabase db = SqlConnections::find(m_connection);
        db.close();
    }
    SqlConnections::remove(m_connection);
}

bool DrawStore::all(std::vector<DrawRecord>& draws)
{
    m_badPeriod.clear();
    draws.clear();
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    query.setForwardOnly(true);
    if (!m_wait.run(query, SelectAll))
        return fail(query.lastError());
    DrawRecord draw{};
    while (query.next()) {
        const bool readable = readDraw(query, draw);
        // At the first unreadable or out-of-range row, the list is emptied, so a caller never gets
        // part of a history. m_badPeriod keeps that row's period as text.
        if (!readable || !ballsInRange(draw)) {
            draws.clear();
            const QString period = query.value(0).toString();
            fail((readable ? OutOfRangeRowText : NoWholeNumberRowText).arg(period));
            m_badPeriod = period;
            return false;
        }
        draws.push_back(draw);
    }
    // next() also returns false when fetching fails, so the loop's end is checked for an error.
    if (query.lastError().isValid()) {
        draws.clear();
        return fail(query.lastError());
    }
    return true;
}

int DrawStore::count()
{
    // -1 on any failure keeps it distinct from an empty table's 0.
    if (!usable())
        return -1;
    QSqlQuery query(SqlConnections::find(m_connection));
    if (!m_wait.run(query, CountRows) || !query.next()) {
        fail(query.lastError());
        return -1;
    }
    return query.value(0).toInt();
}

bool DrawStore::find(int period, DrawRecord& draw)
{
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    if (!m_wait.run(query, SelectOne, [&] { query.addBindValue(period); }))
        return fail(query.lastError());
    // A period that is not stored gives false with m_error left empty by usable(). A failure gives
    // false with a message, so callers can tell the two apart.
    if (!query.next())
        return false;
    // Unlike all(), this read does not test the ball ranges.
    if (!readDraw(query, draw))
        return fail(NoWholeNumberRowText.arg(period));
    return true;
}

bool DrawStore::insert(const DrawRecord& draw)
{
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    if (!m_wait.run(query, InsertRow, [&] { bindDraw(query, draw); }))
        return fail(query.lastError());
    return true;
}

bool DrawStore::update(const DrawRecord& draw)
{
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    const auto bind = [&] {
        for (int i = 1; i < 8; ++i)
            query.addBindValue(draw[i]);
        query.addBindValue(draw[0]);
    };
    if (!m_wait.run(query, UpdateRow, bind))
        return fail(query.lastError());
    // No affected row means the period is not stored. Balls out of range fail earlier, on the
    // CHECK code 275.
    if (query.numRowsAffected() != 1)
        return fail(NotStoredText.arg(draw[0]));
    return true;
}

bool DrawStore::remove(int period)
{
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    if (!m_wait.run(query, DeleteRow, [&] { query.addBindValue(period); }))
        return fail(query.lastError());
    // Removing a period that is not there is reported, not passed over silently.
    if (query.numRowsAffected() != 1)
        return fail(NotStoredText.arg(period));
    return true;
}

// All draws go in one transaction with INSERT OR REPLACE, so stored periods are overwritten. The
// first draw that fails stops the loop, and the rollback below undoes every earlier one. An empty
// list commits an empty transaction and returns true.
bool DrawStore::storeMany(const std::vector<DrawRecord>& draws)
{
    if (!usable())
        return false;
    QSqlDatabase db = SqlConnections::find(m_connection);
    if (!db.transaction())
        return fail(db.lastError());
    QSqlError error;
    int failedPeriod = 0;
    {
        QSqlQuery query(db);
        if (!m_wait.prepare(query, ReplaceRow)) {
            error = query.lastError();
        } else {
            for (const DrawRecord& draw : draws) {
                bindDraw(query, draw);
                if (!m_wait.exec(query)) {
                    error = query.lastError();
                    failedPeriod = draw[0];
                    break;
                }
            }
        }
    }
    if (!error.isValid() && m_wait.commit(db, error))
        return true;
    // A failed commit also lands here and is rolled back.
    db.rollback();
    fail(error);
    // A full disk or a file that may not be written is no fault of the draw it stopped at.
    if (failedPeriod != 0 && SqlErrorText::known(error).isEmpty())
        m_error = DrawFailedText.arg(failedPeriod).arg(m_error);
    return false;
}

// These three let a caller group several insert, update or remove calls; each still begins with
// usable().
bool DrawStore::transaction()
{
    if (!usable())
        return false;
    QSqlDatabase db = SqlConnections::find(m_connection);
    return db.transaction() || fail(db.lastError());
}

bool DrawStore::commit()
{
    if (!usable())
        return false;
    QSqlDatabase db = SqlConnections::find(m_connection);
    QSqlError error;
    return m_wait.commit(db, error) || fail(error);
}

bool DrawStore::rollback()
{
    if (!usable())
        return false;
    QSqlDatabase db = SqlConnections::find(m_connection);
    return db.rollback() || fail(db.lastError());
}
