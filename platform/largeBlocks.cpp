#include "platform/largeBlocks.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void adviseLargeBlock(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    // Only the whole large pages inside the block: the advice covers whole pages, and the allocator's own
    // bookkeeping around the block must keep its pages as they are.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(Large - 1);
    if (data && end > begin + Large)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

namespace {

// The whole pages inside [data, data + bytes) given to madvise with the advice; nothing when there are none.
void advisePages(void* data, std::size_t bytes, int advice)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (data && end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

} // namespace

void releasePages(void* data, std::size_t bytes)
{
    advisePages(data, bytes, MADV_DONTNEED);
}

void populatePages(void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    advisePages(data, bytes, MADV_POPULATE_WRITE); // older kernels refuse it: then the first write maps the page
#else
    (void)data;
    (void)bytes;
#endif
}
