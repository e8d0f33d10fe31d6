#pragma once

#include "core/DrawHistory.h"

#include <QString>
#include <future>
#include <memory>

// Reads the draw history on a worker thread of its own, for the program's start: the window is built while
// the draw table is read. The reader opens a connection of its own and closes it before it ends.
class HistoryPrefetch
{
public:
    explicit HistoryPrefetch(const QString& databasePath);
    // Waits for the reader.
    ~HistoryPrefetch();
    HistoryPrefetch(const HistoryPrefetch&) = delete;
    HistoryPrefetch& operator=(const HistoryPrefetch&) = delete;

    // The history that was read, null when the file could not be opened or read; waits for the reader.
    // Only the first call gives the history.
    std::shared_ptr<const DrawHistoryData> take();

private:
    std::future<std::shared_ptr<const DrawHistoryData>> m_history;
};
