#pragma once

#include "core/DrawRecord.h"

#include <functional>
#include <span>
#include <vector>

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

class QComboBox;

// Runs handler with the link's tag when one of the links inside parent is clicked.
void connectRangeLinks(QWidget* parent, std::span<const RangeLink> links, const std::function<void(int)>& handler);

// Chooses the shortcut's range in the start and end lists (item index = draw index) without running their
// change handlers; nothing changes when there are no draws.
void selectRangeShortcut(int tag, QComboBox* start, QComboBox* end, const std::vector<DrawRecord>& draws);
