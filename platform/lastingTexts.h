#pragma once

#include <QString>

// The decimal text of n standing on characters kept for the rest of the process, made once per value: copies
// of it share no counter and no heap block, so a long list of them (a grid column, a chart's labels) costs no
// allocation to fill and no reference counting to copy or free. Only for a bounded set of values used over
// and over (the periods of the draw history): every value asked for stays. Safe from any thread.
QString LastingNumberText(int n);
