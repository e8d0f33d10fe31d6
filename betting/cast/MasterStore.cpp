#include "betting/cast/MasterStore.h"

#include "platform/SqlConnections.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace {

const QString Driver = QStringLiteral("QSQLITE");
// Column names stand unquoted: SQLite reads a double-quoted name that matches no column as a text literal,
// so a table that lacks a column would answer with its name instead of failing.
const QString FileFailedText = QStringLiteral("矩阵公式文件出错：");
// A file kept locked by another program fails soon instead of freezing the window.
const QString ConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000");

const QString CreateTable = QStringLiteral("CREATE TABLE IF NOT EXISTS master ("
                                           "选择 INTEGER NOT NULL, 选中 INTEGER NOT NULL, "
                                           "保中 INTEGER NOT NULL, 矩阵 TEXT NOT NULL)");
const QString TableExists = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
const QString SelectKeys = QStringLiteral("SELECT 选择, 选中, 保中 FROM master ORDER BY 选择, 选中, 保中");
const QString SelectOne = QStringLiteral("SELECT 矩阵 FROM master WHERE 选择 = ? AND 选中 = ? AND 保中 = ?");
const QString DeleteKey = QStringLiteral("DELETE FROM master WHERE 选择 = ? AND 选中 = ? AND 保中 = ?");
const QString InsertRow = QStringLiteral("INSERT INTO master (选择, 选中, 保中, 矩阵) VALUES (?, ?, ?, ?)");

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
    m_error = FileFailedText + m_path + QStringLiteral("\r\n\r\n") + detail;
    return false;
}

bool MasterStore::open(const QString& path, bool create)
{
    close();
    m_error.clear();
    m_path = path;
    const QFileInfo info(path);
    // SQLite would create a missing file on open; the formula database is shipped, never made here.
    if (!create && !info.isFile())
        return fail(QStringLiteral("the file does not exist"));
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("not a file"));

    QString detail;
    {
        QSqlDatabase db = SqlConnections::add(Driver, m_connection);
        db.setDatabaseName(path);
        db.setConnectOptions(ConnectOptions);
        if (!db.open()) {
            detail = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (create && !query.exec(CreateTable)) {
                detail = query.lastError().text();
            } else if (!query.prepare(TableExists)) {
                // A file that is not a database fails here, not on open.
                detail = query.lastError().text();
            } else {
                query.addBindValue(QStringLiteral("master"));
                if (!query.exec() || !query.next())
                    detail = query.lastError().text();
                else if (query.value(0).toInt() != 1)
                    detail = QStringLiteral("no table master");
            }
        }
    }
    if (detail.isEmpty())
        return true;
    close();
    return fail(detail);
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
    m_error.clear();
    keys.clear();
    if (!isOpen())
        return fail(QStringLiteral("not open"));
    QSqlQuery query(SqlConnections::find(m_connection));
    query.setForwardOnly(true);
    if (!query.exec(SelectKeys))
        return fail(query.lastError().text());
    while (query.next())
        keys.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()});
    if (query.lastError().isValid()) {
        keys.clear();
        return fail(query.lastError().text());
    }
    return true;
}

bool MasterStore::find(const MasterKey& key, QString& text)
{
    m_error.clear();
    if (!isOpen())
        return fail(QStringLiteral("not open"));
    QSqlQuery query(SqlConnections::find(m_connection));
    query.setForwardOnly(true);
    if (!query.prepare(SelectOne))
        return fail(query.lastError().text());
    bindKey(query, key);
    if (!query.exec())
        return fail(query.lastError().text());
    if (!query.next()) {
        if (query.lastError().isValid())
            return fail(query.lastError().text());
        return false;
    }
    text = query.value(0).toString();
    return true;
}

bool MasterStore::commit(const MasterKey& key, const QString& text)
{
    return storeMany({MasterFormula{key, text}});
}

bool MasterStore::remove(const MasterKey& key)
{
    m_error.clear();
    if (!isOpen())
        return fail(QStringLiteral("not open"));
    QSqlQuery query(SqlConnections::find(m_connection));
    if (!query.prepare(DeleteKey))
        return fail(query.lastError().text());
    bindKey(query, key);
    if (!query.exec())
        return fail(query.lastError().text());
    return true;
}

bool MasterStore::storeMany(const std::vector<MasterFormula>& formulas)
{
    m_error.clear();
    if (!isOpen())
        return fail(QStringLiteral("not open"));
    QSqlDatabase db = SqlConnections::find(m_connection);
    if (!db.transaction())
        return fail(db.lastError().text());
    if (!replaceInTransaction(formulas)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        const QString detail = db.lastError().text();
        db.rollback();
        return fail(detail);
    }
    return true;
}

bool MasterStore::replaceInTransaction(const std::vector<MasterFormula>& formulas)
{
    QSqlDatabase db = SqlConnections::find(m_connection);
    QSqlQuery erase(db);
    QSqlQuery insert(db);
    if (!erase.prepare(DeleteKey))
        return fail(erase.lastError().text());
    if (!insert.prepare(InsertRow))
        return fail(insert.lastError().text());
    for (const MasterFormula& formula : formulas) {
        bindKey(erase, formula.key);
        if (!erase.exec())
            return fail(erase.lastError().text());
        bindKey(insert, formula.key);
        insert.addBindValue(formula.text);
        if (!insert.exec())
            return fail(insert.lastError().text());
    }
    return true;
}
