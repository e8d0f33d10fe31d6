/*
 * Keeps the process's one 32-bit linear congruential seed in an atomic, and draws each number by
 * advancing it with a compare-and-exchange.
 */
#include "platform/ProcessRandom.h"

#include <atomic>
#include <chrono>

namespace ProcessRandom {

namespace {

std::atomic<uint32_t> g_seed{0};

} // namespace

uint32_t seed()
{
    return g_seed.load(std::memory_order_relaxed);
}

void setSeed(uint32_t value)
{
    g_seed.store(value, std::memory_order_relaxed);
}

int32_t next(int32_t range)
{
    // One atomic step, so two threads never draw from the same seed.
    uint32_t current = g_seed.load(std::memory_order_relaxed);
    uint32_t advanced = 0;
    do {
        // On a lost race, compare_exchange_weak reloads current, so the step is recomputed from
        // the seed the other thread stored.
        advanced = current * 134775813u + 1u;
    } while (!g_seed.compare_exchange_weak(current, advanced, std::memory_order_relaxed));
    // This scales the seed into range. For a seed of 0x80000000 and a range of 10, the product is
    // 5 × 2^32, which gives 5.
    return int32_t(uint32_t((uint64_t(advanced) * uint64_t(uint32_t(range))) >> 32));
}

void randomize()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    setSeed(uint32_t(uint64_t(ticks)));
}

} // namespace ProcessRandom
