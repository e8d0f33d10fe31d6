#pragma once

#include "analysis/gridExport.h"

class ExtStringGrid;

// The cells and hidden columns of a grid as the copy and export functions read them.
GridSnapshot snapshotOf(const ExtStringGrid& grid);
