/*
 * Implements the native objects behind the painting classes. Fonts, brushes and pens hold settings
 * and convert them to Qt's QFont, QBrush and QPen; a canvas draws on the bitmap it belongs to;
 * bitmaps and icons hold a QImage; and a picture holds one graphic. Each NativeClass descriptor
 * pairs a class name with its parent, a factory and the published properties used for streaming.
 * Drawing goes through CanvasObject::paint: the target bitmap's paintable() gives an RGB32 image
 * to draw on, and painted() then converts it back and calls touched(), which holders hook through
 * onChanged. ComponentGraphics makes each component's fonts, brush, pen, picture, icon and
 * background canvas on first use.
 */
#include "expr/ui/GraphicClasses.h"

#include "expr/classes/ClassBindings.h"
#include "expr/classes/StreamClasses.h"
#include "expr/run/EvalObj.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/EngineResources.h"
#include "expr/value/FileBytes.h"
#include "expr/value/VariantOps.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/VclColor.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace expr {

namespace {

template <class T> NativeObject* make(const NativeClass& klass)
{
    // This is the factory stored in a NativeClass. It returns a raw new object, which callers such
    // as PictureObject::hold and ComponentGraphics::made then keep in a slot.
    return new T(klass);
}

// a * b / c rounded half away from zero, as the window library converts between points and pixels.
int32_t mulDiv(int32_t a, int32_t b, int32_t c)
{
    // The product is formed in double, so it cannot overflow int32 before the division. For
    // example, mulDiv(-16, 72, 96) = lround(-12.0) = -12 and mulDiv(10, 96, 72) = lround(13.33) =
    // 13. A zero divisor gives -1 instead.
    if (c == 0)
        return -1;
    return int32_t(std::lround(double(a) * double(b) / double(c)));
}

std::string gbk(const QString& text)
{
    // Font names and text are held as GBK bytes on the script side. They cross to Qt's QString
    // through gbk and unicode.
    return Gbk::encode(text).toStdString();
}

QString unicode(const std::string& bytes)
{
    return Gbk::decode(QByteArray::fromStdString(bytes));
}

// Fonts need the application's font database, which only a graphical application has.
void requireFonts()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("no font database");
}

template <class T> T& self(NativeObject& o)
{
    return static_cast<T&>(o);
}
template <class T> const T& self(const NativeObject& o)
{
    return static_cast<const T&>(o);
}

// Published properties of integer kind over a field.
template <class T, int32_t T::*Field> PublishedProp integerProp(const char* name)
{
    // The setter stores intValue() without a range check, then calls touched() so that holders
    // hear of the change.
    return {name, PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(self<T>(o).*Field); },
            [](NativeObject& o, const Value& v) {
                self<T>(o).*Field = v.intValue();
                self<T>(o).touched();
            }};
}

QPainter::CompositionMode compositionOf(int32_t mode)
{
    // Any mode not listed falls back to ordinary source-over drawing, including pmBlack, pmWhite
    // and pmNop. pmBlack and pmWhite are applied as colours in qpen and paint instead, and pmNop
    // makes paint return before drawing.
    switch (mode) {
    case PenObject::pmNot: return QPainter::RasterOp_NotDestination;
    case PenObject::pmNotCopy: return QPainter::RasterOp_NotSource;
    case PenObject::pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case PenObject::pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case PenObject::pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case PenObject::pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case PenObject::pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case PenObject::pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case PenObject::pmMask: return QPainter::RasterOp_SourceAndDestination;
    case PenObject::pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case PenObject::pmXor: return QPainter::RasterOp_SourceXorDestination;
    case PenObject::pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The pixels from (x1, y1) up to but not including (x2, y2).
QRect spanned(int x1, int y1, int x2, int y2)
{
    // The corners may come in either order. spanned(10, 5, 2, 1) is QRect(2, 1, 8, 4), covering x
    // 2 to 9 and y 1 to 4.
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

// The form a pixel format keeps its pixels in (rows padded to 32 bits, as device-independent bitmaps are).
QImage::Format storedFormat(int32_t pixelFormat)
{
    // pf4bit shares Indexed8 with pf8bit. Any other value, pfDevice included, is kept as RGB32.
    switch (pixelFormat) {
    case BitmapObject::pf1bit: return QImage::Format_Mono;
    case BitmapObject::pf4bit:
    case BitmapObject::pf8bit: return QImage::Format_Indexed8;
    case BitmapObject::pf15bit: return QImage::Format_RGB555;
    case BitmapObject::pf16bit: return QImage::Format_RGB16;
    case BitmapObject::pf24bit: return QImage::Format_BGR888;
    default: return QImage::Format_RGB32;
    }
}

QImage converted(const QImage& image, int32_t pixelFormat)
{
    const QImage::Format format = storedFormat(pixelFormat);
    if (image.isNull() || image.format() == format)
        return image;
    // An image already in the target form, or a null one, is returned as it is. The flags ask Qt
    // not to dither, so reducing colours picks one colour per pixel rather than scattering
    // patterns.
    return image.convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
}

void checkImageSize(int64_t width, int64_t height)
{
    // The size check runs in 64 bits, so even 65,535 × 65,535 × 4 cannot wrap. For example, 1,000
    // × 1,000 is checked as 4,000,000 bytes.
    if (width < 0 || height < 0)
        throw EMathError(msg::RangeCheck);
    CheckBlockSize(uint64_t(width) * uint64_t(height) * 4);
}

// A file's pixels may name colours beyond its palette; they show as the colours a missing entry converts to
// (black; a one-bit image's second entry white; grey levels where an eight-bit image has no palette at all). The palette is completed with those, so that the pixels stay
// as shown when the image is saved and read back, which would otherwise give them another entry's colour.
void completeColorTable(QImage& image)
{
    // Only one-bit formats and Indexed8 carry a palette; any other format is returned untouched.
    const bool mono = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    if (!mono && image.format() != QImage::Format_Indexed8)
        return;
    // A full palette names every index already.
    if (!mono && image.colorCount() >= 256)
        return;
    int used = 0;
    if (mono) {
        // A one-bit image with fewer than two entries needs both indices named. With two entries
        // nothing is added.
        used = image.colorCount() < 2 ? 2 : 0;
    } else {
        // The number needed is the highest index found plus one; for example, a highest index of 9
        // needs 10 entries. The scan stops once 256 is reached.
        for (int y = 0; y < image.height() && used < 256; ++y) {
            const uchar* line = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                used = std::max(used, int(line[x]) + 1);
        }
    }
    QList<QRgb> colors = image.colorTable();
    if (used <= colors.size())
        return;
    // An eight-bit image without a palette shows its indices as grey levels.
    const bool grey = !mono && colors.isEmpty();
    // Missing entries are appended in index order. For example, an eight-bit palette of 3 entries
    // with index 5 in use gets entries 3, 4 and 5 added, all black.
    while (colors.size() < used) {
        const int index = int(colors.size());
        colors << (grey ? qRgb(index, index, index) : mono && index == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    image.setColorTable(colors);
}

// A GIF's size is its screen's, but its decoder makes the picture at the first frame: where the screen gives
// 0 it takes the frame's right or bottom edge, so a screen 64,513 × 0 with a frame 515 high passes the screen's
// check and then makes a picture of 133 MB. So every frame's edges are checked with the screen, before anything
// is decoded. The blocks are only walked: a file cut short ends the walk and is left to the decoder to refuse.
void checkGifFrames(const QByteArray& bytes)
{
    // Anything that is not a GIF, or is shorter than its header and screen descriptor, is left to
    // the decoder alone.
    if (bytes.size() < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return;
    const auto byteAt = [&bytes](qsizetype at) { return uint32_t(uint8_t(bytes[at])); };
    const auto wordAt = [&byteAt](qsizetype at) { return byteAt(at) | byteAt(at + 1) << 8; };
    // A colour table after a descriptor whose flags have it: 2^(n + 1) colours of three bytes.
    const auto tableBytes = [](uint32_t flags) { return (flags & 0x80) ? qsizetype(3) << ((flags & 7) + 1) : 0; };
    // The screen's width and height are little-endian words at offsets 6 and 8, and byte 10 holds
    // the flags of the global colour table.
    const uint32_t screenWidth = wordAt(6);
    const uint32_t screenHeight = wordAt(8);
    // For example, flags 0x87 give a global table of 3 << 8 = 768 bytes, so the first block starts
    // at offset 781.
    qsizetype at = 13 + tableBytes(byteAt(10));
    const auto skipSubBlocks = [&] {
        while (at < bytes.size()) {
            // A sub-block is a length byte followed by that many bytes, and a length of 0 ends the
            // chain.
            const qsizetype length = byteAt(at);
            at += 1 + length;
            if (length == 0)
                return;
        }
    };
    while (at < bytes.size()) {
        const uint32_t kind = byteAt(at);
        if (kind == 0x21) { // an extension: its label, then sub-blocks
            // Steps over the 0x21 introducer and the label byte.
            at += 2;
            skipSubBlocks();
        } else if (kind == 0x2C) { // a frame: left, top, width, height, flags
            // A frame descriptor needs its separator byte, four words and a flags byte. A shorter
            // remainder ends the walk.
            if (at + 10 > bytes.size())
                return;
            // The checked size is the larger of the screen and the frame's far edge. The screen
            // 64,513 × 0 with a frame at top 0 and 515 high is checked as 64,513 × 515, and this
            // throws before any decoding. Two words of at most 65,535 fit easily in uint32.
            checkImageSize(std::max(screenWidth, wordAt(at + 1) + wordAt(at + 5)),
                           std::max(screenHeight, wordAt(at + 3) + wordAt(at + 7)));
            // After the local table comes one byte of code size, then the frame's data as
            // sub-blocks.
            at += 10 + tableBytes(byteAt(at + 9)) + 1; // the local colour table and the code size
            skipSubBlocks();
        } else { // the trailer, or bytes the decoder stops at
            return;
        }
    }
}

// Decodes an image of any format Qt reads (or only the one named); its size, and every frame's of a GIF, is
// checked before the pixels are allocated.
QImage decode(const QByteArray& bytes, const char* format, const char* invalidText)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // A named format is taken as given; with none, the reader identifies the format from the
    // content.
    reader.setDecideFormatFromContent(format == nullptr);
    // The header's size is checked before decoding, when the reader can tell it. The decoded image
    // is checked again, because a header may not state its size.
    const QSize size = reader.size();
    if (size.isValid())
        checkImageSize(size.width(), size.height());
    checkGifFrames(bytes);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw std::runtime_error(invalidText);
    checkImageSize(image.width(), image.height());
    completeColorTable(image);
    return image;
}

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    // A null image encodes as no bytes rather than failing.
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw std::runtime_error("Cannot write the image");
    return bytes;
}

uint32_t le32(const QByteArray& bytes, int at)
{
    // Reads four bytes at the offset as a little-endian number. The callers reach only offsets
    // that their size check of 30 bytes covers.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

} // namespace

int32_t ColorOfPixel(QRgb pixel)
{
    // Packs red into the low byte, then green, then blue, and drops alpha. For example, qRgb(0x12,
    // 0x34, 0x56) gives 0x563412.
    return int32_t(qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16));
}

const NativeClass& FontClass()
{
    // Published properties are the ones streaming reads and writes. Name and Size call touched()
    // after storing, like the integer properties, and Style is published with no accessors.
    static const NativeClass klass{
        "TFont",
        &RootNativeClass(),
        &make<FontObject>,
        {{"Name", PublishedKind::String, [](const NativeObject& o) { return Value::fromBytes(self<FontObject>(o).name); },
          [](NativeObject& o, const Value& v) {
              self<FontObject>(o).name = toStringBytes(v);
              self<FontObject>(o).touched();
          }},
         {"Size", PublishedKind::Integer, [](const NativeObject& o) { return Value::fromInt(self<FontObject>(o).size()); },
          [](NativeObject& o, const Value& v) {
              // Size is stored as a height: setSize converts points to pixels at the font's
              // resolution.
              self<FontObject>(o).setSize(v.intValue());
              self<FontObject>(o).touched();
          }},
         integerProp<FontObject, &FontObject::color>("Color"),
         integerProp<FontObject, &FontObject::height>("Height"),
         {"Style", PublishedKind::Set, nullptr, nullptr}}};
    return klass;
}

const NativeClass& BrushClass()
{
    static const NativeClass klass{"TBrush",
                                   &RootNativeClass(),
                                   &make<BrushObject>,
                                   {integerProp<BrushObject, &BrushObject::color>("Color"),
                                    integerProp<BrushObject, &BrushObject::style>("Style")}};
    return klass;
}

const NativeClass& PenClass()
{
    static const NativeClass klass{
        "TPen",
        &RootNativeClass(),
        &make<PenObject>,
        {integerProp<PenObject, &PenObject::color>("Color"), integerProp<PenObject, &PenObject::width>("Width"),
         integerProp<PenObject, &PenObject::style>("Style"), integerProp<PenObject, &PenObject::mode>("Mode")}};
    return klass;
}

namespace {

// A canvas's font, brush and pen read as objects; writing one copies the given object's settings.
template <class T, T& (CanvasObject::*Get)() const> PublishedProp canvasPart(const char* name)
{
    // Reading gives the canvas's own part, made on first use. Writing copies the given object's
    // settings into that part, so the canvas keeps the same font, brush and pen objects.
    return {name, PublishedKind::Class,
            [](const NativeObject& o) { return ObjectValue(&(self<CanvasObject>(o).*Get)()); },
            [](NativeObject& o, const Value& v) {
                (self<CanvasObject>(o).*Get)().assign(Instance<T>(OptionalObject(v.intValue())));
            }};
}

} // namespace

const NativeClass& CanvasClass()
{
    // A canvas from this factory has no target bitmap, so any drawing on it throws in target().
    // Only BitmapObject::canvas makes one with a target.
    static const NativeClass klass{"TCanvas",
                                   &RootNativeClass(),
                                   [](const NativeClass& c) -> NativeObject* { return new CanvasObject(c); },
                                   {canvasPart<BrushObject, &CanvasObject::brush>("Brush"),
                                    canvasPart<FontObject, &CanvasObject::font>("Font"),
                                    canvasPart<PenObject, &CanvasObject::pen>("Pen")}};
    return klass;
}

const NativeClass& GraphicClass()
{
    // There is no factory, so a plain TGraphic cannot be made, and PictureObject::force reports a
    // class without a factory as not available.
    static const NativeClass klass{"TGraphic", &RootNativeClass(), nullptr, {}};
    return klass;
}

const NativeClass& PictureClass()
{
    static const NativeClass klass{"TPicture", &RootNativeClass(), &make<PictureObject>, {}};
    return klass;
}

const NativeClass& BitmapClass()
{
    static const NativeClass klass{"TBitmap", &GraphicClass(), &make<BitmapObject>, {}};
    return klass;
}

const NativeClass& IconClass()
{
    static const NativeClass klass{"TIcon", &GraphicClass(), &make<IconObject>, {}};
    return klass;
}

const NativeClass& MetafileClass()
{
    // No metafile can exist here: the class is known, its objects are not made.
    static const NativeClass klass{"TMetafile", &GraphicClass(), nullptr, {}};
    return klass;
}

PartObject::~PartObject()
{
    // When the part is destroyed, the slot that held it is cleared, so its holder does not keep a
    // pointer to a freed part.
    if (m_slot)
        *m_slot = nullptr;
}

// Starts with height -12 and the window-text colour. Without a graphical application the name is
// left empty.
FontObject::FontObject(const NativeClass& klass)
    : PartObject(klass), height(-12), color(VclColor::clWindowText)
{
    // The application's own font family; none without a graphical application.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        name = gbk(QGuiApplication::font().family());
}

int32_t FontObject::size() const
{
    // For example, height -12 at 96 pixels per inch gives -mulDiv(-12, 72, 96) = -(-9) = 9 points.
    return -mulDiv(height, 72, pixelsPerInch);
}

void FontObject::setSize(int32_t points)
{
    // The reverse step: setSize(9) at 96 gives -mulDiv(9, 96, 72) = -12, so the round trip from
    // -12 holds.
    height = -mulDiv(points, pixelsPerInch, 72);
}

void FontObject::assign(const FontObject& other)
{
    name = other.name;
    height = other.height;
    pixelsPerInch = other.pixelsPerInch;
    color = other.color;
    style = other.style;
    touched();
}

QFont FontObject::qfont() const
{
    // Throws before any QFont is built when there is no graphical application.
    requireFonts();
    QFont font(unicode(name));
    // Height 0 is the default size; a positive height is the whole cell, which the character height nears.
    const int pixels = height == 0 ? 12 : std::abs(height);
    font.setPixelSize(std::clamp(pixels, 1, 2000));
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    return font;
}

void BrushObject::assign(const BrushObject& other)
{
    color = other.color;
    style = other.style;
    touched();
}

QBrush BrushObject::qbrush() const
{
    static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Styles 0 to 7 map in the table's order; any other value is solid.
    const Qt::BrushStyle pattern = style >= 0 && style < 8 ? styles[style] : Qt::SolidPattern;
    return QBrush(VclColor::toQColor(color), pattern);
}

void PenObject::assign(const PenObject& other)
{
    color = other.color;
    width = other.width;
    style = other.style;
    mode = other.mode;
    touched();
}

QPen PenObject::qpen() const
{
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                              Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    // Styles 0 to 6 map by the table, with 6 solid; any other value is solid too. The width is
    // clamped to 0 through 10000, and caps and joins are flat and mitred, so line ends stop at
    // their points.
    const Qt::PenStyle line = style >= 0 && style < 7 ? styles[style] : Qt::SolidLine;
    QColor colour = VclColor::toQColor(color);
    // pmBlack and pmWhite override the pen's own colour.
    if (mode == pmBlack)
        colour = Qt::black;
    else if (mode == pmWhite)
        colour = Qt::white;
    QPen pen(colour, std::clamp(width, 0, 10000), line);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

CanvasObject::CanvasObject(const NativeClass& klass, BitmapObject* target) : PartObject(klass), m_target(target)
{
}

FontObject& CanvasObject::font() const
{
    // Made on first use and then kept, so later calls and the published Font property see the same
    // object. The same holds for brush() and pen().
    if (!m_font.get())
        m_font.set(new FontObject(FontClass()));
    return *m_font.get();
}

BrushObject& CanvasObject::brush() const
{
    if (!m_brush.get())
        m_brush.set(new BrushObject(BrushClass()));
    return *m_brush.get();
}

PenObject& CanvasObject::pen() const
{
    if (!m_pen.get())
        m_pen.set(new PenObject(PenClass()));
    return *m_pen.get();
}

BitmapObject& CanvasObject::target() const
{
    // A canvas of its own has no device to draw on.
    if (!m_target)
        throw std::runtime_error("Canvas does not allow drawing");
    return *m_target;
}

QImage& CanvasObject::image() const
{
    // paintable() may return a temporary RGB32 copy rather than the bitmap's own image. So every
    // drawing path ends with m_target->painted(), which writes that copy back.
    return target().paintable();
}

void CanvasObject::paint(const std::function<void(QPainter&)>& steps, bool usesBrush)
{
    QImage& target = image();
    // With pmNop or an empty image nothing is drawn. painted() still runs, so the bitmap is marked
    // modified and any work copy is written back.
    if (pen().mode == PenObject::pmNop || target.isNull()) {
        m_target->painted();
        return;
    }
    {
        // The painter lives in its own block so that it has finished with the image before
        // painted() converts it back.
        QPainter painter(&target);
        painter.setPen(pen().qpen());
        QBrush fill = usesBrush ? brush().qbrush() : QBrush(Qt::NoBrush);
        // pmBlack and pmWhite recolour the fill too, not only the outline.
        if (pen().mode == PenObject::pmBlack || pen().mode == PenObject::pmWhite)
            fill.setColor(pen().mode == PenObject::pmBlack ? Qt::black : Qt::white);
        painter.setBrush(fill);
        painter.setCompositionMode(compositionOf(pen().mode));
        steps(painter);
    }
    m_target->painted();
}

namespace {

// The outline of a shape from (x1, y1) up to but not including (x2, y2): a one-pixel pen runs along the
// shape's last row and column inside it.
QRect shapeRect(int x1, int y1, int x2, int y2)
{
    const QRect r = spanned(x1, y1, x2, y2);
    // For example, (0, 0)-(10, 5) spans 10 × 5, and the outline is QRect(0, 0, 9, 4). Drawn with a
    // one-pixel pen, that covers x 0 to 9 and y 0 to 4: the same pixels as the span.
    return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
}

} // namespace

void CanvasObject::rectangle(int x1, int y1, int x2, int y2)
{
    // A zero width or height draws nothing. target() is still called, so a canvas without a bitmap
    // throws here as it does when drawing.
    if (x1 == x2 || y1 == y2) {
        target();
        return;
    }
    paint([&](QPainter& p) {
        // Without a pen there is no outline, so the fill covers the whole span instead of the
        // outline's rectangle.
        if (p.pen().style() == Qt::NoPen)
            p.drawRect(spanned(x1, y1, x2, y2));
        else
            p.drawRect(shapeRect(x1, y1, x2, y2));
    });
}

void CanvasObject::ellipse(int x1, int y1, int x2, int y2)
{
    paint([&](QPainter& p) { p.drawEllipse(shapeRect(x1, y1, x2, y2)); });
}

void CanvasObject::roundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // x3 and y3 give the corner ellipse's full width and height, and Qt takes radii, so both are
    // halved.
    paint([&](QPainter& p) { p.drawRoundedRect(QRectF(shapeRect(x1, y1, x2, y2)), x3 / 2.0, y3 / 2.0); });
}

void CanvasObject::curve(Curve kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const QRectF r(shapeRect(x1, y1, x2, y2));
    const double cx = r.center().x();
    const double cy = r.center().y();
    // The radii are at least half a pixel, so that a flat ellipse never divides by zero in
    // angle().
    const double rx = std::max(r.width() / 2, 0.5);
    const double ry = std::max(r.height() / 2, 0.5);
    // The angle on the ellipse of the radial through a point (y grows downwards; angles count anticlockwise).
    auto angle = [&](int x, int y) { return std::atan2(-(y - cy) / ry, (x - cx) / rx) * 180.0 / std::numbers::pi; };
    const double start = angle(x3, y3);
    double span = angle(x4, y4) - start;
    // The curve runs anticlockwise from the start to the end. For example, start 90 and end 0 give
    // a span of 270, and equal points give a full 360.
    while (span <= 0)
        span += 360;
    // Qt measures angles in sixteenths of a degree, so 90° becomes 1440.
    const int a = int(std::lround(start * 16));
    const int s = int(std::lround(span * 16));
    paint(
        [&](QPainter& p) {
            if (kind == Curve::Arc)
                p.drawArc(r, a, s);
            else if (kind == Curve::Chord)
                p.drawChord(r, a, s);
            else
                p.drawPie(r, a, s);
        },
        kind != Curve::Arc);
}

void CanvasObject::moveTo(int x, int y)
{
    target();
    penX = x;
    penY = y;
}

void CanvasObject::lineTo(int x, int y)
{
    // The line runs from the pen position without the brush, and then the pen moves to its end, so
    // successive LineTo calls join up.
    paint([&](QPainter& p) { p.drawLine(penX, penY, x, y); }, false);
    penX = x;
    penY = y;
}

int32_t CanvasObject::textWidth(const std::string& text) const
{
    // target() is called only to require a bitmap; the measure comes from the font alone.
    target();
    return QFontMetrics(font().qfont()).horizontalAdvance(unicode(text));
}

int32_t CanvasObject::textHeight(const std::string&) const
{
    target();
    return QFontMetrics(font().qfont()).height();
}

void CanvasObject::textOut(int x, int y, const std::string& text)
{
    // Requiring the bitmap first means a canvas without one throws before any font work is done.
    target();
    const QFont qfont = font().qfont();
    QImage& target = image();
    const QFontMetrics metrics(qfont);
    const QString shown = unicode(text);
    const int width = metrics.horizontalAdvance(shown);
    // Even when nothing is drawn, painted() runs and the pen moves to just after the text. For
    // example, text 40 pixels wide at x 10 leaves penX at 50.
    if (!target.isNull()) {
        QPainter painter(&target);
        // The background of the text is the brush's colour unless the brush is clear.
        if (brush().style != BrushObject::bsClear)
            painter.fillRect(QRect(x, y, width, metrics.height()), VclColor::toQColor(brush().color));
        painter.setFont(qfont);
        painter.setPen(VclColor::toQColor(font().color));
        // drawText places text on its baseline, so adding the ascent puts the top of the text at
        // y.
        painter.drawText(QPoint(x, y + metrics.ascent()), shown);
    }
    m_target->painted();
    penX = x + width;
    penY = y;
}

void CanvasObject::draw(int x, int y, const GraphicObject& graphic)
{
    QImage& target = image();
    // A bitmap's picture() is a copy, so drawing a bitmap onto its own canvas reads pixels that do
    // not change under the painter.
    const QImage source = graphic.picture();
    if (!target.isNull() && !source.isNull()) {
        QPainter painter(&target);
        painter.drawImage(QPoint(x, y), source);
    }
    m_target->painted();
}

void CanvasObject::floodFill(int x, int y, int32_t color, int32_t style)
{
    QImage& target = image();
    const int w = target.width();
    const int h = target.height();
    // A start point outside the image, a clear brush or pmNop fills nothing. painted() still runs.
    const bool inside = x >= 0 && y >= 0 && x < w && y < h;
    if (!inside || brush().style == BrushObject::bsClear || pen().mode == PenObject::pmNop) {
        m_target->painted();
        return;
    }
    // Alpha is forced opaque on the key, the fill and every pixel read, so that comparisons look
    // only at colour.
    const QRgb key = VclColor::toQColor(color).rgb() | 0xFF000000u;
    const QRgb fill = VclColor::toQColor(brush().color).rgb() | 0xFF000000u;
    auto at = [&](int px, int py) { return target.pixel(px, py) | 0xFF000000u; };
    // fsSurface fills the pixels of the colour, fsBorder those up to it.
    auto belongs = [&](int px, int py) { return style == 1 ? at(px, py) == key : at(px, py) != key; };
    // Each pixel is queued at most once, so the queue never outgrows the image; only queued pixels change,
    // so the ones still to be judged keep their colour.
    std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
    std::vector<QPoint> pending;
    // Each pixel is marked when queued, so it is judged at most once, even after being filled with
    // a colour that matches the key.
    auto visit = [&](int px, int py) {
        uint8_t& mark = seen[size_t(py) * size_t(w) + size_t(px)];
        if (!mark && belongs(px, py)) {
            mark = 1;
            pending.push_back(QPoint(px, py));
        }
    };
    // The fill is depth-first, with an explicit stack over four neighbours and no recursion, so a
    // large region cannot exhaust the call stack.
    visit(x, y);
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (p.x() + 1 < w)
            visit(p.x() + 1, p.y());
        if (p.x() > 0)
            visit(p.x() - 1, p.y());
        if (p.y() + 1 < h)
            visit(p.x(), p.y() + 1);
        if (p.y() > 0)
            visit(p.x(), p.y() - 1);
        // A pixel is filled only after its neighbours have been judged against their own, still
        // unchanged colours.
        target.setPixel(p, fill);
    }
    m_target->painted();
}

int32_t CanvasObject::pixel(int x, int y) const
{
    // Reads the bitmap's image directly rather than through paintable(), so reading a pixel makes
    // no work copy and calls no painted().
    const QImage& pixels = target().image();
    // Outside the image: the invalid colour.
    if (x < 0 || y < 0 || x >= pixels.width() || y >= pixels.height())
        return -1;
    return ColorOfPixel(pixels.pixel(x, y));
}

void CanvasObject::setPixel(int x, int y, int32_t color)
{
    QImage& target = image();
    // Writes outside the image are ignored, but painted() runs either way.
    if (x >= 0 && y >= 0 && x < target.width() && y < target.height())
        target.setPixel(x, y, VclColor::toQColor(color).rgb());
    m_target->painted();
}

void GraphicObject::loadFromFile(const std::string& path)
{
    QFile file(FileNameOf(path));
    // errno is cleared so that FileFailureText reports this open's failure and not an earlier one.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(FileFailureText(msg::CannotOpenFile, path, errno));
    QByteArray bytes;
    // The whole file is read first, and the graphic's load() then decodes it.
    ReadWholeFile(file, FileValue::Block, bytes);
    load(bytes);
}

void GraphicObject::saveToFile(const std::string& path) const
{
    const QByteArray bytes = save();
    // On failure the reason comes from AtomicFile::lastFailure().
    if (!writeFileAtomically(FileNameOf(path), bytes))
        throw EFileError(FileFailureText(msg::CannotCreateFile, path, AtomicFile::lastFailure().error));
}

void GraphicObject::loadFromStream(StreamObject& stream)
{
    // The graphic starts at the stream's position; the stream is left after the bytes it used.
    const int64_t start = stream.position();
    // Everything from the position to the end is read and handed to load(), and a position past
    // the end reads nothing. For example, a 1,000-byte stream at 200 reads 800 bytes; a bitmap
    // that says it is 600 bytes long then leaves the stream at 800.
    const int64_t count = std::max<int64_t>(0, stream.size() - start);
    CheckBlockSize(uint64_t(count));
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    stream.readBuffer(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), size_t(count)));
    const size_t used = load(bytes);
    stream.setPosition(start + int64_t(used));
}

void GraphicObject::saveToStream(StreamObject& stream) const
{
    const QByteArray bytes = save();
    stream.writeBuffer(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

BitmapObject::BitmapObject(const NativeClass& klass) : GraphicObject(klass)
{
}

BitmapObject::~BitmapObject()
{
    // Closes any scan line windows still open over the image's rows before the bitmap goes.
    closeWindows();
}

void BitmapObject::closeWindows()
{
    // Zero marks a row with no window; each open one is closed and then the list is emptied.
    for (uint32_t& window : m_windows)
        if (window) {
            EngineResources::closeWindow(window);
            window = 0;
        }
    m_windows.clear();
}

void BitmapObject::replace(QImage image)
{
    // Windows point into the old image's rows, so they are closed before that image is released.
    closeWindows();
    m_image = std::move(image);
    m_width = m_image.width();
    m_height = m_image.height();
    // Held alone, so that a pixel row's address stays where a window saw it.
    if (!m_image.isNull())
        m_image.bits();
    modified = true;
    touched();
}

void BitmapObject::setSize(int32_t newWidth, int32_t newHeight)
{
    checkImageSize(newWidth, newHeight);
    if (newWidth == width() && newHeight == height())
        return;
    // A zero dimension empties the image but keeps the sizes asked for. For example, setSize(100,
    // 0) then reports width 100 and height 0.
    if (newWidth == 0 || newHeight == 0) {
        replace(QImage());
        m_width = newWidth;
        m_height = newHeight;
        return;
    }
    // New area white; what was there stays at the top left.
    QImage grown(newWidth, newHeight, QImage::Format_RGB32);
    // The new image starts as white RGB32 with the old pixels drawn at the top left, and is then
    // converted to the bitmap's pixel format.
    grown.fill(Qt::white);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    replace(converted(grown, m_pixelFormat));
}

QImage& BitmapObject::paintable()
{
    // Painters draw on RGB32. Any other format gets a work copy, and m_working records that
    // painted() must convert it back.
    m_working = !m_image.isNull() && m_image.format() != QImage::Format_RGB32;
    if (!m_working)
        return m_image;
    m_work = m_image.convertToFormat(QImage::Format_RGB32);
    return m_work;
}

void BitmapObject::painted()
{
    modified = true;
    // The painting went straight into m_image, so only the change needs to be announced.
    if (!m_working) {
        touched();
        return;
    }
    m_working = false;
    const QImage back = converted(m_work, m_pixelFormat);
    m_work = QImage();
    // When conversion gives the same format and size, the rows are copied into the existing
    // buffer. This keeps open scan line windows, which point at those rows, valid; otherwise the
    // image is replaced.
    if (back.format() != m_image.format() || back.size() != m_image.size()) {
        replace(back);
        return;
    }
    if (back.colorTable() != m_image.colorTable())
        m_image.setColorTable(back.colorTable());
    // Only as many bytes as both images hold per row are copied.
    const size_t rowBytes = size_t(std::min(back.bytesPerLine(), m_image.bytesPerLine()));
    for (int y = 0; y < back.height(); ++y)
        std::memcpy(m_image.scanLine(y), back.constScanLine(y), rowBytes);
    touched();
}

size_t BitmapObject::load(const QByteArray& bytes)
{
    // Empty input clears the image and uses no bytes.
    if (bytes.isEmpty()) {
        replace(QImage());
        return 0;
    }
    QImage image = decode(bytes, nullptr, "Bitmap image is not valid");
    // By default the whole input counts as used.
    size_t used = size_t(bytes.size());
    int32_t format = pf32bit;
    // A bitmap file says how long it is and how many bits a pixel has.
    if (bytes.size() >= 30 && bytes.startsWith("BM")) {
        const uint32_t length = le32(bytes, 2);
        // The file's length field is taken only when it is at least 30 and fits the input. A
        // stream read then stops right after the bitmap.
        if (length >= 30 && length <= uint32_t(bytes.size()))
            used = length;
        // The bit count follows the header's size, width, height and planes: 16- or 32-bit fields.
        const int bitCountAt = le32(bytes, 14) == 12 ? 24 : 28;
        switch (uint8_t(bytes[bitCountAt]) | (uint8_t(bytes[bitCountAt + 1]) << 8)) {
        case 1: format = pf1bit; break;
        case 4: format = pf4bit; break;
        case 8: format = pf8bit; break;
        case 16: format = pf16bit; break;
        case 24: format = pf24bit; break;
        default: format = pf32bit; break;
        }
    } else if (image.depth() == 1) {
        format = pf1bit;
    } else if (image.format() == QImage::Format_Indexed8) {
        format = pf8bit;
    } else if (!image.hasAlphaChannel() && image.depth() == 24) {
        format = pf24bit;
    }
    if (image.hasAlphaChannel()) {
        // Transparent pixels over white, as the bitmap has no alpha.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    m_pixelFormat = format;
    replace(converted(image, format));
    return used;
}

QByteArray BitmapObject::save() const
{
    // Always saved as a bitmap file, whatever format was loaded.
    return encode(m_image, "bmp");
}

void BitmapObject::assign(const GraphicObject* other)
{
    // Null clears the image but keeps the pixel format and transparency settings.
    if (!other) {
        replace(QImage());
        return;
    }
    const auto* bitmap = dynamic_cast<const BitmapObject*>(other);
    // Only a bitmap can be assigned to a bitmap; an icon throws.
    if (!bitmap)
        throw std::runtime_error("Cannot assign");
    // Assigning a bitmap to itself does nothing, so its windows stay open.
    if (bitmap == this)
        return;
    m_pixelFormat = bitmap->m_pixelFormat;
    transparent = bitmap->transparent;
    transparentMode = bitmap->transparentMode;
    fixedTransparentColor = bitmap->fixedTransparentColor;
    // copy() means the two bitmaps share no pixel buffer.
    replace(bitmap->m_image.copy());
}

QImage BitmapObject::picture() const
{
    // A copy: the painter that draws it may draw on this bitmap itself.
    return m_image.copy();
}

void BitmapObject::setPixelFormat(int32_t format)
{
    // Values from pfDevice through pfCustom are accepted; any of them without its own case is
    // stored as RGB32. Converting replaces the image, which closes any open windows.
    if (format < pfDevice || format > pfCustom)
        throw EMathError(msg::RangeCheck);
    m_pixelFormat = format;
    replace(converted(m_image, format));
}

int32_t BitmapObject::transparentColor() const
{
    // Automatic: the colour of the bottom left pixel.
    if (transparentMode == 1)
        return fixedTransparentColor;
    if (m_image.isNull())
        return 0;
    return ColorOfPixel(m_image.pixel(0, m_image.height() - 1));
}

void BitmapObject::setTransparentColor(int32_t color)
{
    fixedTransparentColor = color;
    transparentMode = 1;
}

void BitmapObject::mask(int32_t color)
{
    if (m_image.isNull())
        return;
    // Pixels of the given colour become white and all others black, and the result is kept at one
    // bit per pixel.
    QImage rgb = m_image.convertToFormat(QImage::Format_RGB32);
    const QRgb key = VclColor::toQColor(color).rgb() | 0xFF000000u;
    for (int y = 0; y < rgb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            row[x] = (row[x] | 0xFF000000u) == key ? 0xFFFFFFFFu : 0xFF000000u;
    }
    m_pixelFormat = pf1bit;
    replace(converted(rgb, pf1bit));
}

uint32_t BitmapObject::scanLine(int32_t row)
{
    if (m_image.isNull() || row < 0 || row >= height())
        throw std::out_of_range("Scan line index out of range");
    // The window list has one slot per row. It is rebuilt as zeros when the row count differs,
    // which after replace() is always the case, since replace() empties it.
    if (m_windows.size() != size_t(height()))
        m_windows.assign(size_t(height()), 0);
    uint32_t& window = m_windows[size_t(row)];
    if (!window)
        window = EngineResources::openWindow(std::span<uint8_t>(m_image.scanLine(row), size_t(m_image.bytesPerLine())));
    return window;
}

CanvasObject& BitmapObject::canvas()
{
    // The canvas is made on first use with this bitmap as its target, and it is kept for later
    // calls.
    if (!m_canvas.get())
        m_canvas.set(new CanvasObject(CanvasClass(), this));
    return *m_canvas.get();
}

void IconObject::setWidth(int32_t)
{
    // An icon's size comes only from its image; both size setters throw.
    throw std::runtime_error("Cannot change the size of an icon");
}

void IconObject::setHeight(int32_t)
{
    throw std::runtime_error("Cannot change the size of an icon");
}

size_t IconObject::load(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        // Empty input clears the icon without marking it modified.
        m_image = QImage();
        touched();
        return 0;
    }
    // Only the icon format is read, and the image is kept as ARGB32, so its transparency survives.
    // The whole input counts as used.
    m_image = decode(bytes, "ico", "Icon image is not valid").convertToFormat(QImage::Format_ARGB32);
    modified = true;
    touched();
    return size_t(bytes.size());
}

QByteArray IconObject::save() const
{
    return encode(m_image, "ico");
}

void IconObject::assign(const GraphicObject* other)
{
    if (!other) {
        m_image = QImage();
        touched();
        return;
    }
    const auto* icon = dynamic_cast<const IconObject*>(other);
    if (!icon)
        throw std::runtime_error("Cannot assign");
    m_image = icon->m_image.copy();
    transparent = icon->transparent;
    modified = true;
    touched();
}

GraphicObject& PictureObject::force(const NativeClass& klass)
{
    // A class without a factory is reported as not available before anything changes.
    if (!klass.factory)
        bind::NotAvailable(klass.name);
    // A held graphic of the same class is kept. Any other is replaced by a new empty one; for
    // example, reading Bitmap from a picture that holds an icon discards the icon.
    if (!m_graphic.get() || &m_graphic.get()->descriptor() != &klass)
        hold(static_cast<GraphicObject*>(klass.factory(klass)));
    return *m_graphic.get();
}

void PictureObject::setGraphic(const GraphicObject* source)
{
    if (!source) {
        hold(nullptr);
        return;
    }
    const NativeClass& klass = source->descriptor();
    // The copy is made through the source's own class and then assigned. If assigning throws, the
    // copy is deleted and the picture keeps its old graphic.
    auto* copy = static_cast<GraphicObject*>(klass.factory(klass));
    try {
        copy->assign(source);
    } catch (...) {
        delete copy;
        throw;
    }
    hold(copy);
}

void PictureObject::assign(const NativeObject* source)
{
    if (!source) {
        hold(nullptr);
        return;
    }
    // Assigning a picture copies its graphic, and one holding nothing clears this picture.
    // Assigning a picture to itself does nothing.
    if (const auto* picture = dynamic_cast<const PictureObject*>(source)) {
        if (picture != this)
            setGraphic(picture->graphic());
        return;
    }
    if (const auto* graphic = dynamic_cast<const GraphicObject*>(source)) {
        setGraphic(graphic);
        return;
    }
    throw std::runtime_error("Cannot assign");
}

void PictureObject::loadFromFile(const std::string& path)
{
    // The kind of graphic follows the file's extension.
    const QString extension = QFileInfo(FileNameOf(path)).suffix().toLower();
    const NativeClass* klass = nullptr;
    if (extension == QLatin1String("ico"))
        klass = &IconClass();
    else if (extension == QLatin1String("wmf") || extension == QLatin1String("emf"))
        bind::NotAvailable("TMetafile");
    else if (QImageReader::supportedImageFormats().contains(extension.toLatin1()))
        klass = &BitmapClass();
    else
        throw std::runtime_error("Unknown picture file extension (." + extension.toStdString() + ")");
    // A file that does not load leaves the picture as it was.
    auto* loaded = static_cast<GraphicObject*>(klass->factory(*klass));
    try {
        // Only after a successful load does the new graphic replace the held one.
        loaded->loadFromFile(path);
    } catch (...) {
        delete loaded;
        throw;
    }
    hold(loaded);
}

void PictureObject::hold(GraphicObject* graphic)
{
    // The graphic's changes are routed to the picture's touched(), so holders of the picture hear
    // when its bitmap is drawn on.
    m_graphic.set(graphic);
    if (graphic)
        graphic->onChanged = [this] { touched(); };
    touched();
}

void PictureObject::saveToFile(const std::string& path) const
{
    // An empty picture writes nothing and creates no file.
    if (m_graphic.get())
        m_graphic.get()->saveToFile(path);
}

template <class T> T& ComponentGraphics::made(Part<T>& slot, const NativeClass& klass, bool fontChange)
{
    // Each slot is filled once, and fontChange is fixed by the first call for that slot.
    if (!slot.get()) {
        slot.set(static_cast<T*>(klass.factory(klass)));
        // A font changes the widget's look; the other parts only what it paints.
        ComponentObject* owner = &m_owner;
        // The owner is checked on every change, and only a control reacts.
        slot.get()->onChanged = [owner, fontChange] {
            auto* control = dynamic_cast<ControlObject*>(owner);
            if (!control)
                return;
            if (fontChange)
                control->changed();
            else if (control->peer())
                control->peer()->repaint();
        };
    }
    return *slot.get();
}

NativeObject& ComponentGraphics::part(GraphicPart which)
{
    switch (which) {
    case GraphicPart::Font:
        // Only the first font is made with fontChange set; the other three fonts only repaint.
        return made(m_fonts[0], FontClass(), true);
    case GraphicPart::IconFont:
        return made(m_fonts[1], FontClass(), false);
    case GraphicPart::HintFont:
        return made(m_fonts[2], FontClass(), false);
    case GraphicPart::MenuFont:
        return made(m_fonts[3], FontClass(), false);
    case GraphicPart::Brush:
        return made(m_brush, BrushClass(), false);
    case GraphicPart::Pen:
        return made(m_pen, PenClass(), false);
    case GraphicPart::Picture:
        return made(m_picture, PictureClass(), false);
    case GraphicPart::Icon:
        return made(m_icon, IconClass(), false);
    // The background is fitted to the control's current size and colour each time the canvas is
    // asked for; a component that is not a control gets an empty one.
    case GraphicPart::Canvas: {
        auto* control = dynamic_cast<ControlObject*>(&m_owner);
        if (control)
            fitBackground(control->width, control->height, control->color);
        else
            fitBackground(0, 0, 0);
        return m_background.get()->canvas();
    }
    }
    // A part value outside the cases falls out of the switch into this error.
    throw EMathParserError(msg::InvalidArgument);
}

void ComponentGraphics::assign(GraphicPart which, const NativeObject* source)
{
    // part() makes the target first, so assigning to a slot that is still empty works.
    NativeObject& target = part(which);
    auto* from = const_cast<NativeObject*>(source);
    switch (which) {
    case GraphicPart::Font:
    case GraphicPart::IconFont:
    case GraphicPart::HintFont:
    case GraphicPart::MenuFont:
        static_cast<FontObject&>(target).assign(Instance<FontObject>(from));
        break;
    case GraphicPart::Brush:
        static_cast<BrushObject&>(target).assign(Instance<BrushObject>(from));
        break;
    case GraphicPart::Pen:
        static_cast<PenObject&>(target).assign(Instance<PenObject>(from));
        break;
    case GraphicPart::Picture:
        // A picture accepts any native object and leaves it to PictureObject::assign, which takes
        // pictures or graphics.
        static_cast<PictureObject&>(target).assign(source ? AsNative(from) : nullptr);
        break;
    case GraphicPart::Icon:
        static_cast<IconObject&>(target).assign(source ? &Instance<GraphicObject>(from) : nullptr);
        break;
    case GraphicPart::Canvas:
        // Read-only: the table has no setter for it.
        break;
    }
}

void ComponentGraphics::fitBackground(int32_t width, int32_t height, int32_t color)
{
    // Made once, with changes repainting the control's widget.
    if (!m_background.get()) {
        m_background.set(new BitmapObject(BitmapClass()));
        ComponentObject* owner = &m_owner;
        m_background.get()->onChanged = [owner] {
            auto* control = dynamic_cast<ControlObject*>(owner);
            if (control && control->peer())
                control->peer()->repaint();
        };
    }
    BitmapObject& image = *m_background.get();
    // An empty image counts as size 0, so after the first growth the whole area is filled.
    const int32_t oldWidth = image.image().isNull() ? 0 : image.width();
    const int32_t oldHeight = image.image().isNull() ? 0 : image.height();
    width = std::max(0, width);
    height = std::max(0, height);
    // An unchanged size leaves the painted pixels alone.
    if (width == image.width() && height == image.height())
        return;
    image.setSize(width, height);
    if (image.image().isNull())
        return;
    // What was painted stays; the rest shows the window's colour.
    QImage& pixels = image.paintable();
    {
        QPainter painter(&pixels);
        const QColor fill = VclColor::toQColor(color);
        // Two strips are filled. For example, growing from 100 × 50 to 120 × 80 fills x 100 to 119
        // on every row, and y 50 to 79 across the full width.
        painter.fillRect(QRect(oldWidth, 0, width - oldWidth, height), fill);
        painter.fillRect(QRect(0, oldHeight, width, height - oldHeight), fill);
    }
    // painted() writes back any work copy and announces the change, which repaints the control.
    image.painted();
}

std::unique_ptr<GraphicParts> MakeComponentGraphics(ComponentObject& owner)
{
    return std::make_unique<ComponentGraphics>(owner);
}

} // namespace expr
