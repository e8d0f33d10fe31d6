#pragma once

#include "core/SchemeRecords.h"

#include <QString>
#include <QStringList>
#include <functional>

// The matrix manager's rules that need no window: the default layout, the counts it offers, the choice list
// of a cell's number and the scheme a save builds from the grid.
namespace MatrixLayout {

constexpr int MinLines = 2;
constexpr int MaxLines = 17;

// 常规矩阵: 6 × 6, the reds row by row from the top left.
HLTFilter defaultScheme();
// Enough cells for the 33 reds.
bool countsAccepted(int rows, int cols);
// Counts the manager can show (2..17 each).
bool countsUsable(const HLTFilter& scheme);

// The blank entry and "01".."33": the choice list of an empty grid.
QStringList allChoices();
// Puts a number back into the choice list at its ascending place (after the blank entry).
void returnChoice(QStringList& choices, int number);
// The two-digit text of a number.
QString numberText(int number);

struct Built
{
    HLTFilter scheme;
    QString problem; // empty: the scheme holds every red
};
// The scheme a save builds from the grid: cellText(col, row) for col 1..cols, row 1..rows. Refused with
// too few cells or with the first red that has no cell.
Built fromCells(int rows, int cols, const std::function<QString(int col, int row)>& cellText);

} // namespace MatrixLayout
