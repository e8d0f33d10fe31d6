#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Integer text as the old library's string-to-integer read it: leading blanks, an optional sign, then
// decimal digits or "$" / "0x" and hex digits, nothing after them. Decimal must fit in 32 bits; hex may
// use all 32 bits ("$FFFFFFFF" is -1). False, and value unchanged, for anything else.
bool parseInteger(QStringView text, int& value);

// parseInteger, or def when the text is not an integer.
int toIntegerDef(QStringView text, int def);

// A number the user typed where its meaning allows only lo … hi (a count that sizes a list, a loop or a
// chart): the value, or none for a text that is not an integer or lies outside.
std::optional<int> integerWithin(QStringView text, int lo, int hi);

// Whether the text is a whole number in decimal digits (blanks before it, a sign) that no Integer holds: a number
// out of range, which a refusal names so, not a text that is no number.
bool integerOutOfRange(QStringView text);

// The refusal of such a number, naming the field as the user sees it and what it takes:
// "“<field>”定义有误（“<text>”不是lo～hi之间的整数），请修改！", or for a number outside the range, of any length,
// "“<field>”定义有误（“<text>”超出lo～hi的范围），请修改！"; an empty text is only told the range.
QString integerWithinRefusal(const QString& field, const QString& text, int lo, int hi);
