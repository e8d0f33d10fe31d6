#pragma once

#include <QString>

#include <span>
#include <vector>

// The sort of grid rows by the numbers of one column, as the window library's grids did it by hand: a
// quicksort with Hoare's partition over keys read once. Rows of equal keys end where it leaves them.

// The decimal number of a cell; an empty text counts as 0. False when the text is not a finite number.
bool ReadSortKey(const QString& text, double& key);

// The order of the rows after the sort: order[i] is the index (into keys) of the row that goes to place i.
// The rows themselves move once, by this order, after the sort.
std::vector<int> SortGridRows(std::span<const double> keys, bool ascending);
