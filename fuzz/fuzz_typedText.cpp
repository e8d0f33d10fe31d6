// The rule of typed text: whatever enters an editor, what the editor takes is what its file, as the one writer of
// text files writes it, gives back, and the characters it leaves out are exactly those GBK lacks and the control
// characters.
#include "fuzz/FuzzSupport.h"
#include "platform/Gbk.h"
#include "platform/ProfileLookup.h"
#include "platform/TextWriting.h"
#include "platform/TypedText.h"

#include <QBuffer>

FUZZ_SET_UP()

namespace {

bool isLineBreak(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x2028 || u == 0x2029 || u == 0x85;
}

bool isControl(char16_t u)
{
    return (u < 0x20 && u != u'\t' && !isLineBreak(u)) || u == 0x7f;
}

// The line breaks an editor of one line, or a memo, would hold.
bool hasLineBreak(const QString& text, bool multiLine)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (isLineBreak(u) && !(multiLine && (u == u'\n' || u == u'\r')))
            return true;
    }
    return false;
}

// The control characters of a text, each once, in the order they first stand.
QString controlsOf(const QString& text)
{
    QString controls;
    for (QChar c : text) {
        if (isControl(c.unicode()) && !controls.contains(c))
            controls += c;
    }
    return controls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the editor's rule, the second the room left; the rest is the text, as UTF-8 or, for
    // lone halves of pairs that no UTF-8 gives, as UTF-16.
    const uint8_t kind = data[0];
    const int roomByte = data[1];
    const QByteArray rest = fuzz::bytesOf(data + 2, size - 2);
    const QString text = (kind & 0x80) ? QString(reinterpret_cast<const QChar*>(rest.constData()), rest.size() / 2)
                                       : QString::fromUtf8(rest);
    TypedText::Rule rule;
    switch (kind & 3) {
    case 0:
        rule.separator = QStringLiteral(",");
        break;
    case 1:
        rule.separator = QStringLiteral(" ");
        break;
    case 2:
        break;
    default:
        rule.multiLine = true;
        break;
    }
    const qsizetype room = (kind & 4) ? roomByte : -1;
    if (room >= 0)
        rule.maxBytes = room;

    const TypedText::Entered e = TypedText::enter(text, rule, room);
    FUZZ_CHECK("typed-gbk", Gbk::unencodable(e.text).isEmpty(), QStringLiteral("a character GBK lacks was taken"));
    FUZZ_CHECK("typed-gbk", Gbk::decode(Gbk::encode(e.text)) == e.text,
               QStringLiteral("the bytes read back otherwise"));
    FUZZ_CHECK("typed-refused", Gbk::unencodable(e.refused) == e.refused,
               QStringLiteral("a character GBK holds was refused"));
    FUZZ_CHECK("typed-refused", Gbk::unencodable(TypedText::withLineBreaksTurned(text, rule)) == e.refused,
               QStringLiteral("refused characters differ from those GBK lacks"));
    FUZZ_CHECK("typed-lines", !hasLineBreak(e.text, rule.multiLine), QStringLiteral("a line break was taken"));
    FUZZ_CHECK("typed-controls", controlsOf(e.text).isEmpty(), QStringLiteral("a control character was taken"));
    FUZZ_CHECK("typed-controls", controlsOf(TypedText::withLineBreaksTurned(text, rule)) == e.controls,
               QStringLiteral("left-out control characters differ from those the text holds"));
    FUZZ_CHECK("typed-room", room < 0 || TypedText::gbkBytes(e.text) <= room,
               QStringLiteral("more than the room was taken"));
    FUZZ_CHECK("typed-room", room < 0 || TypedText::gbkBytes(e.text) == Gbk::encode(e.text).size(),
               QStringLiteral("the bytes counted are not those written"));
    FUZZ_CHECK("typed-room", e.cut == (room >= 0 && TypedText::gbkBytes(TypedText::enter(text, rule).text) > room),
               QStringLiteral("cut without need, or not said"));
    FUZZ_CHECK("typed-saved", TypedText::saveRefusal(QStringLiteral("f"), e.text).isEmpty(),
               QStringLiteral("a save would refuse what was taken"));
    // Taking it again changes nothing.
    const TypedText::Entered again = TypedText::enter(e.text, rule);
    FUZZ_CHECK("typed-again", again.text == e.text && again.refused.isEmpty() && again.controls.isEmpty() && !again.cut,
               QStringLiteral("a second entry changes the text"));

    if (rule.multiLine) {
        // A memo's lines are written with CR LF and read back line by line.
        QString expected = e.text;
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        expected.replace(u'\r', u'\n');
        const QStringList lines = Gbk::splitLines(Gbk::decodeText(savedTextBytes(withCrlf(e.text)).bytes));
        FUZZ_CHECK("typed-file", lines == Gbk::splitLines(expected), QStringLiteral("the memo's lines differ"));
        return 0;
    }
    // One line of a settings-form file gives the value back as its readers take any value: also one whose GBK bytes
    // would pass for UTF-8 (锃, GBK EF AD, before two more such bytes), which the writer writes in UTF-8.
    QByteArray file = savedTextBytes(QStringLiteral("[S]\r\nK=") + e.text + QStringLiteral("\r\nL=1\r\n")).bytes;
    QBuffer device(&file);
    device.open(QIODevice::ReadOnly);
    const ProfileLookup lookup(device, nullptr, ProfileLookup::Values::Whole);
    FUZZ_CHECK("typed-file",
               lookup.readString(QStringLiteral("S"), QStringLiteral("K")) == ProfileLookup::wholeValueText(e.text),
               QStringLiteral("the file gives another value back"));
    FUZZ_CHECK("typed-file", lookup.readString(QStringLiteral("S"), QStringLiteral("L")) == QStringLiteral("1"),
               QStringLiteral("the value ran into the next line"));
    return 0;
}
