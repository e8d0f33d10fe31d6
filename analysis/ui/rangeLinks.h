#pragma once

#include <span>

class QBoxLayout;
class QWidget;

// The range shortcuts of an analysis tab (10, 20, 30, 50, 100 draws, the year, all): labels that look like
// links, whose tag tells their handler the range.
struct RangeLink
{
    const char* caption; // UTF-8
    const char* name;
    int tag; // draws, 1000 for the year of the end period, 0 for all draws
};

void addRangeLinks(QBoxLayout* layout, QWidget* parent, std::span<const RangeLink> links);
