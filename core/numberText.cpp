#include "core/numberText.h"

#include <array>

namespace {

// The texts of 0 … Count − 1, each in a slot of Width characters ending in a NUL, viewed in place: copies of
// such a text share the table and touch no counter, as a grid of thousands of numbers copies each text twice.
template <int Count, int Width, int Digits> class NumberTable
{
public:
    NumberTable()
    {
        for (int n = 0; n < Count; ++n) {
            char16_t* slot = m_chars.data() + std::size_t(n) * Width;
            int length = 0;
            char16_t digits[Width];
            for (int v = n; v > 0 || length < Digits || length == 0; v /= 10)
                digits[length++] = char16_t(u'0' + v % 10);
            for (int k = 0; k < length; ++k)
                slot[k] = digits[length - 1 - k];
            slot[length] = u'\0';
            m_lengths[std::size_t(n)] = length;
        }
    }
    QString text(int n) const
    {
        return QString::fromRawData(reinterpret_cast<const QChar*>(m_chars.data() + std::size_t(n) * Width),
                                    m_lengths[std::size_t(n)]);
    }

private:
    std::array<char16_t, std::size_t(Count) * Width> m_chars{};
    std::array<int, Count> m_lengths{};
};

} // namespace

QString TwoDigitText(int number)
{
    static const NumberTable<100, 3, 2> table;
    return number >= 0 && number < 100 ? table.text(number) : QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString NumberText(int number)
{
    static const NumberTable<1000, 4, 1> table;
    return number >= 0 && number < 1000 ? table.text(number) : QString::number(number);
}
