#pragma once

#include <QString>

// Another connection to an SQLite file that holds its write lock while the object lives, as a second
// program writing to the draw database would: others may read, but every write waits and then fails. An
// exclusive lock keeps readers out too, as a program in the middle of its commit does. A read lock, as a
// program in the middle of reading holds, lets others write but keeps their commit waiting.
class DatabaseLock
{
public:
    enum class Mode { Write, Exclusive, Read };
    explicit DatabaseLock(const QString& path, Mode mode = Mode::Write);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    bool isLocked() const { return m_locked; }

private:
    QString m_connection;
    bool m_locked = false;
};
