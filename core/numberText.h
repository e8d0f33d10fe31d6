#pragma once

#include <QString>

// Texts of whole numbers as the grids and expressions write them. The small ones are made once and shared:
// a grid or a pass over many bets writes thousands of them.

// At least two digits ("07", "12", "123").
QString TwoDigitText(int number);
// Plain decimal; the texts of −999 … 99999 are shared.
QString NumberText(int number);

// Where text stands among the shared texts of NumberText: number + 999 when its characters are the shared ones
// of that number, −1 otherwise (an equal text of its own is not found). A grid that keeps cells as codes tells
// the shared texts apart by this, without comparing characters.
int SharedNumberTextIndex(const QString& text);
