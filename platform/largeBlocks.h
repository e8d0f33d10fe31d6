#pragma once

#include <cstddef>
#include <vector>

// Fresh memory costs a fault per page at its first write, which in some virtual machines costs far more than
// filling the page. A block of many megabytes that is about to be filled is asked to be mapped in large pages
// (one fault per 2 MiB); smaller blocks, and systems without the advice, are left as they are.
void adviseLargeBlock(void* data, std::size_t bytes);

// Gives back the pages wholly inside [data, data + bytes) of a block that stays allocated but whose contents
// there are no longer needed: they read as zeros afterwards. Pages shared with anything else are left alone.
void releasePages(void* data, std::size_t bytes);

// Maps the pages wholly inside [data, data + bytes) now, ready to be written, so their first-touch cost is paid
// by the calling thread (several threads can share out one block). Where the system cannot, nothing happens and
// the pages are mapped at their first write as usual.
void populatePages(void* data, std::size_t bytes);

// Room for exactly n elements in an empty vector, advised before anything is written to it.
template <typename T>
void reserveLarge(std::vector<T>& v, std::size_t n)
{
    v.reserve(n);
    adviseLargeBlock(v.data(), n * sizeof(T));
}
