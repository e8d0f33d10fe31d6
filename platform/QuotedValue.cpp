/*
 * Shortens long values for messages, adding an ellipsis.
 */
#include "platform/QuotedValue.h"

QString quotedValue(QStringView value)
{
    if (value.size() <= MostQuotedCharacters)
        return value.toString();
    // A high surrogate in place 80 would lose its pair, so only 79 are kept.
    const qsizetype kept = value.at(MostQuotedCharacters - 1).isHighSurrogate() ? MostQuotedCharacters - 1
                                                                                 : MostQuotedCharacters;
    return value.first(kept).toString() + u'…';
}
