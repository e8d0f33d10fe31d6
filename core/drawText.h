#pragma once

#include "core/DrawRecord.h"

#include <QString>

#include <optional>
#include <vector>

// The draw text line, one draw as text: "2004088:02-10-19-22-24-32-14" (period, ":", the six reds and the
// blue as two digits joined by "-").
QString formatDrawLine(const DrawRecord& draw);

// Reads the fixed columns of a draw text line (period 1-7, reds 9-10, 12-13, …, 24-25, blue 27-28), each as a
// decimal integer; the separator columns are not looked at. Empty when a field is not a number (a short or
// empty line included). The numbers are not checked.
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
