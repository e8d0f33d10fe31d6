/*
 * Handles conditions that test reds against lists typed into editors: three number-combination
 * groups, a better combination area with two sub-conditions (sums and tail counts), and a list of
 * tails. Read functions parse the editors into FilterParams and switch a condition off when its
 * list is empty. Compile functions build value, flag, bit or list tables in chain.t and push a
 * step that refers to them by index. The better combination group must be read before its
 * sub-conditions can compile, since both use BetterComboFlags.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "betting/filter/filterTexts.h"
#include "core/numberList.h"

#include <algorithm>

// The conditions that test the reds against lists of numbers typed in: the combination groups, the better
// combination area, the listed tails.

namespace {

using C = FilterCondition;

// The master switch name, shared by the read functions and by the layout of the two sub-switches.
const QString BetterComboSwitch = QStringLiteral("ck_Filter_betterComArea");

// Group k (1 … 3): its numbers and the counts of them a bet may hold.
template <class Params> auto& comboNumbers(Params& p, int k)
{
    return k == 1 ? p.ComboNumbers1 : k == 2 ? p.ComboNumbers2 : p.ComboNumbers3;
}

template <class Params> auto& comboCounts(Params& p, int k)
{
    return k == 1 ? p.ComboCounts1 : k == 2 ? p.ComboCounts2 : p.ComboCounts3;
}

} // namespace

void readComboGroup(ConditionReading& in, const FilterConditionRow& row)
{
    const int k = row.index;
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    auto& counts = comboCounts(p, k);
    // Counts are cleared, then each parsed count is flagged. "1 3" flags 1 and 3 but not 2, as the
    // editor hint says.
    counts.fill(0);
    const MyStrToInt allowed = ParseNumberList(in.text(QStringLiteral("ED_Filter_ComNos%1").arg(k)).trimmed(), 0, 6);
    for (int v : allowed.Items)
        counts[std::size_t(v)] = 1;

    // Group k reads ED_Cfilter(k+1), so group 1 reads ED_Cfilter2.
    std::vector<int> numbers = digitRunValues(in.text(QStringLiteral("ED_Cfilter%1").arg(k + 1)));
    // An empty list shows a message and switches the condition off. The empty vector is still
    // stored.
    if (numbers.empty()) {
        in.message(FilterTexts::ComboListEmpty.arg(chineseDigit(k)), FilterTexts::CaptionBrevikHint, false);
        in.switchOff(row.switchName);
    }
    comboNumbers(p, k) = std::move(numbers);
}

void compileComboGroup(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    const FilterParams& p = chain.p;
    const auto& counts = comboCounts(p, row.index);
    std::array<std::uint8_t, 29> allowed{};
    // The counts fill the front of a 29-entry flag array, and the rest stays 0.
    std::copy(counts.begin(), counts.end(), allowed.begin());
    chain.t.flags.push_back(allowed);
    const std::vector<int>& list = comboNumbers(p, row.index);
    // The value table marks a red 1 when it is in the group's list.
    const int tableIndex = chain.t.addValues(
        ChainCompiling::table([&list](int v) { return std::find(list.begin(), list.end(), v) != list.end(); }));
    // The step names the value table and the flags entry just pushed.
    chain.push({ChainStepKind::AdditiveFlags, {}, tableIndex, int(chain.t.flags.size()) - 1, false});
}

// The numbers of the better combination area, read with its switch; its two conditions test them.
void readBetterComboGroup(ConditionReading& in, const FilterConditionRow&)
{
    if (!in.checked(BetterComboSwitch))
        return;
    FilterParams& p = in.params();
    // The area's reds are parsed with the arguments 33 and 1.
    const MyStrToInt numbers = ParseNumberList(in.text(QStringLiteral("ED_Filter_betterComArea1")), 33, 1);
    // Switching off only the master would leave the two sub-switches ticked with nothing to test.
    if (numbers.Count == 0) {
        // Its click handler unticks the two sub-conditions with it.
        in.switchOff(BetterComboSwitch);
        in.switchOff(filterSwitchName(C::BetterComArea1));
        in.switchOff(filterSwitchName(C::BetterComArea2));
        return;
    }
    // The flags are cleared before marking, so reds from an earlier read do not remain.
    p.BetterComboFlags.fill(0);
    for (int v : numbers.Items)
        p.BetterComboFlags[std::size_t(v)] = 1;
}

void readBetterComboSums(ConditionReading& in, const FilterConditionRow& row)
{
    // A sub-condition is read only when both the master and its own switch are ticked.
    if (!in.checked(BetterComboSwitch) || !in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    p.BetterComboSums = ParseNumberList(in.text(QStringLiteral("ED_Filter_betterComArea2")), 0, 183);
    if (p.BetterComboSums.Count == 0)
        in.switchOff(row.switchName);
}

void readBetterComboTails(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.checked(BetterComboSwitch) || !in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    p.BetterComboTailCounts = ParseNumberList(in.text(QStringLiteral("ED_Filter_betterComArea3")), 0, 6);
    if (p.BetterComboTailCounts.Count == 0)
        in.switchOff(row.switchName);
}

namespace {

bool betterComboFlagged(const FilterParams& p, int v)
{
    // Anything outside 1 … 33 is unflagged, which also keeps the flag lookup in bounds.
    return v >= 1 && v <= 33 && p.BetterComboFlags[std::size_t(v)];
}

} // namespace

void compileBetterComboSums(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    const FilterParams& p = chain.p;
    const int tableIndex =
        chain.t.addValues(ChainCompiling::table([&](int v) { return betterComboFlagged(p, v) ? v : 0; }));
    const int list = chain.t.addList({p.BetterComboSums.Items.begin(), p.BetterComboSums.Items.end()});
    chain.push({ChainStepKind::AdditiveList, {}, tableIndex, list, false});
}

void compileBetterComboTails(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    const FilterParams& p = chain.p;
    std::array<std::uint32_t, 256> b{};
    for (int v = 0; v < 256; ++v)
        b[std::size_t(v)] = betterComboFlagged(p, v) ? std::uint32_t(1) << (v % 10) : 0;
    chain.t.bits.push_back(b);
    // An empty weights entry is pushed along with each bits entry here.
    chain.t.weights.push_back({});
    const int list = chain.t.addList({p.BetterComboTailCounts.Items.begin(), p.BetterComboTailCounts.Items.end()});
    chain.push({ChainStepKind::MaskList, {}, int(chain.t.bits.size()) - 1, list, false});
}

void readListedTails(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    FilterParams& p = in.params();
    // Tails are parsed with the arguments 9 and 0. Repeats are dropped, keeping first-seen order,
    // and Count is recomputed, so "1 3 1" gives {1, 3} with Count 2.
    const MyStrToInt digits = ParseNumberList(in.text(QStringLiteral("ED_filter_Comends")), 9, 0);
    p.ListedTails = {};
    for (int d : digits.Items) {
        if (!p.ListedTails.Items.contains(d))
            p.ListedTails.Items << d;
    }
    p.ListedTails.Count = int(p.ListedTails.Items.size());
    if (p.ListedTails.Count == 0) {
        in.switchOff(row.switchName);
        return;
    }
    // The bounds are read only when there is at least one tail.
    p.ListedTailRange = {in.index(QStringLiteral("CB_filter_minComEnds")),
                         in.index(QStringLiteral("CB_filter_maxComEnds"))};
}

void compileListedTails(ChainCompiling& chain, const FilterConditionRow& row)
{
    const FilterParams& p = chain.p;
    // chain.tails gets the range and a test for whether a digit is one of the listed tails.
    chain.tails(*row.condition, p.ListedTailRange, [&](int d) { return p.ListedTails.Items.contains(d); });
}

void layoutComboGroup(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    static const char* const captions[3] = {"号码组合过滤一　(右键快捷输入)", "号码组合过滤二　(个数1-3仅表示1和3)",
                                            "号码组合过滤三　(要1至3个需输入1 2 3)"};
    const int k = row.index;
    b.addSwitch(row.switchName, captions[k - 1]);
    // The labels share the k+1 numbering of the ED_Cfilter editor.
    b.label(QStringLiteral("LB_Cfilter%1").arg(k + 1) + u'1', "号码组合");
    b.edit(QStringLiteral("ED_Cfilter%1").arg(k + 1), KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
    b.label(QStringLiteral("LB_Cfilter%1").arg(k + 1) + u'3', "开出个数");
    ControlSpec& nos = b.edit(QStringLiteral("ED_Filter_ComNos%1").arg(k), KeyFilter::None, 0);
    nos.pasteMenu = PasteMenu::pmPM_ComNo;
    nos.hint = QStringLiteral("提示：输入1-3只保留1或3个，需要输入1 2 3才是保留1至3个。");
}

SectionSpec comboGroupSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    static const char* const ordinals[3] = {"一", "二", "三"};
    const int k = row.index;
    // Groups 1 … 3 use sections 75 … 77.
    return section(74 + k, "号码组合" + QString::fromUtf8(ordinals[k - 1]), row.switchName,
                   {text("号码", QStringLiteral("ED_Cfilter%1").arg(k + 1)),
                    text("个数", QStringLiteral("ED_Filter_ComNos%1").arg(k))});
}

void layoutBetterComboGroup(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "号码组合", {}, SwitchRole::Master);
    b.edit("ED_Filter_betterComArea1", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
}

SectionSpec betterComboSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    const auto oneZero = [](const QString& k, const QString& control) {
        // Each flag key saves "1" or "0" and defaults to "0".
        return key(k, control, ValueForm::OneZero, LoadKind::OneFlag, "0", "0");
    };
    // Section 78 saves the master's numbers together with both sub-conditions' flags and lists.
    return section(78, "号码组合增强", row.switchName,
                   {text("号码", "ED_Filter_betterComArea1"), oneZero("过滤和值", "ck_Filter_betterComArea1"),
                    text("和值列表", "ED_Filter_betterComArea2"), oneZero("过滤尾数", "ck_Filter_betterComArea2"),
                    text("尾数列表", "ED_Filter_betterComArea3")});
}

void layoutBetterComboSums(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    // The Sub role ties this switch to the master switch named here.
    b.addSwitch(row.switchName, "出号和值", {}, SwitchRole::Sub, BetterComboSwitch);
    b.edit("ED_Filter_betterComArea2", KeyFilter::None, 0);
    b.button("SB_Filter_betterComArea", "...", "出号和值编辑");
}

void layoutBetterComboTails(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "出尾个数", {}, SwitchRole::Sub, BetterComboSwitch);
    b.edit("ED_Filter_betterComArea3", KeyFilter::None, 0);
}

void layoutListedTails(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    b.addSwitch(row.switchName, "右边尾数列表");
    b.edit("ED_filter_Comends", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_2;
    b.label("LB_Filter_ComEnds", "开出尾数个数");
    b.list("CB_filter_minComEnds", numberItems(0, 6), 0);
    b.label("LB_Filter_ComEnds2", BoundsArrow);
    b.list("CB_filter_maxComEnds", numberItems(0, 6), 3);
}

SectionSpec listedTailsSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    QList<KeySpec> keys = {key("尾数", "ED_filter_Comends", ValueForm::Trimmed, LoadKind::EditorText),
                           trimmedItem("最小", "CB_filter_minComEnds"), trimmedItem("最大", "CB_filter_maxComEnds")};
    // The two bound lists can fail to apply, and the switch operation reruns after the section's
    // switch is ticked.
    keys[1].guarded = keys[2].guarded = true;
    SectionSpec s = section(59, "自定义尾数个数", row.switchName, keys);
    s.runSwitchOperation = true;
    return s;
}
