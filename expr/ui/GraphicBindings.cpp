/*
 * Builds the table that links script classes to the native painting objects. Each entry gives a
 * class name, its parent's name, its NativeClass descriptor and a list of constructors, methods
 * and properties. Every member is a lambda that receives the object as an untyped pointer and
 * reaches the native object through the typed accessors below. Object arguments arrive as integer
 * handles and are turned back into objects through OptionalObject; for graphic arguments, 0 means
 * none. Members this platform cannot provide call NotAvailable with their own name, and several of
 * these are shared helpers reused across classes.
 */
#include "expr/ui/GraphicBindings.h"

#include "expr/classes/StreamClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/ui/GraphicClasses.h"

namespace expr {

namespace bind {

namespace {

// These accessors turn the untyped pointer each binding lambda receives into the native class that
// member is bound to. Each one goes through Instance<T>, so every member converts its object the
// same way.
FontObject& font(void* o)
{
    return Instance<FontObject>(o);
}
BrushObject& brush(void* o)
{
    return Instance<BrushObject>(o);
}
PenObject& pen(void* o)
{
    return Instance<PenObject>(o);
}
CanvasObject& canvas(void* o)
{
    return Instance<CanvasObject>(o);
}
GraphicObject& graphic(void* o)
{
    return Instance<GraphicObject>(o);
}
PictureObject& picture(void* o)
{
    return Instance<PictureObject>(o);
}
BitmapObject& bitmap(void* o)
{
    return Instance<BitmapObject>(o);
}
IconObject& icon(void* o)
{
    return Instance<IconObject>(o);
}
// A graphic given as an argument; 0 is none.
const GraphicObject* graphicArgument(int32_t handle)
{
    // A handle of 0 gives nullptr, and the receivers treat that as clearing. BitmapObject::assign
    // and IconObject::assign replace their image with an empty one, and PictureObject::setGraphic
    // drops the held graphic. Any other handle goes through OptionalObject and
    // Instance<GraphicObject>.
    return handle ? &Instance<GraphicObject>(OptionalObject(handle)) : nullptr;
}
StreamObject& streamArgument(int32_t handle)
{
    // Unlike graphicArgument there is no check for 0: the handle goes straight to OptionalObject
    // and Instance<StreamObject>.
    return Instance<StreamObject>(OptionalObject(handle));
}
template <class T> uint32_t create(void* classRef)
{
    // Makes a native object for the class reference the constructor receives and returns its
    // handle, which is what a script's Create yields. Every Ctor below ignores its uint8_t
    // argument.
    return Instance<T>(CreateNativeObject(classRef)).handle();
}

// Members several classes share that this platform cannot serve.
void clipboardHandler(void*, Value*, TParserOperation&)
{
    // This is a raw handler rather than a typed Method, so it ignores the object, the value slot
    // and the parser operation, and only names the member.
    NotAvailable("SaveToClipboardFormat");
}

// Both the getter and the setter of Handle report the member as not available. Each class that
// lists Handle5() gets this same pair.
Member Handle5()
{
    return Prop<5>("Handle", [](void*) -> int32_t { NotAvailable("Handle"); }, [](void*, int32_t) { NotAvailable("Handle"); });
}
// Shared by TPicture, TBitmap, TIcon and TMetafile. Its three integer arguments are never looked
// at.
Member LoadFromClipboardFormat()
{
    return Method<0, 3, 5, 5>("LoadFromClipboardFormat",
                              [](void*, int32_t, int32_t, int32_t) { NotAvailable("LoadFromClipboardFormat"); });
}
// Shared by TBitmap, TIcon and TMetafile. It has a return type but only reports the member as not
// available.
Member ReleaseHandle()
{
    return Method<5>("ReleaseHandle", [](void*) -> int32_t { NotAvailable("ReleaseHandle"); });
}
Member SaveToClipboardFormat()
{
    // The Handler form lets SaveToClipboardFormat be listed beside the typed members while routing
    // every call to clipboardHandler.
    return Handler("SaveToClipboardFormat", &clipboardHandler, 3);
}

} // namespace

// Builds the whole table afresh on each call; classes and their members keep the order listed
// here. TBitmap, TIcon and TMetafile name TGraphic as their parent and the rest name TObject.
// Assign members take their source as a handle; the font, brush and pen versions pass it through
// OptionalObject, and the graphic versions go through graphicArgument.
std::vector<Class> GraphicBindings()
{
    return {
        {"TFont",
         "TObject",
         &FontClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<FontObject>(c); }),
          Method<0, 6>("Assign", [](void* o, int32_t s) { font(o).assign(Instance<FontObject>(OptionalObject(s))); }),
          Handle5(),
          Prop<5>("PixelsPerInch", [](void* o) { return font(o).pixelsPerInch; },
                  [](void* o, int32_t v) {
                      // The font keeps its height in pixels, so changing the resolution changes
                      // what Size reports. For example, height -16 reads as Size 12 at 96 pixels
                      // per inch, but at 120 it reads -mulDiv(-16, 72, 120) = -lround(-9.6) = 10.
                      // touched() follows, as in every other font setter.
                      font(o).pixelsPerInch = v;
                      font(o).touched();
                  })}},
        {"TBrush",
         "TObject",
         &BrushClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<BrushObject>(c); }),
          Method<0, 6>("Assign", [](void* o, int32_t s) { brush(o).assign(Instance<BrushObject>(OptionalObject(s))); }),
          Handle5()}},
        {"TPen",
         "TObject",
         &PenClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<PenObject>(c); }),
          Method<0, 6>("Assign", [](void* o, int32_t s) { pen(o).assign(Instance<PenObject>(OptionalObject(s))); }),
          Handle5()}},
        {"TCanvas",
         "TObject",
         &CanvasClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<CanvasObject>(c); }),
          Method<0, 5, 5, 5, 5, 5, 5, 5, 5>("Arc",
                                            [](void* o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                               int32_t y3, int32_t x4, int32_t y4) {
                                                // Arc, Chord and Pie differ only in the Curve kind
                                                // they pass. (x1, y1)-(x2, y2) bound the ellipse,
                                                // and (x3, y3) and (x4, y4) pick the radials where
                                                // the curve starts and ends.
                                                canvas(o).curve(CanvasObject::Curve::Arc, x1, y1, x2, y2, x3, y3, x4, y4);
                                            }),
          Method<0, 5, 5, 5, 5, 5, 5, 5, 5>("Chord",
                                            [](void* o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                               int32_t y3, int32_t x4, int32_t y4) {
                                                // Unlike Arc, Chord and Pie are filled with the
                                                // canvas brush, because curve asks paint for the
                                                // brush for every kind but Arc.
                                                canvas(o).curve(CanvasObject::Curve::Chord, x1, y1, x2, y2, x3, y3, x4,
                                                                y4);
                                            }),
          Method<0, 5, 5, 6>("Draw", [](void* o, int32_t x, int32_t y,
                                       int32_t g) { canvas(o).draw(x, y, Instance<GraphicObject>(OptionalObject(g))); }),
          Method<0, 5, 5, 5, 5>("Ellipse", [](void* o, int32_t x1, int32_t y1, int32_t x2,
                                             int32_t y2) { canvas(o).ellipse(x1, y1, x2, y2); }),
          Method<0, 5, 5, 6, 5>("FloodFill", [](void* o, int32_t x, int32_t y, int32_t color,
                                               int32_t style) { canvas(o).floodFill(x, y, color, style); }),
          Method<0, 5, 5>("LineTo", [](void* o, int32_t x, int32_t y) { canvas(o).lineTo(x, y); }),
          Method<0>("Lock", [](void* o) { ++canvas(o).lockCount; }),
          Method<0, 5, 5>("MoveTo", [](void* o, int32_t x, int32_t y) { canvas(o).moveTo(x, y); }),
          Method<0, 5, 5, 5, 5, 5, 5, 5, 5>("Pie",
                                            [](void* o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                               int32_t y3, int32_t x4, int32_t y4) {
                                                // A pie joins both ends of the arc to the centre,
                                                // where a chord joins the two ends to each other.
                                                canvas(o).curve(CanvasObject::Curve::Pie, x1, y1, x2, y2, x3, y3, x4, y4);
                                            }),
          Method<0, 5, 5, 5, 5>("Rectangle", [](void* o, int32_t x1, int32_t y1, int32_t x2,
                                               int32_t y2) { canvas(o).rectangle(x1, y1, x2, y2); }),
          Method<0>("Refresh", [](void* o) { canvas(o); }),
          Method<0, 5, 5, 5, 5, 5, 5>("RoundRect",
                                      [](void* o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                         int32_t y3) { canvas(o).roundRect(x1, y1, x2, y2, x3, y3); }),
          Method<5, 11>("TextHeight", [](void* o, const std::string& s) { return canvas(o).textHeight(s); }),
          Method<5, 11>("TextWidth", [](void* o, const std::string& s) { return canvas(o).textWidth(s); }),
          Method<0, 5, 5, 11>("TextOut",
                              [](void* o, int32_t x, int32_t y, const std::string& s) { canvas(o).textOut(x, y, s); }),
          Method<2>("TryLock",
                    [](void* o) {
                        // TryLock succeeds only when no lock is held, and then takes one. Lock
                        // always increments, so after two Locks TryLock keeps failing until two
                        // UnLocks bring the count back to 0.
                        if (canvas(o).lockCount != 0)
                            return false;
                        ++canvas(o).lockCount;
                        return true;
                    }),
          Method<0>("UnLock",
                    [](void* o) {
                        // UnLock at zero does nothing, so LockCount never goes below 0.
                        if (canvas(o).lockCount > 0)
                            --canvas(o).lockCount;
                    }),
          Handle5(),
          Prop<6>("TextFlags", [](void* o) { return uint32_t(canvas(o).textFlags); },
                  [](void* o, int32_t v) { canvas(o).textFlags = v; }),
          Prop<6, 5, 5>("Pixels", [](void* o, int32_t x, int32_t y) { return uint32_t(canvas(o).pixel(x, y)); },
                        [](void* o, int32_t x, int32_t y, int32_t color) { canvas(o).setPixel(x, y, color); }),
          ReadOnly<5>("LockCount", [](void* o) { return canvas(o).lockCount; }),
          // The only orientation here: left to right.
          ReadOnly<5>("CanvasOrientation", [](void* o) {
              // The object is still converted, as every other member does, before the fixed 0 is
              // returned.
              canvas(o);
              return 0;
          })}},
        {"TGraphic",
         "TObject",
         &GraphicClass(),
         {Method<0, 11>("LoadFromFile", [](void* o, const std::string& p) { graphic(o).loadFromFile(p); }),
          Method<0, 11>("SaveToFile", [](void* o, const std::string& p) { graphic(o).saveToFile(p); }),
          Prop<5>("Height", [](void* o) { return graphic(o).height(); },
                  [](void* o, int32_t v) { graphic(o).setHeight(v); }),
          Prop<5>("Width", [](void* o) { return graphic(o).width(); }, [](void* o, int32_t v) { graphic(o).setWidth(v); }),
          Prop<2>("Modified", [](void* o) { return graphic(o).modified; },
                  [](void* o, int32_t v) { graphic(o).modified = v != 0; }),
          Prop<5>("Palette", [](void*) -> int32_t { NotAvailable("Palette"); },
                  [](void*, int32_t) { NotAvailable("Palette"); }),
          Prop<2>("PaletteModified", [](void* o) { return graphic(o).paletteModified; },
                  [](void* o, int32_t v) { graphic(o).paletteModified = v != 0; }),
          Prop<2>("Transparent", [](void* o) { return graphic(o).transparent; },
                  [](void* o, int32_t v) { graphic(o).transparent = v != 0; }),
          ReadOnly<2>("Empty", [](void* o) { return graphic(o).empty(); })}},
        {"TPicture",
         "TObject",
         &PictureClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<PictureObject>(c); }),
          Method<0, 6>("Assign", [](void* o, int32_t s) { picture(o).assign(OptionalObject(s)); }),
          Method<0, 11>("LoadFromFile", [](void* o, const std::string& p) { picture(o).loadFromFile(p); }),
          Method<0, 11>("SaveToFile", [](void* o, const std::string& p) { picture(o).saveToFile(p); }),
          LoadFromClipboardFormat(),
          Prop<6>("Bitmap", [](void* o) { return picture(o).force(BitmapClass()).handle(); },
                  [](void* o, int32_t g) { picture(o).force(BitmapClass()).assign(graphicArgument(g)); }),
          Prop<6>("Graphic",
                  [](void* o) {
                      // A picture may hold no graphic, and then this reads as handle 0. That
                      // matches the setter, where graphicArgument takes 0 as none and setGraphic
                      // then drops the held graphic.
                      const GraphicObject* held = picture(o).graphic();
                      return held ? held->handle() : uint32_t(0);
                  },
                  [](void* o, int32_t g) { picture(o).setGraphic(graphicArgument(g)); }),
          Prop<6>("Icon", [](void* o) { return picture(o).force(IconClass()).handle(); },
                  [](void* o, int32_t g) { picture(o).force(IconClass()).assign(graphicArgument(g)); }),
          Prop<6>("Metafile", [](void*) -> uint32_t { NotAvailable("Metafile"); },
                  [](void*, int32_t) { NotAvailable("Metafile"); }),
          ReadOnly<5>("Height",
                      [](void* o) {
                          // Height and Width are read-only on a picture and read 0 while it holds
                          // nothing. A size is changed through the held graphic instead.
                          const GraphicObject* held = picture(o).graphic();
                          return held ? held->height() : 0;
                      }),
          ReadOnly<5>("Width",
                      [](void* o) {
                          // Same rule as Height: an empty picture has width 0.
                          const GraphicObject* held = picture(o).graphic();
                          return held ? held->width() : 0;
                      }),
          SaveToClipboardFormat()}},
        {"TBitmap",
         "TGraphic",
         &BitmapClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<BitmapObject>(c); }),
          Method<0, 6>("Assign", [](void* o, int32_t s) { bitmap(o).assign(graphicArgument(s)); }),
          // Nothing is held apart from the image: there is nothing to let go.
          Method<0>("Dormant", [](void* o) { bitmap(o); }),
          Method<0>("FreeImage", [](void* o) { bitmap(o); }),
          LoadFromClipboardFormat(),
          Method<0, 6>("LoadFromStream", [](void* o, int32_t s) { bitmap(o).loadFromStream(streamArgument(s)); }),
          Method<0, 5, 11>("LoadFromResourceName",
                           [](void*, int32_t, const std::string&) { NotAvailable("LoadFromResourceName"); }),
          Method<0, 5, 5>("LoadFromResourceID", [](void*, int32_t, int32_t) { NotAvailable("LoadFromResourceID"); }),
          Method<0, 6>("Mask", [](void* o, int32_t color) { bitmap(o).mask(color); }),
          ReleaseHandle(),
          Method<5>("ReleaseMaskHandle", [](void*) -> int32_t { NotAvailable("ReleaseMaskHandle"); }),
          Method<5>("ReleasePalette", [](void*) -> int32_t { NotAvailable("ReleasePalette"); }),
          Method<0, 6>("SaveToStream", [](void* o, int32_t s) { bitmap(o).saveToStream(streamArgument(s)); }),
          Handle5(),
          Prop<5>("HandleType", [](void* o) { return bitmap(o).handleType; },
                  [](void* o, int32_t v) { bitmap(o).handleType = v; }),
          Prop<2>("IgnorePalette", [](void* o) { return bitmap(o).ignorePalette; },
                  [](void* o, int32_t v) { bitmap(o).ignorePalette = v != 0; }),
          Prop<5>("MaskHandle", [](void*) -> int32_t { NotAvailable("MaskHandle"); },
                  [](void*, int32_t) { NotAvailable("MaskHandle"); }),
          Prop<2>("Monochrome", [](void* o) { return bitmap(o).pixelFormat() == BitmapObject::pf1bit; },
                  [](void* o, int32_t v) {
                      // True switches to one bit per pixel. False changes only a one-bit bitmap,
                      // moving it to pfDevice, so setting false on a 24-bit bitmap leaves it
                      // 24-bit. Any non-zero value counts as true.
                      if (v)
                          bitmap(o).setPixelFormat(BitmapObject::pf1bit);
                      else if (bitmap(o).pixelFormat() == BitmapObject::pf1bit)
                          bitmap(o).setPixelFormat(BitmapObject::pfDevice);
                  }),
          Prop<5>("PixelFormat", [](void* o) { return bitmap(o).pixelFormat(); },
                  [](void* o, int32_t v) { bitmap(o).setPixelFormat(v); }),
          Prop<6>("TransparentColor", [](void* o) { return uint32_t(bitmap(o).transparentColor()); },
                  [](void* o, int32_t v) { bitmap(o).setTransparentColor(v); }),
          Prop<5>("TransparentMode", [](void* o) { return bitmap(o).transparentMode; },
                  [](void* o, int32_t v) { bitmap(o).transparentMode = v; }),
          ReadOnly<6>("Canvas", [](void* o) { return bitmap(o).canvas().handle(); }),
          ReadOnly<6, 5>("ScanLine", [](void* o, int32_t row) { return bitmap(o).scanLine(row); }),
          SaveToClipboardFormat()}},
        {"TIcon",
         "TGraphic",
         &IconClass(),
         {Ctor<>("Create", [](void* c, uint8_t) { return create<IconObject>(c); }),
          Method<0, 6>("Assign", [](void* o, int32_t s) { icon(o).assign(graphicArgument(s)); }),
          LoadFromClipboardFormat(),
          Method<0, 6>("LoadFromStream", [](void* o, int32_t s) { icon(o).loadFromStream(streamArgument(s)); }),
          ReleaseHandle(),
          Method<0, 6>("SaveToStream", [](void* o, int32_t s) { icon(o).saveToStream(streamArgument(s)); }),
          Handle5(),
          SaveToClipboardFormat()}},
        // A metafile holds drawing commands of the other platform's graphics interface: none can be read, made or
        // played here, so every member says so.
        {"TMetafile",
         "TGraphic",
         &MetafileClass(),
         {Ctor<>("Create", [](void*, uint8_t) -> uint32_t { NotAvailable("Create"); }),
          Method<0, 6>("Assign", [](void*, int32_t) { NotAvailable("Assign"); }),
          Method<0>("Clear", [](void*) { NotAvailable("Clear"); }),
          Method<0, 6>("LoadFromStream", [](void*, int32_t) { NotAvailable("LoadFromStream"); }),
          Method<0, 11>("SaveToFile", [](void*, const std::string&) { NotAvailable("SaveToFile"); }),
          Method<0, 6>("SaveToStream", [](void*, int32_t) { NotAvailable("SaveToStream"); }),
          LoadFromClipboardFormat(),
          ReleaseHandle(),
          Handle5(),
          Prop<2>("Enhanced", [](void*) -> bool { NotAvailable("Enhanced"); },
                  [](void*, int32_t) { NotAvailable("Enhanced"); }),
          Prop<5>("MMHeight", [](void*) -> int32_t { NotAvailable("MMHeight"); },
                  [](void*, int32_t) { NotAvailable("MMHeight"); }),
          Prop<5>("MMWidth", [](void*) -> int32_t { NotAvailable("MMWidth"); },
                  [](void*, int32_t) { NotAvailable("MMWidth"); }),
          Prop<3>("Inch", [](void*) -> uint16_t { NotAvailable("Inch"); }, [](void*, int32_t) { NotAvailable("Inch"); }),
          ReadOnly<11>("CreatedBy", [](void*) -> std::string { NotAvailable("CreatedBy"); }),
          ReadOnly<11>("Description", [](void*) -> std::string { NotAvailable("Description"); }),
          SaveToClipboardFormat()}},
    };
}

} // namespace bind

void InstallGraphicClasses()
{
    // Only a pointer to GraphicBindings is handed over, so the table is built whenever the binding
    // layer calls it, not here.
    bind::SetGraphicBindings(&bind::GraphicBindings);
    // Controls, forms, the application and the screen get their fonts, brushes, pens, pictures and canvases.
    SetGraphicPartsMaker(&MakeComponentGraphics);
}

} // namespace expr
