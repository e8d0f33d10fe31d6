/*
 * Keeps packed bet keys in a power-of-two table with linear probing, where a 0 slot is free and
 * betKey never yields 0. reserve keeps at most five slots in eight in use, so every probe loop
 * meets a free slot and ends. slotOf reads the top bits of a multiplicative hash, the width of
 * which rehash sets through m_shift.
 */
#include "betting/list/BetKeySet.h"

#include "betting/list/BetList.h"

#include <bit>

namespace {

constexpr std::size_t Ahead = 16;
constexpr std::size_t Batch = 256;

} // namespace

void BetKeySet::reserve(qint64 n)
{
    // At most five slots in eight are used.
    const std::size_t wanted = std::bit_ceil(std::size_t(std::max<qint64>(n, 8)) * 8 / 5 + 1);
    // Example: n = 8 gives 8 × 8 / 5 + 1 = 13, rounded up to 16 slots; the table only grows, never
    // shrinks.
    if (wanted > m_slots.size())
        rehash(wanted);
}

void BetKeySet::rehash(std::size_t size)
{
    std::vector<quint64> old;
    old.swap(m_slots);
    m_slots.assign(size, 0);
    m_mask = size - 1;
    // Keeps the top log2(size) bits of the hash: 16 slots give a shift of 60 and indexes 0 … 15.
    m_shift = 64 - std::countr_zero(size);
    m_count = 0;
    for (quint64 key : old)
        if (key)
            insertKey(key);
}

bool BetKeySet::insertKey(quint64 key)
{
    for (std::size_t i = slotOf(key);; i = (i + 1) & m_mask) {
        if (m_slots[i] == key)
            return false;
        if (m_slots[i] == 0) {
            m_slots[i] = key;
            ++m_count;
            return true;
        }
    }
}

bool BetKeySet::insert(const Bet& bet)
{
    reserve(m_count + 1);
    return insertKey(betKey(bet));
}

bool BetKeySet::contains(const Bet& bet) const
{
    if (m_slots.empty())
        return false;
    const quint64 key = betKey(bet);
    for (std::size_t i = slotOf(key);; i = (i + 1) & m_mask) {
        if (m_slots[i] == key)
            return true;
        if (m_slots[i] == 0)
            return false;
    }
}

void BetKeySet::insert(const Bet* first, const Bet* last)
{
    // The flags land in one scratch buffer reused for each batch and are not kept.
    std::vector<std::uint8_t> fresh(std::min<std::size_t>(Batch, std::size_t(last - first)));
    while (first != last) {
        const std::size_t n = std::min<std::size_t>(Batch, std::size_t(last - first));
        insert(first, first + n, fresh.data());
        first += n;
    }
}

void BetKeySet::insert(const Bet* first, const Bet* last, std::uint8_t* fresh)
{
    const std::size_t n = std::size_t(last - first);
    // Reserving for the whole range first means no rehash happens inside the loop, so prefetched
    // slots stay the ones probed.
    reserve(m_count + qint64(n));
    quint64 keys[Batch];
    for (std::size_t start = 0; start < n; start += Batch) {
        const std::size_t m = std::min(Batch, n - start);
        for (std::size_t i = 0; i < m; ++i)
            keys[i] = betKey(first[start + i]);
        // Random slots of a table of hundreds of megabytes: fetch a few ahead of the one being looked at.
        for (std::size_t i = 0; i < std::min(Ahead, m); ++i)
            __builtin_prefetch(&m_slots[slotOf(keys[i])]);
        for (std::size_t i = 0; i < m; ++i) {
            if (i + Ahead < m)
                __builtin_prefetch(&m_slots[slotOf(keys[i + Ahead])]);
            fresh[start + i] = insertKey(keys[i]) ? 1 : 0;
        }
    }
}
