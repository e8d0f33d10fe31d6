#include "platform/FieldLimits.h"

#include <algorithm>

namespace FieldLimits {

namespace {

TypedText::Rule bounded(qsizetype bytes, bool list, bool holdsNoMore = true)
{
    TypedText::Rule rule;
    if (list)
        rule.separator = QStringLiteral(" ");
    rule.maxBytes = bytes;
    rule.holdsNoMore = holdsNoMore;
    return rule;
}

} // namespace

TypedText::Rule name()
{
    return bounded(NameBytes, false);
}

TypedText::Rule redList()
{
    return bounded(RedListBytes, true);
}

TypedText::Rule countList()
{
    return bounded(CountListBytes, true);
}

TypedText::Rule integer()
{
    // A number a file gives longer stays whole, where the run's own check names it: its beginning would be
    // another number, taken without a word.
    return bounded(IntegerBytes, false, false);
}

TypedText::Rule number(qint64 least, qint64 most)
{
    // As many characters as the wider end of the range: a number given longer by a file (leading zeros) stays whole.
    TypedText::Rule rule = bounded(std::max(QString::number(least).size(), QString::number(most).size()), false, false);
    rule.number = TypedText::NumberRange{least, most};
    return rule;
}

TypedText::Rule separatorChoice()
{
    return bounded(SeparatorChoiceBytes, false);
}

TypedText::Rule drawLines()
{
    TypedText::Rule rule = bounded(DrawLinesBytes, false, false);
    rule.multiLine = true;
    return rule;
}

QString beginning(const QString& text, qsizetype bytes)
{
    // Far from the bound the bytes need no counting: no character takes more than two, nor less than one.
    if (text.size() * 2 <= bytes || (text.size() <= bytes && TypedText::gbkBytes(text) <= bytes))
        return text;
    qsizetype taken = 0;
    qsizetype kept = 0;
    while (kept < text.size()) {
        // A pair of surrogates stays whole or goes whole.
        const qsizetype length = text.at(kept).isHighSurrogate() && kept + 1 < text.size() ? 2 : 1;
        const qsizetype more = TypedText::gbkBytes(QStringView(text).sliced(kept, length));
        if (taken + more > bytes)
            break;
        taken += more;
        kept += length;
    }
    return text.first(kept);
}

QString beginningOfList(const QString& text, qsizetype bytes)
{
    QString kept = beginning(text, bytes);
    if (kept.size() == text.size())
        return kept;
    // A number cut in two would be another number: it goes whole.
    if (text.at(kept.size()).isDigit()) {
        while (!kept.isEmpty() && kept.back().isDigit())
            kept.chop(1);
    }
    return kept;
}

QString shownName(const QString& name)
{
    const QString shown = beginning(name, NameBytes);
    if (shown.size() == name.size())
        return name;
    static const QString Ellipsis = QStringLiteral("…");
    return beginning(shown, NameBytes - TypedText::gbkBytes(Ellipsis)) + Ellipsis;
}

} // namespace FieldLimits
