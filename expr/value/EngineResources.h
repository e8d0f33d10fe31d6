#pragma once

#include "expr/value/Value.h"

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

// Memory blocks and open files of the built-in functions. Scripts see them only as handles of the one handle
// table: a block address is a handle, never a pointer, and every length is checked against the block, so a
// forged number, a freed block or an overrun is an engine error instead of a stray write. Each function
// table owns what its functions made and frees what is left when it goes. Blocks and views count against the
// memory of the run that makes them (expr/value/RunMemory.h).
namespace expr {

struct TParserOperation;

class EngineResources
{
public:
    EngineResources() = default;
    ~EngineResources();
    EngineResources(const EngineResources&) = delete;
    EngineResources& operator=(const EngineResources&) = delete;

    // The resources of the function table an operation's function belongs to (a process-wide set when the
    // function has no table).
    static EngineResources& of(const TParserOperation& operation);
    static EngineResources& ofTable(void* table);

    // A zeroed block; 0 for size 0. A negative size raises "Range check error", a size over the allocation
    // limit "Out of memory".
    uint32_t allocate(int64_t size);
    // Resizes the block the handle names, keeping its bytes (new bytes zero). Handle 0 allocates; size 0
    // frees the block and gives 0. Only blocks made by allocate can be resized.
    uint32_t reallocate(const Value& handle, int64_t size);
    // Bytes lent to scripts under a view handle: a copy held here until taken back.
    uint32_t lend(std::vector<uint8_t> bytes);
    // The bytes of a view, which stops being valid.
    static std::vector<uint8_t> takeBack(uint32_t viewHandle);
    // Frees a view whose lender goes; nothing when it is gone already.
    static void dropView(uint32_t viewHandle) noexcept;

    // A script-made object (by its handle) that goes with this set unless the script frees it first.
    void adoptObject(uint32_t handle) { m_handles.insert(handle); }
    void disownObject(uint32_t handle) { m_handles.erase(handle); }

    // A handle viewing bytes an object keeps; the keeper closes it before the bytes move or go, so a script
    // holding it afterwards meets "Invalid object reference" instead of stray memory.
    static uint32_t openWindow(std::span<uint8_t> bytes);
    static void closeWindow(uint32_t handle);

    // A descriptor opened by the file functions, closed with the table when the script leaves it open.
    uint32_t addFile(int descriptor);

    // count bytes from the start of the block or view the address names; count outside 0 to the block's size
    // raises "Range check error". Address 0 is allowed for a count of 0.
    static std::span<uint8_t> bytes(const Value& address, int64_t count);
    // The descriptor of a file handle, or -1 for any other value (never raises).
    static int descriptor(const Value& handle);
    // Closes a file handle; false (and nothing done) for any other value.
    static bool closeFile(const Value& handle);

private:
    struct Block;
    struct File;
    void release(uint32_t handle);

    std::unordered_set<uint32_t> m_handles;
};

} // namespace expr
