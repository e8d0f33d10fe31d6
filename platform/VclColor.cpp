/*
 * Turns the window library's colour integers into text and back. toText writes the first table
 * name whose value matches, else "$" with eight upper-case hex digits. fromText trims the text,
 * looks for a table name in any ASCII case, and otherwise leaves the reading to parseInteger. Both
 * walk the same table, so a name toText writes is one fromText finds.
 */
#include "platform/VclColor.h"

#include "platform/IntegerText.h"

#include <array>

namespace VclColor {

namespace {

struct NamedColor
{
    int color;
    const char* name;
};

// Plain colours first: when two names share a value the first one is written.
constexpr std::array<NamedColor, 47> NamedColors{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
}};

// Compares character by character, folding only A to Z on both sides. The loop stops at the end of
// b, and the last check then requires a to end there too: "CLWHITE" matches "clWhite", but
// "clWhite2" fails.
bool sameAsciiIgnoringCase(QStringView a, const char* b)
{
    qsizetype i = 0;
    for (; b[i] != '\0'; ++i) {
        if (i >= a.size())
            return false;
        char16_t c = a[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        char d = b[i];
        if (d >= 'A' && d <= 'Z')
            d = char(d + ('a' - 'A'));
        if (c != char16_t(d))
            return false;
    }
    return i == a.size();
}

} // namespace

// Names are tried before numbers, and trimming lets " clRed " match.
bool fromText(const QString& text, int& color)
{
    const QString name = text.trimmed();
    for (const NamedColor& named : NamedColors) {
        if (sameAsciiIgnoringCase(name, named.name)) {
            color = named.color;
            return true;
        }
    }
    return parseInteger(name, color);
}

QString toText(int color)
{
    for (const NamedColor& named : NamedColors) {
        if (named.color == color)
            return QLatin1String(named.name);
    }
    // The value is cast to quint32, so a value with the high bit set keeps it as a hex digit
    // instead of a minus sign: 0x80000019 gives "$80000019", and 0x123456 gives "$00123456".
    return QLatin1Char('$') + QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace VclColor
