#pragma once

#include <QString>
#include <functional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The wait of a store on the interface thread for a lock another program holds on its SQLite file. SQLite's own
// busy time-out would hold the thread for the whole wait, so the connection waits in short steps (connectOptions)
// and a statement is tried again, with the breath run between the tries, until TimeoutMs have passed.
class SqlBusyWait
{
public:
    static constexpr int TimeoutMs = 1000;
    static constexpr int StepMs = 20;
    // The connect options of a connection whose statements wait through this.
    static QString connectOptions();
    // The error a lock another program holds gives, as the user is told it.
    static inline const QString LockedText = QStringLiteral("数据库正被其他程序使用，请关闭该程序后重试。");
    // A window's status line while it waits.
    static inline const QString WaitingText = QStringLiteral("数据库正被其他程序使用，等待中...请稍候");

    // SQLITE_BUSY and SQLITE_LOCKED, also in their extended forms.
    static bool isBusy(const QSqlError& error);

    // Run between the short waits (a window lets its paint events run).
    void setBreath(std::function<void()> breath) { m_breath = std::move(breath); }
    // Told that a statement has found the lock and starts its wait (true), before the first breath, and that the
    // wait has ended (false), before the statement's result is given: a window says why it is not answering.
    void setNotice(std::function<void(bool waiting)> notice) { m_notice = std::move(notice); }
    // The breath is running: a store refuses calls then, as locked, rather than wait inside its own wait.
    bool breathing() const { return m_breathing; }

    // Runs step, again while error() reports a lock, until TimeoutMs have passed; true when a run succeeded.
    bool retry(const std::function<bool()>& step, const std::function<QSqlError()>& error);
    // Prepares sql, binds the values (bind, once prepared) and runs it, in one wait: on a fresh connection SQLite
    // reads the schema while it prepares the first statement, which a lock stops as it stops the statement.
    bool run(QSqlQuery& query, const QString& sql, const std::function<void()>& bind = {});
    // The two steps alone, for a statement prepared once and run with several bindings.
    bool prepare(QSqlQuery& query, const QString& sql);
    bool exec(QSqlQuery& query);
    // Commits the connection's open transaction as a statement: the driver's own commit reports a failed
    // COMMIT without SQLite's code, so a lock could not be told. The error is left in error.
    bool commit(const QSqlDatabase& db, QSqlError& error);

private:
    std::function<void()> m_breath;
    std::function<void(bool)> m_notice;
    bool m_breathing = false;
};
