#pragma once

#include <QString>

class ExtStringGrid;

// The tooltip the grid shows over cell (col, row), scrolled into view first, as plain text; empty when it shows
// none.
QString gridTooltip(ExtStringGrid& grid, int col, int row);
