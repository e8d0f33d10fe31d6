#pragma once

#include <QString>

// Texts of whole numbers as the grids and expressions write them. The small ones are made once and shared:
// a grid or a pass over many bets writes thousands of them.

// At least two digits ("07", "12", "123").
QString TwoDigitText(int number);
// Plain decimal; the texts of −999 … 999 are shared.
QString NumberText(int number);
