/*
 * Gives scripts handle-numbered byte blocks, lent views, windows onto caller memory, files and
 * native objects, each registered in the shared ObjectHandles table under a kind. Every kind
 * except windows is also recorded in m_handles, so the destructor releases whatever a run leaves
 * open. Blocks, views and files remember their owning set; freeing one erases it from that owner's
 * set and then calls the owner's release.
 */
#include "expr/value/EngineResources.h"
#include "expr/value/NativeObject.h"

#include "expr/parse/FuncRegistry.h"
#include "expr/value/RunMemory.h"
#include "expr/value/EngineErrors.h"
#include "expr/value/ObjectHandles.h"
#include "expr/value/VariantOps.h"

#include <memory>
#include <unistd.h>

namespace expr {

struct EngineResources::Block
{
    // bytes and held are resized together, so held has one entry per byte.
    std::vector<uint8_t> bytes;
    EngineResources* owner = nullptr;
    HeldMemory held;
};

struct EngineResources::File
{
    int descriptor = -1;
    EngineResources* owner = nullptr;
};

namespace {

using Kind = ObjectHandles::Kind;

[[noreturn]] void rangeError()
{
    throw EMathError(msg::RangeCheck);
}

} // namespace

EngineResources::~EngineResources()
{
    // The set is moved out before the loop, which leaves m_handles empty and keeps the iteration
    // valid whatever release does.
    const std::unordered_set<uint32_t> handles = std::move(m_handles);
    for (uint32_t handle : handles)
        release(handle);
}

void EngineResources::release(uint32_t handle)
{
    ObjectHandles& table = ObjectHandles::instance();
    // find returns null for a handle of another kind, so each kind is tried in turn; blocks and
    // views share the Block type.
    if (auto* block = static_cast<Block*>(table.find(handle, Kind::Block))) {
        delete block;
    } else if (auto* view = static_cast<Block*>(table.find(handle, Kind::View))) {
        delete view;
    } else if (auto* file = static_cast<File*>(table.find(handle, Kind::File))) {
        ::close(file->descriptor);
        delete file;
    } else if (auto* object = static_cast<NativeObject*>(table.find(handle, Kind::Object))) {
        delete object;
    }
    // The handle leaves the table in every case. m_handles is not touched here, so callers erase
    // the handle from the owner's set first.
    table.remove(handle);
}

EngineResources& EngineResources::of(const TParserOperation& operation)
{
    const auto* function = static_cast<const TFuncObj*>(operation.function);
    // Uses the set of the function table that owns the operation's function; without one, the
    // shared unowned set is used.
    return ofTable(function ? function->Owner() : nullptr);
}

EngineResources& EngineResources::ofTable(void* table)
{
    if (table)
        return static_cast<TFuncStringList*>(table)->Resources();
    // The handle table first, so that it outlives this set at the program's end.
    ObjectHandles::instance();
    static EngineResources unowned;
    return unowned;
}

uint32_t EngineResources::allocate(int64_t size)
{
    if (size < 0)
        rangeError();
    // Zero bytes give handle 0 with nothing registered, and reallocate reads 0 as no block.
    if (size == 0)
        return 0;
    CheckBlockSize(uint64_t(size));
    // The block is held by unique_ptr until it is registered, so a failed resize frees it.
    auto block = std::make_unique<Block>();
    block->owner = this;
    block->held.resize(size_t(size), HeldKind::Other);
    block->bytes.resize(size_t(size));
    const uint32_t handle = ObjectHandles::instance().add(block.release(), Kind::Block);
    m_handles.insert(handle);
    return handle;
}

uint32_t EngineResources::reallocate(const Value& handle, int64_t size)
{
    const VarClass c = classOf(handle.type());
    // An empty or zero integer handle means there is no block yet, so this becomes a fresh
    // allocation.
    if ((c == VarClass::Empty || c == VarClass::Integer || c == VarClass::Int64) && toInt64(handle) == 0)
        return allocate(size);
    auto* block = static_cast<Block*>(ObjectHandles::instance().lookup(handle, Kind::Block, Kind::Block));
    if (size < 0)
        rangeError();
    const uint32_t number = uint32_t(toInt64(handle));
    if (size == 0) {
        // Size 0 frees the block through its owner and returns 0.
        block->owner->m_handles.erase(number);
        block->owner->release(number);
        return 0;
    }
    CheckBlockSize(uint64_t(size));
    block->held.resize(size_t(size), HeldKind::Other);
    // New bytes are zero-filled, and the handle number stays the same.
    block->bytes.resize(size_t(size), 0);
    return number;
}

uint32_t EngineResources::lend(std::vector<uint8_t> bytes)
{
    auto view = std::make_unique<Block>();
    view->owner = this;
    view->held.resize(bytes.size(), HeldKind::Other);
    view->bytes = std::move(bytes);
    const uint32_t handle = ObjectHandles::instance().add(view.release(), Kind::View);
    m_handles.insert(handle);
    return handle;
}

std::vector<uint8_t> EngineResources::takeBack(uint32_t viewHandle)
{
    auto* view = static_cast<Block*>(ObjectHandles::instance().find(viewHandle, Kind::View));
    if (!view)
        throw EMathParserError(msg::InvalidObjectReference);
    // The bytes are moved out before release deletes the view.
    std::vector<uint8_t> bytes = std::move(view->bytes);
    view->owner->m_handles.erase(viewHandle);
    view->owner->release(viewHandle);
    return bytes;
}

void EngineResources::dropView(uint32_t viewHandle) noexcept
{
    if (auto* view = static_cast<Block*>(ObjectHandles::instance().find(viewHandle, Kind::View))) {
        view->owner->m_handles.erase(viewHandle);
        view->owner->release(viewHandle);
    }
}

uint32_t EngineResources::openWindow(std::span<uint8_t> bytes)
{
    // Windows are not added to m_handles because the memory belongs to the caller; only
    // closeWindow deletes the span object.
    return ObjectHandles::instance().add(new std::span<uint8_t>(bytes), Kind::Window);
}

void EngineResources::closeWindow(uint32_t handle)
{
    ObjectHandles& table = ObjectHandles::instance();
    delete static_cast<std::span<uint8_t>*>(table.find(handle, Kind::Window));
    table.remove(handle);
}

uint32_t EngineResources::addFile(int descriptor)
{
    auto* file = new File{descriptor, this};
    const uint32_t handle = ObjectHandles::instance().add(file, Kind::File);
    m_handles.insert(handle);
    return handle;
}

std::span<uint8_t> EngineResources::bytes(const Value& address, int64_t count)
{
    if (count < 0)
        rangeError();
    // A zero count at integer 0 needs no block and gives an empty span.
    if (count == 0 && classOf(address.type()) == VarClass::Integer && toInt64(address) == 0)
        return {};
    const VarClass c = classOf(address.type());
    if (c == VarClass::Integer || c == VarClass::Int64) {
        const int64_t number = toInt64(address);
        // An integer in the handle range is first tried as a window; otherwise the value is looked
        // up as a block or view.
        if (number >= 0 && number <= int64_t(UINT32_MAX))
            if (auto* window = static_cast<std::span<uint8_t>*>(
                    ObjectHandles::instance().find(uint32_t(number), Kind::Window))) {
                // Asking for more bytes than the window or block holds is a range check error, not
                // a short span.
                if (uint64_t(count) > window->size())
                    rangeError();
                return window->first(size_t(count));
            }
    }
    auto* block = static_cast<Block*>(ObjectHandles::instance().lookup(address, Kind::Block, Kind::View));
    if (uint64_t(count) > block->bytes.size())
        rangeError();
    return std::span<uint8_t>(block->bytes.data(), size_t(count));
}

int EngineResources::descriptor(const Value& handle)
{
    const VarClass c = classOf(handle.type());
    if (c != VarClass::Integer && c != VarClass::Int64)
        return -1;
    const int64_t number = toInt64(handle);
    // Handles stored as signed 32-bit values are accepted; the cast to uint32 restores them, so -1
    // becomes 0xFFFFFFFF.
    if (number < INT32_MIN || number > int64_t(UINT32_MAX))
        return -1;
    const auto* file = static_cast<const File*>(ObjectHandles::instance().find(uint32_t(number), Kind::File));
    return file ? file->descriptor : -1;
}

bool EngineResources::closeFile(const Value& handle)
{
    if (descriptor(handle) < 0)
        return false;
    const uint32_t number = uint32_t(toInt64(handle));
    auto* file = static_cast<File*>(ObjectHandles::instance().find(number, Kind::File));
    file->owner->m_handles.erase(number);
    file->owner->release(number);
    return true;
}

} // namespace expr
