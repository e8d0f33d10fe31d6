#include "betting/filter/conditionTable.h"

#include "betting/filter/rangeConditions.h"

#include <QStringBuilder>

namespace {

const QString Arrow = QStringLiteral("→");

// Builds the controls of one page in reading order; every control added while a switch is current is
// enabled by that switch unless it is never disabled.
class Builder
{
public:
    ConditionTable t;

    void page(int page, const QString& container)
    {
        m_page = page;
        m_container = container;
        m_switch.clear();
    }
    void setContainer(const QString& container) { m_container = container; }

    SwitchSpec& addSwitch(const QString& name, const QString& caption, const QString& hint = {},
                          SwitchRole role = SwitchRole::Plain, const QString& master = {})
    {
        ControlSpec c;
        c.objectName = name;
        c.kind = ControlKind::Switch;
        c.caption = caption;
        c.hint = hint;
        // sub-switches of the masters start disabled; those of a position follow its panel
        c.startEnabled = role != SwitchRole::Sub || master.startsWith(QLatin1String("ck_ball"));
        c.lineBreakBefore = true;
        addControl(c, false);
        SwitchSpec s;
        s.objectName = name;
        s.caption = caption;
        s.hint = hint;
        s.page = m_page;
        s.order = int(t.switches.size());
        s.container = m_container;
        s.role = role;
        s.master = master;
        t.switches.append(s);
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

    ControlSpec& addControl(ControlSpec c, bool enabledBySwitch = true)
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

    ControlSpec& edit(const QString& name, KeyFilter filter, int maxLength, const QString& startText = {})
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
    ControlSpec& label(const QString& name, const QString& caption, bool never = false)
    {
        ControlSpec c;
        c.objectName = name;
        c.kind = ControlKind::Label;
        c.caption = caption;
        c.neverDisabled = never;
        c.startEnabled = never;
        return addControl(c);
    }
    ControlSpec& list(const QString& name, const QStringList& items, int startIndex, bool editable = false)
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
    ControlSpec& radioGroup(const QString& name, const QString& caption, const QStringList& items)
    {
        ControlSpec c;
        c.objectName = name;
        c.kind = ControlKind::RadioGroup;
        c.caption = caption;
        c.items = items;
        c.startIndex = 0;
        return addControl(c);
    }
    ControlSpec& button(const QString& name, const QString& caption, const QString& hint, int tag = 0)
    {
        ControlSpec c;
        c.objectName = name;
        c.kind = ControlKind::Button;
        c.caption = caption;
        c.hint = hint;
        c.tag = tag;
        return addControl(c);
    }
    ControlSpec& panel(const QString& name, const QString& hint = {})
    {
        ControlSpec c;
        c.objectName = name;
        c.kind = ControlKind::Panel;
        c.hint = hint;
        return addControl(c);
    }
    ControlSpec& radioButton(const QString& name, const QString& caption, bool checked, const QString& container,
                             const QString& hint)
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
    void range(const QString& sw, const QString& caption, const QString& minEd, const QString& maxEd, const QString& lb,
               const QString& lbCaption, KeyFilter filter, int len, const QString& hint = {})
    {
        addSwitch(sw, caption, hint);
        edit(minEd, filter, len);
        label(lb, lbCaption);
        edit(maxEd, filter, len);
    }
    void range(const RangeConditionRow& r)
    {
        range(r.switchName, r.caption, r.minEditor, r.maxEditor, r.label, r.labelCaption, r.keyFilter, r.maxLength,
              r.hint);
    }

private:
    int m_page = 0;
    QString m_container;
    QString m_switch;
};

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

    b.addSwitch("ck_HaveBall", "必须包含号码");
    for (int i = 1; i <= 3; ++i)
        b.edit(QStringLiteral("ED_HaveBall%1").arg(i), D, 2);
    b.addSwitch("ck_HaveEnd", "必须包含尾数");
    for (int i = 1; i <= 3; ++i)
        b.edit(QStringLiteral("ED_HaveEnd%1").arg(i), D, 1);
    b.addSwitch("ck_Comends", "尾数");
    b.list("CB_Comends", numberItems(0, 9), 0);
    b.label("LB_Comends1", "个数");
    b.edit("ED_MinComends", D, 2);
    b.label("LB_Comends", tailCountCaption("0"));
    b.edit("ED_maxComends", D, 2);
}

void buildPositionPages(Builder& b)
{
    struct Names
    {
        const char *ball, *panel, *caption, *prime, *primeGroup, *oe, *oeGroup, *div, *divList, *remList, *remLabel;
        const char *position, *minBall, *maxBall, *yl, *minYl, *ylArrow, *maxYl, *zf, *minZf, *zfArrow, *maxZf;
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
    for (int n = 1; n <= 6; ++n) {
        const Names& x = names[n - 1];
        if (n == 1)
            b.page(2, QStringLiteral("PN_8"));
        if (n == 4)
            b.page(3, QStringLiteral("PN_9"));
        const QString outer = n <= 3 ? QStringLiteral("PN_8") : QStringLiteral("PN_9");
        b.setContainer(outer);
        SwitchSpec& ball = b.addSwitch(x.ball, QStringLiteral("红球%1").arg(n), {}, SwitchRole::Position);
        ball.index = n;
        ball.section = 67 + n;
        b.panel(x.panel);
        b.setContainer(x.panel);
        auto sub = [&](const char* name, const QString& caption, const QString& hint = {}) {
            SwitchSpec& s = b.addSwitch(name, caption, hint, SwitchRole::Sub, x.ball);
            s.index = n;
        };
        sub(x.prime, "质数");
        b.radioGroup(x.primeGroup, {}, {"质数", "合数"});
        sub(x.oe, "奇偶");
        b.radioGroup(x.oeGroup, {}, {"奇数", "偶数"});
        sub(x.div, "不除");
        b.list(x.divList, divisorItems(), 4);
        b.label(x.remLabel, "余", true);
        b.list(x.remList, remainderItems(6), 0);
        sub(x.position, "定位");
        b.edit(x.minBall, D, 2);
        b.label(x.caption, QStringLiteral("≤红球%1≤").arg(n));
        b.edit(x.maxBall, D, 2);
        sub(x.yl, "遗漏值");
        b.edit(x.minYl, D, 2);
        b.label(x.ylArrow, Arrow);
        b.edit(x.maxYl, D, 2);
        sub(x.zf, "振幅");
        b.edit(x.minZf, D, 2);
        b.label(x.zfArrow, Arrow);
        b.edit(x.maxZf, D, 2);
        const QString example = QString::fromUtf8(x.example);
        sub(x.comster, "自定位",
            QStringLiteral("号码自定位过滤：\r\n　　比如你觉得号码%1只可能在%"
                           "2中的一个，则把“自定位”选中，然后在号码框中输入“%2”即可！")
                .arg(n)
                .arg(example));
        b.edit(x.comsterEdit, KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
        // the position switch enables the panel only, and unticks in this order
        for (SwitchSpec& m : b.t.switches) {
            if (m.objectName == QLatin1String(x.ball)) {
                m.enables = QStringList{x.panel};
                m.subSwitches = QStringList{x.prime, x.oe, x.div, x.yl, x.position, x.comster, x.zf};
            }
        }
    }
}

void buildCustomOnePage(Builder& b)
{
    b.page(4, QStringLiteral("PN_7"));
    b.addSwitch("ck_CFilter1", "自定义重号过滤");
    b.label("LB_Cfilter11", "与最近");
    b.list("CB_Cfilter1M", numberItems(1, 10), 1);
    b.label("LB_Cfilter12", "期重号");
    b.list("CB_Cfilter1N1", numberItems(0, 6), 2);
    b.label("LB_Cfilter14", Arrow);
    b.list("CB_CFilter1N2", numberItems(0, 6), 3);
    b.label("LB_Cfilter13", "个");
    const char* captions[3] = {"号码组合过滤一　(右键快捷输入)", "号码组合过滤二　(个数1-3仅表示1和3)",
                               "号码组合过滤三　(要1至3个需输入1 2 3)"};
    for (int k = 1; k <= 3; ++k) {
        b.addSwitch(QStringLiteral("ck_Cfilter%1").arg(k + 1), captions[k - 1]);
        b.label(QStringLiteral("LB_Cfilter%1").arg(k + 1) + u'1', "号码组合");
        b.edit(QStringLiteral("ED_Cfilter%1").arg(k + 1), KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
        b.label(QStringLiteral("LB_Cfilter%1").arg(k + 1) + u'3', "开出个数");
        ControlSpec& nos = b.edit(QStringLiteral("ED_Filter_ComNos%1").arg(k), KeyFilter::None, 0);
        nos.pasteMenu = PasteMenu::pmPM_ComNo;
        nos.hint = QStringLiteral("提示：输入1-3只保留1或3个，需要输入1 2 3才是保留1至3个。");
    }
    b.addSwitch("ck_selfYL", "自定义遗漏值过滤");
    b.label("LB_SelfYL1", "遗漏值");
    b.list("CB_SelfYL", numberItems(0, 5), 1, true);
    b.label("LB_SelfYL2", "的号码");
    b.list("CB_MinSelfYL", numberItems(0, 6), 0);
    b.label("LB_SelfYL3", Arrow);
    b.list("CB_MaxSelfYL", numberItems(0, 6), 1);
    b.label("LB_SelfYL4", "个");

    b.setContainer(QStringLiteral("PN_Filter_Expression"));
    b.addSwitch("ck_Filter_Expression", "自定义表达式过滤(结果为整数)", {}, SwitchRole::Master);
    b.label("LB_filter_Expression1", "公式");
    b.list("CB_Filter_Expression", {}, -1);
    b.label("LB_filter_Expression2", "的值");
    b.addSwitch("ck_filter_Expression_OE", {}, {}, SwitchRole::Sub, "ck_Filter_Expression");
    b.radioGroup("RG_Filter_Expression_OE", "奇偶", {"奇", "偶"});
    b.addSwitch("ck_filter_Expression_prime", {}, {}, SwitchRole::Sub, "ck_Filter_Expression");
    b.radioGroup("RG_Filter_Expression_Prime", "质合", {"质", "合"});
    b.addSwitch("ck_filter_Expression_between", "介于", {}, SwitchRole::Sub, "ck_Filter_Expression");
    b.edit("ed_filter_minExpression", KeyFilter::None, 0);
    b.label("LB_filter_Expression3", Arrow);
    b.edit("ed_filter_maxExpression", KeyFilter::None, 0);
    b.addSwitch("ck_filter_Expression_inList", "排除以下列表中的值", {}, SwitchRole::Sub, "ck_Filter_Expression");
    b.label("LB_filter_Expression4", "值列表");
    b.edit("ed_filter_ExpressionList", KeyFilter::None, 0);
    // the master unticks its sub-switches in this order
    for (SwitchSpec& s : b.t.switches) {
        if (s.objectName == QLatin1String("ck_Filter_Expression"))
            s.subSwitches = QStringList{"ck_filter_Expression_OE", "ck_filter_Expression_prime",
                                        "ck_filter_Expression_inList", "ck_filter_Expression_between"};
    }
    b.setContainer(QStringLiteral("PN_7"));
    b.addSwitch("ck_Filter_CanError", "允许错误条件数(不含表达式)", "本次过滤允许错误条件数(不包含“表达式”条件)");
    b.edit("ed_filter_Canerror", KeyFilter::Digit, 0);
    b.label("LB_filter_Canerror", Arrow);
    b.edit("ed_filter_Canerror2", KeyFilter::Digit, 0);
    ControlSpec note;
    note.objectName = QStringLiteral("Label14");
    note.kind = ControlKind::Label;
    note.caption =
        QStringLiteral("①必须输入整数；\r\n②整数间可用空格,-~/\\等任意符号分隔；\r\n③计算结果若为小数则四舍五入处理；");
    note.lineBreakBefore = true;
    b.addControl(note, false).owner.clear();
}

void buildCustomTwoPage(Builder& b)
{
    b.page(5, QStringLiteral("PN_15"));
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
    zoneCount.startIndex = 6;
    zoneCount.startText = QStringLiteral("8");
    zoneCount.neverDisabled = zoneCount.startEnabled = true;
    b.addControl(zoneCount, false);
    ControlSpec zoneUnit;
    zoneUnit.kind = ControlKind::Label;
    zoneUnit.caption = QStringLiteral("个");
    zoneUnit.neverDisabled = zoneUnit.startEnabled = true;
    b.addControl(zoneUnit, false);
    b.addSwitch("ck_ComArea", "第");
    b.list("CB_ComArea2", numberItems(1, 8), 0);
    b.label("LB_ComArea2", "区间包含号码", true);
    b.list("CB_minComArea", numberItems(0, 6), 1);
    b.label("LB_ComArea3", "—");
    b.list("CB_MaxComArea", numberItems(0, 6), 2);
    b.label("LB_ComArea4", "个");

    b.range("ck_comAreaSum", "区间和值", "ED_minComAreaSum", "ed_maxComAreaSum", "LB_ComAreaSum", "≤区间和值≤",
            KeyFilter::Digit, 3);
    b.range("ck_ComAreaYLSum", "区间遗漏和", "ED_MinComAreaYLSUM", "ED_MaxComAreaYLSUM", "LB_ComAreaYLSum",
            "≤区间遗漏和≤", KeyFilter::Digit, 3);

    b.addSwitch("ck_ComMutex", "自定义号码互斥过滤 (即两号码不同出)", {}, SwitchRole::Master);
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        b.addSwitch("ck_ComMutex" + n, "号码", {}, SwitchRole::Sub, "ck_ComMutex");
        b.edit("ED_ComMutex" + n + "_1", KeyFilter::Count09, 2);
        b.label("LB_ComMutex" + n + "_1", "与");
        b.edit("ED_ComMutex" + n + "_2", KeyFilter::Count09, 2).startEnabled = true;
        b.label("LB_ComMutex" + n + "_2", "不在同一注中");
    }

    b.addSwitch("ck_DivRSum", "除");
    b.list("CB_DivRsum", divisorItems(), 1);
    b.label("LB_divRsum", "余数和值", true);
    b.edit("ed_minDivRsum", KeyFilter::Count09, 2).lineBreakBefore = true;
    b.label("LB_divRsum2", remainderSumCaption("3"));
    b.edit("ed_maxDivRsum", KeyFilter::Count09, 2);
    b.addSwitch("CK_DivRYLSUM", "除");
    b.list("CB_DivRYLSum", divisorItems(), 1);
    b.label("LB_DivRylSum", "余数遗漏和", true);
    b.edit("ED_minDivRylSum", KeyFilter::Count09, 2).lineBreakBefore = true;
    b.label("LB_DivRylSum2", remainderOmissionSumCaption("3"));
    b.edit("ED_maxDivRylSUm", KeyFilter::Count09, 2);

    const char* divisors[3] = {"CB_Cdiv1", "CB_CDiv2", "CB_CDiv3"};
    const char* remainders[3] = {"CB_CDivR1", "CB_CDivR2", "CB_CDivR3"};
    const char* mins[3] = {"ED_MinCdiv1", "ED_MinCDiv2", "ED_MinCdiv3"};
    const char* maxs[3] = {"ED_MaxCdiv1", "ED_MaxCdiv2", "ED_maxCdiv3"};
    const char* switches[3] = {"ck_Cdiv1", "ck_Cdiv2", "ck_CDiv3"};
    for (int k = 1; k <= 3; ++k) {
        b.addSwitch(switches[k - 1], "包含除").index = k;
        b.list(divisors[k - 1], divisorItems(), 1);
        b.label({}, "余", true);
        b.list(remainders[k - 1], remainderItems(3), k - 1);
        b.label({}, "数", true);
        b.edit(mins[k - 1], KeyFilter::Count, 1).lineBreakBefore = true;
        b.label(QStringLiteral("LB_CDiv%1").arg(k), remainderCountCaption("3", QString::number(k - 1)));
        b.edit(maxs[k - 1], KeyFilter::Count, 1);
    }

    b.addSwitch("ck_ListMutex", "号码组合互斥过滤(组合一中任一号码与组合二中任一号码不在同一注中)");
    b.label("LB_List1", "组合一");
    b.edit("ed_List1", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
    b.label("LB_list2", "组合二");
    b.edit("ed_list2", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
}

void buildCustomThreePage(Builder& b)
{
    b.page(6, QStringLiteral("TabS_Filter8"));
    const char* ordinals[5] = {"一", "二", "三", "四", "五"};
    for (int k = 1; k <= 5; ++k) {
        b.addSwitch(QStringLiteral("ck_filter_dis%1").arg(k),
                    QStringLiteral("指定『间距%1』在列表指定的范围中").arg(QString::fromUtf8(ordinals[k - 1])))
            .index = k;
        b.edit(QStringLiteral("ed_filter_dis%1").arg(k), KeyFilter::None, 0);
        b.button(QStringLiteral("SB_filter_dis%1").arg(k), "...", "通过鼠标点击选择相应间距值", k);
    }
    const QString modeHint =
        QStringLiteral("位数不足时前面自动补“0”，比如除3余数比“24”表示“024”，即除3余0/1/2的号码分别出0/2/4个；\r\n"
                       "而除3余数模式“12121”，则表示“012121”，即红球一除3余0，红球二除3余1，红球三除3余2…。");
    const QString zoneHint =
        QStringLiteral("区间比的过滤以区间模式实现，如三区间比222和321分别对应三区间模式112233和111223。");
    struct Mode
    {
        const char *sw, *caption, *list, *listLabel, *listLabelCaption, *panel, *rb1, *rb2, *edLabel, *edLabelCaption,
            *ed;
        int last;
        bool zones;
    };
    const Mode modes[3] = {
        {"ck_Filter_Rmode", "除", "CB_Filter_Rmode", "Label55", "余数", "PN_Filter_Rmode", "RB_FIlter_Rmode1",
         "RB_FIlter_Rmode2", "LB_Filter_Rmode", "列表中余数比", "ED_Filter_Rmode", 9, false},
        {"ck_Filter_Rmode2", "除", "CB_Filter_Rmode2", "Label2", "余数", "PN_Filter_Rmode2", "RB_FIlter_Rmode12",
         "RB_FIlter_Rmode22", "Label8", "列表中的模式", "ED_Filter_Rmode2", 10, false},
        {"ck_filter_Amode", "分", "CB_filter_Amode", "Label57", "区间", "PN_FIlter_Amode", "RB_FIlter_Amode1",
         "RB_FIlter_Amode2", "LB_filter_Amode", "列表中的模式", "ED_filter_Amode", 9, true},
    };
    for (const Mode& m : modes) {
        const QString hint = m.zones ? zoneHint : modeHint;
        b.addSwitch(m.sw, m.caption, hint);
        b.list(m.list, numberItems(2, m.last), 1).hint = hint;
        b.label(m.listLabel, m.listLabelCaption, true).hint = m.zones ? hint : modeHint;
        b.panel(m.panel, hint);
        b.radioButton(m.rb1, "排除", true, m.panel, hint);
        b.radioButton(m.rb2, "保留", false, m.panel, hint);
        b.label(m.edLabel, m.edLabelCaption, true).hint = hint;
        b.edit(m.ed, KeyFilter::None, 0).hint = hint;
    }
    // Only these of the group carry the hint.
    for (ControlSpec& c : b.t.controls) {
        if (c.objectName == QLatin1String("RB_FIlter_Amode1") || c.objectName == QLatin1String("RB_FIlter_Amode2") ||
            c.objectName == QLatin1String("RB_FIlter_Rmode12") || c.objectName == QLatin1String("RB_FIlter_Rmode22"))
            c.hint.clear();
    }

    b.addSwitch("ck_Filter_betterComArea", "号码组合", {}, SwitchRole::Master);
    b.edit("ED_Filter_betterComArea1", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_1;
    b.addSwitch("ck_Filter_betterComArea1", "出号和值", {}, SwitchRole::Sub, "ck_Filter_betterComArea");
    b.edit("ED_Filter_betterComArea2", KeyFilter::None, 0);
    b.button("SB_Filter_betterComArea", "...", "出号和值编辑");
    b.addSwitch("ck_Filter_betterComArea2", "出尾个数", {}, SwitchRole::Sub, "ck_Filter_betterComArea");
    b.edit("ED_Filter_betterComArea3", KeyFilter::None, 0);
}

void buildEnhancedPage(Builder& b)
{
    b.page(7, QStringLiteral("PN_Add"));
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
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        SwitchSpec& s = b.addSwitch("ck_Filter_HLT" + n, "行列图", {}, SwitchRole::MatrixScheme);
        s.index = k;
        s.schemeList = "CB_Filter_HLT" + n + "_Name";
        b.list("CB_Filter_HLT" + n + "_Name", {}, -1);
        b.label("LB_Filter_HLT" + n + "_Name", "的");
        b.list("CB_Filter_HLT" + n + "_H", {}, -1);
        b.label("LB_Filter_HLT" + n + "_H", "行");
        b.list("CB_Filter_HLT" + n + "_L", {}, -1);
        b.label("LB_Filter_HLT" + n + "_L", "列");
        b.label("LB_Filter_HLT" + n, "包含号码个数");
        b.list("CB_Filter_minHLT" + n, numberItems(0, 6), 0);
        b.label("LB_Filter_HLT" + n + "_", Arrow);
        b.list(k == 3 ? QStringLiteral("CB_Filter_maxHLT3") : "CB_Filter_MaxHLT" + n, numberItems(0, 6), 3);
    }
    for (const char* rc : {"H", "L"}) {
        const QString x = QString::fromLatin1(rc);
        const bool rows = x == QLatin1String("H");
        SwitchSpec& s = b.addSwitch("ck_Filter_HLT_empty" + x, "行列图", {}, SwitchRole::MatrixScheme);
        s.schemeList = "CB_Filter_HLT_empty" + x;
        b.list("CB_Filter_HLT_empty" + x, {}, -1);
        b.label("LB_Filter_HLT_empty" + x, rows ? QStringLiteral("每行出号个数") : QStringLiteral("每列出号个数"));
        b.edit("ed_Filter_HLT_minEmpty" + x, KeyFilter::Digit, 2, "1");
        b.label("LB_Filter_HLT_empty" + x + "_", Arrow);
        b.edit("ed_Filter_HLT_maxEmpty" + x, KeyFilter::Digit, 2, "2");
        b.label("LB_Filter_HLT_empty" + x + "2",
                rows ? QStringLiteral("符合的行数有") : QStringLiteral("符合的列数有"));
        b.list("CB_Filter_HLT_empty" + x + "2", numberItems(0, 6), 0);
    }
    titleLabel("LB_Filter_ComArea", "[自定义分析]过滤");
    titleLabel("LB_Filter_NoComArea", "(请先设置)");
    const char* ordinals[3] = {"一", "二", "三"};
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        const QString p = "CB_Filter_ComArea" + n;
        SwitchSpec& s = b.addSwitch("ck_Filter_ComArea" + n, "自定义区间过滤" + QString::fromUtf8(ordinals[k - 1]), {},
                                    SwitchRole::AreaScheme);
        s.index = k;
        s.schemeList = p + "_Name";
        b.list(p + "_Name", {}, -1);
        b.label(k == 1 ? QStringLiteral("LB_Filter_ComArea1_name") : "LB_Filter_ComArea" + n + "_Name", "方案");
        b.list(p + "_Area", {}, -1);
        b.label("LB_Filter_ComArea" + n + "_AreaName", "的区间");
        b.label("LB_Filter_ComArea" + n, "包含号码个数");
        b.list("CB_Filter_minComArea" + n, numberItems(0, 6), 0);
        b.label("LB_Filter_ComArea" + n + "_", Arrow);
        b.list("CB_Filter_maxComArea" + n, numberItems(0, 6), 3);
    }
    b.addSwitch("ck_filter_ComEnds", "右边尾数列表");
    b.edit("ED_filter_Comends", KeyFilter::None, 0).pasteMenu = PasteMenu::PM_2;
    b.label("LB_Filter_ComEnds", "开出尾数个数");
    b.list("CB_filter_minComEnds", numberItems(0, 6), 0);
    b.label("LB_Filter_ComEnds2", Arrow);
    b.list("CB_filter_maxComEnds", numberItems(0, 6), 3);
}

// The condition file sections.

KeySpec key(const QString& k, const QString& control, ValueForm form, LoadKind load, const QString& def = {},
            std::optional<QString> off = QString())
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
KeySpec text(const QString& k, const QString& control, const QString& def = {})
{
    return key(k, control, ValueForm::Text, LoadKind::EditorText, def);
}
KeySpec trimmedItem(const QString& k, const QString& control)
{
    return key(k, control, ValueForm::Trimmed, LoadKind::ItemByText);
}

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

QList<SectionSpec> buildSections(const ConditionTable& t)
{
    QList<SectionSpec> all;
    all.resize(87);
    for (const RangeConditionRow& r : rangeConditions()) {
        if (r.section != 0)
            all[r.section - 1] =
                section(r.section, r.sectionName, r.switchName, {text("最小", r.minEditor), text("最大", r.maxEditor)});
    }

    const auto yesNo = [](const QString& k, const QString& control, const QString& off) {
        return key(k, control, ValueForm::YesNo, LoadKind::YesFlag, {}, off);
    };
    const auto oneZero = [](const QString& k, const QString& control) {
        return key(k, control, ValueForm::OneZero, LoadKind::OneFlag, "0", "0");
    };
    all[0] = section(
        1, "号码互斥", "ck_ComMutex",
        {yesNo("条件一", "ck_ComMutex1", "No"), text("号码一", "ED_ComMutex1_1"), text("号码二", "ED_ComMutex1_2"),
         yesNo("条件二", "ck_ComMutex2", "No"), text("号码三", "ED_ComMutex2_1"), text("号码四", "ED_ComMutex2_2"),
         yesNo("条件三", "ck_ComMutex3", "No"), text("号码五", "ED_ComMutex3_1"), text("号码六", "ED_ComMutex3_2")});
    all[26] = section(27, "组合互斥", "ck_ListMutex", {text("组合一", "ed_List1"), text("组合二", "ed_list2")});
    all[42] = section(43, "自定遗漏值", "ck_selfYL",
                      {key("遗漏值", "CB_SelfYL", ValueForm::Text, LoadKind::EditorText, {}, std::nullopt),
                       key("最小", "CB_MinSelfYL", ValueForm::Text, LoadKind::ItemByText, "0"),
                       key("最大", "CB_MaxSelfYL", ValueForm::Text, LoadKind::ItemByText, "0")});
    all[46] = section(47, "包含号码", "ck_HaveBall",
                      {text("号码一", "ED_HaveBall1"), text("号码二", "ED_HaveBall2"), text("号码三", "ED_HaveBall3")});
    all[47] = section(48, "包含尾数", "ck_HaveEnd",
                      {text("尾数一", "ED_HaveEnd1"), text("尾数二", "ED_HaveEnd2"), text("尾数三", "ED_HaveEnd3")});
    {
        const auto group = [](const QString& k, const QString& control) {
            return key(k, control, ValueForm::Index, LoadKind::GroupBy1, "0");
        };
        all[48] =
            section(49, "表达式过滤", "ck_Filter_Expression",
                    {key("表达式", "CB_Filter_Expression", ValueForm::Trimmed, LoadKind::ItemByText),
                     oneZero("过滤奇偶", "ck_filter_Expression_OE"), group("奇偶", "RG_Filter_Expression_OE"),
                     oneZero("过滤质合", "ck_filter_Expression_prime"), group("质合", "RG_Filter_Expression_Prime"),
                     oneZero("过滤介于", "ck_filter_Expression_between"),
                     key("最小", "ed_filter_minExpression", ValueForm::Trimmed, LoadKind::EditorText, "0"),
                     key("最大", "ed_filter_maxExpression", ValueForm::Trimmed, LoadKind::EditorText, "10000"),
                     oneZero("过滤列表", "ck_filter_Expression_inList"),
                     key("列表", "ed_filter_ExpressionList", ValueForm::Trimmed, LoadKind::EditorText)});
    }
    {
        KeySpec tail = key("尾数", "CB_Comends", ValueForm::Text, LoadKind::ItemByText);
        tail.step = LoadStep::CaptionChange;
        all[49] = section(50, "自定义尾数", "ck_Comends",
                          {tail, text("最小", "ED_MinComends"), text("最大", "ED_maxComends")});
    }
    const char* ordinals[3] = {"一", "二", "三"};
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        QList<KeySpec> keys = {
            trimmedItem("方案", "CB_Filter_HLT" + n + "_Name"), trimmedItem("行", "CB_Filter_HLT" + n + "_H"),
            trimmedItem("列", "CB_Filter_HLT" + n + "_L"), trimmedItem("最小", "CB_Filter_minHLT" + n),
            trimmedItem("最大", k == 3 ? QStringLiteral("CB_Filter_maxHLT3") : "CB_Filter_MaxHLT" + n)};
        keys[0].step = LoadStep::MatrixNameChange;
        keys[1].step = LoadStep::MatrixRowChange;
        keys[2].step = LoadStep::MatrixColChange;
        for (KeySpec& s : keys)
            s.guarded = true;
        SectionSpec s = section(50 + k, "行列图" + QString::fromUtf8(ordinals[k - 1]), "ck_Filter_HLT" + n, keys);
        s.runSwitchOperation = true;
        s.index = k;
        all[49 + k] = s;
    }
    for (const char* rc : {"H", "L"}) {
        const QString x = QString::fromLatin1(rc);
        const bool rows = x == QLatin1String("H");
        QList<KeySpec> keys = {
            trimmedItem("方案", "CB_Filter_HLT_empty" + x),
            trimmedItem(rows ? QStringLiteral("行出号") : QStringLiteral("列出号"), "CB_Filter_HLT_empty" + x + "2"),
            key("最小", "ed_Filter_HLT_minEmpty" + x, ValueForm::Trimmed, LoadKind::EditorText),
            key("最大", "ed_Filter_HLT_maxEmpty" + x, ValueForm::Trimmed, LoadKind::EditorText)};
        keys[0].guarded = keys[1].guarded = true;
        const int number = rows ? 54 : 55;
        SectionSpec s = section(number, rows ? QStringLiteral("行列图空行") : QStringLiteral("行列图空列"),
                                "ck_Filter_HLT_empty" + x, keys);
        s.runSwitchOperation = true;
        all[number - 1] = s;
    }
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        QList<KeySpec> keys = {trimmedItem("方案", "CB_Filter_ComArea" + n + "_Name"),
                               trimmedItem("区间", "CB_Filter_ComArea" + n + "_Area"),
                               trimmedItem("最小", "CB_Filter_minComArea" + n),
                               trimmedItem("最大", "CB_Filter_maxComArea" + n)};
        keys[0].step = LoadStep::AreaNameChange;
        for (KeySpec& s : keys)
            s.guarded = true;
        SectionSpec s =
            section(55 + k, "自定义分析" + QString::fromUtf8(ordinals[k - 1]), "ck_Filter_ComArea" + n, keys);
        s.runSwitchOperation = true;
        s.index = k;
        all[54 + k] = s;
    }
    {
        QList<KeySpec> keys = {key("尾数", "ED_filter_Comends", ValueForm::Trimmed, LoadKind::EditorText),
                               trimmedItem("最小", "CB_filter_minComEnds"),
                               trimmedItem("最大", "CB_filter_maxComEnds")};
        keys[1].guarded = keys[2].guarded = true;
        SectionSpec s = section(59, "自定义尾数个数", "ck_filter_ComEnds", keys);
        s.runSwitchOperation = true;
        all[58] = s;
    }
    {
        KeySpec zones = key("区数", "CB_ComArea", ValueForm::Text, LoadKind::ItemByText, "8");
        zones.step = LoadStep::ComAreaChange;
        all[59] = section(60, "自定义区间", "ck_ComArea",
                          {zones, key("区间", "CB_ComArea2", ValueForm::Text, LoadKind::ItemByText, "1"),
                           key("最小", "CB_minComArea", ValueForm::Text, LoadKind::ItemByText),
                           key("最大", "CB_MaxComArea", ValueForm::Text, LoadKind::ItemByText)});
        // The same list: a count not in it must stop the load as above, or the saved file would hold an empty
        // count that no load accepts; the zones follow a count that differs from theirs.
        KeySpec zoneCount = key("区数", "CB_ComArea", ValueForm::Text, LoadKind::ItemByText, "8");
        zoneCount.step = LoadStep::ZoneCountCheck;
        all[60] = section(61, "区间和值", "ck_comAreaSum",
                          {zoneCount, text("最大", "ed_maxComAreaSum"), text("最小", "ED_minComAreaSum")});
        all[61] = section(62, "区间遗漏和", "ck_ComAreaYLSum",
                          {zoneCount, text("最大", "ED_MaxComAreaYLSUM"), text("最小", "ED_MinComAreaYLSUM")});
        all[60].loadOrder = all[61].loadOrder = QList<int>{0, 2, 1};
    }
    {
        KeySpec d1 = key("除数", "CB_DivRsum", ValueForm::Index, LoadKind::ItemByIndex, "6");
        d1.step = LoadStep::CaptionChange;
        all[62] =
            section(63, "余数和值", "ck_DivRSum", {d1, text("最小", "ed_minDivRsum"), text("最大", "ed_maxDivRsum")});
        KeySpec d2 = key("除数", "CB_DivRYLSum", ValueForm::Index, LoadKind::ItemByIndex, "6");
        d2.step = LoadStep::CaptionChange;
        all[63] = section(64, "余数遗漏和", "CK_DivRYLSUM",
                          {d2, text("最小", "ED_minDivRylSum"), text("最大", "ED_maxDivRylSUm")});
    }
    {
        const char* sws[3] = {"ck_Cdiv1", "ck_Cdiv2", "ck_CDiv3"};
        const char* divs[3] = {"CB_Cdiv1", "CB_CDiv2", "CB_CDiv3"};
        const char* rems[3] = {"CB_CDivR1", "CB_CDivR2", "CB_CDivR3"};
        const char* mins[3] = {"ED_MinCdiv1", "ED_MinCDiv2", "ED_MinCdiv3"};
        const char* maxs[3] = {"ED_MaxCdiv1", "ED_MaxCdiv2", "ED_maxCdiv3"};
        for (int k = 1; k <= 3; ++k) {
            const QString r = QString::number(k - 1);
            KeySpec d = key("除数", divs[k - 1], ValueForm::Index, LoadKind::ItemByIndex, "1", "1");
            d.step = LoadStep::CdivChange;
            KeySpec rem = key("余数", rems[k - 1], ValueForm::Index, LoadKind::ItemByIndex, r, r);
            rem.step = LoadStep::CdivRemainder;
            SectionSpec s = section(64 + k, "余数" + QString::fromUtf8(ordinals[k - 1]), sws[k - 1],
                                    {d, rem, text("最小", mins[k - 1]), text("最大", maxs[k - 1])});
            s.index = k;
            all[63 + k] = s;
        }
    }
    {
        const char* posNames[6] = {"一", "二", "三", "四", "五", "六"};
        for (int n = 1; n <= 6; ++n) {
            const SwitchSpec* ball = nullptr;
            for (const SwitchSpec& s : t.switches) {
                if (s.role == SwitchRole::Position && s.index == n)
                    ball = &s;
            }
            // sub-switches in unticking order: 质数, 奇偶, 不除, 遗漏值, 定位, 自定位, 振幅
            const QStringList& subs = ball->subSwitches;
            const auto enables = [&](int i) { return t.switchSpec(subs.at(i))->enables; };
            const QString prime = subs.at(0), oe = subs.at(1), div = subs.at(2), yl = subs.at(3), position = subs.at(4),
                          comster = subs.at(5), zf = subs.at(6);
            const QString primeGroup = enables(0).at(0), oeGroup = enables(1).at(0);
            const QString divList = enables(2).at(0), remList = enables(2).at(1);
            const QString minYl = enables(3).at(0), maxYl = enables(3).at(2);
            const QString minBall = enables(4).at(0), maxBall = enables(4).at(2);
            const QString comsterEdit = enables(5).at(0);
            const QString minZf = enables(6).at(0), maxZf = enables(6).at(2);

            const auto flag = [&](const QString& k, const QString& control) {
                return key(k, control, ValueForm::YesNo, LoadKind::YesFlag, {}, QStringLiteral("No"));
            };
            const auto sub = [](KeySpec s, const QString& flagKey) {
                s.flagKey = flagKey;
                return s;
            };
            KeySpec divisor = sub(key("除数", divList, ValueForm::Text, LoadKind::ItemByText, {}, "6"), "使用余数过滤");
            divisor.step = LoadStep::PositionDivChange;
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
            all[66 + n] = s;
        }
    }
    all[73] = section(74, "多期重号", "ck_CFilter1",
                      {key("期数", "CB_Cfilter1M", ValueForm::Text, LoadKind::ItemByText),
                       key("最小", "CB_Cfilter1N1", ValueForm::Text, LoadKind::ItemByText),
                       key("最大", "CB_CFilter1N2", ValueForm::Text, LoadKind::ItemByText)});
    for (int k = 1; k <= 3; ++k)
        all[73 + k] =
            section(74 + k, "号码组合" + QString::fromUtf8(ordinals[k - 1]), QStringLiteral("ck_Cfilter%1").arg(k + 1),
                    {text("号码", QStringLiteral("ED_Cfilter%1").arg(k + 1)),
                     text("个数", QStringLiteral("ED_Filter_ComNos%1").arg(k))});
    all[77] = section(78, "号码组合增强", "ck_Filter_betterComArea",
                      {text("号码", "ED_Filter_betterComArea1"), oneZero("过滤和值", "ck_Filter_betterComArea1"),
                       text("和值列表", "ED_Filter_betterComArea2"), oneZero("过滤尾数", "ck_Filter_betterComArea2"),
                       text("尾数列表", "ED_Filter_betterComArea3")});
    const char* spacing[5] = {"一", "二", "三", "四", "五"};
    for (int k = 1; k <= 5; ++k)
        all[77 + k] =
            section(78 + k, "间距" + QString::fromUtf8(spacing[k - 1]), QStringLiteral("ck_filter_dis%1").arg(k),
                    {text("保留值", QStringLiteral("ed_filter_dis%1").arg(k))});
    const auto method = [](const QString& radio) {
        return key("方法", radio, ValueForm::MethodRadio, LoadKind::Method, "1", "1");
    };
    all[83] = section(84, "余数比", "ck_Filter_Rmode",
                      {method("RB_FIlter_Rmode2"),
                       key("除数", "CB_Filter_Rmode", ValueForm::Text, LoadKind::ItemByText, "3", "3"),
                       text("余数比", "ED_Filter_Rmode")});
    all[84] = section(85, "余数模式", "ck_Filter_Rmode2",
                      {method("RB_FIlter_Rmode22"),
                       key("除数", "CB_Filter_Rmode2", ValueForm::Text, LoadKind::ItemByText, "3", "3"),
                       text("模式", "ED_Filter_Rmode2")});
    all[85] = section(86, "区间模式", "ck_filter_Amode",
                      {method("RB_FIlter_Amode2"),
                       key("区数", "CB_filter_Amode", ValueForm::Text, LoadKind::ItemByText, "3", "3"),
                       text("模式", "ED_filter_Amode")});
    all[86] = section(87, "允许错误", "ck_Filter_CanError",
                      {text("最少", "ed_filter_Canerror"), text("最多", "ed_filter_Canerror2")});
    return all;
}

QList<int> buildLoadOrder()
{
    QList<int> order = {87, 43, 38};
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
    buildBasicPage(b);
    buildAdvancedPage(b);
    buildPositionPages(b);
    buildCustomOnePage(b);
    buildCustomTwoPage(b);
    buildCustomThreePage(b);
    buildEnhancedPage(b);
    ConditionTable t = std::move(b.t);
    for (int i = 0; i < t.switches.size(); ++i)
        t.switchIndex.insert(t.switches[i].objectName, i);
    t.sections = buildSections(t);
    t.loadOrder = buildLoadOrder();
    for (const SectionSpec& s : std::as_const(t.sections))
        t.switches[t.switchIndex.value(s.switchName)].section = s.number;
    for (int i = 0; i < t.controls.size(); ++i) {
        if (!t.controls[i].objectName.isEmpty())
            t.controlIndex.insert(t.controls[i].objectName, i);
    }
    return t;
}

} // namespace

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

const ConditionTable& conditionTable()
{
    static const ConditionTable table = buildTable();
    return table;
}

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

QStringList numberItems(int from, int to)
{
    QStringList items;
    for (int i = from; i <= to; ++i)
        items.append(QString::number(i));
    return items;
}

QStringList divisorItems()
{
    return numberItems(2, 11);
}

QStringList remainderItems(int divisor)
{
    return numberItems(0, divisor - 1);
}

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

bool countKeyAccepted(QChar key, int tag)
{
    const char16_t c = key.unicode();
    if (c == u'\b')
        return true;
    return c >= u'0' && c <= (tag == 1 ? u'9' : u'6');
}

bool digitKeyAccepted(QChar key)
{
    const char16_t c = key.unicode();
    return c == u'\b' || c == u'\t' || c == u'\r' || (c >= u'0' && c <= u'9');
}

bool digitKeyRefreshesAnalysis(QChar key)
{
    return key == u'\r';
}

QStringList countKeyEditors()
{
    QStringList names;
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.filter == KeyFilter::Count || c.filter == KeyFilter::Count09)
            names.append(c.objectName);
    }
    return names;
}

QStringList digitKeyControls()
{
    QStringList names;
    for (const ControlSpec& c : conditionTable().controls) {
        if (c.filter == KeyFilter::Digit)
            names.append(c.objectName);
    }
    return names + digitKeyControlsOfOtherTabs();
}

QStringList digitKeyControlsOfOtherTabs()
{
    return {"CB_glStarTerm",   "CB_glEndTerm",   "ED_analysis_hot1", "ED_analysis_hot2", "ED_analysis_hot3",
            "ed_analysis_frq", "CB_FollowStart", "CB_FollowEnd",     "CB_BlueStart",     "CB_BlueEnd"};
}
