// An image file a script loads into a bitmap, an icon or a picture (LoadFromFile, LoadFromStream): any bytes
// under any of the extensions a picture chooses its graphic by. The first byte picks the extension.
#include "expr/classes/StreamClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/ui/GraphicClasses.h"
#include "expr/value/EngineErrors.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <exception>

FUZZ_SET_UP()

namespace {

QImage pixelsOf(const expr::BitmapObject& bitmap)
{
    return bitmap.image().convertToFormat(QImage::Format_RGB32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const extensions[] = {"bmp", "png", "ico", "gif", "jpg", "txt"};
    const QString extension = QString::fromLatin1(extensions[data[0] % 6]);
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    const QString path = fuzz::writeScratch(QStringLiteral("image.") + extension, bytes);
    // A small limit keeps the run quick and the same on every run: a larger image is refused before its pixels
    // are allocated. Qt converts an image of 128 KiB or more on its thread pool, whose threads start, and free
    // what they were given, at times that vary from run to run; libFuzzer counts every allocation and every free
    // of an input to decide whether to run it again for a leak, and the engine hashes the addresses of its
    // objects. 32 KiB are 8,192 pixels, at most 64 KiB at 8 bytes a pixel (a 16-bit PNG).
    expr::RunLimits limits{0, size_t(32) << 10, false};
    const expr::RunLimitsScope scope(limits);

    // A bitmap from a stream: when it loads, it saves and loads again with the same pixels.
    {
        expr::MemoryStreamObject stream(expr::MemoryStreamClass());
        stream.loadFromFile(path.toStdString());
        expr::BitmapObject bitmap(expr::BitmapClass());
        bool loaded = true;
        try {
            bitmap.loadFromStream(stream);
        } catch (const expr::Exception&) {
            loaded = false;
        } catch (const std::runtime_error&) {
            loaded = false;
        }
        FUZZ_CHECK("stream-position", stream.position() <= stream.size(), QString::number(stream.position()));
        if (loaded) {
            expr::BitmapObject again(expr::BitmapClass());
            again.load(bitmap.save());
            FUZZ_CHECK(
                "bitmap-round-trip", pixelsOf(again) == pixelsOf(bitmap),
                QStringLiteral("%1x%2 format %3").arg(bitmap.width()).arg(bitmap.height()).arg(bitmap.pixelFormat()));
        }
    }

    // An icon and a picture: a file that does not load raises and leaves the object as it was.
    {
        expr::IconObject icon(expr::IconClass());
        try {
            icon.loadFromFile(path.toStdString());
        } catch (const std::exception&) {
            FUZZ_CHECK("icon-unchanged", icon.empty(), QString());
        }
        expr::PictureObject picture(expr::PictureClass());
        try {
            picture.loadFromFile(path.toStdString());
        } catch (const std::exception&) {
            FUZZ_CHECK("picture-unchanged", picture.graphic() == nullptr, QString());
        }
        if (expr::GraphicObject* graphic = picture.graphic()) {
            const QString copy = fuzz::scratchPath(QStringLiteral("copy.") + extension);
            // Saving may be refused (an icon larger than its format holds), never half done.
            try {
                picture.saveToFile(copy.toStdString());
            } catch (const std::exception&) {
                FUZZ_CHECK("no-half-file", !QFile::exists(copy), copy);
            }
            FUZZ_CHECK("picture-size", graphic->width() >= 0 && graphic->height() >= 0, QString());
            QFile::remove(copy);
        }
    }
    QFile::remove(path);
    return 0;
}
