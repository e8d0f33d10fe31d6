#pragma once

#include <QString>

// Round: ties go to the even neighbour.
int Round(double value);

// Fixed-point text such as the "0.0" and "0.00" formats: halves round away from zero on the decimal value.
QString formatFixed(double value, int decimals);
