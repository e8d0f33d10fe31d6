#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/filterTexts.h"

// The conditions that forbid reds together: a pair typed in, or any red of one list with any of another.

namespace {

const QString MutexGroupSwitch = QStringLiteral("ck_ComMutex");

template <class Params> auto& mutexPair(Params& p, int k)
{
    return k == 1 ? p.MutexPair1 : k == 2 ? p.MutexPair2 : p.MutexPair3;
}

} // namespace

void readMutexPair(ConditionReading& in, const FilterConditionRow& row)
{
    const int k = row.index;
    if (!in.checked(MutexGroupSwitch) || !in.on(*row.condition))
        return;
    const QString first = QStringLiteral("ED_ComMutex%1_1").arg(k);
    const QString second = QStringLiteral("ED_ComMutex%1_2").arg(k);
    if (in.text(first).trimmed().isEmpty() || in.text(second).trimmed().isEmpty())
        return;
    auto pairText = [](int v) {
        return v > 9 ? QString::number(v) + u'-' : QStringLiteral("0") + QString::number(v) + u'-';
    };
    mutexPair(in.params(), k) =
        MutexPairSlot{pairText(in.number(row.switchName, first)), pairText(in.number(row.switchName, second))};
}

void compileMutexPair(ChainCompiling& chain, const FilterConditionRow& row)
{
    const int k = row.index - 1;
    const MutexPairSlot& pair = mutexPair(chain.p, row.index);
    const bool blank = chain.f.mutexTexts[std::size_t(2 * k)].trimmed().isEmpty() ||
                       chain.f.mutexTexts[std::size_t(2 * k + 1)].trimmed().isEmpty();
    if (!chain.f.on(*row.condition) || blank || pair.First == pair.Second)
        return;
    auto redOf = [](const QString& s) {
        // Only "NN-" can stand in the bet text, and only as one red.
        if (s.size() == 3 && s[2] == u'-' && s[0] >= u'0' && s[0] <= u'9' && s[1] >= u'0' && s[1] <= u'9')
            return s.left(2).toInt();
        return -1;
    };
    chain.t.mutexPairs[std::size_t(k)] = {redOf(pair.First), redOf(pair.Second)};
    chain.add(*row.condition, ChainStepKind::ComMutex, {}, -1, k);
}

void readListMutex(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    p.ExclusiveList1 = digitRunValues(in.text(QStringLiteral("ed_List1")));
    p.ExclusiveList2 = digitRunValues(in.text(QStringLiteral("ed_list2")));
    if (p.ExclusiveList1.empty())
        in.message(FilterTexts::MutexList1Empty, FilterTexts::CaptionBrevikHint, false);
    if (p.ExclusiveList2.empty())
        in.message(FilterTexts::MutexList2Empty, FilterTexts::CaptionBrevikHint, false);
    if (p.ExclusiveList1.empty() || p.ExclusiveList2.empty())
        in.switchOff(row.switchName);
}

void compileListMutex(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    ChainCompiling::Tables& t = chain.t;
    for (int v : chain.p.ExclusiveList1)
        if (v >= 0 && v < 256)
            ++t.mutex1[std::size_t(v)];
    for (int v : chain.p.ExclusiveList2)
        if (v >= 0 && v < 256)
            ++t.mutex2[std::size_t(v)];
    chain.add(*row.condition, ChainStepKind::ListMutex, {}, -1);
}
