#pragma once

#include "core/DrawRecord.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The draw text line, one draw as text: "2004088:02-10-19-22-24-32-14" (period, ":", the six reds and the
// blue as two digits joined by "-").
QString formatDrawLine(const DrawRecord& draw);

// How many figures the draw text line gives each number: period, red 1 … red 6, blue.
inline constexpr std::array<int, 8> DrawLineFigures{7, 2, 2, 2, 2, 2, 2, 2};

// Reads the fixed columns of a draw text line (period 1-7, reds 9-10, 12-13, …, 24-25, blue 27-28), each as a
// decimal integer. A separator column may hold any character but a digit, and after the blue the line ends or
// goes on with a blank and a note that does not begin with a digit. Empty when a field is not a number or is
// cut short (a short or empty line included), when a separator column holds a digit, or when the draw runs on
// into another number. The numbers are not checked.
std::optional<DrawRecord> parseDrawLine(const QString& line);

enum class DrawCheck { Ok, RedOutOfRange, BlueOutOfRange, RedRepeated, BadPeriod };

// Checks an entered or imported draw in this order: reds 1-33, blue 1-16, then sorts the reds ascending and
// looks for equal reds, then the period (seven digits). Stops at the first failure; only a draw that passes
// may be stored.
DrawCheck CheckEnteredDraw(DrawRecord& draw);
// The message shown for a failed check (caption Tavrin::ProductName, error icon); empty for Ok.
QString drawCheckMessage(DrawCheck result);

// Reads a file of draw text lines (GBK), parsing and checking every line. False, with the file and line in
// error, when the file cannot be read or a line fails.
bool readDrawTextFile(const QString& path, std::vector<DrawRecord>& draws, QString* error = nullptr);
