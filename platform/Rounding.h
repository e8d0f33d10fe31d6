#pragma once

#include <QString>

// Round: ties go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int Round(double value);

// Fixed-point text such as the "0.0" and "0.00" formats: halves round away from zero on the decimal value,
// taken to 15 significant digits as the old library did, so 1.005 gives "1.01" although the double lies
// just below it. No negative zero ("-0.001" with 2 decimals gives "0.00"); no thousands separator.
QString formatFixed(double value, int decimals);
