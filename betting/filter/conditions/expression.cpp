#include "betting/filter/conditions/conditionRows.h"

#include "betting/filter/filterTexts.h"
#include "core/SchemeRecords.h"
#include "core/numberList.h"
#include "platform/IntegerText.h"

// The expression chosen from the user's schemes, tested by the expression pass of the run after the chain.

void readExpression(ConditionReading& in, const FilterConditionRow& row)
{
    if (!in.checked(row.switchName))
        return;
    FilterParams& p = in.params();
    p.FilterExpression.clear();
    const int i = in.index(QStringLiteral("CB_Filter_Expression"));
    if (i >= 0 && i < in.schemes().Expressions.size())
        p.FilterExpression = in.schemes().Expressions.at(i);
    if (p.FilterExpression.isEmpty()) {
        in.message(FilterTexts::ExpressionUnreadable, FilterTexts::CaptionHint, true);
        in.switchOff(row.switchName);
        return;
    }
    const QString between = QStringLiteral("ck_filter_Expression_between");
    if (in.checked(between)) {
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
        p.ExpressionValues =
            ParseNumberList(in.text(QStringLiteral("ed_filter_ExpressionList")).trimmed(), 2147483647, 0);
        if (p.ExpressionValues.Count == 0) {
            in.message(FilterTexts::ExpressionListEmpty, FilterTexts::CaptionHint, true);
            in.switchOff(inList);
        }
    }
}
