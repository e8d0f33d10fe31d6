#pragma once

#include <QString>
#include <string>

// Round: ties go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int Round(double value);

// A finite value as decimal digits: ±0.d1d2d3… × 10^exponent, without leading or trailing zeros (no digits
// for zero). Number formats work on these so that halves round away from zero on the decimal value.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
    bool isZero() const { return digits.empty(); }
};

// The value's digits taken to the given number of significant digits (15 as the old library did, so 1.005
// reads as 1.005 although the double lies just below it).
DecimalDigits decimalDigits(double value, int significant = 15);
// The same digits by way of the general formatter: decimalDigits takes this path where its quick one cannot
// be sure of a digit.
DecimalDigits formattedDecimalDigits(double value, int significant = 15);
// Halves away from zero, keeping at most `decimals` digits after the decimal point.
void roundToDecimals(DecimalDigits& number, int decimals);
// Halves away from zero, keeping at most `count` significant digits (at least one).
void roundToSignificant(DecimalDigits& number, int count);

// Fixed-point text such as the "0.0" and "0.00" formats: halves round away from zero on the decimal value,
// taken to 15 significant digits as the old library did, so 1.005 gives "1.01" although the double lies
// just below it. No negative zero ("-0.001" with 2 decimals gives "0.00"); no thousands separator.
QString formatFixed(double value, int decimals);
