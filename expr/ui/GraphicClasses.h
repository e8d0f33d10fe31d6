#pragma once

#include "expr/classes/ComponentClasses.h"
#include "expr/value/NativeObject.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The painting objects scripts drive: fonts, brushes, pens, canvases that paint a bitmap's image, and the
// graphics (bitmaps, icons; metafiles cannot exist here) with the picture that holds one. Colours are the
// window library's integers 0x00BBGGRR; texts are GBK bytes.
namespace expr {

const NativeClass& FontClass();
const NativeClass& BrushClass();
const NativeClass& PenClass();
const NativeClass& CanvasClass();
const NativeClass& GraphicClass();
const NativeClass& PictureClass();
const NativeClass& BitmapClass();
const NativeClass& IconClass();
const NativeClass& MetafileClass();

// An object another one owns and hands out as a handle (a canvas's font, a bitmap's canvas, a picture's
// graphic). A script may free it: the owner then forgets it and makes a fresh one when next asked, instead of
// keeping a pointer to a freed object.
class PartObject : public NativeObject
{
public:
    using NativeObject::NativeObject;
    ~PartObject() override;
    // Whoever shows the object (a control's widget) hears of each change made to it.
    std::function<void()> onChanged;
    void touched()
    {
        if (onChanged)
            onChanged();
    }

private:
    template <class T> friend class Part;
    PartObject** m_slot = nullptr;
};

template <class T> class Part
{
public:
    Part() = default;
    ~Part() { set(nullptr); }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    T* get() const { return static_cast<T*>(m_object); }
    void set(T* object)
    {
        delete m_object; // its destructor clears m_object
        m_object = object;
        if (object)
            static_cast<PartObject*>(object)->m_slot = &m_object;
    }

private:
    PartObject* m_object = nullptr;
};

class FontObject : public PartObject
{
public:
    explicit FontObject(const NativeClass& klass);
    enum Style : int32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    std::string name; // GBK
    int32_t height;   // negative: the character height in pixels; positive: the cell height
    int32_t pixelsPerInch = 96;
    int32_t color;
    int32_t style = 0;

    int32_t size() const;
    void setSize(int32_t points);
    void assign(const FontObject& other);
    QFont qfont() const;
};

class BrushObject : public PartObject
{
public:
    using PartObject::PartObject;
    enum Style : int32_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
    int32_t color = 0xFFFFFF;
    int32_t style = bsSolid;
    void assign(const BrushObject& other);
    QBrush qbrush() const;
};

class PenObject : public PartObject
{
public:
    using PartObject::PartObject;
    enum Style : int32_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
    enum Mode : int32_t {
        pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen,
        pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
    };
    int32_t color = 0;
    int32_t width = 1;
    int32_t style = psSolid;
    int32_t mode = pmCopy;
    void assign(const PenObject& other);
    QPen qpen() const;
};

class BitmapObject;

// Paints the image of the bitmap it belongs to; one made by a script on its own has nothing to paint on, and
// every drawing call on it fails as the window library's does.
class CanvasObject : public PartObject
{
public:
    explicit CanvasObject(const NativeClass& klass, BitmapObject* target = nullptr);

    FontObject& font() const;
    BrushObject& brush() const;
    PenObject& pen() const;

    int32_t penX = 0;
    int32_t penY = 0;
    int32_t textFlags = 0;
    int32_t lockCount = 0;

    void rectangle(int x1, int y1, int x2, int y2);
    void ellipse(int x1, int y1, int x2, int y2);
    void roundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    // Arc, chord and pie of the ellipse in the rectangle, counter-clockwise from the radial through (x3, y3)
    // to the one through (x4, y4).
    enum class Curve { Arc, Chord, Pie };
    void curve(Curve kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void textOut(int x, int y, const std::string& text);
    int32_t textWidth(const std::string& text) const;
    int32_t textHeight(const std::string& text) const;
    void draw(int x, int y, const class GraphicObject& graphic);
    // fsBorder (0) fills up to the colour, fsSurface (1) fills the area of the colour.
    void floodFill(int x, int y, int32_t color, int32_t style);
    int32_t pixel(int x, int y) const;
    void setPixel(int x, int y, int32_t color);

private:
    BitmapObject& target() const;
    QImage& image() const;
    void paint(const std::function<void(QPainter&)>& steps, bool usesBrush = true);
    BitmapObject* m_target;
    mutable Part<FontObject> m_font;
    mutable Part<BrushObject> m_brush;
    mutable Part<PenObject> m_pen;
};

// The abstract graphic: a size, flags, loading and saving through streams and files.
class GraphicObject : public PartObject
{
public:
    using PartObject::PartObject;
    bool modified = false;
    bool paletteModified = false;
    bool transparent = false;

    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    virtual void setWidth(int32_t value) = 0;
    virtual void setHeight(int32_t value) = 0;
    bool empty() const { return width() == 0 || height() == 0; }
    // Reads the graphic from the bytes; the count of bytes it used.
    virtual size_t load(const QByteArray& bytes) = 0;
    virtual QByteArray save() const = 0;
    virtual void assign(const GraphicObject* other) = 0;
    // What Draw puts on a canvas.
    virtual QImage picture() const = 0;

    void loadFromFile(const std::string& path);
    void saveToFile(const std::string& path) const;
    void loadFromStream(class StreamObject& stream);
    void saveToStream(class StreamObject& stream) const;
};

class BitmapObject : public GraphicObject
{
public:
    explicit BitmapObject(const NativeClass& klass);
    ~BitmapObject() override;
    enum PixelFormat : int32_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

    int32_t handleType = 0;
    bool ignorePalette = false;
    int32_t transparentMode = 0; // tmAuto, tmFixed
    int32_t fixedTransparentColor = 0;

    int32_t width() const override { return m_width; }
    int32_t height() const override { return m_height; }
    void setWidth(int32_t value) override { setSize(value, height()); }
    void setHeight(int32_t value) override { setSize(width(), value); }
    void setSize(int32_t width, int32_t height);
    size_t load(const QByteArray& bytes) override;
    QByteArray save() const override;
    void assign(const GraphicObject* other) override;
    QImage picture() const override;

    int32_t pixelFormat() const { return m_pixelFormat; }
    void setPixelFormat(int32_t format);
    int32_t transparentColor() const;
    void setTransparentColor(int32_t color);
    // The bitmap becomes a two-colour mask: white where the colour was, black elsewhere.
    void mask(int32_t color);
    // A handle viewing one pixel row, stale once the image is resized, replaced or gone.
    uint32_t scanLine(int32_t row);
    CanvasObject& canvas();

    const QImage& image() const { return m_image; }
    // The image in a form a painter can draw on (32 bits); painted() puts what was drawn back into the pixel
    // format's form, in the same bytes, so that lent pixel rows stay valid.
    QImage& paintable();
    void painted();

private:
    void replace(QImage image);
    void closeWindows();
    // Always in the pixel format's form (or null while a side is 0); a side may be set before the other.
    QImage m_image;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // What a painter draws on when the pixel format's form is not 32 bits.
    QImage m_work;
    bool m_working = false;
    int32_t m_pixelFormat = pfDevice;
    std::vector<uint32_t> m_windows;
    Part<CanvasObject> m_canvas;
};

class IconObject : public GraphicObject
{
public:
    using GraphicObject::GraphicObject;
    int32_t width() const override { return m_image.width(); }
    int32_t height() const override { return m_image.height(); }
    // An icon's size is that of its image.
    void setWidth(int32_t) override;
    void setHeight(int32_t) override;
    size_t load(const QByteArray& bytes) override;
    QByteArray save() const override;
    void assign(const GraphicObject* other) override;
    QImage picture() const override { return m_image; }

private:
    QImage m_image;
};

// Holds one graphic of any kind, chosen by the file it loads.
class PictureObject : public PartObject
{
public:
    using PartObject::PartObject;
    GraphicObject* graphic() const { return m_graphic.get(); }
    // The graphic as that class, made anew (empty) when the picture holds another kind.
    GraphicObject& force(const NativeClass& klass);
    // A copy of the source (none empties the picture).
    void setGraphic(const GraphicObject* source);
    void assign(const NativeObject* source);
    void loadFromFile(const std::string& path);
    void saveToFile(const std::string& path) const;

private:
    // Holds the graphic (none: empty) and hears of its changes.
    void hold(GraphicObject* graphic);
    Part<GraphicObject> m_graphic;
};

// The painting objects of a component (see GraphicParts), each made at first use; a change to one reaches the
// control's widget.
class ComponentGraphics : public GraphicParts
{
public:
    explicit ComponentGraphics(ComponentObject& owner) : m_owner(owner) {}
    NativeObject& part(GraphicPart which) override;
    void assign(GraphicPart which, const NativeObject* source) override;

    // The parts made so far (none: the widget keeps its own look).
    FontObject* font() const { return m_fonts[0].get(); }
    BrushObject* brush() const { return m_brush.get(); }
    PenObject* pen() const { return m_pen.get(); }
    PictureObject* picture() const { return m_picture.get(); }
    // A form's background image, which its canvas paints (none until the canvas is asked for).
    BitmapObject* background() const { return m_background.get(); }
    // Sizes the background image to the window; new area takes the window's colour.
    void fitBackground(int32_t width, int32_t height, int32_t color);

private:
    template <class T> T& made(Part<T>& slot, const NativeClass& klass, bool fontChange);
    ComponentObject& m_owner;
    Part<FontObject> m_fonts[4]; // Font, IconFont, HintFont, MenuFont
    Part<BrushObject> m_brush;
    Part<PenObject> m_pen;
    Part<PictureObject> m_picture;
    Part<IconObject> m_icon;
    Part<BitmapObject> m_background;
};

// The holder the painting layer gives components.
std::unique_ptr<GraphicParts> MakeComponentGraphics(ComponentObject& owner);

// A pixel's colour as the window library's integer.
int32_t ColorOfPixel(QRgb pixel);

} // namespace expr
