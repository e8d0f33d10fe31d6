#pragma once

#include <QStringView>

// Integer text as the old library's string-to-integer read it: leading blanks, an optional sign, then
// decimal digits or "$" / "0x" and hex digits, nothing after them. Decimal must fit in 32 bits; hex may
// use all 32 bits ("$FFFFFFFF" is -1). False, and value unchanged, for anything else.
bool parseInteger(QStringView text, int& value);

// parseInteger, or def when the text is not an integer.
int toIntegerDef(QStringView text, int def);
