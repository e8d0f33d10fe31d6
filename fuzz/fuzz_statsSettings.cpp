// The statistics detail window's settings in the settings file ("MyPos", "Next").
#include "fuzz/FuzzSupport.h"
#include "platform/IniFile.h"
#include "stats/detail/detailSettings.h"

namespace {

bool writable(const DetailIntegerSettings& s)
{
    for (const QString* text : {&s.SelfLX, &s.SelfDX, &s.SelfYS, &s.SelfQJ, &s.SelfZD, &s.SelfLineQS, &s.SelfBarQS,
                                &s.NextLX, &s.NextDX, &s.NextYS, &s.NextQJ, &s.NextZD, &s.NextLineQS, &s.NextBarQS})
        if (!fuzz::writableText(*text))
            return false;
    return true;
}

} // namespace

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeScratch(QStringLiteral("YarvSet.ini"), fuzz::bytesOf(data, size));
    const DetailIntegerSettings read = ReadDetailIntegerSettings(IniFile(path));
    FUZZ_CHECK("stats-settings", read.SelfAIdx >= 0 && read.SelfAIdx < 9 && read.NextAIdx >= 0 && read.NextAIdx < 9 &&
                                     read.SelfSort >= 0 && read.SelfSort < 2 && read.NextSort >= 0 &&
                                     read.NextSort < 2 && read.SelfSortType >= 0 && read.SelfSortType < 5,
               QStringLiteral("an item index outside its list"));
    DetailBoundsUsable(read);

    // Saved into the same file, the settings read back as they were. A file read only up to its damage (broken
    // UTF-16 ends there) is not written over: the start sets it aside first.
    QString refusal;
    if (!SaveDetailIntegerSettings(path, read, &refusal)) {
        FUZZ_CHECK("stats-settings-write", IniFile(path).damage() && !refusal.isEmpty(), path);
        return 0;
    }
    const DetailIntegerSettings again = ReadDetailIntegerSettings(IniFile(path));
    if (writable(read))
        FUZZ_CHECK("settings-round-trip", again == read, QStringLiteral("the settings read differently after a save"));
    return 0;
}
