#pragma once

#include "analysis/seriesHandOver.h"

class ExtStringGrid;
class PageHost;
class SeriesDetailOpener;

// The double click of an analysis grid: the column of the current cell becomes a series and opens the detail
// window through the opener (none: nothing opens). A series too wide is refused with a message; an empty one
// opens nothing. The number grid shows its start and end in the main status line.
void handOverGridColumn(const ExtStringGrid& grid, HandOverMember member, PageHost& host, SeriesDetailOpener* opener);
