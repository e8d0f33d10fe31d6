// The main window's keys of the settings file, read at start-up and written at close.
#include "core/mainSettings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("YarvSet.ini"), fuzz::bytesOf(data, size));
    bool colorsReset = false;
    const MainSettings s = MainSettings::read(IniFile(path), &colorsReset);
    FUZZ_CHECK("main-settings",
               s.FBRed >= 0 && s.FBRed < MainSettings::FBRedItems && s.FBBlue >= 0 &&
                   s.FBBlue < MainSettings::FBBlueItems && s.FBST >= 0 && s.FBST < MainSettings::FBSTItems &&
                   s.CTPC >= 0 && s.CTPC < MainSettings::CTPCItems && s.FXArea >= 0 &&
                   s.FXArea < MainSettings::FXAreaItems && s.FXDivR >= 0 && s.FXDivR < MainSettings::FXDivRItems &&
                   s.RedAreaScheme >= -1,
               QStringLiteral("an item index outside its list"));

    // Written at close and read at the next start, the keys the window writes are what it had.
    IniFile ini(path);
    s.write(ini);
    // A file read only up to its damage (broken UTF-16 ends there) is not written over: the start sets it aside first.
    if (ini.damage()) {
        FUZZ_CHECK("main-settings-write", !ini.save() && !ini.refusal().isEmpty(), ini.refusal());
        return 0;
    }
    if (!ini.save())
        fuzz::fail("main-settings-write", path);
    const MainSettings again = MainSettings::read(IniFile(path));
    FUZZ_CHECK("settings-round-trip",
               again.FBRed == s.FBRed && again.FBBlue == s.FBBlue && again.FBST == s.FBST &&
                   again.RedAreaScheme == s.RedAreaScheme && again.RedColor1 == s.RedColor1 &&
                   again.RedColor2 == s.RedColor2 && again.BlueColor1 == s.BlueColor1 &&
                   again.BlueColor2 == s.BlueColor2 && again.CTPC == s.CTPC &&
                   again.RedPanelArrangement == s.RedPanelArrangement && again.FXArea == s.FXArea &&
                   again.FXDivR == s.FXDivR,
               QStringLiteral("a number reads differently after a save"));
    for (const auto& [before, after] : {std::pair{s.FBSS.trimmed(), again.FBSS}, std::pair{s.HotSpan, again.HotSpan},
                                        std::pair{s.HotMin, again.HotMin}, std::pair{s.ColdSpan, again.ColdSpan},
                                        std::pair{s.FrequencyDraws, again.FrequencyDraws},
                                        std::pair{s.ExitBoxShow, again.ExitBoxShow}})
        if (fuzz::writableText(before))
            FUZZ_CHECK("settings-round-trip", after == before,
                       QStringLiteral("wrote <%1>, read <%2>").arg(before, after));
    return 0;
}
