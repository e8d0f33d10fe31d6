// A program for tst_fileSizeLimit that starts as Tavrin and YarvUpdate start: sizelimit_child <file> [bare].
// It then saves 4 KiB over the file and prints what the user is told ("saved" when the save went through); "bare"
// leaves out the start's set-up.
#include "core/writeProblem.h"
#include "platform/AtomicFile.h"
#include "platform/ui/ProgramStart.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (argc < 3 || std::strcmp(argv[2], "bare") != 0)
        ProgramStart::letWritesPastTheSizeLimitFail();
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool saved = writeFileAtomically(path, QByteArray(4096, 'x'));
    std::puts(saved ? "saved" : Tavrin::writeProblemText(path, QString()).toUtf8().constData());
    return 0;
}
