/*
 * Builds and checks schemes that split the numbers 1 to 33 into named zones, and turns number
 * lists into and out of a 34-bit set whose bit n stands for number n. defaultScheme gives five
 * zones. checkRows and schemeFromRows take a scheme from edited rows of names and number lists.
 * The quick-selection buttons are listed in the same order as the indexes quickButtonSet takes.
 */
#include "schemes/areaZones.h"

#include "core/metrics.h"
#include "core/numberList.h"
#include "schemes/schemeTexts.h"

namespace AreaZones {

namespace {

// Bit 0 is never set; bits 1 to 33 follow keep.
template <typename Keep>
std::bitset<34> numbersWhere(Keep keep)
{
    std::bitset<34> set;
    for (int n = 1; n <= 33; ++n)
        set.set(size_t(n), keep(n));
    return set;
}

} // namespace

ComAreaFilter defaultScheme()
{
    ComAreaFilter scheme;
    scheme.Name = SchemeTexts::AreaDefaultName;
    scheme.aCount = 5;
    scheme.aName = {QStringLiteral("金"), QStringLiteral("木"), QStringLiteral("水"), QStringLiteral("火"),
                    QStringLiteral("土")};
    // The five lists split 1 to 33 by remainder modulo 5 (4, 3, 1, 2, then 0), so each number lies
    // in exactly one zone: 6+7+7+7+6 = 33.
    scheme.aNo[0] = QStringLiteral("4 9 14 19 24 29");
    scheme.aNo[1] = QStringLiteral("3 8 13 18 23 28 33");
    scheme.aNo[2] = QStringLiteral("1 6 11 16 21 26 31");
    scheme.aNo[3] = QStringLiteral("2 7 12 17 22 27 32");
    scheme.aNo[4] = QStringLiteral("5 10 15 20 25 30");
    return scheme;
}

RowProblem checkRows(const QStringList& names, const QStringList& numbers)
{
    // Only rows present in both lists are checked, and the first problem found is returned; an
    // empty RowProblem means every row passed.
    for (qsizetype row = 0; row < names.size() && row < numbers.size(); ++row) {
        if (names[row].trimmed().isEmpty())
            return {int(row), Field::Name, SchemeTexts::ZoneNameEmptyStatus};
        const QString list = numbers[row].trimmed();
        if (list.isEmpty())
            return {int(row), Field::Numbers, SchemeTexts::ZoneListEmptyStatus};
        // A non-empty list still fails when ParseNumberList, bounded to 1 to 33, counts no number
        // in it.
        if (ParseNumberList(list, 1, 33).Count == 0)
            return {int(row), Field::Numbers, SchemeTexts::ZoneListNoNumberStatus};
    }
    return {};
}

ComAreaFilter schemeFromRows(const QString& name, int count, const QStringList& names, const QStringList& numbers)
{
    ComAreaFilter scheme;
    scheme.Name = name.trimmed();
    scheme.aCount = count;
    // At most ten rows are copied, and none past count; a row missing from either list gives an
    // empty string through value(). aCount keeps count as passed.
    for (int z = 0; z < count && z < 10; ++z) {
        scheme.aName[size_t(z)] = names.value(z).trimmed();
        scheme.aNo[size_t(z)] = numbers.value(z).trimmed();
    }
    return scheme;
}

std::bitset<34> pickedNumbers(const QString& list)
{
    std::bitset<34> picked;
    // A number listed twice sets the same bit once.
    for (int n : ParseNumberList(list, 1, 33).Items)
        picked.set(size_t(n));
    return picked;
}

QString pickedText(const std::bitset<34>& picked)
{
    QStringList texts;
    for (int n = 1; n <= 33; ++n)
        if (picked.test(size_t(n)))
            texts << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return texts.join(QLatin1Char(' '));
}

const std::array<QuickButton, 11>& quickButtons()
{
    static const std::array<QuickButton, 11> buttons{{
        {QStringLiteral("SpeedButton1"), QStringLiteral("大"), QStringLiteral("选定全部大号")},
        {QStringLiteral("SpeedButton2"), QStringLiteral("小"), QStringLiteral("选定全部小号")},
        {QStringLiteral("SpeedButton3"), QStringLiteral("奇"), QStringLiteral("选定全部奇数")},
        {QStringLiteral("SpeedButton4"), QStringLiteral("偶"), QStringLiteral("选定全部偶数")},
        {QStringLiteral("SpeedButton5"), QStringLiteral("质"), QStringLiteral("选定全部质数")},
        {QStringLiteral("SpeedButton6"), QStringLiteral("合"), QStringLiteral("选定全部合数")},
        {QStringLiteral("SpeedButton7"), QStringLiteral("一"), QStringLiteral("选定一区号码")},
        {QStringLiteral("SpeedButton8"), QStringLiteral("二"), QStringLiteral("选定二区号码")},
        {QStringLiteral("SpeedButton9"), QStringLiteral("三"), QStringLiteral("选定三区号码")},
        {QStringLiteral("SpeedButton10"), QStringLiteral("清"), QStringLiteral("全部清除")},
        {QStringLiteral("SpeedButton11"), QStringLiteral("选"), QStringLiteral("全部选中")},
    }};
    return buttons;
}

std::bitset<34> quickButtonSet(int index)
{
    switch (index) {
    // Big numbers are 17 to 33 and small ones 1 to 16.
    case 0: return numbersWhere([](int n) { return n >= 17; });
    case 1: return numbersWhere([](int n) { return n <= 16; });
    case 2: return numbersWhere([](int n) { return n % 2 == 1; });
    case 3: return numbersWhere([](int n) { return n % 2 == 0; });
    case 4: return numbersWhere(IsPrimeNumber);
    // Every number IsPrimeNumber rejects is taken here.
    case 5: return numbersWhere([](int n) { return !IsPrimeNumber(n); });
    // The three zones are 1 to 11, 12 to 22 and 23 to 33.
    case 6: return numbersWhere([](int n) { return n <= 11; });
    case 7: return numbersWhere([](int n) { return n >= 12 && n <= 22; });
    case 8: return numbersWhere([](int n) { return n >= 23; });
    case 10: return numbersWhere([](int) { return true; });
    // Index 9, the clear button, falls here with any unknown index and gets the empty set.
    default: return {};
    }
}

} // namespace AreaZones
