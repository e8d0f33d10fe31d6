/*
 * Builds the static table of the filter-condition pages, once. ConditionTableBuilder appends
 * controls and switches page by page in display order; each page function lays out its own lines
 * and the shared rows through condition(). buildTable then adds the file sections, their load
 * order, the name indexes and the notice name of each control. The builder keeps a current page,
 * container and switch, so each control added takes that owner and, when added as enabled by a
 * switch, joins that switch's enables. A fault in the section numbering or load order stops the
 * program while the table is built; the rest are helpers over the table (start-up state, item
 * lists, captions, key filters).
 */
#include "betting/filter/conditionTable.h"

#include "betting/filter/conditionTableBuilder.h"
#include "betting/filter/conditions/conditionRows.h"
#include "betting/filter/rangeConditions.h"

#include <QStringBuilder>

#include <algorithm>

// Starts a page. Later controls take this page and container. Clearing the switch means none of
// them gets an owner or joins any enables until the next addSwitch.
void ConditionTableBuilder::page(int page, const QString& container)
{
    m_page = page;
    m_container = container;
    m_switch.clear();
}

// Adds a switch twice: as a control that starts its own line (lineBreakBefore, where nameControls
// begins a line) and as a SwitchSpec. A sub-switch is appended to its master's subSwitches and
// enables. The new switch then becomes current for the controls that follow; the returned
// reference points into t.switches.
SwitchSpec& ConditionTableBuilder::addSwitch(const QString& name, const QString& caption, const QString& hint,
                                             SwitchRole role, const QString& master)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::Switch;
    c.caption = caption;
    c.hint = hint;
    // sub-switches of the masters start disabled; those of a position follow its panel
    c.startEnabled = role != SwitchRole::Sub || master.startsWith(QLatin1String("ck_ball"));
    c.lineBreakBefore = true;
    // Added as enabled by no switch and before m_switch changes, so a switch never joins the
    // enables of the switch before it.
    addControl(c, false);
    SwitchSpec s;
    s.objectName = name;
    s.caption = caption;
    s.hint = hint;
    s.page = m_page;
    // Taken before the append: the first switch gets order 0, the next 1.
    s.order = int(t.switches.size());
    s.container = m_container;
    s.role = role;
    s.master = master;
    t.switches.append(s);
    // Every switch of that name gets the sub, so a master must be added before its subs; a master
    // added later receives nothing.
    if (!master.isEmpty()) {
        for (SwitchSpec& m : t.switches) {
            if (m.objectName == master) {
                m.subSwitches.append(name);
                m.enables.append(name);
            }
        }
    }
    m_switch = name;
    return t.switches.last();
}

// Stamps the current page, the current container unless the spec already names one, and for any
// non-switch the current switch as owner. With enabledBySwitch, a control that is not
// neverDisabled joins the current switch's enables; with no current switch it joins none.
// buildSections later reads these enables lists by place.
ControlSpec& ConditionTableBuilder::addControl(ControlSpec c, bool enabledBySwitch)
{
    c.page = m_page;
    if (c.container.isEmpty())
        c.container = m_container;
    if (c.kind != ControlKind::Switch)
        c.owner = m_switch;
    if (enabledBySwitch && !c.neverDisabled && !m_switch.isEmpty()) {
        for (SwitchSpec& s : t.switches) {
            if (s.objectName == m_switch)
                s.enables.append(c.objectName);
        }
    }
    t.controls.append(c);
    return t.controls.last();
}

// tag is 1 only for a Count09 editor. countKeyAccepted reads that 1 to let digits up to 9 through;
// every other editor gets 0.
ControlSpec& ConditionTableBuilder::edit(const QString& name, KeyFilter filter, int maxLength, const QString& startText)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::Edit;
    c.filter = filter;
    c.maxLength = maxLength;
    c.tag = filter == KeyFilter::Count09 ? 1 : 0;
    c.startText = startText;
    return addControl(c);
}

// A label marked never is never disabled and enabled at start; any other label starts disabled.
ControlSpec& ConditionTableBuilder::label(const QString& name, const QString& caption, bool never)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::Label;
    c.caption = caption;
    c.neverDisabled = never;
    c.startEnabled = never;
    return addControl(c);
}

// A startIndex of 0 or more must be a place in items, and the item there becomes startText:
// divisorItems() with 4 starts at "6". A negative index starts with no item and no text.
ControlSpec& ConditionTableBuilder::list(const QString& name, const QStringList& items, int startIndex, bool editable)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = editable ? ControlKind::EditableList : ControlKind::List;
    c.items = items;
    c.startIndex = startIndex;
    if (startIndex >= 0)
        c.startText = items.at(startIndex);
    return addControl(c);
}

// Starts with its first button chosen, index 0.
ControlSpec& ConditionTableBuilder::radioGroup(const QString& name, const QString& caption, const QStringList& items)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::RadioGroup;
    c.caption = caption;
    c.items = items;
    c.startIndex = 0;
    return addControl(c);
}

ControlSpec& ConditionTableBuilder::button(const QString& name, const QString& caption, const QString& hint, int tag)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::Button;
    c.caption = caption;
    c.hint = hint;
    c.tag = tag;
    return addControl(c);
}

ControlSpec& ConditionTableBuilder::panel(const QString& name, const QString& hint)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::Panel;
    c.hint = hint;
    return addControl(c);
}

// Joins no switch's enables, and the container passed here replaces the current one.
ControlSpec& ConditionTableBuilder::radioButton(const QString& name, const QString& caption, bool checked,
                                                const QString& container, const QString& hint)
{
    ControlSpec c;
    c.objectName = name;
    c.kind = ControlKind::RadioButton;
    c.caption = caption;
    c.startChecked = checked;
    c.startEnabled = true; // follows its panel
    c.container = container;
    c.hint = hint;
    return addControl(c, false);
}

// A condition of a minimum edit, a "≤…≤" label and a maximum edit.

void ConditionTableBuilder::range(const QString& sw, const QString& caption, const QString& minEd, const QString& maxEd,
                                  const QString& lb, const QString& lbCaption, KeyFilter filter, int len,
                                  const QString& hint)
{
    // nameControls treats the label between the two edits as a range's bounds when its caption
    // starts with ≤ or equals BoundsArrow (joinsPair), and then names the edits 左框 and 右框.
    addSwitch(sw, caption, hint);
    edit(minEd, filter, len);
    label(lb, lbCaption);
    edit(maxEd, filter, len);
}

void ConditionTableBuilder::range(const RangeConditionRow& r)
{
    range(r.switchName, r.caption, r.minEditor, r.maxEditor, r.label, r.labelCaption, r.keyFilter, r.maxLength, r.hint);
}

// Lays out the first row of filterConditions() whose switch is sw, through that row's own layout
// function. A name that matches no row trips only the debug assertion; a release build adds
// nothing for it.
void ConditionTableBuilder::condition(const QString& sw)
{
    for (const FilterConditionRow& r : filterConditions()) {
        if (r.switchName == sw) {
            r.layout(*this, r);
            return;
        }
    }
    Q_ASSERT(false);
}

// Sets the words that nameControls uses for the first control of that name. nameControls reads
// them while the table is built, so they must be set before then.
void ConditionTableBuilder::shownAs(const QString& control, const QString& words)
{
    for (ControlSpec& c : t.controls) {
        if (c.objectName == control) {
            c.shownAs = words;
            return;
        }
    }
    Q_ASSERT(false);
}

namespace conditionFileEntries {

// The one place a KeySpec is filled: text, trimmedItem and the sections pass their form and load
// kind through it. std::nullopt means a key with no off value.
KeySpec key(const QString& k, const QString& control, ValueForm form, LoadKind load, const QString& def,
            std::optional<QString> off)
{
    KeySpec s;
    s.key = k;
    s.control = control;
    s.form = form;
    s.load = load;
    s.defaultValue = def;
    s.offValue = std::move(off);
    return s;
}
KeySpec text(const QString& k, const QString& control, const QString& def)
{
    return key(k, control, ValueForm::Text, LoadKind::EditorText, def);
}
KeySpec trimmedItem(const QString& k, const QString& control)
{
    return key(k, control, ValueForm::Trimmed, LoadKind::ItemByText);
}

// The keys load in the order listed: loadOrder holds 0, 1, …, n−1 over the keys.
SectionSpec section(int number, const QString& name, const QString& sw, QList<KeySpec> keys)
{
    SectionSpec s;
    s.number = number;
    s.name = name;
    s.switchName = sw;
    s.keys = std::move(keys);
    for (int i = 0; i < s.keys.size(); ++i)
        s.loadOrder.append(i);
    return s;
}

} // namespace conditionFileEntries

using namespace conditionFileEntries;

namespace {

using Builder = ConditionTableBuilder;

// Page 0 holds only that page's range rows, each a switch, two edits and the label between them.
void buildBasicPage(Builder& b)
{
    b.page(0, QStringLiteral("PN_1"));
    for (const RangeConditionRow* r : rangeConditionsOfPage(0))
        b.range(*r);
}

void buildAdvancedPage(Builder& b)
{
    b.page(1, QStringLiteral("PN_2"));
    const auto D = KeyFilter::Digit;
    for (const RangeConditionRow* r : rangeConditionsOfPage(1))
        b.range(*r);

    b.condition("ck_HaveBall");
    b.condition("ck_HaveEnd");
    // The tail-digit condition: a digit list 0…9 starting at 0, and count bounds in two two-digit
    // edits. The label between them starts as tailCountCaption("0"), "≤尾数0个数≤", which begins with
    // ≤, so nameControls pairs the edits.
    b.addSwitch("ck_Comends", "尾数");
    b.list("CB_Comends", numberItems(0, 9), 0);
    b.label("LB_Comends1", "个数");
    b.edit("ED_MinComends", D, 2);
    b.label("LB_Comends", tailCountCaption("0"));
    b.edit("ED_maxComends", D, 2);
}

void buildPositionPages(Builder& b)
{
    // The object names of one position's controls, one initialiser row per position; example is
    // the numbers quoted in that position's 自定位 hint.
    struct Names
    {
        const char *ball, *panel, *caption, *prime, *primeGroup, *oe, *oeGroup, *div, *divList, *remList, *remLabel;
        const char *position, *minBall, *maxBall, *yl, *minYl, *ylBoundsArrow, *maxYl, *zf, *minZf, *zfBoundsArrow,
            *maxZf;
        const char *comster, *comsterEdit;
        const char* example;
    };
    static const Names names[6] = {
        {"ck_ball1",     "PN_R1F",          "LB_ball1",       "ck_R1F_prime",   "RadioG_R1F_prime",
         "ck_R1F_oe",    "RadioG_R1F_OE",   "ck_R1F_div",     "CB_R1F_div",     "CB_R1F_divR",
         "LB_R1F_divR",  "ck_R1F_position", "ED_MinBall1",    "ED_MaxBall1",    "ck_R1F_YL",
         "ED_R1F_minYL", "LB_R1F_YL",       "ED_R1F_MaxYL",   "ck_R1F_ZF",      "ed_R1F_minZF",
         "LB_R1F_ZF",    "ed_R1F_maxZF",    "ck_R1F_Comster", "ED_R1F_Comster", "1 2 5"},
        {"ck_ball2",     "PN_R2F",          "LB_ball2",       "Ck_R2F_Prime",   "RadioG_R2F_Prime",
         "CK_R2F_OE",    "RadioG_R2F_OE",   "Ck_R2F_Div",     "CB_R2F_Div",     "CB_R2F_divR",
         "LB_R2F_divR",  "ck_R2F_position", "ED_MinBall2",    "ED_MaxBall2",    "ck_R2F_YL",
         "ED_R2F_minYL", "LB_R2F_YL",       "ED_R2F_MaxYL",   "ck_R2F_ZF",      "ed_R2F_MinZF",
         "LB_R2F_ZF",    "ed_R2F_maxZF",    "ck_R2F_Comster", "ED_R2F_Comster", "6 8 10"},
        {"ck_ball3",     "PN_R3F",          "LB_Ball3",       "Ck_R3F_Prime",   "RadioG_R3F_Prime",
         "CK_R3F_OE",    "RadioG_R3F_OE",   "Ck_R3F_Div",     "CB_R3F_Div",     "CB_R3F_divR",
         "LB_R3F_divR",  "ck_R3F_position", "ED_MinBall3",    "ED_MaxBall3",    "ck_R3F_YL",
         "ED_R3F_minYL", "LB_R3F_YL",       "ED_R3F_MaxYL",   "ck_R3F_zf",      "ed_R3F_minZF",
         "LB_R3F_zf",    "ed_R3F_maxzf",    "ck_R3F_Comster", "ED_R3F_Comster", "12 15 16 18"},
        {"ck_ball4",     "PN_R4F",          "LB_Ball4",       "ck_R4F_Prime",   "RadioG_R4F_Prime",
         "ck_R4F_OE",    "RadioG_R4F_oe",   "ck_R4F_Div",     "cb_R4F_div",     "cb_R4F_DivR",
         "LB_R4F_DIVR",  "ck_R4F_position", "ED_Minball4",    "ED_MaxBall4",    "ck_R4F_YL",
         "ed_R4F_minYl", "LB_R4F_YL",       "ed_R4F_maxYL",   "ck_R4F_zf",      "ed_R4F_minZF",
         "LB_R4F_ZF",    "ed_R4f_maxzf",    "ck_R4F_Comster", "ed_R4F_Comster", "18 20"},
        {"ck_ball5",     "PN_R5F",          "LB_ball5",       "ck_R5F_Prime",   "RadioG_R5F_Prime",
         "ck_R5F_OE",    "RadioG_R5F_oe",   "ck_R5F_Div",     "cb_R5F_div",     "cb_R5F_DivR",
         "LB_R5F_DIVR",  "ck_R5F_position", "ED_MinBall5",    "ED_maxBall5",    "ck_R5F_YL",
         "ed_R5F_minYl", "LB_R5F_YL",       "ed_R5F_maxYL",   "ck_R5F_zf",      "ed_R5F_minZF",
         "lb_R5F_zf",    "ed_R5F_maxZF",    "ck_R5F_Comster", "ed_R5F_Comster", "25 26 28 29"},
        {"ck_ball6",     "PN_R6F",          "LB_Ball6",       "ck_R6F_Prime",   "RadioG_R6F_Prime",
         "ck_R6F_OE",    "RadioG_R6F_oe",   "ck_R6F_Div",     "cb_R6F_div",     "cb_R6F_DivR",
         "LB_R6F_DIVR",  "ck_R6F_position", "ED_MinBall6",    "ED_MaxBall6",    "ck_R6F_YL",
         "ed_R6F_minYl", "LB_R6F_YL",       "ed_R6F_maxYL",   "ck_R6F_zf",      "ed_R6F_minZf",
         "lb_R6F_zf",    "ed_R6F_maxZF",    "ck_R6F_Comster", "ed_R6F_Comster", "30 31 33"},
    };
    const auto D = KeyFilter::Digit;
    // Positions 1–3 go on page 2 (PN_8) and 4–6 on page 3 (PN_9). page() runs only at positions 1
    // and 4, so setContainer is what puts every position switch back in the outer panel after the
    // previous position's inner one.
    for (int n = 1; n <= 6; ++n) {
        const Names& x = names[n - 1];
        if (n == 1)
            b.page(2, QStringLiteral("PN_8"));
        if (n == 4)
            b.page(3, QStringLiteral("PN_9"));
        const QString outer = n <= 3 ? QStringLiteral("PN_8") : QStringLiteral("PN_9");
        b.setContainer(outer);
        // The position number goes in index; buildSections finds each position switch by role and
        // index.
        SwitchSpec& ball = b.addSwitch(x.ball, QStringLiteral("红球%1").arg(n), {}, SwitchRole::Position);
        ball.index = n;
        b.panel(x.panel);
        // The controls after this point sit inside the position's panel; that is why sub-switches
        // start enabled (see addSwitch).
        b.setContainer(x.panel);
        // Each sub names the position switch as its master, so addSwitch appends it to the
        // master's subSwitches and enables; the loop below replaces both lists.
        auto sub = [&](const char* name, const QString& caption, const QString& hint = {}) {
            SwitchSpec& s = b.addSwitch(name, caption, hint, SwitchRole::Sub, x.ball);
            s.index = n;
        };
        sub(x.prime, "质数");
        b.radioGroup(x.primeGroup, {}, {"质数", "合数"});
        sub(x.oe, "奇偶");
        b.radioGroup(x.oeGroup, {}, {"奇数", "偶数"});
        sub(x.div, "不除");
        // The divisor list 2…11 starts at "6" (index 4), and the remainder list starts as the
        // remainders of 6, 0…5. The 余 label is never disabled, so addControl leaves it out of the
        // sub's enables, which buildSections then reads as the two lists at places 0 and 1.
        b.list(x.divList, divisorItems(), 4);
        b.label(x.remLabel, "余", true);
        b.list(x.remList, remainderItems(6), 0);
        sub(x.position, "定位");
        b.edit(x.minBall, D, 2);
        b.label(x.caption, QStringLiteral("≤红球%1≤").arg(n));
        b.edit(x.maxBall, D, 2);
        sub(x.yl, "遗漏值");
        // buildSections takes this minimum at place 0 of the sub's enables and the maximum at
        // place 2, with the arrow label between them at 1; the same holds for 定位 and 振幅.
        b.edit(x.minYl, D, 2);
        b.label(x.ylBoundsArrow, BoundsArrow);
        b.edit(x.maxYl, D, 2);
        sub(x.zf, "振幅");
        b.edit(x.minZf, D, 2);
        b.label(x.zfBoundsArrow, BoundsArrow);
        b.edit(x.maxZf, D, 2);
        const QString example = QString::fromUtf8(x.example);
        // %1 is the position number and %2 its example numbers: position 1 gives 号码1 and “1 2 5”.
        sub(x.comster, "自定位",
            QStringLiteral("号码自定位过滤：\r\n　　比如你觉得号码%1只可能在%"
                           "2中的一个，则把“自定位”选中，然后在号码框中输入“%2”即可！")
                .arg(n)
                .arg(example));
        // The 自定位 number editor has no key filter and a maxLength of 0, and gets paste menu PM_1.
        b.edit(x.comsterEdit, KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
        // the position switch enables the panel only, and unticks in this order
        for (SwitchSpec& m : b.t.switches) {
            if (m.objectName == QLatin1String(x.ball)) {
                m.enables = QStringList{x.panel};
                // This order differs from the creation order, where 定位 comes before 遗漏值.
                // buildSections takes each sub by its place in this list, so the seven names must
                // keep these places.
                m.subSwitches = QStringList{x.prime, x.oe, x.div, x.yl, x.position, x.comster, x.zf};
            }
        }
    }
}

void buildCustomOnePage(Builder& b)
{
    b.page(4, QStringLiteral("PN_7"));
    b.condition("ck_CFilter1");
    for (int k = 1; k <= 3; ++k)
        b.condition(QStringLiteral("ck_Cfilter%1").arg(k + 1));
    b.condition("ck_selfYL");

    // Only the expression condition sits inside PN_Filter_Expression; the container returns to
    // PN_7 for the lines after it.
    b.setContainer(QStringLiteral("PN_Filter_Expression"));
    b.condition("ck_Filter_Expression");
    b.setContainer(QStringLiteral("PN_7"));
    b.addSwitch("ck_Filter_CanError", "允许错误条件数(不含表达式)", "本次过滤允许错误条件数(不包含“表达式”条件)");
    // Digit editors with maxLength 0; their keys in section 87 (允许错误) are marked required.
    b.edit("ed_filter_Canerror", KeyFilter::Digit, 0);
    b.label("LB_filter_Canerror", BoundsArrow);
    b.edit("ed_filter_Canerror2", KeyFilter::Digit, 0);
    ControlSpec note;
    note.objectName = QStringLiteral("Label14");
    note.kind = ControlKind::Label;
    note.caption =
        QStringLiteral("①必须输入整数；\r\n②整数间可用空格,-~/\\等任意符号分隔；\r\n③计算结果若为小数则四舍五入处理；");
    note.lineBreakBefore = true;
    // Added as enabled by no switch. Its owner, the 允许错误 switch still current here, is then
    // cleared, so the note belongs to no condition.
    b.addControl(note, false).owner.clear();
}

void buildCustomTwoPage(Builder& b)
{
    b.page(5, QStringLiteral("PN_15"));
    // page() has just cleared the current switch, so these three controls get no owner; each is
    // never disabled and enabled at start.
    ControlSpec zoneLine;
    zoneLine.objectName = QStringLiteral("LB_ComArea");
    zoneLine.kind = ControlKind::Label;
    zoneLine.caption = QStringLiteral("设33个红球划分的区间数为");
    zoneLine.neverDisabled = zoneLine.startEnabled = zoneLine.lineBreakBefore = true;
    b.addControl(zoneLine, false);
    ControlSpec zoneCount;
    zoneCount.objectName = QStringLiteral("CB_ComArea");
    zoneCount.kind = ControlKind::List;
    zoneCount.items = numberItems(2, 11);
    // Index 6 of numberItems(2, 11) is "8", the same as startText.
    zoneCount.startIndex = 6;
    zoneCount.startText = QStringLiteral("8");
    zoneCount.neverDisabled = zoneCount.startEnabled = true;
    b.addControl(zoneCount, false);
    // The unit label has no object name, so controlIndex and startUpConditionState skip it.
    ControlSpec zoneUnit;
    zoneUnit.kind = ControlKind::Label;
    zoneUnit.caption = QStringLiteral("个");
    zoneUnit.neverDisabled = zoneUnit.startEnabled = true;
    b.addControl(zoneUnit, false);
    // The zone-count line comes before the ck_ComArea row that uses it.
    b.condition("ck_ComArea");

    b.condition("ck_comAreaSum");
    b.condition("ck_ComAreaYLSum");

    b.condition("ck_ComMutex");
    for (int k = 1; k <= 3; ++k)
        b.condition(QStringLiteral("ck_ComMutex%1").arg(k));

    b.condition("ck_DivRSum");
    b.condition("CK_DivRYLSUM");
    for (const char* sw : {"ck_Cdiv1", "ck_Cdiv2", "ck_CDiv3"})
        b.condition(sw);

    b.condition("ck_ListMutex");
}

void buildCustomThreePage(Builder& b)
{
    // This page's container has the same name as the page.
    b.page(6, QStringLiteral("TabS_Filter8"));
    for (int k = 1; k <= 5; ++k)
        b.condition(QStringLiteral("ck_filter_dis%1").arg(k));
    for (const char* sw : {"ck_Filter_Rmode", "ck_Filter_Rmode2", "ck_filter_Amode"})
        b.condition(sw);
    b.condition("ck_Filter_betterComArea");
    b.condition("ck_Filter_betterComArea1");
    b.condition("ck_Filter_betterComArea2");
}

void buildEnhancedPage(Builder& b)
{
    b.page(7, QStringLiteral("PN_Add"));
    // A title line: each one starts a line, is never disabled and enabled at start. Its owner is
    // cleared, so a title placed after a condition row does not belong to that row's switch.
    auto titleLabel = [&](const char* name, const char* caption) {
        ControlSpec c;
        c.objectName = QString::fromLatin1(name);
        c.kind = ControlKind::Label;
        c.caption = QString::fromUtf8(caption);
        c.neverDisabled = c.startEnabled = c.lineBreakBefore = true;
        b.addControl(c, false).owner.clear();
    };
    titleLabel("LB_Filter_HLT", "[行列图(矩阵)分析]过滤");
    titleLabel("LB_Filter_NoHLT", "(请先设置)");
    for (int k = 1; k <= 3; ++k)
        b.condition(QStringLiteral("ck_Filter_HLT%1").arg(k));
    b.condition("ck_Filter_HLT_emptyH");
    b.condition("ck_Filter_HLT_emptyL");
    titleLabel("LB_Filter_ComArea", "[自定义分析]过滤");
    titleLabel("LB_Filter_NoComArea", "(请先设置)");
    for (int k = 1; k <= 3; ++k)
        b.condition(QStringLiteral("ck_Filter_ComArea%1").arg(k));
    b.condition("ck_filter_ComEnds");
}

// The names of the controls in notices.

bool holdsValue(const ControlSpec& c)
{
    // Only edits, lists, editable lists and radio groups hold a value. A radio button gets a
    // notice name only when it has shownAs.
    return c.kind == ControlKind::Edit || c.kind == ControlKind::List || c.kind == ControlKind::EditableList ||
           c.kind == ControlKind::RadioGroup;
}

// What stands between the two boxes of a pair: the bounds of a range, or the two numbers of a pair.
bool joinsPair(const ControlSpec& c)
{
    // Matches a label such as "≤红球1≤" or the tailCountCaption and remainder captions, which start
    // with ≤, or one that equals BoundsArrow, "—" or "与".
    return c.kind == ControlKind::Label &&
           (c.caption.startsWith(u'≤') || c.caption == BoundsArrow || c.caption == u"—" || c.caption == u"与");
}

// A caption as its line's words: without the hint after a wide blank or a blank and a bracket.
QString lineWords(const QString& caption)
{
    // Cuts at whichever of the full-width blank or " (" comes first; when neither is found the
    // caption stays whole. "允许错误条件数(不含表达式)" stays whole, because no blank comes before its
    // bracket.
    qsizetype end = caption.size();
    for (const QString& cut : {QStringLiteral("　"), QStringLiteral(" (")})
        end = std::min(end, caption.indexOf(cut) < 0 ? end : caption.indexOf(cut));
    return caption.left(end).trimmed();
}

QString quoted(const QString& words)
{
    return u'“' + words + u'”';
}

// Every switch and every control that holds a value gets its name: the page, then the words of its line (its
// switch's, after its master's), the nearest words before it, and which box it is: 左框 and 右框 around the bounds
// of a range, 第n框 for boxes side by side, else 框, 单选框 or 复选框.
void nameControls(ConditionTable& t)
{
    // lead lasts across lines: a line that starts with neither a switch nor a label reuses the
    // words of the line before it.
    QString lead;
    for (qsizetype i = 0; i < t.controls.size();) {
        // A line runs from its first control up to the next control with lineBreakBefore; the
        // first control starts a line whatever its flag.
        qsizetype end = i + 1;
        while (end < t.controls.size() && !t.controls[end].lineBreakBefore)
            ++end;
        const ControlSpec& first = t.controls[i];
        const QString page = quoted(t.pages.at(first.page).caption) + u'页';
        if (first.kind == ControlKind::Switch) {
            QString words = lineWords(first.caption);
            // A switch with no words of its own takes the caption of the next control on its line.
            if (words.isEmpty() && end > i + 1)
                words = t.controls[i + 1].caption;
            const SwitchSpec* sw = t.switchSpec(first.objectName);
            const ControlSpec* master = sw && !sw->master.isEmpty() ? t.control(sw->master) : nullptr;
            // A sub-switch is named after its master too: 定位 under 红球1 gives the lead "红球1…定位".
            lead = master ? lineWords(master->caption) + u'…' + words : words;
        } else if (first.kind == ControlKind::Label) {
            lead = lineWords(first.caption);
        } // else a line that goes on with the condition of the line before
        QString before;
        for (qsizetype k = i; k < end; ++k) {
            ControlSpec& c = t.controls[k];
            if (c.kind == ControlKind::Switch) {
                // For example, ck_R1F_position becomes “红球1-3”页“红球1…定位”复选框.
                c.shown = page + (c.shownAs.isEmpty() ? quoted(lead) : c.shownAs) + QStringLiteral("复选框");
                continue;
            }
            // The line's first control and pair joiners never supply words. On the tail line, the
            // label "个数" makes the edits after it “尾数…个数”, while the list before it stays “尾数”框.
            if ((c.kind == ControlKind::Label || c.kind == ControlKind::RadioButton) && !joinsPair(c)) {
                if (k > i && !c.caption.isEmpty())
                    before = lineWords(c.caption);
            }
            if (!holdsValue(c) && c.kind != ControlKind::RadioButton)
                continue;
            if (c.kind == ControlKind::RadioButton && c.shownAs.isEmpty())
                continue;
            const QString base =
                !c.shownAs.isEmpty() ? c.shownAs : quoted(before.isEmpty() ? lead : lead + u'…' + before);
            // A box, a joiner and a box are named as a pair: ED_MinBall1 and ED_MaxBall1 become
            // “红球1…定位”左框 and 右框. k += 2 plus the loop's step moves past the right box.
            if (k + 2 < end && joinsPair(t.controls[k + 1]) && holdsValue(t.controls[k + 2])) {
                ControlSpec& right = t.controls[k + 2];
                c.shown = page + base + QStringLiteral("左框");
                right.shown = page + (right.shownAs.isEmpty() ? base : right.shownAs) + QStringLiteral("右框");
                k += 2;
                continue;
            }
            // Boxes side by side with no words between are told by their places.
            qsizetype run = 0, at = 0;
            for (qsizetype j = k; j > i && holdsValue(t.controls[j - 1]); --j)
                ++at;
            for (qsizetype j = k - at; j < end && holdsValue(t.controls[j]); ++j)
                ++run;
            const QString box = c.kind == ControlKind::RadioGroup || c.kind == ControlKind::RadioButton
                                    ? QStringLiteral("单选框")
                                : run > 1 ? QStringLiteral("第%1框").arg(at + 1)
                                          : QStringLiteral("框");
            c.shown = page + base + box;
        }
        i = end;
    }
}

// The condition file sections.

// Every section as a row claims it, in no order: the range rows, the other rows' section functions, and the
// sections built here.
QList<SectionSpec> buildSections(const ConditionTable& t)
{
    QList<SectionSpec> all;
    // A range row whose section is 0 claims no section.
    for (const RangeConditionRow& r : rangeConditions()) {
        if (r.section != 0)
            all.append(section(r.section, r.sectionName, r.switchName,
                               {text("最小", r.minEditor), text("最大", r.maxEditor)}));
    }

    for (const FilterConditionRow& r : filterConditions()) {
        if (r.section)
            all.append(r.section(r));
    }
    {
        // The tail digit is found by item text, with the CaptionChange step; its minimum and
        // maximum load after it, in key order.
        KeySpec tail = key("尾数", "CB_Comends", ValueForm::Text, LoadKind::ItemByText);
        tail.step = LoadStep::CaptionChange;
        all.append(section(50, "自定义尾数", "ck_Comends",
                           {tail, text("最小", "ED_MinComends"), text("最大", "ED_maxComends")}));
    }
    {
        // The six position sections are numbered 67 + n, so 68 to 73, and named 红球一 to 红球六.
        const char* posNames[6] = {"一", "二", "三", "四", "五", "六"};
        for (int n = 1; n <= 6; ++n) {
            // If several switches match, the last one wins; buildPositionPages gives each position
            // exactly one.
            const SwitchSpec* ball = nullptr;
            for (const SwitchSpec& s : t.switches) {
                if (s.role == SwitchRole::Position && s.index == n)
                    ball = &s;
            }
            // sub-switches in unticking order: 质数, 奇偶, 不除, 遗漏值, 定位, 自定位, 振幅
            const QStringList& subs = ball->subSwitches;
            // No control name is spelled twice: each comes from a sub's enables by place, using
            // the order buildPositionPages leaves (the div lists at 0 and 1, each minimum at 0 and
            // maximum at 2).
            const auto enables = [&](int i) { return t.switchSpec(subs.at(i))->enables; };
            const QString prime = subs.at(0), oe = subs.at(1), div = subs.at(2), yl = subs.at(3), position = subs.at(4),
                          comster = subs.at(5), zf = subs.at(6);
            const QString primeGroup = enables(0).at(0), oeGroup = enables(1).at(0);
            const QString divList = enables(2).at(0), remList = enables(2).at(1);
            const QString minYl = enables(3).at(0), maxYl = enables(3).at(2);
            const QString minBall = enables(4).at(0), maxBall = enables(4).at(2);
            const QString comsterEdit = enables(5).at(0);
            const QString minZf = enables(6).at(0), maxZf = enables(6).at(2);

            // A flag key reads Yes/No and has "No" as its off value; each key under it stores that
            // flag's key in flagKey.
            const auto flag = [&](const QString& k, const QString& control) {
                return key(k, control, ValueForm::YesNo, LoadKind::YesFlag, {}, QStringLiteral("No"));
            };
            const auto sub = [](KeySpec s, const QString& flagKey) {
                s.flagKey = flagKey;
                return s;
            };
            // The divisor has off value "6" and loads with the PositionDivChange step.
            KeySpec divisor = sub(key("除数", divList, ValueForm::Text, LoadKind::ItemByText, {}, "6"), "使用余数过滤");
            divisor.step = LoadStep::PositionDivChange;
            // The keys load in this order. Unlike the other flags and their values, the three 振幅
            // keys carry no off value.
            QList<KeySpec> keys = {
                flag("使用质数过滤", prime),
                sub(key("质数过滤", primeGroup, ValueForm::Index, LoadKind::GroupBy0, {}, "0"), "使用质数过滤"),
                flag("使用奇偶过滤", oe),
                sub(key("奇数过滤", oeGroup, ValueForm::Index, LoadKind::GroupBy0, {}, "0"), "使用奇偶过滤"),
                flag("使用余数过滤", div),
                divisor,
                sub(key("余数", remList, ValueForm::Text, LoadKind::ItemByText, {}, "0"), "使用余数过滤"),
                flag("使用遗漏过滤", yl),
                sub(text("最小遗漏", minYl), "使用遗漏过滤"),
                sub(text("最大遗漏", maxYl), "使用遗漏过滤"),
                key("使用振幅过滤", zf, ValueForm::YesNo, LoadKind::YesFlag, {}, std::nullopt),
                sub(key("最小振幅", minZf, ValueForm::Text, LoadKind::EditorText, {}, std::nullopt), "使用振幅过滤"),
                sub(key("最大振幅", maxZf, ValueForm::Text, LoadKind::EditorText, {}, std::nullopt), "使用振幅过滤"),
                flag("使用定位过滤", position),
                sub(text("最小红球", minBall), "使用定位过滤"),
                sub(text("最大红球", maxBall), "使用定位过滤"),
                flag("使用自定位", comster),
                sub(text("自定位号码", comsterEdit), "使用自定位"),
            };
            SectionSpec s = section(67 + n, "红球" + QString::fromUtf8(posNames[n - 1]), ball->objectName, keys);
            s.index = n;
            all.append(s);
        }
    }
    {
        // Section 87; both of its keys are marked required.
        KeySpec min = text("最少", "ed_filter_Canerror"), max = text("最多", "ed_filter_Canerror2");
        min.required = max.required = true;
        all.append(section(87, "允许错误", "ck_Filter_CanError", {min, max}));
    }
    return all;
}

// Lists section numbers in the order they are loaded: 87, 43 and 38 first, then the runs below.
// Counted out, it names each of 1…87 once, 87 numbers in all, so buildTable's check passes only
// with exactly 87 sections claimed.
QList<int> buildLoadOrder()
{
    QList<int> order = {87, 43, 38};
    // Both ends are included: span(17, 23) adds seven numbers.
    const auto span = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            order.append(i);
    };
    span(17, 23);
    order << 16 << 1;
    span(63, 64);
    order << 27 << 26 << 25;
    span(2, 15);
    span(65, 67);
    order << 24;
    span(28, 37);
    span(39, 42);
    span(44, 48);
    order << 50;
    span(60, 62);
    order << 49 << 51 << 53 << 52;
    span(54, 59);
    span(68, 86);
    return order;
}

ConditionTable buildTable()
{
    Builder b;
    b.t.pages = {
        {"TabS_Filter1", "基本过滤", "PN_1", true},          {"TabS_Filter2", "高级过滤", "PN_2", true},
        {"TabS_Filter3", "红球1-3", "PN_8", true},           {"TabS_Filter4", "红球4-6", "PN_9", true},
        {"TabS_Filter5", "自定义一", "PN_7", false},         {"TabS_Filter6", "自定义二", "PN_15", false},
        {"TabS_Filter8", "自定义三", "TabS_Filter8", false}, {"TabS_Filter7", "增强过滤", "PN_Add", false},
    };
    // The pages are built in display order, because nameControls groups controls into lines by
    // their order in t.controls.
    buildBasicPage(b);
    buildAdvancedPage(b);
    buildPositionPages(b);
    buildCustomOnePage(b);
    buildCustomTwoPage(b);
    buildCustomThreePage(b);
    buildEnhancedPage(b);
    ConditionTable t = std::move(b.t);
    // switchIndex has to be filled before buildSections, which looks switches up through
    // t.switchSpec.
    for (int i = 0; i < t.switches.size(); ++i)
        t.switchIndex.insert(t.switches[i].objectName, i);
    t.sections = buildSections(t);
    // The claimed sections are checked against the load order while still in claim order; a fault
    // ends the program with every fault joined into one message.
    t.loadOrder = buildLoadOrder();
    // A fault of the table itself, met by every start and every test: it is never built with one.
    if (const QStringList faults = sectionNumberFaults(t.sections, t.loadOrder); !faults.isEmpty())
        qFatal("Sections of the condition file: %s", qPrintable(faults.join(QStringLiteral("; "))));
    // Once the check has passed, sorting puts the numbers 1…87 in sequence.
    std::sort(t.sections.begin(), t.sections.end(),
              [](const SectionSpec& a, const SectionSpec& b) { return a.number < b.number; });
    // Each switch records the number of the section it owns.
    for (const SectionSpec& s : std::as_const(t.sections))
        t.switches[t.switchIndex.value(s.switchName)].section = s.number;
    // controlIndex has to come before nameControls, which finds each master's caption through
    // t.control.
    for (int i = 0; i < t.controls.size(); ++i) {
        if (!t.controls[i].objectName.isEmpty())
            t.controlIndex.insert(t.controls[i].objectName, i);
    }
    nameControls(t);
    return t;
}

} // namespace

// Returns every numbering fault, or an empty list when there is none. With N claims, each number
// must lie in 1…N and be claimed once; each of 1…N must occur once in the load order, whose length
// must be N. N distinct numbers in range take every place, so a gap always shows as a duplicate or
// an out-of-range number: claims 1, 2, 2 report that two are numbered 2.
QStringList sectionNumberFaults(const QList<SectionSpec>& claims, const QList<int>& loadOrder)
{
    QStringList faults;
    QHash<int, QString> claimed;
    for (const SectionSpec& s : claims) {
        const QString who = QStringLiteral("[%1] of %2").arg(s.name, s.switchName);
        if (s.number < 1 || s.number > claims.size())
            faults << QStringLiteral("%1 is numbered %2, outside 1 … %3").arg(who).arg(s.number).arg(claims.size());
        else if (claimed.contains(s.number))
            faults << QStringLiteral("%1 and %2 are both numbered %3").arg(claimed.value(s.number), who).arg(s.number);
        else
            claimed.insert(s.number, who);
    }
    QHash<int, int> loads;
    // operator[] starts an unseen number at 0 before counting it.
    for (int number : loadOrder)
        ++loads[number];
    for (int number = 1; number <= claims.size(); ++number) {
        // value() gives 0 for a number never loaded, which is reported as loaded 0 times.
        if (loads.value(number) != 1)
            faults << QStringLiteral("section %1 is loaded %2 times").arg(number).arg(loads.value(number));
    }
    if (loadOrder.size() != claims.size())
        faults << QStringLiteral("%1 sections loaded of %2").arg(loadOrder.size()).arg(claims.size());
    return faults;
}

// Returns a pointer into controls, or nullptr for an unknown name. The table is a const static, so
// pointers taken from conditionTable() stay valid.
const ControlSpec* ConditionTable::control(const QString& name) const
{
    const auto it = controlIndex.constFind(name);
    return it == controlIndex.cend() ? nullptr : &controls.at(*it);
}

const SwitchSpec* ConditionTable::switchSpec(const QString& name) const
{
    const auto it = switchIndex.constFind(name);
    return it == switchIndex.cend() ? nullptr : &switches.at(*it);
}

// Built on the first call only; a numbering fault stops the program during that call.
const ConditionTable& conditionTable()
{
    static const ConditionTable table = buildTable();
    return table;
}

// Each named control starts enabled if it starts so or is never disabled. Labels and buttons carry
// their caption as text; other controls carry startText with their items and start index.
ConditionState startUpConditionState()
{
    ConditionState state;
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.objectName.isEmpty())
            continue;
        ControlState& s = state[c.objectName];
        s.enabled = c.startEnabled || c.neverDisabled;
        s.checked = c.startChecked;
        s.items = c.items;
        s.index = c.startIndex;
        s.text = c.kind == ControlKind::Label ? QString() : c.startText;
        if (c.kind == ControlKind::Label || c.kind == ControlKind::Button)
            s.text = c.caption;
    }
    return state;
}

// Both ends are included: numberItems(0, 9) has ten items, and from > to gives an empty list.
QStringList numberItems(int from, int to)
{
    QStringList items;
    for (int i = from; i <= to; ++i)
        items.append(QString::number(i));
    return items;
}

// The ten divisors 2…11, as text.
QStringList divisorItems()
{
    return numberItems(2, 11);
}

// remainderItems(6) gives "0"…"5"; a divisor of 1 gives only "0", and 0 or less gives none.
QStringList remainderItems(int divisor)
{
    return numberItems(0, divisor - 1);
}

// remainderCountCaption("3", "1") gives "≤除3余1号个数≤", which starts with ≤, so nameControls pairs
// the boxes around it.
QString remainderCountCaption(const QString& divisor, const QString& remainder)
{
    return QStringLiteral("≤除") % divisor % QStringLiteral("余") % remainder % QStringLiteral("号个数≤");
}

QString tailCountCaption(const QString& digit)
{
    return QStringLiteral("≤尾数") % digit % QStringLiteral("个数≤");
}

QString remainderSumCaption(const QString& divisor)
{
    return QStringLiteral("≤除") % divisor % QStringLiteral("余数和值≤");
}

QString remainderOmissionSumCaption(const QString& divisor)
{
    return QStringLiteral("≤除") % divisor % QStringLiteral("余数遗漏和≤");
}

// Backspace always passes. Otherwise digits 0…9 are accepted on a tag-1 (Count09) editor and 0…6
// on any other tag, so '7' is refused with tag 0.
bool countKeyAccepted(QChar key, int tag)
{
    const char16_t c = key.unicode();
    if (c == u'\b')
        return true;
    return c >= u'0' && c <= (tag == 1 ? u'9' : u'6');
}

// Backspace, tab, Enter (CR) and the digits 0…9 pass; of these only CR refreshes the analysis.
bool digitKeyAccepted(QChar key)
{
    const char16_t c = key.unicode();
    return c == u'\b' || c == u'\t' || c == u'\r' || (c >= u'0' && c <= u'9');
}

bool digitKeyRefreshesAnalysis(QChar key)
{
    return key == u'\r';
}

// The names of every Count and Count09 editor, in table order.
QStringList countKeyEditors()
{
    QStringList names;
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.filter == KeyFilter::Count || c.filter == KeyFilter::Count09)
            names.append(c.objectName);
    }
    return names;
}

// The table's Digit editors in table order, followed by the fixed names from
// digitKeyControlsOfOtherTabs.
QStringList digitKeyControls()
{
    QStringList names;
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.filter == KeyFilter::Digit)
            names.append(c.objectName);
    }
    return names + digitKeyControlsOfOtherTabs();
}

// Controls on other tabs that take the same digit keys but are not part of the condition table.
QStringList digitKeyControlsOfOtherTabs()
{
    return {"CB_glStarTerm",   "CB_glEndTerm",   "ED_analysis_hot1", "ED_analysis_hot2", "ED_analysis_hot3",
            "ed_analysis_frq", "CB_FollowStart", "CB_FollowEnd",     "CB_BlueStart",     "CB_BlueEnd"};
}
