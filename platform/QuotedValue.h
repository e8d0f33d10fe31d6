#pragma once

#include <QString>
#include <QStringView>

// A value the user typed or a file gave, as a message quotes it: enough to know it by, and never so long that the
// message box grows past the screen or takes seconds to lay out (a list of megabytes, a number of a million
// digits).
inline constexpr qsizetype MostQuotedCharacters = 80;

// The value whole when it has at most MostQuotedCharacters characters, else its first ones and "…"; a pair of
// surrogates is kept whole or left out whole.
QString quotedValue(QStringView value);
