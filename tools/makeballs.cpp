// Draws the ball pictures of the program folder: makeballs <balls folder>.
#include "platform/gui/BallPictures.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeballs <balls folder>\n");
        return 2;
    }
    // A build machine may have no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString error;
    if (!writeBallPictures(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "makeballs: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
