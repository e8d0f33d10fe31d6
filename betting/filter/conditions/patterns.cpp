/*
 * Handles three digit-pattern conditions: how many reds fall on each remainder, the remainder at
 * each red position, and the zone at each red position. readPattern parses a number list and a
 * divisor or zone count through a row-indexed PatternControls entry. A compile function then
 * builds per-red tables whose sum over a bet forms one number. It pushes a step that looks that
 * number up in the list, with a flag that says whether to exclude or keep it. The layout and
 * section functions name the same controls for the screen and for the file.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "core/numberList.h"

// The conditions that write the reds as a number of digits (a remainder or a zone each) and look it up in a
// list typed in, keeping or excluding the bets found.

namespace {

using C = FilterCondition;

// Holds the control names and FilterParams members for one pattern row, so readPattern serves all
// three rows with one body. top is the upper bound given to the list parser. For the zone row,
// divisor points at the zone count.
struct PatternControls
{
    const char* editor;
    const char* selector;
    int top;
    std::vector<std::int64_t> FilterParams::*values;
    int FilterParams::*divisor;
};

// Index 1 the remainder pattern, 2 the remainder sequence, 3 the zone sequence.
const PatternControls& patternControls(int k)
{
    static const PatternControls patterns[3] = {
        {"ED_Filter_Rmode", "CB_Filter_Rmode", 666666666, &FilterParams::RemainderPatterns,
         &FilterParams::RemainderPatternDivisor},
        {"ED_Filter_Rmode2", "CB_Filter_Rmode2", 999999, &FilterParams::RemainderSequences,
         &FilterParams::RemainderSequenceDivisor},
        {"ED_filter_Amode", "CB_filter_Amode", 999999, &FilterParams::ZoneSequences, &FilterParams::ZoneSequenceCount},
    };
    // k must be 1, 2 or 3.
    return patterns[k - 1];
}

// Six digits, one per position, looked up in the list.
template <class Digit>
void sequence(ChainCompiling& chain, const std::vector<std::int64_t>& list, bool exclude, Digit digit)
{
    std::array<std::array<std::int64_t, 256>, 6> digits{};
    // Position i weighs its digit by 10 to the power 5 - i. With divisor 3, reds 1, 2, 3, 4, 5, 6
    // give digits 1, 2, 0, 1, 2, 0, which sum to 120120.
    for (int i = 0; i < 6; ++i)
        digits[std::size_t(i)] = ChainCompiling::table(
            [&](int v) { return std::int64_t(std::uint64_t(digit(v)) * std::uint64_t(power10(5 - i))); });
    chain.t.positional.push_back(digits);
    // The step keeps the index of the table set just pushed, the list's index from addList, and
    // the exclude flag.
    chain.push(
        {ChainStepKind::PositionalPattern, {}, int(chain.t.positional.size()) - 1, chain.t.addList(list), exclude});
}

} // namespace

void readPattern(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.on(*row.condition))
        return;
    const PatternControls& pattern = patternControls(row.index);
    FilterParams& p = in.params();
    const MyStrToInt values = ParseNumberList(in.text(QString::fromLatin1(pattern.editor)).trimmed(), 0, pattern.top);
    (p.*pattern.values).assign(values.Items.begin(), values.Items.end());
    if (values.Count == 0) {
        in.switchOff(row.switchName);
        return;
    }
    p.*pattern.divisor = in.number(row.switchName, QString::fromLatin1(pattern.selector));
}

void compileRemainderPattern(ChainCompiling& chain, const FilterConditionRow& row)
{
    const C c = *row.condition;
    if (!chain.f.on(c))
        return;
    const FilterParams& p = chain.p;
    const int d = p.RemainderPatternDivisor;
    // A divisor of zero or less cannot be used for the remainder, so an AlwaysError step takes the
    // place of the pattern step.
    if (d <= 0) {
        chain.add(c, ChainStepKind::AlwaysError, {}, -1);
        return;
    }
    // Each red adds 10 to the power (d - 1 - remainder), so the sum holds one digit per remainder,
    // with remainder 0 in the highest place. With d = 3 and remainders 0, 1, 1, 2, 2, 2, the sum
    // is 100 + 20 + 3 = 123.
    const int tableIndex = chain.t.addValues(ChainCompiling::table([&](int v) { return power10(d - 1 - v % d); }));
    chain.push({ChainStepKind::AdditivePattern,
                {},
                tableIndex,
                chain.t.addList(p.RemainderPatterns),
                chain.f.remainderPatternExclude});
}

void compileRemainderSequence(ChainCompiling& chain, const FilterConditionRow& row)
{
    const C c = *row.condition;
    if (!chain.f.on(c))
        return;
    const int d = chain.p.RemainderSequenceDivisor;
    // The same divisor guard applies here. Each position's digit is then the red's plain
    // remainder.
    if (d <= 0)
        chain.add(c, ChainStepKind::AlwaysError, {}, -1);
    else
        sequence(chain, chain.p.RemainderSequences, chain.f.remainderSequenceExclude, [d](int v) { return v % d; });
}

void compileZoneSequence(ChainCompiling& chain, const FilterConditionRow& row)
{
    if (!chain.f.on(*row.condition))
        return;
    const FilterParams& p = chain.p;
    // Each red's digit is its zone from ZoneOfNumber, given 33 and the zone count read for this
    // row.
    sequence(chain, p.ZoneSequences, chain.f.zoneSequenceExclude,
             [&](int v) { return ZoneOfNumber(33, v, p.ZoneSequenceCount); });
}

void layoutPattern(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    const QString modeHint =
        QStringLiteral("位数不足时前面自动补“0”，比如除3余数比“24”表示“024”，即除3余0/1/2的号码分别出0/2/4个；\r\n"
                       "而除3余数模式“12121”，则表示“012121”，即红球一除3余0，红球二除3余1，红球三除3余2…。");
    const QString zoneHint =
        QStringLiteral("区间比的过滤以区间模式实现，如三区间比222和321分别对应三区间模式112233和111223。");
    struct Mode
    {
        const char *caption, *list, *listLabel, *listLabelCaption, *panel, *rb1, *rb2, *edLabel, *edLabelCaption, *ed;
        int last;
        bool zones;
    };
    static const Mode modes[3] = {
        {"除", "CB_Filter_Rmode", "Label55", "余数", "PN_Filter_Rmode", "RB_FIlter_Rmode1", "RB_FIlter_Rmode2",
         "LB_Filter_Rmode", "列表中余数比", "ED_Filter_Rmode", 9, false},
        {"除", "CB_Filter_Rmode2", "Label2", "余数", "PN_Filter_Rmode2", "RB_FIlter_Rmode12", "RB_FIlter_Rmode22",
         "Label8", "列表中的模式", "ED_Filter_Rmode2", 10, false},
        {"分", "CB_filter_Amode", "Label57", "区间", "PN_FIlter_Amode", "RB_FIlter_Amode1", "RB_FIlter_Amode2",
         "LB_filter_Amode", "列表中的模式", "ED_filter_Amode", 9, true},
    };
    const Mode& m = modes[row.index - 1];
    const QString hint = m.zones ? zoneHint : modeHint;
    // Of the radio buttons only those of the remainder pattern carry the hint.
    const QString radioHint = row.index == 1 ? hint : QString();
    b.addSwitch(row.switchName, m.caption, hint);
    // The divisor or zone-count choices run from 2 up to the row's last value.
    b.list(m.list, numberItems(2, m.last), 1).hint = hint;
    b.label(m.listLabel, m.listLabelCaption, true).hint = m.zones ? hint : modeHint;
    b.panel(m.panel, hint);
    b.radioButton(m.rb1, "排除", true, m.panel, radioHint);
    b.radioButton(m.rb2, "保留", false, m.panel, radioHint);
    b.label(m.edLabel, m.edLabelCaption, true).hint = hint;
    b.edit(m.ed, KeyFilter::None, 0).hint = hint;
    // Three lines begin alike; the words at their ends tell them.
    const QString line = QStringLiteral("%1…%2…%3")
                             .arg(QString::fromUtf8(m.caption), QString::fromUtf8(m.listLabelCaption),
                                  QString::fromUtf8(m.edLabelCaption));
    b.shownAs(row.switchName, u'“' + line + u'”');
    b.shownAs(m.list, QStringLiteral("“%1□%2…%3”")
                          .arg(QString::fromUtf8(m.caption), QString::fromUtf8(m.listLabelCaption),
                               QString::fromUtf8(m.edLabelCaption)));
    // Only the keep button gets a shown name, and that name mentions both the exclude and keep
    // buttons.
    b.shownAs(m.rb2, QStringLiteral("“%1”的“排除”“保留”").arg(line));
}

SectionSpec patternSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    const auto method = [](const QString& radio) {
        return key("方法", radio, ValueForm::MethodRadio, LoadKind::Method, "1", "1");
    };
    // Any index other than 1 or 2 falls to the zone section, 86. Each section stores the method
    // from its keep radio, with "1" as both extra values, and stores the divisor by item text,
    // with "3".
    switch (row.index) {
    case 1:
        return section(84, "余数比", row.switchName,
                       {method("RB_FIlter_Rmode2"),
                        key("除数", "CB_Filter_Rmode", ValueForm::Text, LoadKind::ItemByText, "3", "3"),
                        text("余数比", "ED_Filter_Rmode")});
    case 2:
        return section(85, "余数模式", row.switchName,
                       {method("RB_FIlter_Rmode22"),
                        key("除数", "CB_Filter_Rmode2", ValueForm::Text, LoadKind::ItemByText, "3", "3"),
                        text("模式", "ED_Filter_Rmode2")});
    default:
        return section(86, "区间模式", row.switchName,
                       {method("RB_FIlter_Amode2"),
                        key("区数", "CB_filter_Amode", ValueForm::Text, LoadKind::ItemByText, "3", "3"),
                        text("模式", "ED_filter_Amode")});
    }
}
