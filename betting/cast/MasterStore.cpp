/*
 * Keeps matrix formulas in an SQLite table keyed by three integers, each store on its own named
 * connection in SqlConnections. open() checks the path, opens the file, creates the table if asked
 * and confirms that the table exists, closing again on any failure. Every read and write first
 * passes usable(), and its statements go through m_wait so they wait out a lock. A failure builds
 * m_error from the file name and a detail and returns false.
 */
#include "betting/cast/MasterStore.h"

#include "platform/SqlConnections.h"
#include "platform/SqlErrorText.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace {

const QString Driver = QStringLiteral("QSQLITE");
const QString FileFailedText = QStringLiteral("矩阵公式文件出错：");
// What follows the file's name when the failure is the store's own.
const QString NotOpenText = QStringLiteral("文件没有打开。");
const QString MissingText = QStringLiteral("文件不存在。");
const QString NotAFileText = QStringLiteral("同名的不是普通文件。");
const QString NoTableText = QStringLiteral("文件中没有矩阵公式表 master。");

// Column names stand unquoted: SQLite reads a double-quoted name that matches no column as a text literal,
// so a table that lacks a column would answer with its name instead of failing.
const QString CreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS master ("
                                           "选择 INTEGER NOT NULL, 选中 INTEGER NOT NULL, "
                                           "保中 INTEGER NOT NULL, 矩阵 TEXT NOT NULL)");
// Counts the tables with the bound name in SQLite's own catalogue; open() takes exactly 1 as
// present.
const QString TableExists = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
const QString SelectKeys = QStringLiteral("SELECT 选择, 选中, 保中 FROM master ORDER BY 选择, 选中, 保中");
const QString SelectOne = QStringLiteral("SELECT 矩阵 FROM master WHERE 选择 = ? AND 选中 = ? AND 保中 = ?");
const QString DeleteKey = QStringLiteral("DELETE FROM master WHERE 选择 = ? AND 选中 = ? AND 保中 = ?");
const QString InsertRow = QStringLiteral("INSERT INTO master (选择, 选中, 保中, 矩阵) VALUES (?, ?, ?, ?)");

// Numbers the connections across all stores, atomically so stores made on different threads get
// distinct names; the post-increment makes the first name MasterStore-0 and the second
// MasterStore-1.
std::atomic<quint64> s_nextConnection{0};

void bindKey(QSqlQuery& query, const MasterKey& key)
{
    query.addBindValue(key.choose);
    query.addBindValue(key.hit);
    query.addBindValue(key.guaranteed);
}

} // namespace

QString masterKeyText(const MasterKey& key)
{
    return QStringLiteral("(选择=%1) (选中=%2) (保中=%3)").arg(key.choose).arg(key.hit).arg(key.guaranteed);
}

MasterStore::MasterStore() : m_connection(QStringLiteral("MasterStore-%1").arg(s_nextConnection++)) {}

MasterStore::~MasterStore()
{
    close();
}

bool MasterStore::fail(const QString& detail)
{
    // For example, path /d/m.db and MissingText give the file-failed text, then /d/m.db, two
    // CRLFs, then the missing text.
    m_error = FileFailedText + m_path + QStringLiteral("\r\n\r\n") + detail;
    return false;
}

bool MasterStore::fail(const QSqlError& error)
{
    return fail(SqlErrorText::forUser(error, SqlErrorText::systemError(SqlConnections::find(m_connection))));
}

bool MasterStore::usable()
{
    m_error.clear();
    // Calls made from the breath itself, while a statement waits for a lock, fail as locked rather
    // than run.
    if (m_wait.breathing())
        return fail(SqlBusyWait::LockedText);
    return isOpen() || fail(NotOpenText);
}

bool MasterStore::open(const QString& path, bool create)
{
    // Closing first drops any earlier connection, and m_path is set before the checks so every
    // message names the new file.
    close();
    m_error.clear();
    m_path = path;
    const QFileInfo info(path);
    // SQLite would create a missing file on open; the formula database is shipped, never made here.
    if (!create && !info.isFile())
        return fail(MissingText);
    if (info.exists() && !info.isFile())
        return fail(NotAFileText);

    bool ok = false;
    {
        // The database and query handles live in this inner scope so they are gone before close()
        // removes the connection on failure.
        QSqlDatabase db = SqlConnections::add(Driver, m_connection);
        db.setDatabaseName(path);
        db.setConnectOptions(SqlBusyWait::connectOptions());
        if (!db.open()) {
            fail(db.lastError());
        } else {
            // A file that is not a database fails in the first statement, not on open; a locked one waits there.
            QSqlQuery query(db);
            // With create, the table is made first; the existence check then runs in either mode,
            // so a freshly created table counts as present.
            if (create && !m_wait.run(query, CreateTable))
                fail(query.lastError());
            else if (!m_wait.run(query, TableExists, [&query] { query.addBindValue(QStringLiteral("master")); }) ||
                     !query.next())
                fail(query.lastError());
            else if (query.value(0).toInt() != 1)
                fail(NoTableText);
            else
                ok = true;
        }
    }
    if (!ok)
        close();
    return ok;
}

bool MasterStore::isOpen() const
{
    return SqlConnections::contains(m_connection) && SqlConnections::find(m_connection).isOpen();
}

void MasterStore::close()
{
    if (!SqlConnections::contains(m_connection))
        return;
    {
        QSqlDatabase db = SqlConnections::find(m_connection);
        db.close();
    }
    SqlConnections::remove(m_connection);
}

bool MasterStore::keys(std::vector<MasterKey>& keys)
{
    keys.clear();
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    query.setForwardOnly(true);
    if (!m_wait.run(query, SelectKeys))
        return fail(query.lastError());
    while (query.next())
        keys.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
    // An error met while stepping through the rows discards the keys read so far, so the caller
    // gets all of them or none.
    if (query.lastError().isValid()) {
        keys.clear();
        return fail(query.lastError());
    }
    return true;
}

bool MasterStore::find(const MasterKey& key, QString& text)
{
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    query.setForwardOnly(true);
    if (!m_wait.run(query, SelectOne, [&] { bindKey(query, key); }))
        return fail(query.lastError());
    // No row and no error is a plain miss: the call returns false with lastError() left empty by
    // usable().
    if (!query.next()) {
        if (query.lastError().isValid())
            return fail(query.lastError());
        return false;
    }
    text = query.value(0).toString();
    return true;
}

bool MasterStore::commit(const MasterKey& key, const QString& text)
{
    // Goes through storeMany so that the delete and the insert for one key share one transaction.
    return storeMany({MasterFormula{key, text}});
}

bool MasterStore::remove(const MasterKey& key)
{
    if (!usable())
        return false;
    QSqlQuery query(SqlConnections::find(m_connection));
    if (!m_wait.run(query, DeleteKey, [&] { bindKey(query, key); }))
        return fail(query.lastError());
    return true;
}

bool MasterStore::storeMany(const std::vector<MasterFormula>& formulas)
{
    if (!usable())
        return false;
    QSqlDatabase db = SqlConnections::find(m_connection);
    if (!db.transaction())
        return fail(db.lastError());
    if (!replaceInTransaction(formulas)) {
        db.rollback();
        return false;
    }
    QSqlError error;
    // The commit itself may meet a lock, so it also waits through m_wait before it fails and rolls
    // back.
    if (!m_wait.commit(db, error)) {
        db.rollback();
        return fail(error);
    }
    return true;
}

bool MasterStore::replaceInTransaction(const std::vector<MasterFormula>& formulas)
{
    // The queries are prepared once and rebound for each formula; erasing before each insert
    // leaves one row per key, so a key given twice keeps only the later text.
    QSqlDatabase db = SqlConnections::find(m_connection);
    QSqlQuery erase(db);
    QSqlQuery insert(db);
    if (!m_wait.prepare(erase, DeleteKey))
        return fail(erase.lastError());
    if (!m_wait.prepare(insert, InsertRow))
        return fail(insert.lastError());
    for (const MasterFormula& formula : formulas) {
        bindKey(erase, formula.key);
        if (!m_wait.exec(erase))
            return fail(erase.lastError());
        bindKey(insert, formula.key);
        insert.addBindValue(formula.text);
        if (!m_wait.exec(insert))
            return fail(insert.lastError());
    }
    return true;
}
