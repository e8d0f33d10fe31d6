#pragma once

#include "platform/TypedText.h"

#include <QString>
#include <QStringView>

// How long the texts of the plain editors may be, by what each field means rather than by what its file can keep:
// a name, a group of numbers, a count. A plain editor lays its whole text out at each key, so that a text of
// megabytes pasted by mistake would cost seconds a key; these bounds keep every such editor quick and every list
// that shows the names readable.
namespace FieldLimits {

// What a separator between two numbers of a list takes at most: a Chinese comma, or a comma and a blank.
inline constexpr qsizetype SeparatorBytes = 2;

// A list of values of at most that many digits, each after the first behind a separator.
constexpr qsizetype listBytes(qsizetype values, qsizetype digits)
{
    return values * digits + (values - 1) * SeparatorBytes;
}

// A scheme's or a zone's name: the managers' hint has it "最长为20个字符，即10个中文", 20 bytes in GBK, which is
// also what a list of names or a question naming one shows whole.
inline constexpr qsizetype NameBytes = 20;
// A group of red numbers: each of 1..33 once, two digits each.
inline constexpr qsizetype RedListBytes = listBytes(33, 2);
// The counts of a group's numbers that come out in a draw: each of 0..6 once.
inline constexpr qsizetype CountListBytes = listBytes(7, 2);
// A whole number the program keeps as a 32-bit integer: the digits of 2147483647.
inline constexpr qsizetype IntegerBytes = 10;
// The draws of 开奖号码导入/导出, one a line: 10,000 draws (some sixty years of three a week), each line within 100
// bytes (the export writes 28, "2004088:02-10-19-22-24-32-14").
inline constexpr qsizetype DrawLinesBytes = 10'000 * 100;
// An export's separator, of which the first character is used: the longest entry offered (",逗号").
inline constexpr qsizetype SeparatorChoiceBytes = 8;

// The rules of the typed texts of these fields: the editor holds no more, whatever enters it; but a number the
// program sets (a file's) stays whole, where its own check refuses it, rather than become another number.
TypedText::Rule name();
TypedText::Rule redList();
TypedText::Rule countList();
TypedText::Rule integer();
// A box of one whole number of least … most (a count, a page size, a bound a search compares): its digits, a minus
// sign where the range has negatives, and nothing that leaves it no number of the range (TypedText::Rule::number).
TypedText::Rule number(qint64 least, qint64 most);
TypedText::Rule separatorChoice();
// Many lines; a text the program sets (a file chosen, the history to export) stays whole.
TypedText::Rule drawLines();

// The longest beginning of the text within that many bytes in GBK; a pair of surrogates is not cut in two.
QString beginning(const QString& text, qsizetype bytes);

// The same for a list, which keeps no number cut in two.
QString beginningOfList(const QString& text, qsizetype bytes);

// A name as a list, a box or a question shows it: whole when it fits NameBytes, else its beginning with "…" in
// NameBytes. A name an earlier version let grow to megabytes stays in its file as it is.
QString shownName(const QString& name);

} // namespace FieldLimits
