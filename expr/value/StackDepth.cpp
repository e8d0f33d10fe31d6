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

struct ThreadStack
{
    const char* low = nullptr; // the lowest address of the stack, which grows down to it
    ThreadStack()
    {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return;
        void* address = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attributes, &address, &size) == 0)
            low = static_cast<const char*>(address);
        pthread_attr_destroy(&attributes);
    }
};

thread_local const ThreadStack t_stack;

} // namespace

bool StackNearlyFull()
{
    if (!t_stack.low)
        return false;
    // The frame address is on the real stack even where a sanitizer keeps locals elsewhere.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    return here < t_stack.low + Reserve;
}

} // namespace expr
