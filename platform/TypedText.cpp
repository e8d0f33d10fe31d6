#include "platform/TypedText.h"

#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "platform/QuotedValue.h"

namespace TypedText {

namespace {

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x2028 || c == 0x2029 || c == 0x85;
}

// What a memo keeps of a line break as it is.
bool isCrOrLf(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// C0 and DEL but TAB, a blank, and the line breaks, which are turned.
bool isControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && !isLineBreak(c)) || c == 0x7f;
}

void addOnce(QString& characters, QStringView character)
{
    if (!characters.contains(character))
        characters += character;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// In a list, what is neither part of a number nor a word separates values (blanks, commas, the list's separator).
bool separatesValues(QChar c, const Rule& rule)
{
    if (rule.separator.contains(c))
        return true;
    return !(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'+' || c.isSurrogate() || c.isMark());
}

// Where a list longer than room bytes may be cut without cutting a value in two: the last place within room where
// a value ends.
qsizetype listCut(QStringView text, qsizetype room, const Rule& rule)
{
    // The most characters that fit; the text is longer, so the character there is one that does not.
    qsizetype fits = 0;
    for (qsizetype bytes = 0; fits < text.size(); ++fits) {
        bytes += gbkBytes(text.sliced(fits, 1));
        if (bytes > room)
            break;
    }
    for (qsizetype p = fits; p > 0; --p) {
        if (separatesValues(text.at(p), rule) || separatesValues(text.at(p - 1), rule))
            return p;
    }
    return 0;
}

} // namespace

Rule settingsList()
{
    Rule rule;
    rule.separator = QStringLiteral(" ");
    rule.maxBytes = ProfileLookup::MaxValueBytes;
    return rule;
}

qsizetype gbkBytes(QStringView text)
{
    qsizetype bytes = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // GBK keeps ASCII, the euro sign (0x80) and U+F8F5 (0xFF) in one byte, every other character in two; the
        // halves of a pair (which GBK lacks) count one each.
        bytes += u < 0x80 || u == 0x20AC || u == 0xF8F5 || c.isSurrogate() ? 1 : 2;
    }
    return bytes;
}

bool needsTurning(QStringView text, const Rule& rule)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= 0x20 && u != 0x7f)
                continue;
            if (isControl(u) || (isLineBreak(u) && !(rule.multiLine && isCrOrLf(u))))
                return true;
            continue;
        }
        // A surrogate takes the long way, where a pair is looked up whole.
        if (isLineBreak(u) || c.isSurrogate() || !Gbk::encodable(u))
            return true;
    }
    return false;
}

namespace {

// A run of line breaks from..end of text: the list's separator or a blank, unless one stands on either side
// already; nothing at the text's end (the line end of a copied column's last line is no value of its own).
void turnLineBreaks(QString& out, QStringView text, qsizetype end, const Rule& rule)
{
    if (end >= text.size())
        return;
    const QChar next = text.at(end);
    if (rule.isList()) {
        if (!(!out.isEmpty() && rule.separator.contains(out.back())) && !rule.separator.contains(next))
            out += rule.separator;
    } else if (!(!out.isEmpty() && isBlank(out.back())) && !isBlank(next)) {
        out += u' ';
    }
}

// Turns the line breaks and, with left (what enters), leaves out the control characters and the characters GBK
// lacks into it; without it (a text the program sets), keeps them.
QString turn(QStringView text, const Rule& rule, Entered* left)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isLineBreak(c.unicode())) {
            if (rule.multiLine) {
                out += isCrOrLf(c.unicode()) ? c : QChar(u'\n');
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && isLineBreak(text.at(end).unicode()))
                ++end;
            turnLineBreaks(out, text, end, rule);
            i = end;
            continue;
        }
        if (!left || (c.unicode() < 0x80 && !isControl(c.unicode()))) {
            out += c;
            ++i;
            continue;
        }
        if (c.unicode() < 0x80) {
            addOnce(left->controls, text.sliced(i, 1));
            ++i;
            continue;
        }
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const QStringView character = text.sliced(i, width);
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : char32_t(c.unicode());
        if (Gbk::encodable(code))
            out += character;
        else
            addOnce(left->refused, character);
        i += width;
    }
    return out;
}

} // namespace

Entered enter(QStringView incoming, const Rule& rule, qsizetype room)
{
    Entered e;
    // A text of no more characters than room bytes fits whatever they are.
    const bool fits = room < 0 || incoming.size() * 2 <= room || gbkBytes(incoming) <= room;
    if (fits && !needsTurning(incoming, rule)) {
        e.text = incoming.toString();
        return e;
    }
    e.text = turn(incoming, rule, &e);
    if (room >= 0 && gbkBytes(e.text) > room) {
        e.text.truncate(rule.isList() ? listCut(e.text, room, rule) : 0);
        e.cut = true;
    }
    return e;
}

namespace {

bool hasLineBreakToTurn(QStringView text, const Rule& rule)
{
    for (QChar c : text) {
        if (isLineBreak(c.unicode()) && !(rule.multiLine && isCrOrLf(c.unicode())))
            return true;
    }
    return false;
}

} // namespace

QString withLineBreaksTurned(QStringView text, const Rule& rule)
{
    return hasLineBreakToTurn(text, rule) ? turn(text, rule, nullptr) : text.toString();
}

QString withLineBreaksTurned(const QString& text, const Rule& rule)
{
    return hasLineBreakToTurn(text, rule) ? turn(text, rule, nullptr) : text;
}

QString codePoints(QStringView characters)
{
    QString named;
    for (qsizetype i = 0; i < characters.size();) {
        const QChar c = characters.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < characters.size() && characters.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, characters.at(i + 1)) : char32_t(c.unicode());
        if (!named.isEmpty())
            named += u'、';
        named += QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
        // A lone half of a pair and a control character show as nothing: the code point alone names them.
        if ((!c.isSurrogate() || pair) && !isControl(c.unicode())) {
            named += u'（';
            named += characters.sliced(i, pair ? 2 : 1);
            named += u'）';
        }
        i += pair ? 2 : 1;
    }
    return named;
}

QString refusedMessage(const QString& field, QStringView refused)
{
    return RefusedText.arg(field, codePoints(refused));
}

QString keptAtClose(const QList<FieldText>& texts)
{
    QStringList lines;
    for (const FieldText& t : texts) {
        if (const QString broken = brokenCharacters(t.text); !broken.isEmpty())
            lines << t.field + u'：' + codePoints(broken);
    }
    return lines.isEmpty() ? QString() : KeptAtCloseText.arg(lines.join(u'\n'));
}

QString leftOutMessage(const QString& field, const Entered& entered)
{
    QStringList lines;
    if (!entered.refused.isEmpty())
        lines << refusedMessage(field, entered.refused);
    if (!entered.controls.isEmpty())
        lines << ControlsRefusedText.arg(field, codePoints(entered.controls));
    return lines.join(u'\n');
}

bool numberBeginning(QStringView text, const NumberRange& range)
{
    QStringView digits = text;
    const bool negative = digits.startsWith(u'-');
    if (negative) {
        if (range.least >= 0)
            return false;
        digits = digits.sliced(1);
    }
    // Far past the most of any range, the number stops growing: a long text never overflows.
    constexpr qint64 Beyond = 100'000'000'000'000'000;
    qint64 magnitude = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        if (magnitude <= Beyond)
            magnitude = magnitude * 10 + (c.unicode() - u'0');
    }
    if (digits.isEmpty())
        return true;
    const qint64 value = negative ? -magnitude : magnitude;
    return value >= range.least && value <= range.most;
}

QString numberNotTakenMessage(const QString& field, const NumberRange& range, QStringView held)
{
    return NumberNotTakenText.arg(field).arg(range.least).arg(range.most).arg(quotedValue(held));
}

QString notTakenMessage(const QString& field, QStringView incoming, const Rule& rule)
{
    QString shown = withLineBreaksTurned(incoming, rule);
    shown.removeIf([](QChar c) { return isControl(c.unicode()); });
    return NotTakenText.arg(field, quotedValue(shown));
}

QString cutMessage(const QString& field, const Rule& rule, const Entered& entered)
{
    return (rule.isList() && !entered.text.isEmpty() ? CutListText : CutText).arg(field).arg(rule.maxBytes);
}

QString brokenCharacters(QStringView text)
{
    QString broken;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0xD800)
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c == QChar::ReplacementCharacter)
            addOnce(broken, text.sliced(i, 1));
    }
    return broken;
}

QString saveRefusal(const QString& field, QStringView text)
{
    const QString broken = brokenCharacters(text);
    return broken.isEmpty() ? QString() : SaveRefusedText.arg(field, codePoints(broken));
}

QString gbkSaveRefusal(const QString& field, QStringView text)
{
    const QString missing = Gbk::unencodable(text);
    return missing.isEmpty() ? QString() : GbkSaveRefusedText.arg(field, codePoints(missing));
}

} // namespace TypedText
