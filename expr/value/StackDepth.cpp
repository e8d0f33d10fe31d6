#include "expr/value/StackDepth.h"

#include <cstddef>
#include <pthread.h>

namespace expr {

namespace {

// Room for the deepest work between two checks and for an exception's unwinding; frames are far larger under
// AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t Reserve = 1024 * 1024;
#else
constexpr std::size_t Reserve = 256 * 1024;
#endif

// The lowest address of this thread's stack, which grows down to it; none where it cannot be told.
const char* stackLow()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return nullptr;
    void* address = nullptr;
    std::size_t size = 0;
    const char* low = nullptr;
    if (pthread_attr_getstack(&attributes, &address, &size) == 0)
        low = static_cast<const char*>(address);
    pthread_attr_destroy(&attributes);
    return low;
}

// Filled at the first check of the thread: plain thread-locals are read without the call that a thread-local
// with a constructor costs on every read, and every run checks.
constinit thread_local const char* t_stackLow = nullptr;
constinit thread_local bool t_stackKnown = false;

} // namespace

bool StackNearlyFull()
{
    if (!t_stackKnown) {
        t_stackLow = stackLow();
        t_stackKnown = true;
    }
    if (!t_stackLow)
        return false;
    // The frame address is on the real stack even where a sanitizer keeps locals elsewhere.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    return here < t_stackLow + Reserve;
}

} // namespace expr
