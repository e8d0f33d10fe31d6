#pragma once

#include "betting/list/Bet.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// A set of bets by their numbers (betKey), open addressing with linear probing. Made for de-duplicating
// lists of many millions of bets: batches are looked up with the next slots fetched ahead.
class BetKeySet
{
public:
    // Room for n bets without growing.
    void reserve(qint64 n);
    qint64 count() const { return m_count; }

    bool insert(const Bet& bet); // false when an equal bet is in the set already
    bool contains(const Bet& bet) const;
    void insert(const Bet* first, const Bet* last);
    // As insert for each bet in order; fresh[i] is 1 when bet i was not in the set before (a repeat inside the
    // batch counts as in the set).
    void insert(const Bet* first, const Bet* last, std::uint8_t* fresh);

private:
    std::size_t slotOf(quint64 key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    bool insertKey(quint64 key);
    void rehash(std::size_t size);

    std::vector<quint64> m_slots; // 0 = free
    std::size_t m_mask = 0;
    int m_shift = 64;
    qint64 m_count = 0;
};
