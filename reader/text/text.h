// Text helpers of every layer of the reader: UTF-16 and UTF-8, JSON strings,
// counted nouns, and the caret line that points at a place in the input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf8.h"

namespace speak {

// UTF-16 as UTF-8: a surrogate pair is one code point, a lone half U+FFFD.
using langmod::Utf8;

// UTF-8 as UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Utf16(std::string_view text);
// The code point of the UTF-8 sequence at `i`, moving `i` past it; false
// (and `i` past the first byte) for a malformed or overlong sequence or an
// encoded surrogate.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& c);

// The length of the UTF-8 sequence that starts with `lead`, 0 if none does.
std::size_t Utf8SequenceLength(unsigned char lead);
// Appends a code point as UTF-16 (a surrogate pair past U+FFFF).
void AppendUtf16(std::u16string& out, char32_t c);

// A JSON string literal, quotes included: '"' '\' and control characters
// escaped, lone surrogates as \uXXXX, everything else as UTF-8.
std::string JsonString(std::u16string_view text);

// Two lines (each ending in "\n") that show `input` and a caret under the
// code unit at `offset` (or just past the end): the caret line repeats the
// input's tabs so that it lines up, and counts a surrogate pair as one
// character. An input of more than kCaretLineWidth characters is shown cut
// to that many around the caret, each cut marked "...".
constexpr std::size_t kCaretLineWidth = 72;
std::string CaretLines(std::u16string_view input, std::size_t offset);

// The number of characters (code points) of a text, for aligning columns.
std::size_t DisplayWidth(std::u16string_view text);

// "1 formula", "2 formulas": the count and the noun, in the plural but for 1.
std::string Counted(std::size_t count, std::string_view noun);

}  // namespace speak
