#pragma once

#include "betting/list/Bet.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

// The bet text "NN-NN-NN-NN-NN-NN+NN": the six reds in the bet's own order and the blue, two digits each.
constexpr int BetLineLength = 20;
QString formatBetLine(const Bet& bet);
// Writes the 20 characters of the bet text to out (no terminator).
void writeBetLine(const Bet& bet, char* out);

// Two bets are equal when their texts are: reds in order and blue; the flag bits do not count.
inline bool sameBet(const Bet& a, const Bet& b)
{
    return a.reds == b.reds && a.blue == b.blue;
}
// The numbers of a bet packed in one integer, equal exactly for equal bets and never 0.
inline quint64 betKey(const Bet& bet)
{
    quint64 word;
    std::memcpy(&word, &bet, sizeof word);
    constexpr quint64 numbers = 0x00FFFFFFFFFFFFFFull; // the reds and the blue, not the flags
    constexpr quint64 marker = quint64(1) << 56;       // keeps every key, even of a zeroed bet, away from 0
    static_assert(sizeof(Bet) == sizeof(quint64) && offsetof(Bet, flags) == 7, "the flags are the last byte");
    return (word & numbers) | marker;
}

// The current bets in list order, repeats kept. Copies share one immutable store; a change to a shared
// store copies it first, so undo points and workers holding a copy never see the change and never pay for
// a copy of their own.
class BetList
{
public:
    BetList() = default;
    explicit BetList(std::vector<Bet>&& bets);

    qint64 count() const { return m_bets ? qint64(m_bets->size()) : 0; }
    bool isEmpty() const { return count() == 0; }
    const Bet& at(qint64 index) const;
    QString text(qint64 index) const { return formatBetLine(at(index)); }
    const Bet* begin() const;
    const Bet* end() const { return begin() + count(); }

    // Index of the first bet from `from` on equal to bet, -1 when none.
    qint64 indexOf(const Bet& bet, qint64 from = 0) const;

    void append(const Bet& bet);
    void append(const Bet* first, const Bet* last);
    void removeAt(qint64 index);
    // Removes the bets at the given indexes in one pass; order and repeats do not matter, indexes outside the
    // list are ignored.
    void removeIndexes(std::span<const qint64> indexes);
    void clear() { m_bets.reset(); }
    // Room for at least n bets in total (copies a shared store once instead of at the first append).
    void reserve(qint64 n);
    // Gives back unused room; a shared store is left alone.
    void squeeze();

    // True when both lists read the same store (an empty list has none).
    bool sharesStorageWith(const BetList& other) const { return m_bets && m_bets == other.m_bets; }
    // Bytes held by the store.
    qint64 storageBytes() const { return m_bets ? qint64(m_bets->capacity() * sizeof(Bet)) : 0; }

    // One bet text a line, "\n" after each; for tests and small lists.
    QString toText() const;

private:
    std::vector<Bet>& writable();

    std::shared_ptr<std::vector<Bet>> m_bets;
};
