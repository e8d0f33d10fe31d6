#include "platform/lastingTexts.h"

#include <charconv>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct LastingTexts
{
    static constexpr std::size_t ChunkChars = 16384;

    std::mutex mutex;
    std::unordered_map<int, QString> texts;
    // The characters never move or go away: every text made points into them.
    std::vector<std::unique_ptr<char16_t[]>> chunks;
    std::size_t used = ChunkChars;

    QString make(int n)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        const std::size_t length = std::size_t(end - digits);
        if (used + length > ChunkChars) {
            chunks.push_back(std::make_unique<char16_t[]>(ChunkChars));
            used = 0;
        }
        char16_t* const out = chunks.back().get() + used;
        for (std::size_t i = 0; i < length; ++i)
            out[i] = char16_t(digits[i]);
        used += length;
        return QString::fromRawData(reinterpret_cast<const QChar*>(out), qsizetype(length));
    }
};

} // namespace

QString LastingNumberText(int n)
{
    static LastingTexts lasting;
    const std::lock_guard lock(lasting.mutex);
    auto [at, added] = lasting.texts.try_emplace(n);
    if (added)
        at->second = lasting.make(n);
    return at->second;
}
