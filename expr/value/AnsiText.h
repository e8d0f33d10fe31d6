#pragma once

#include <string>
#include <string_view>

// Engine strings are GBK bytes: a lead byte 0x81-0xFE followed by a trail byte 0x40-0xFE (not 0x7F) is one
// character. The functions here never split such a pair and never take a trail byte for a character of its
// own, so a trail byte "A" (0x41) is neither lower-cased nor found by a search for "A".
namespace expr::ansi {

// 2 at a lead byte with its trail byte, else 1.
size_t charLength(std::string_view text, size_t index);
// The byte at index (0-based) is the trail byte of a pair.
bool isTrailByte(std::string_view text, size_t index);

// Only A-Z / a-z of single-byte characters change.
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
// Case mapping of the locale: ASCII letters and the double-byte letters with a case (full-width Latin,
// Greek, Cyrillic, Roman numerals) change, each character keeping its length in bytes.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

// 1-based byte position of the first occurrence of sub that starts on a character; 0 when none (also for
// an empty sub).
size_t pos(std::string_view sub, std::string_view text, size_t from = 0);

// Collation of one fixed Chinese (PRC) collator: negative, 0 or positive.
int compare(std::string_view a, std::string_view b, bool ignoreCase);

} // namespace expr::ansi
