#pragma once

#include <string>

// The fixed regional settings of the engine's conversions and formats: those of a Chinese (PRC) system,
// the same on every machine so that a script gives the same text everywhere. Texts are GBK bytes.
namespace expr {

struct FormatSettings
{
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat;
    std::string longDateFormat;
    std::string shortTimeFormat;
    std::string longTimeFormat;
    std::string timeAM;
    std::string timePM;
    std::string currencyString;
    int currencyDecimals = 2;
    std::string shortMonthNames[12];
    std::string longMonthNames[12];
    std::string shortDayNames[7]; // Sunday first
    std::string longDayNames[7];
};

const FormatSettings& Settings();

} // namespace expr
