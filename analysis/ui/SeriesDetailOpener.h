#pragma once

struct HandOverSeries;

// Opens the integer-series window on a column of an analysis grid. The statistics subsystem implements it;
// the program's top level hands it to the pages whose grids hand columns over.
class SeriesDetailOpener
{
public:
    virtual ~SeriesDetailOpener() = default;
    // A new window, shown and not modal, on the series with its status text and starting sequence.
    virtual void ShowSeriesDetail(const HandOverSeries& series) = 0;
};
