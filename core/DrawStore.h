#pragma once

#include "core/DrawRecord.h"

#include <QString>
#include <vector>

// The draw table `balls` (期号, 红球1 … 红球6, 蓝球) in an SQLite file. Every statement binds its values.
class DrawStore
{
public:
    DrawStore();
    ~DrawStore();
    DrawStore(const DrawStore&) = delete;
    DrawStore& operator=(const DrawStore&) = delete;

    // Opens an existing file; with create, makes the file and the table when missing.
    bool open(const QString& path, bool create = false);
    bool isOpen() const;
    void close();
    QString lastError() const { return m_error; }

    // All draws ordered by 期号; false on a database failure.
    bool all(std::vector<DrawRecord>& draws);
    int count();
    // True and the row when the period exists.
    bool find(int period, DrawRecord& draw);
    bool insert(const DrawRecord& draw);
    bool update(const DrawRecord& draw);
    bool remove(int period);
    // Inserts, or replaces the row of the same period, for every draw, in one transaction; on failure
    // nothing of it is stored.
    bool storeMany(const std::vector<DrawRecord>& draws);

    bool transaction();
    bool commit();
    bool rollback();

private:
    QString m_connection;
    QString m_error;
};
