#include "core/numberText.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

namespace {

// The texts of First … First + Count − 1, each in a slot of Width characters ending in a NUL, viewed in place:
// copies of such a text share the table and touch no counter, as a grid of thousands of numbers copies each text
// twice. Digits: the least number of digits written (leading zeros).
template <int First, int Count, int Width, int Digits> class NumberTable
{
public:
    NumberTable()
    {
        for (int n = First; n < First + Count; ++n) {
            char16_t* slot = m_chars.data() + std::size_t(n - First) * Width;
            int length = 0;
            char16_t digits[Width];
            for (int v = n < 0 ? -n : n; v > 0 || length < Digits || length == 0; v /= 10)
                digits[length++] = char16_t(u'0' + v % 10);
            if (n < 0)
                digits[length++] = u'-';
            for (int k = 0; k < length; ++k)
                slot[k] = digits[length - 1 - k];
            slot[length] = u'\0';
            m_lengths[std::size_t(n - First)] = length;
        }
    }
    bool holds(int n) const { return n >= First && n < First + Count; }
    int indexOf(const QString& text) const
    {
        const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
        const std::less<const char16_t*> before;
        if (before(chars, m_chars.data()) || !before(chars, m_chars.data() + m_chars.size()))
            return -1;
        const std::size_t offset = std::size_t(chars - m_chars.data());
        const std::size_t index = offset / Width;
        return offset % Width == 0 && text.size() == m_lengths[index] ? int(index) : -1;
    }
    QString text(int n) const
    {
        return QString::fromRawData(reinterpret_cast<const QChar*>(m_chars.data() + std::size_t(n - First) * Width),
                                    m_lengths[std::size_t(n - First)]);
    }

private:
    std::array<char16_t, std::size_t(Count) * Width> m_chars{};
    std::array<int, Count> m_lengths{};
};

} // namespace

QString TwoDigitText(int number)
{
    static const NumberTable<0, 100, 3, 2> table;
    return table.holds(number) ? table.text(number) : QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

namespace {
using SharedNumbers = NumberTable<-999, 1999, 5, 1>;

const SharedNumbers& sharedNumbers()
{
    static const SharedNumbers table;
    return table;
}
} // namespace

namespace {

// The texts of 1000 … 99999 (omissions and counts over long histories), viewed in place like the small ones; made
// a block of a thousand at a time when first asked for, and kept for the life of the program.
class LargeNumbers
{
public:
    static bool holds(int n) { return n >= First && n <= Last; }
    QString text(int n)
    {
        const int block = n / BlockSize - First / BlockSize;
        const char16_t* slot = blockChars(block) + std::size_t(n % BlockSize) * Width;
        return QString::fromRawData(reinterpret_cast<const QChar*>(slot), n < 10000 ? 4 : 5);
    }

private:
    static constexpr int First = 1000;
    static constexpr int Last = 99999;
    static constexpr int BlockSize = 1000;
    static constexpr int Width = 6; // five digits and a NUL

    const char16_t* blockChars(int block)
    {
        std::atomic<const char16_t*>& made = m_blocks[std::size_t(block)];
        if (const char16_t* chars = made.load(std::memory_order_acquire))
            return chars;
        const std::lock_guard lock(m_making);
        if (const char16_t* chars = made.load(std::memory_order_relaxed))
            return chars;
        auto* chars = new char16_t[std::size_t(BlockSize) * Width]{};
        const int first = First + block * BlockSize;
        for (int i = 0; i < BlockSize; ++i) {
            char16_t* slot = chars + std::size_t(i) * Width;
            const int length = first + i < 10000 ? 4 : 5;
            for (int k = length - 1, v = first + i; k >= 0; --k, v /= 10)
                slot[k] = char16_t(u'0' + v % 10);
        }
        made.store(chars, std::memory_order_release);
        return chars;
    }

    std::array<std::atomic<const char16_t*>, (Last + 1 - First) / BlockSize> m_blocks{};
    std::mutex m_making;
};

} // namespace

QString NumberText(int number)
{
    const SharedNumbers& table = sharedNumbers();
    if (table.holds(number))
        return table.text(number);
    static LargeNumbers large;
    return LargeNumbers::holds(number) ? large.text(number) : QString::number(number);
}

int SharedNumberTextIndex(const QString& text)
{
    return sharedNumbers().indexOf(text);
}
