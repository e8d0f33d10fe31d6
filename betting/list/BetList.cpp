/*
 * Writes bets as fixed 20-character text through a table of digit pairs, and gives BetList its
 * copy-on-write store. Each change goes through writable, which copies a store other lists still
 * hold before touching it. An empty list holds no store, so removals drop the pointer once nothing
 * is left and readers count a null store as zero bets.
 */
#include "betting/list/BetList.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Holds the two ASCII digits of each value 0 … 99 side by side: 7 sits at offsets 14 and 15 as
// "07".
constexpr auto TwoDigits = [] {
    std::array<char, 200> digits{};
    for (int i = 0; i < 100; ++i) {
        digits[2 * i] = char('0' + i / 10);
        digits[2 * i + 1] = char('0' + i % 10);
    }
    return digits;
}();

inline void writeTwoDigits(unsigned value, char* out)
{
    // A value above 99 keeps only its last two digits: 105 is written as "05".
    std::memcpy(out, &TwoDigits[2 * (value % 100)], 2);
}

} // namespace

void writeBetLine(const Bet& bet, char* out)
{
    // Red i takes offsets 3i and 3i+1 with its separator at 3i+2; reds 1 … 6 and blue 7 give
    // "01-02-03-04-05-06+07", the blue at offsets 18 and 19.
    for (int i = 0; i < 6; ++i) {
        writeTwoDigits(bet.reds[i], out + 3 * i);
        out[3 * i + 2] = i < 5 ? '-' : '+';
    }
    writeTwoDigits(bet.blue, out + 18);
}

QString formatBetLine(const Bet& bet)
{
    char text[BetLineLength];
    writeBetLine(bet, text);
    return QString::fromLatin1(text, BetLineLength);
}

BetList::BetList(std::vector<Bet>&& bets)
{
    if (!bets.empty())
        m_bets = std::make_shared<std::vector<Bet>>(std::move(bets));
}

const Bet& BetList::at(qint64 index) const
{
    Q_ASSERT(index >= 0 && index < count());
    return (*m_bets)[std::size_t(index)];
}

const Bet* BetList::begin() const
{
    return m_bets ? m_bets->data() : nullptr;
}

qint64 BetList::indexOf(const Bet& bet, qint64 from) const
{
    // A negative from is treated as 0.
    for (qint64 i = std::max<qint64>(from, 0); i < count(); ++i)
        if (sameBet(at(i), bet))
            return i;
    return -1;
}

std::vector<Bet>& BetList::writable()
{
    if (!m_bets)
        m_bets = std::make_shared<std::vector<Bet>>();
    else if (m_bets.use_count() > 1)
        m_bets = std::make_shared<std::vector<Bet>>(*m_bets);
    return *m_bets;
}

void BetList::append(const Bet& bet)
{
    writable().push_back(bet);
}

void BetList::append(const Bet* first, const Bet* last)
{
    if (first == last)
        return;
    std::vector<Bet>& bets = writable();
    bets.insert(bets.end(), first, last);
}

void BetList::removeAt(qint64 index)
{
    Q_ASSERT(index >= 0 && index < count());
    std::vector<Bet>& bets = writable();
    bets.erase(bets.begin() + index);
    if (bets.empty())
        m_bets.reset();
}

void BetList::removeIndexes(std::span<const qint64> indexes)
{
    const qint64 n = count();
    std::vector<bool> removed(std::size_t(n), false);
    bool any = false;
    // Repeated indexes set the same mark, so each bet is dropped once; indexes outside 0 … n−1 are
    // skipped.
    for (qint64 index : indexes) {
        if (index >= 0 && index < n) {
            removed[std::size_t(index)] = true;
            any = true;
        }
    }
    if (!any)
        return;
    // A shared store is left to its other holders: the kept bets go to a new one.
    std::vector<Bet> kept;
    kept.reserve(std::size_t(n));
    for (qint64 i = 0; i < n; ++i) {
        if (!removed[std::size_t(i)])
            kept.push_back((*m_bets)[std::size_t(i)]);
    }
    if (kept.empty())
        m_bets.reset();
    else
        m_bets = std::make_shared<std::vector<Bet>>(std::move(kept));
}

void BetList::reserve(qint64 n)
{
    if (n <= 0)
        return;
    if (m_bets && m_bets.use_count() > 1) {
        // A shared store that already has room for n bets stays shared; no copy is made.
        if (n <= count())
            return;
        // Reserving before assigning gives the private copy its full room in one allocation
        // instead of growing later.
        auto copy = std::make_shared<std::vector<Bet>>();
        copy->reserve(std::size_t(n));
        copy->assign(m_bets->begin(), m_bets->end());
        m_bets = std::move(copy);
        return;
    }
    writable().reserve(std::size_t(n));
}

void BetList::squeeze()
{
    if (m_bets && m_bets.use_count() == 1)
        m_bets->shrink_to_fit();
}

QString BetList::toText() const
{
    QString text;
    text.reserve(count() * (BetLineLength + 1));
    for (const Bet& bet : *this) {
        text += formatBetLine(bet);
        text += u'\n';
    }
    return text;
}
