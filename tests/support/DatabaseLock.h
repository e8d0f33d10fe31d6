#pragma once

#include <QString>

// Another connection to an SQLite file that holds its write lock while the object lives, as a second
// program writing to the draw database would: others may read, but every write waits and then fails.
class DatabaseLock
{
public:
    explicit DatabaseLock(const QString& path);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    bool isLocked() const { return m_locked; }

private:
    QString m_connection;
    bool m_locked = false;
};
