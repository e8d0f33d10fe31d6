/*
 * Reads the main window's settings from an ini file into MainSettings and writes them back to it.
 * read() checks each value on its way in: an item index outside its list falls back to its
 * default, a number box keeps only its number text, and a colour text that does not convert resets
 * the distribution settings as a group. write() sets the same keys from the struct. It skips a
 * typed text holding broken characters, so the file keeps its own bytes for that key.
 */
#include "core/mainSettings.h"

#include "platform/IniFile.h"
#include "platform/ProfileLookup.h"
#include "platform/VclColor.h"

#include <QStringList>

#include <climits>

namespace {

const QString SectionFB = QStringLiteral("FB");

// The stored index when it lies in 0 … items-1, else def; for example Red=12 against FBRedItems 10
// reads as 1.
int readIndex(const IniFile& ini, const QString& section, const QString& key, int def, int items)
{
    const int value = ini.readInteger(section, key, def);
    return value >= 0 && value < items ? value : def;
}

// The text of a box of one number: the number without the blanks of either width around it, as every number a file
// holds is read.
QString readNumberText(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    // A value whose number text is empty, such as a blank one, reads as def, so a blank HC/H1
    // gives "6".
    const QString value = ini.readString(section, key, def);
    const QStringView number = ProfileLookup::numberText(value);
    return number.isEmpty() ? def : number.toString();
}

// A missing key reads as def turned into colour text, so only a present but unconvertible text
// returns false.
bool readColor(const IniFile& ini, const QString& key, int def, int& color)
{
    return VclColor::fromText(ini.readString(SectionFB, key, VclColor::toText(def)), color);
}

} // namespace

MainSettings MainSettings::read(const IniFile& ini, bool* colorsReset)
{
    MainSettings s;
    s.FBRed = readIndex(ini, SectionFB, QStringLiteral("Red"), 1, FBRedItems);
    s.FBBlue = readIndex(ini, SectionFB, QStringLiteral("Blue"), 0, FBBlueItems);
    s.FBST = readIndex(ini, SectionFB, QStringLiteral("ST"), 0, FBSTItems);
    // A position in the list of interval schemes, -1 when none is chosen; the scheme's own number
    // (position + 1) must itself be an integer.
    const int scheme = ini.readInteger(SectionFB, QStringLiteral("SA"), 0);
    // For example SA=-2 reads as 0, while -1 stays as "no scheme".
    s.RedAreaScheme = scheme >= -1 && scheme < INT_MAX ? scheme : 0;
    s.CTPC = readIndex(ini, QStringLiteral("CT"), QStringLiteral("PC"), 0, CTPCItems);
    s.FBSS = ini.readString(SectionFB, QStringLiteral("SS"));

    // The && stops at the first colour that fails to convert, and the block below then resets all
    // four anyway.
    const bool colorsOk = readColor(ini, QStringLiteral("RedColor1"), DefaultRedColor1, s.RedColor1) &&
                          readColor(ini, QStringLiteral("RedColor2"), DefaultRedColor2, s.RedColor2) &&
                          readColor(ini, QStringLiteral("blueColor1"), DefaultBlueColor1, s.BlueColor1) &&
                          readColor(ini, QStringLiteral("blueColor2"), DefaultBlueColor2, s.BlueColor2);
    if (!colorsOk) {
        s.FBRed = 1;
        s.FBBlue = 0;
        s.RedColor1 = DefaultRedColor1;
        s.RedColor2 = DefaultRedColor2;
        s.BlueColor1 = DefaultBlueColor1;
        s.BlueColor2 = DefaultBlueColor2;
        s.FBST = 0;
        s.FBSS.clear();
    }
    if (colorsReset)
        *colorsReset = !colorsOk;

    const QString hc = QStringLiteral("HC");
    s.HotSpan = readNumberText(ini, hc, QStringLiteral("H1"), QStringLiteral("6"));
    s.HotMin = readNumberText(ini, hc, QStringLiteral("H2"), QStringLiteral("2"));
    s.ColdSpan = readNumberText(ini, hc, QStringLiteral("H3"), QStringLiteral("6"));
    s.FrequencyDraws = readNumberText(ini, QStringLiteral("FT"), QStringLiteral("V"), QStringLiteral("10"));

    // The keys U1 … U9 fill UrlList[0] … [8].
    for (int i = 0; i < int(s.UrlList.size()); ++i)
        s.UrlList[i] = ini.readString(QStringLiteral("URLs"), QStringLiteral("U%1").arg(i + 1));
    // Unlike the number boxes, this has no fallback, so a present but blank Show reads as empty
    // rather than "0".
    s.ExitBoxShow = ProfileLookup::numberText(
                        ini.readString(QStringLiteral("ExitBox"), QStringLiteral("Show"), QStringLiteral("0")))
                        .toString();
    // Taken as read, with no range check against any list.
    s.RedPanelArrangement = ini.readInteger(QStringLiteral("Rtype"), QStringLiteral("atype"), 0);
    s.FXArea = readIndex(ini, QStringLiteral("FX"), QStringLiteral("Area"), 6, FXAreaItems);
    s.FXDivR = readIndex(ini, QStringLiteral("FX"), QStringLiteral("DivR"), 6, FXDivRItems);
    return s;
}

QList<TypedText::FieldText> MainSettings::typedTexts() const
{
    return {{OwnOrderField, FBSS},
            {HotSpanField, HotSpan},
            {HotMinField, HotMin},
            {ColdSpanField, ColdSpan},
            {FrequencyDrawsField, FrequencyDraws}};
}

QString MainSettings::keptAtClose() const
{
    return TypedText::keptAtClose(typedTexts());
}

void MainSettings::write(IniFile& ini) const
{
    // A text read from bytes that were no text would be written as another: the file keeps what it holds.
    const auto writeTyped = [&ini](const QString& section, const QString& key, const QString& text) {
        if (TypedText::brokenCharacters(text).isEmpty())
            ini.writeString(section, key, text);
    };
    ini.writeInteger(SectionFB, QStringLiteral("Red"), FBRed);
    ini.writeInteger(SectionFB, QStringLiteral("Blue"), FBBlue);
    ini.writeInteger(SectionFB, QStringLiteral("ST"), FBST);
    // Trimmed before the check and the write, so blanks around the custom order are never stored.
    writeTyped(SectionFB, QStringLiteral("SS"), FBSS.trimmed());
    ini.writeInteger(SectionFB, QStringLiteral("SA"), RedAreaScheme);
    // Colours and indexes come from numbers, not typed text, so they skip the broken-character
    // check.
    ini.writeString(SectionFB, QStringLiteral("RedColor1"), VclColor::toText(RedColor1));
    ini.writeString(SectionFB, QStringLiteral("RedColor2"), VclColor::toText(RedColor2));
    ini.writeString(SectionFB, QStringLiteral("blueColor1"), VclColor::toText(BlueColor1));
    ini.writeString(SectionFB, QStringLiteral("blueColor2"), VclColor::toText(BlueColor2));
    writeTyped(QStringLiteral("HC"), QStringLiteral("H1"), HotSpan);
    writeTyped(QStringLiteral("HC"), QStringLiteral("H2"), HotMin);
    writeTyped(QStringLiteral("HC"), QStringLiteral("H3"), ColdSpan);
    writeTyped(QStringLiteral("FT"), QStringLiteral("V"), FrequencyDraws);
    ini.writeInteger(QStringLiteral("CT"), QStringLiteral("PC"), CTPC);
    // Written even when empty, which happens after a first start without a file.
    ini.writeString(QStringLiteral("ExitBox"), QStringLiteral("Show"), ExitBoxShow);
    ini.writeInteger(QStringLiteral("Rtype"), QStringLiteral("atype"), RedPanelArrangement);
    ini.writeInteger(QStringLiteral("FX"), QStringLiteral("Area"), FXArea);
    ini.writeInteger(QStringLiteral("FX"), QStringLiteral("DivR"), FXDivR);
}
