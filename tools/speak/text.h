// Text helpers of the reader: UTF-16 to UTF-8, JSON strings, and the caret
// line that points at a place in the input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace speak {

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::u16string_view text);
// UTF-8 as UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Utf16(std::string_view text);
// The code point of the UTF-8 sequence at `i`, moving `i` past it; false
// (and `i` past the first byte) for a malformed or overlong sequence or an
// encoded surrogate.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& c);
// Appends a code point as UTF-16 (a surrogate pair past U+FFFF).
void AppendUtf16(std::u16string& out, char32_t c);

// A JSON string literal, quotes included: '"' '\' and control characters
// escaped, lone surrogates as \uXXXX, everything else as UTF-8.
std::string JsonString(std::u16string_view text);

// Two lines (each ending in "\n") that show `input` and a caret under the
// code unit at `offset` (or just past the end): the caret line repeats the
// input's tabs so that it lines up, and counts a surrogate pair as one
// character.
std::string CaretLines(std::u16string_view input, std::size_t offset);

// The number of characters (code points) of a text, for aligning columns.
std::size_t DisplayWidth(std::u16string_view text);

}  // namespace speak
