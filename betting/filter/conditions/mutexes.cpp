/*
 * Handles two kinds of condition: up to three typed pairs of reds that must not share a bet, and
 * two typed lists whose reds must not meet across the lists. The read functions fill FilterParams
 * from the editors. The compile functions turn those values into chain tables and add a ComMutex
 * or ListMutex step. The layout and section functions name the same controls for the screen and
 * for the saved file. A pair row is read only while the group master ck_ComMutex is ticked.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "betting/filter/filterTexts.h"

// The conditions that forbid reds together: a pair typed in, or any red of one list with any of another.

namespace {

const QString MutexGroupSwitch = QStringLiteral("ck_ComMutex");

template <class Params> auto& mutexPair(Params& p, int k)
{
    // Any index other than 1 or 2 falls through to the third pair.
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
    // A pair with either editor blank is left untouched rather than cleared, so it keeps whatever
    // it held before.
    if (in.text(first).trimmed().isEmpty() || in.text(second).trimmed().isEmpty())
        return;
    auto pairText = [](int v) {
        // Each red is written as two digits and a dash: 5 becomes "05-" and 12 becomes "12-". A
        // value of 100 or more gives four characters.
        return v > 9 ? QString::number(v) + u'-' : QStringLiteral("0") + QString::number(v) + u'-';
    };
    mutexPair(in.params(), k) =
        MutexPairSlot{pairText(in.number(row.switchName, first)), pairText(in.number(row.switchName, second))};
}

void compileMutexPair(ChainCompiling& chain, const FilterConditionRow& row)
{
    const int k = row.index - 1;
    const MutexPairSlot& pair = mutexPair(chain.p, row.index);
    // The texts for pair k sit at slots 2k and 2k+1, so row 2 checks slots 2 and 3.
    const bool blank = chain.f.mutexTexts[std::size_t(2 * k)].trimmed().isEmpty() ||
                       chain.f.mutexTexts[std::size_t(2 * k + 1)].trimmed().isEmpty();
    // A pair that names the same red twice adds no step.
    if (!chain.f.on(*row.condition) || blank || pair.First == pair.Second)
        return;
    auto redOf = [](const QString& s) {
        // Only "NN-" can stand in the bet text, and only as one red.
        if (s.size() == 3 && s[2] == u'-' && s[0] >= u'0' && s[0] <= u'9' && s[1] >= u'0' && s[1] <= u'9')
            return s.left(2).toInt();
        // Any other form, such as the four-character "100-", yields -1.
        return -1;
    };
    // The pair is stored by zero-based row, and the step carries the same index so it can find its
    // pair.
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
    // Each list is checked separately, so each empty one gets its own message before the condition
    // is ticked off.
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
    // Each value bumps its own count, so a red typed twice in one list counts 2. Values outside
    // 0..255 are dropped without a message.
    for (int v : chain.p.ExclusiveList1)
        if (v >= 0 && v < 256)
            ++t.mutex1[std::size_t(v)];
    for (int v : chain.p.ExclusiveList2)
        if (v >= 0 && v < 256)
            ++t.mutex2[std::size_t(v)];
    chain.add(*row.condition, ChainStepKind::ListMutex, {}, -1);
}

void layoutMutexGroup(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "自定义号码互斥过滤 (即两号码不同出)", {}, SwitchRole::Master);
}

SectionSpec mutexGroupSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    const auto yesNo = [](const QString& k, const QString& control, const QString& off) {
        return key(k, control, ValueForm::YesNo, LoadKind::YesFlag, {}, off);
    };
    // Section 1 stores each pair's switch as Yes or No, with "No" as its extra value, and stores
    // each pair editor as plain text.
    return section(
        1, "号码互斥", row.switchName,
        {yesNo("条件一", "ck_ComMutex1", "No"), text("号码一", "ED_ComMutex1_1"), text("号码二", "ED_ComMutex1_2"),
         yesNo("条件二", "ck_ComMutex2", "No"), text("号码三", "ED_ComMutex2_1"), text("号码四", "ED_ComMutex2_2"),
         yesNo("条件三", "ck_ComMutex3", "No"), text("号码五", "ED_ComMutex3_1"), text("号码六", "ED_ComMutex3_2")});
}

void layoutMutexPair(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    const QString n = QString::number(row.index);
    // Each pair row is registered as a sub-switch of the same group master that readMutexPair
    // checks.
    b.addSwitch(row.switchName, "号码", {}, SwitchRole::Sub, MutexGroupSwitch);
    b.edit("ED_ComMutex" + n + "_1", KeyFilter::Count09, 2);
    b.label("LB_ComMutex" + n + "_1", "与");
    b.edit("ED_ComMutex" + n + "_2", KeyFilter::Count09, 2).startEnabled = true;
    b.label("LB_ComMutex" + n + "_2", "不在同一注中");
    // Three lines alike: told by their places.
    const QString line = QStringLiteral("“自定义号码互斥过滤”第%1行").arg(row.index);
    b.shownAs(row.switchName, line);
    b.shownAs("ED_ComMutex" + n + "_1", line);
}

void layoutListMutex(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "号码组合互斥过滤(组合一中任一号码与组合二中任一号码不在同一注中)");
    b.label("LB_List1", "组合一");
    b.edit("ed_List1", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
    b.label("LB_list2", "组合二");
    b.edit("ed_list2", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
    // The caption's long explanation is left out.
    b.shownAs(row.switchName, QStringLiteral("“号码组合互斥过滤”"));
    b.shownAs("ed_List1", QStringLiteral("“号码组合互斥过滤…组合一”"));
    b.shownAs("ed_list2", QStringLiteral("“号码组合互斥过滤…组合二”"));
}

SectionSpec listMutexSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    return section(27, "组合互斥", row.switchName, {text("组合一", "ed_List1"), text("组合二", "ed_list2")});
}
