#include "platform/lastingTexts.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// The texts of 1024 consecutive values: the periods of one year or two fall in a block or two, so a run of them
// reads one block's slots in order and finds its block again without a lock.
struct Block
{
    static constexpr int Bits = 10;
    static constexpr int Size = 1 << Bits;
    static constexpr std::size_t MaxChars = 12; // "-2147483648"

    explicit Block(int key) : key(key) {}

    const int key;
    // A slot's length is 0 until its characters are written, then published once and never changed.
    std::atomic<std::uint8_t> lengths[Size];
    char16_t chars[Size][MaxChars];
};

struct LastingTexts
{
    std::mutex mutex;
    std::unordered_map<int, std::unique_ptr<Block>> blocks;
    // The block last asked for, by any thread; blocks never go away, so a stale one is only a miss.
    std::atomic<Block*> last{nullptr};

    // Arithmetic shifts floor negative values, so every int has one block and a slot in it.
    static int keyOf(int n) { return n >> Block::Bits; }
    static int slotOf(int n) { return n & (Block::Size - 1); }

    Block* blockOf(int n)
    {
        Block* block = last.load(std::memory_order_acquire);
        if (block && block->key == keyOf(n))
            return block;
        const std::lock_guard lock(mutex);
        std::unique_ptr<Block>& owned = blocks[keyOf(n)];
        if (!owned)
            owned = std::make_unique<Block>(keyOf(n));
        last.store(owned.get(), std::memory_order_release);
        return owned.get();
    }

    static QString textIn(const Block& block, int slot, std::uint8_t length)
    {
        return QString::fromRawData(reinterpret_cast<const QChar*>(block.chars[slot]), length);
    }

    QString text(int n)
    {
        Block* const block = blockOf(n);
        const int slot = slotOf(n);
        if (const std::uint8_t length = block->lengths[slot].load(std::memory_order_acquire))
            return textIn(*block, slot, length);
        // Two threads may both find the slot empty; the lock lets only the first write its characters.
        const std::lock_guard lock(mutex);
        std::uint8_t length = block->lengths[slot].load(std::memory_order_relaxed);
        if (!length) {
            char digits[Block::MaxChars];
            const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
            length = std::uint8_t(end - digits);
            for (std::uint8_t i = 0; i < length; ++i)
                block->chars[slot][i] = char16_t(digits[i]);
            block->lengths[slot].store(length, std::memory_order_release);
        }
        return textIn(*block, slot, length);
    }
};

} // namespace

QString LastingNumberText(int n)
{
    static LastingTexts lasting;
    return lasting.text(n);
}
