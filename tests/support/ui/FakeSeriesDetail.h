#pragma once

#include "analysis/seriesHandOver.h"
#include "analysis/ui/SeriesDetailOpener.h"

#include <vector>

// Records the series the analysis grids hand over instead of opening windows.
class FakeSeriesDetail : public SeriesDetailOpener
{
public:
    void ShowSeriesDetail(const HandOverSeries& series) override { opened.push_back(series); }

    std::vector<HandOverSeries> opened;
};
