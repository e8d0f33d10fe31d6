#pragma once

#include "core/DrawRecord.h"
#include "platform/SqlBusyWait.h"

#include <QString>
#include <functional>
#include <vector>

class QSqlError;

// The draw table `balls` (期号, 红球1 … 红球6, 蓝球) in an SQLite file. Every statement binds its values.
// A store belongs to the thread that opened it.
class DrawStore
{
public:
    DrawStore();
    ~DrawStore();
    DrawStore(const DrawStore&) = delete;
    DrawStore& operator=(const DrawStore&) = delete;

    // Opens an existing draw database (false when the file is missing or holds no table `balls`); with
    // create, makes the file and the table when missing.
    bool open(const QString& path, bool create = false);
    // Opens the draw database for the program's start: the table must exist and its rows be readable. An
    // empty table is a usable one: the history then starts empty and draws can be entered or imported.
    bool openForStart(const QString& path);
    bool isOpen() const;
    void close();
    QString lastError() const { return m_error; }
    // The last failure was another program holding the database locked (after the wait of SqlBusyWait::TimeoutMs).
    bool lastErrorIsBusy() const { return m_busy; }
    // The period (as stored) of the row that all() refused for a number outside its range or a value that is
    // no whole number (text, NULL, 6.5); empty for any other failure.
    QString lastBadPeriod() const { return m_badPeriod; }

    // The error a lock another program holds gives, as the user is told it.
    static inline const QString LockedText = SqlBusyWait::LockedText;
    // The store's own failures as the user is told them (lastError()); %1 is the file or the 期号.
    static inline const QString NotOpenText = QStringLiteral("开奖数据库没有打开。");
    static inline const QString NotFoundText = QStringLiteral("开奖数据库不存在：%1");
    static inline const QString NotAFileText = QStringLiteral("开奖数据库不是文件：%1");
    static inline const QString NoTableText = QStringLiteral("开奖数据库中没有开奖数据表 balls：%1");
    static inline const QString CannotOpenText = QStringLiteral("开奖数据库无法打开：%1");
    static inline const QString OutOfRangeRowText = QStringLiteral("开奖数据库有误：期号 %1 的号码超出范围。");
    static inline const QString NoWholeNumberRowText = QStringLiteral("开奖数据库有误：期号 %1 的数据不是整数。");
    static inline const QString NotStoredText = QStringLiteral("期号 %1 的开奖数据不在数据库中。");
    // A draw the table's checks refuse, and a period stored already.
    static inline const QString RefusedDrawText = QStringLiteral("开奖数据超出数据库允许的范围，无法保存。");
    static inline const QString StoredAlreadyText = QStringLiteral("该期号的开奖数据已在数据库中。");
    // Before the failure of the draw a batch stopped at.
    static inline const QString DrawFailedText = QStringLiteral("期号 %1：%2");

    // Every statement, and the open, waits for a lock another program holds (SqlBusyWait) before it fails.
    // Run between the short waits for a lock (the window lets its paint events run). A call into the store
    // that the breath makes fails as locked.
    void setBusyBreath(std::function<void()> breath) { m_wait.setBreath(std::move(breath)); }
    // Told that a statement has found the lock and starts its wait (true), before the first breath, and that the
    // wait has ended (false), before the statement's result is given: a window says why it is not answering.
    void setBusyNotice(std::function<void(bool waiting)> notice) { m_wait.setNotice(std::move(notice)); }

    // All draws ordered by 期号; false on a database failure, a value that is not a whole number or a ball outside
    // 1-33 (red) or 1-16 (blue): every table built from the history is indexed by these numbers.
    bool all(std::vector<DrawRecord>& draws);
    // Number of rows, -1 on failure.
    int count();
    // True and the row when the period exists; false when it does not or on failure (then lastError()
    // is not empty).
    bool find(int period, DrawRecord& draw);
    // Fails when the period is already stored.
    bool insert(const DrawRecord& draw);
    // Fails when the period is not stored.
    bool update(const DrawRecord& draw);
    // Fails when the period is not stored.
    bool remove(int period);
    // Inserts, or replaces the row of the same period, for every draw, in one transaction; on failure
    // nothing of it is stored. Not to be called inside transaction().
    bool storeMany(const std::vector<DrawRecord>& draws);

    bool transaction();
    bool commit();
    bool rollback();

private:
    bool fail(const QString& error);
    bool fail(const QSqlError& error);
    // Clears the last failure; false (and the failure) when the database is not open or the call comes from
    // the breath.
    bool usable();

    QString m_connection;
    QString m_error;
    bool m_busy = false;
    QString m_badPeriod;
    SqlBusyWait m_wait;
};
