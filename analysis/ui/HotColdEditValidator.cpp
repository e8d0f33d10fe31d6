/*
 * Accepts an edit's whole text only when IsHotColdEditText approves it, and refuses any other text
 * outright.
 */
#include "analysis/ui/HotColdEditValidator.h"

#include "analysis/groups/redHistoryGroups.h"

QValidator::State HotColdEditValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    return IsHotColdEditText(input) ? Acceptable : Invalid;
}
