/*
 * Binds the stream classes into script classes for the class table. It binds TStream,
 * THandleStream, TFileStream and TMemoryStream, each naming its parent and the native class that
 * builds its objects. Every method and property lambda gets the script's object as a void pointer,
 * casts it to the stream type with the helpers below, and forwards to StreamObject and its
 * subclasses. Script memory addresses become checked byte spans through buffer(). 64-bit positions
 * and counts go back to the script through low32.
 */
#include "expr/classes/ClassBindings.h"
#include "expr/classes/StreamClasses.h"
#include "expr/classes/VclClasses.h"
#include "expr/value/EngineResources.h"

namespace expr::bind {

namespace {

// Each helper views the object pointer as the native type of the class whose methods use it;
// THandleStream's methods also serve TFileStream, whose objects are HandleStreamObjects.
StreamObject& stream(void* o)
{
    return Instance<StreamObject>(o);
}
HandleStreamObject& handleStream(void* o)
{
    return Instance<HandleStreamObject>(o);
}
MemoryStreamObject& memoryStream(void* o)
{
    return Instance<MemoryStreamObject>(o);
}
// A stream given as an argument by its script handle, as CopyFrom, LoadFromStream and SaveToStream
// take their source or target.
StreamObject& streamArgument(int32_t handle)
{
    return Instance<StreamObject>(OptionalObject(handle));
}
// A script buffer: a memory block, view or window of the file functions, checked against its length.
std::span<uint8_t> buffer(int32_t address, int32_t count)
{
    return EngineResources::bytes(Value::fromInt(address), count);
}
// Positions and sizes cross as 32 bits: the low half is read, a written value is sign-extended.
uint32_t low32(int64_t value)
{
    // Keeps the low 32 bits: a position of 0x100000005 reads back as 5, and -1 as 0xFFFFFFFF.
    return uint32_t(uint64_t(value));
}

} // namespace

std::vector<Class> StreamBindings()
{
    // Each class follows its parent. The component methods are registered so scripts can name
    // them, but each call ends in NotAvailable. In TMemoryStream, Memory hands out the window
    // handle from memory(), which a later SetSize, Clear, Write past the end or load makes stale.
    return {
        {"TStream",
         "TObject",
         &StreamClass(),
         {Method<0, 6, 6>("ReadBuffer",
                          [](void* o, int32_t b, int32_t n) { stream(o).readBuffer(buffer(b, n)); }),
          Method<0, 6, 6>("WriteBuffer",
                          [](void* o, int32_t b, int32_t n) { stream(o).writeBuffer(buffer(b, n)); }),
          Method<6, 6, 6>("CopyFrom",
                          [](void* o, int32_t source, int32_t n) {
                              // A count of 0 rewinds the source and copies all of it. The count
                              // returned is the one asked for, since a short read or write throws
                              // instead.
                              return low32(stream(o).copyFrom(streamArgument(source), n));
                          }),
          Method<6, 6>("ReadComponent", [](void*, int32_t) -> uint32_t { NotAvailable("ReadComponent"); }),
          Method<6, 6>("ReadComponentRes", [](void*, int32_t) -> uint32_t { NotAvailable("ReadComponentRes"); }),
          Method<0, 6>("WriteComponent", [](void*, int32_t) { NotAvailable("WriteComponent"); }),
          Method<0, 11, 6>("WriteComponentRes",
                           [](void*, const std::string&, int32_t) { NotAvailable("WriteComponentRes"); }),
          Prop<6>("Position", [](void* o) { return low32(stream(o).position()); },
                  [](void* o, int32_t p) { stream(o).setPosition(int64_t(p)); }),
          Prop<6>("Size", [](void* o) { return low32(stream(o).size()); },
                  [](void* o, int32_t s) { stream(o).setSize(int64_t(s)); })}},
        {"THandleStream",
         "TStream",
         &HandleStreamClass(),
         {Ctor<5>("Create",
                  [](void* c, uint8_t, int32_t handle) {
                      // The script's file handle is turned into a system descriptor; a negative
                      // one means the handle does not name an open file.
                      const int descriptor = EngineResources::descriptor(Value::fromInt(handle));
                      // The check comes before CreateNativeObject, so a bad handle leaves no
                      // half-made stream behind.
                      if (descriptor < 0)
                          throw EMathParserError(msg::InvalidArgument);
                      auto& made = Instance<HandleStreamObject>(CreateNativeObject(c));
                      made.descriptor = descriptor;
                      // The descriptor drives read, write, seek and truncate, while the script
                      // handle is kept only to give back through Handle.
                      made.scriptHandle = handle;
                      return made.handle();
                  }),
          Method<6, 6, 6>("Read", [](void* o, int32_t b,
                                    int32_t n) { return low32(handleStream(o).read(buffer(b, n))); }),
          Method<6, 6, 6>("Write", [](void* o, int32_t b,
                                     int32_t n) { return low32(handleStream(o).write(buffer(b, n))); }),
          Method<6, 6, 3>("Seek", [](void* o, int32_t offset,
                                    int32_t origin) { return low32(handleStream(o).seek(offset, uint16_t(origin))); }),
          ReadOnly<5>("Handle",
                      [](void* o) {
                          // Only a stream over a file handle of the file functions has one to give.
                          if (dynamic_cast<FileStreamObject*>(&handleStream(o)))
                              NotAvailable("Handle");
                          // Gives back the script's own handle, not the system descriptor.
                          return handleStream(o).scriptHandle;
                      })}},
        {"TFileStream",
         "THandleStream",
         &FileStreamClass(),
         {Ctor<11, 3>("Create",
                      [](void* c, uint8_t, const std::string& path, int32_t mode) {
                          auto* made = &Instance<FileStreamObject>(CreateNativeObject(c));
                          try {
                              // The object already exists when open runs, so a failing open must
                              // not leave it behind.
                              made->open(path, uint16_t(mode));
                          } catch (...) {
                              // The stream is deleted and the open's error passes on unchanged to
                              // the script.
                              delete made;
                              throw;
                          }
                          return made->handle();
                      })}},
        {"TMemoryStream",
         "TStream",
         &MemoryStreamClass(),
         {Method<6, 6, 6>("Read", [](void* o, int32_t b,
                                    int32_t n) { return low32(memoryStream(o).read(buffer(b, n))); }),
          Method<6, 6, 6>("Write", [](void* o, int32_t b,
                                     int32_t n) { return low32(memoryStream(o).write(buffer(b, n))); }),
          Method<6, 6, 3>("Seek", [](void* o, int32_t offset,
                                    int32_t origin) { return low32(memoryStream(o).seek(offset, uint16_t(origin))); }),
          Method<0, 6>("LoadFromStream", [](void* o, int32_t s) { memoryStream(o).loadFromStream(streamArgument(s)); }),
          Method<0, 6>("SaveToStream", [](void* o, int32_t s) { memoryStream(o).saveToStream(streamArgument(s)); }),
          Method<0>("Clear", [](void* o) { memoryStream(o).clear(); }),
          Method<0, 6>("SetSize", [](void* o, int32_t s) { memoryStream(o).setSize(s); }),
          Method<0, 11>("LoadFromFile", [](void* o, const std::string& p) { memoryStream(o).loadFromFile(p); }),
          Method<0, 11>("SaveToFile", [](void* o, const std::string& p) { memoryStream(o).saveToFile(p); }),
          ReadOnly<6>("Memory", [](void* o) { return memoryStream(o).memory(); })}},
    };
}

} // namespace expr::bind
