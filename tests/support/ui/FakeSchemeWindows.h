/*
 * Stands in for the scheme windows. Each opening request only raises its own counter. The matrix
 * viewer request also keeps the scheme's name and its draw range.
 */
#pragma once

#include "core/SchemeRecords.h"
#include "core/ui/SchemeWindowOpener.h"

// Records which scheme window a page asked for, and what the matrix viewer was given.
class FakeSchemeWindows : public SchemeWindowOpener
{
public:
    void LB_Analysis_HLTSetClick() override { ++matrixManager; }
    void LB_Analysis_ComAreaSetClick() override { ++intervalManager; }
    void LB_Analysis_ExpressionSetClick() override { ++expressionManager; }
    void LB_Analysis_HLTClick(const HLTFilter& scheme, int firstDraw, int lastDraw) override
    {
        ++matrixViewer;
        viewedScheme = scheme.Name;
        viewedDraws = {firstDraw, lastDraw};
    }
    void openBatchFilter() override { ++batchFilter; }
    QWidget* openStreakAnalysis() override
    {
        ++streakAnalysis;
        // No window is made, so the caller gets nullptr.
        return nullptr;
    }

    int matrixManager = 0;
    int intervalManager = 0;
    int expressionManager = 0;
    int matrixViewer = 0;
    int batchFilter = 0;
    int streakAnalysis = 0;
    QString viewedScheme;
    // Stays -1, -1 until the matrix viewer is asked for.
    std::pair<int, int> viewedDraws{-1, -1};
};
