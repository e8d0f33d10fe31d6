#pragma once

#include <QString>

#include <array>

// What the filter tabs use of the number-analysis tab, which belongs to a later subsystem: the analysis
// subsystem implements it and the program's top level hands it to the page. Without it, Enter refreshes
// nothing and the hot/warm/cold and frequency pastes have no values to work with.
class AnalysisTabLink
{
public:
    virtual ~AnalysisTabLink() = default;
    // ck_Analysis_frqClick: the frequency analysis of the tab refreshed.
    virtual void refreshFrequencyAnalysis() = 0;
    // The texts of ED_analysis_hot1 (hot window), ED_analysis_hot2 (hot minimum count) and ED_analysis_hot3
    // (cold window).
    virtual std::array<QString, 3> hotColdTexts() const = 0;
    // The text of ed_analysis_frq (the frequency window).
    virtual QString frequencyWindowText() const = 0;
};
