#include "core/numberText.h"

#include <array>
#include <functional>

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

QString NumberText(int number)
{
    const SharedNumbers& table = sharedNumbers();
    return table.holds(number) ? table.text(number) : QString::number(number);
}

int SharedNumberTextIndex(const QString& text)
{
    return sharedNumbers().indexOf(text);
}
