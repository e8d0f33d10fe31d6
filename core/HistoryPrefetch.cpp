/*
 * Starts readHistory on its own thread through std::async at construction. take() hands its result
 * over once, since get() leaves the future invalid, and the destructor waits for a reader still
 * running; a failed open or read gives null.
 */
#include "core/HistoryPrefetch.h"

#include "core/DrawStore.h"

namespace {

std::shared_ptr<const DrawHistoryData> readHistory(const QString& path)
{
    DrawStore store;
    std::vector<DrawRecord> draws;
    if (!store.open(path) || !store.all(draws))
        return nullptr;
    return std::make_shared<const DrawHistoryData>(DrawHistoryData::build(draws));
}

} // namespace

HistoryPrefetch::HistoryPrefetch(const QString& databasePath)
    : m_history(std::async(std::launch::async, readHistory, databasePath))
{
}

HistoryPrefetch::~HistoryPrefetch()
{
    if (m_history.valid())
        m_history.wait();
}

std::shared_ptr<const DrawHistoryData> HistoryPrefetch::take()
{
    return m_history.valid() ? m_history.get() : nullptr;
}
