/*
 * Reads, lays out and maps to file entries the custom expression condition: a scheme expression
 * whose integer value can be limited by odd/even and prime/composite sub-switches, a range, and a
 * list of excluded values. readExpression fills FilterParams from the controls that
 * layoutExpression builds and switches off any part whose input cannot be used. expressionSection
 * ties section 49's keys to those same control names, so all three functions must agree on every
 * name string.
 */
#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/conditionTableBuilder.h"

#include "betting/filter/filterTexts.h"
#include "core/SchemeRecords.h"
#include "core/numberList.h"
#include "platform/IntegerText.h"

// The expression chosen from the user's schemes, tested by the expression pass of the run after the chain.

void readExpression(ConditionReading& in, const FilterConditionRow& row)
{
    // Nothing is read or cleared while the master switch is off, so the earlier parameters stay as
    // they are.
    if (!in.checked(row.switchName))
        return;
    FilterParams& p = in.params();
    // This is cleared first so that a stale expression never survives a combo index that no longer
    // matches a scheme.
    p.FilterExpression.clear();
    const int i = in.index(QStringLiteral("CB_Filter_Expression"));
    // A negative index, meaning nothing is chosen, or an index past the end of the scheme list
    // leaves the expression empty, and the next check reports it.
    if (i >= 0 && i < in.schemes().Expressions.size())
        p.FilterExpression = in.schemes().Expressions.at(i);
    if (p.FilterExpression.isEmpty()) {
        in.message(FilterTexts::ExpressionUnreadable, FilterTexts::CaptionHint, true);
        // Without an expression the whole condition is ticked off and none of its sub-switches are
        // read.
        in.switchOff(row.switchName);
        return;
    }
    const QString between = QStringLiteral("ck_filter_Expression_between");
    if (in.checked(between)) {
        // Both bounds are parsed before deciding, so two bad fields give two messages. Either
        // failure unticks only the range sub-switch and leaves the master on.
        bool failed = false;
        if (!parseInteger(in.text(QStringLiteral("ed_filter_minExpression")), p.ExpressionRange.Min)) {
            in.message(FilterTexts::ExpressionMinUnreadable, FilterTexts::CaptionHint, true);
            failed = true;
        }
        if (!parseInteger(in.text(QStringLiteral("ed_filter_maxExpression")), p.ExpressionRange.Max)) {
            in.message(FilterTexts::ExpressionMaxUnreadable, FilterTexts::CaptionHint, true);
            failed = true;
        }
        if (failed)
            in.switchOff(between);
    }
    const QString inList = QStringLiteral("ck_filter_Expression_inList");
    if (in.checked(inList)) {
        // The list text is trimmed before parsing. A list that yields no values is reported and
        // unticks only the exclusion sub-switch.
        p.ExpressionValues =
            ParseNumberList(in.text(QStringLiteral("ed_filter_ExpressionList")).trimmed(), 2147483647, 0);
        if (p.ExpressionValues.Count == 0) {
            in.message(FilterTexts::ExpressionListEmpty, FilterTexts::CaptionHint, true);
            in.switchOff(inList);
        }
    }
}

void layoutExpression(ConditionTableBuilder& b, const FilterConditionRow& row)
{
    const QString& master = row.switchName;
    b.addSwitch(master, "自定义表达式过滤(结果为整数)", {}, SwitchRole::Master);
    b.label("LB_filter_Expression1", "公式");
    b.list("CB_Filter_Expression", {}, -1);
    b.label("LB_filter_Expression2", "的值");
    b.addSwitch("ck_filter_Expression_OE", {}, {}, SwitchRole::Sub, master);
    b.radioGroup("RG_Filter_Expression_OE", "奇偶", {"奇", "偶"});
    b.addSwitch("ck_filter_Expression_prime", {}, {}, SwitchRole::Sub, master);
    b.radioGroup("RG_Filter_Expression_Prime", "质合", {"质", "合"});
    b.addSwitch("ck_filter_Expression_between", "介于", {}, SwitchRole::Sub, master);
    b.edit("ed_filter_minExpression", KeyFilter::None, 0);
    b.label("LB_filter_Expression3", BoundsArrow);
    b.edit("ed_filter_maxExpression", KeyFilter::None, 0);
    b.addSwitch("ck_filter_Expression_inList", "排除以下列表中的值", {}, SwitchRole::Sub, master);
    b.label("LB_filter_Expression4", "值列表");
    b.edit("ed_filter_ExpressionList", KeyFilter::None, 0);
    // the master unticks its sub-switches in this order
    for (SwitchSpec& s : b.t.switches) {
        // The list goes to every switch spec registered under the master's name. Its order differs
        // from the layout order: the list sub-switch comes before the range one.
        if (s.objectName == master)
            s.subSwitches = QStringList{"ck_filter_Expression_OE", "ck_filter_Expression_prime",
                                        "ck_filter_Expression_inList", "ck_filter_Expression_between"};
    }
}

SectionSpec expressionSection(const FilterConditionRow& row)
{
    using namespace conditionFileEntries;
    // Each on/off sub-switch is stored as a one/zero flag, with "0" for both trailing values. Each
    // radio group is stored by index, with "0" as its one extra value.
    const auto oneZero = [](const QString& k, const QString& control) {
        return key(k, control, ValueForm::OneZero, LoadKind::OneFlag, "0", "0");
    };
    const auto group = [](const QString& k, const QString& control) {
        return key(k, control, ValueForm::Index, LoadKind::GroupBy1, "0");
    };
    // The expression combo is stored as trimmed text and restored by matching its item text. The
    // bound editors carry "0" and "10000" as their extra values.
    return section(49, "表达式过滤", row.switchName,
                   {key("表达式", "CB_Filter_Expression", ValueForm::Trimmed, LoadKind::ItemByText),
                    oneZero("过滤奇偶", "ck_filter_Expression_OE"), group("奇偶", "RG_Filter_Expression_OE"),
                    oneZero("过滤质合", "ck_filter_Expression_prime"), group("质合", "RG_Filter_Expression_Prime"),
                    oneZero("过滤介于", "ck_filter_Expression_between"),
                    key("最小", "ed_filter_minExpression", ValueForm::Trimmed, LoadKind::EditorText, "0"),
                    key("最大", "ed_filter_maxExpression", ValueForm::Trimmed, LoadKind::EditorText, "10000"),
                    oneZero("过滤列表", "ck_filter_Expression_inList"),
                    key("列表", "ed_filter_ExpressionList", ValueForm::Trimmed, LoadKind::EditorText)});
}
