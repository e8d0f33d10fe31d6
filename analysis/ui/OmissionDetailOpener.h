#pragma once

// Opens the integer-series window on the omission history of one ball. The statistics subsystem implements
// it; the program's top level hands the implementation to the pages whose grids open it, so that the
// analysis pages never link the statistics windows.
class OmissionDetailOpener
{
public:
    virtual ~OmissionDetailOpener() = default;
    // kind 1: the red of that column of the red distribution grid, 0: that blue.
    virtual void ShowOmissionDetail(int Kind, int Column) = 0;
};
