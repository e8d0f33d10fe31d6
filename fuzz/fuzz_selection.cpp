// The selection file of the number pickers in the encoding its bytes tell, and the numbers typed into the selection
// memos. A file the load refuses leaves the picks shown as they were.
#include "betting/cast/picks.h"
#include "fuzz/FuzzSupport.h"
#include "platform/FileReading.h"
#include "platform/Gbk.h"

FUZZ_SET_UP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("selection.txt"), bytes);
    const SelectionFileRead read = readSelectionFile(path);
    // Its lines in the encoding its bytes tell; bytes that are no text are refused, named by their line.
    const Gbk::TextEncoding encoding = Gbk::detectEncoding(bytes);
    const SelectionFileRead fromLines = readSelectionLines(Gbk::splitLines(Gbk::decodeText(bytes)));
    FUZZ_CHECK("selection-read",
               encoding.readable ? read.status == fromLines.status && read.picks == fromLines.picks
                                 : read.status == SelectionFileRead::Status::Unreadable &&
                                       read.refusal == FileReading::notTextRefusal(path, encoding.encoding,
                                                                                   Gbk::brokenLine(bytes)),
               QStringLiteral("the file and its lines read differently"));
    FUZZ_CHECK("selection-read", !read.picks.reds[0] && !read.picks.blues[0] && (read.picks.blues >> 17).none(),
               QStringLiteral("a number outside its range is picked"));
    FUZZ_CHECK("selection-read", (read.status == SelectionFileRead::Status::Ok) == read.message().isEmpty(),
               read.message());
    {
        Picks shown;
        shown.reds.set(20);
        shown.blues.set(3);
        const Picks before = shown;
        const bool refused = read.status == SelectionFileRead::Status::WrongFirstLine ||
                             read.status == SelectionFileRead::Status::Unreadable;
        FUZZ_CHECK("selection-refused", applySelectionRead(read, shown) != refused, read.message());
        FUZZ_CHECK("selection-refused", refused ? shown == before : shown == read.picks, read.message());
        FUZZ_CHECK("selection-refused", !refused || read.message().endsWith(path), read.message());
    }
    if (read.status == SelectionFileRead::Status::Ok) {
        const QString written = fuzz::scratchPath(QStringLiteral("written.txt"));
        if (!writeSelectionFile(written, read.picks))
            fuzz::fail("selection-write", written);
        const SelectionFileRead again = readSelectionFile(written);
        FUZZ_CHECK("selection-round-trip", again.status == SelectionFileRead::Status::Ok && again.picks == read.picks,
                   again.message());
    }

    // Typed numbers: only numbers of the colour's range are picked, and the memo's text gives them back.
    for (const BallColour colour : {BallColour::Red, BallColour::Blue}) {
        Picks picks;
        const QString typed = Gbk::decode(bytes.left(300));
        if (!applyTypedNumbers(picks, colour, typed))
            continue;
        const NumberSet& set = picks.of(colour);
        FUZZ_CHECK("selection-typed", !set[0] && (set >> (ballMax(colour) + 1)).none(), typed);
        Picks again;
        FUZZ_CHECK("selection-typed", applyTypedNumbers(again, colour, selectionMemoText(set)) && again == picks,
                   typed);
    }
    return 0;
}
