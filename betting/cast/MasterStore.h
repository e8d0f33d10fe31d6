#pragma once

#include "platform/SqlBusyWait.h"

#include <QString>
#include <functional>
#include <vector>

class QSqlError;

// The triple that names a matrix formula: picked reds (选择), winning reds among them (选中), hits promised
// in at least one bet (保中).
struct MasterKey
{
    int choose = 0;
    int hit = 0;
    int guaranteed = 0;
    bool operator==(const MasterKey&) const = default;
};

struct MasterFormula
{
    MasterKey key;
    QString text; // lines of six positions, as stored
};

// "(选择=a) (选中=b) (保中=c)", the name of a formula in lists.
QString masterKeyText(const MasterKey& key);

// The formula table `master` (选择, 选中, 保中, 矩阵) in an SQLite file. Every statement binds its values;
// a failing statement leaves an error text that names the file. A store belongs to the thread that opened it.
// Every statement, and the open, waits for a lock another program holds (SqlBusyWait) before it fails.
class MasterStore
{
public:
    MasterStore();
    ~MasterStore();
    MasterStore(const MasterStore&) = delete;
    MasterStore& operator=(const MasterStore&) = delete;

    // Opens an existing formula database (false when the file is missing or holds no table `master`);
    // with create, makes the file and the table when missing.
    bool open(const QString& path, bool create = false);
    bool isOpen() const;
    void close();
    QString path() const { return m_path; }
    QString lastError() const { return m_error; }

    // Run between the short waits for a lock; a call into the store that the breath makes fails as locked.
    void setBusyBreath(std::function<void()> breath) { m_wait.setBreath(std::move(breath)); }
    // Told when a statement starts waiting for a lock (true) and when the wait has ended (false).
    void setBusyNotice(std::function<void(bool waiting)> notice) { m_wait.setNotice(std::move(notice)); }

    // Every key, ordered by 选择, 选中, 保中.
    bool keys(std::vector<MasterKey>& keys);
    // True and the text when the key has a formula; false when it has none or on failure (then lastError()
    // is not empty).
    bool find(const MasterKey& key, QString& text);
    // Replaces every formula of the key by this text, stored verbatim; on failure the old one stays.
    bool commit(const MasterKey& key, const QString& text);
    // Deletes every formula of the key (none is no failure).
    bool remove(const MasterKey& key);
    // Commits every formula in one transaction; on failure nothing of it is stored.
    bool storeMany(const std::vector<MasterFormula>& formulas);

private:
    bool fail(const QString& detail);
    // SQLite's own text for a lock ("database is locked") is replaced by the one the user is shown.
    bool fail(const QSqlError& error);
    // Clears the last failure; false (and the failure) when the database is not open or the call comes from
    // the breath.
    bool usable();
    bool replaceInTransaction(const std::vector<MasterFormula>& formulas);

    QString m_connection;
    QString m_path;
    QString m_error;
    SqlBusyWait m_wait;
};
