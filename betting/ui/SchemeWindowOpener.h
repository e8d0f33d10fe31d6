#pragma once

// The windows of the user-scheme subsystem that the filter tabs and the bet list open: the matrix and interval
// scheme managers and the batch number-combination filter. That subsystem implements it; the program's top
// level hands it to the page. Without it nothing opens.
class SchemeWindowOpener
{
public:
    virtual ~SchemeWindowOpener() = default;
    // The matrix-scheme manager (LB_Analysis_HLTSetClick).
    virtual void LB_Analysis_HLTSetClick() = 0;
    // The interval-scheme manager (LB_Analysis_ComAreaSetClick).
    virtual void LB_Analysis_ComAreaSetClick() = 0;
    // A new batch number-combination filter window over the bet list, which it filters itself.
    virtual void openBatchFilter() = 0;
};
