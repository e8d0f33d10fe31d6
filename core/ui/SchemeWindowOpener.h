#pragma once

struct HLTFilter;
class QWidget;

// The windows of the user-scheme subsystem that the shell's menu, the filter tabs, the bet list and the analysis
// tabs open: the matrix, interval and expression managers, the matrix distribution viewer, the batch
// number-combination filter and the streak analysis. That subsystem implements it; the program's top level hands it to the pages.
// Without it nothing opens.
class SchemeWindowOpener
{
public:
    virtual ~SchemeWindowOpener() = default;
    // The matrix-scheme manager (LB_Analysis_HLTSetClick).
    virtual void LB_Analysis_HLTSetClick() = 0;
    // The interval-scheme manager (LB_Analysis_ComAreaSetClick), shown without waiting.
    virtual void LB_Analysis_ComAreaSetClick() = 0;
    // The expression manager (LB_Analysis_ExpressionSetClick).
    virtual void LB_Analysis_ExpressionSetClick() = 0;
    // The distribution view of a matrix scheme over the draws firstDraw … lastDraw of the history
    // (LB_Analysis_HLTClick).
    virtual void LB_Analysis_HLTClick(const HLTFilter& scheme, int firstDraw, int lastDraw) = 0;
    // A new batch number-combination filter window over the bet list, which it filters itself.
    virtual void openBatchFilter() = 0;
    // The streak analysis of number groups: the open window, or a new one when none is open; not modal.
    virtual QWidget* openStreakAnalysis() = 0;
};
