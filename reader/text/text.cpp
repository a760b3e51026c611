#include "reader/text/text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace speak {

namespace {

using langmod::AppendUtf8;
using langmod::IsSurrogate;
using langmod::kReplacementCharacter;
using langmod::NextCodePoint;

const char kHexDigits[] = "0123456789abcdef";

void AppendEscape(std::string& out, char32_t c) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4)
    out.push_back(kHexDigits[(c >> shift) & 0xF]);
}

}  // namespace

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 0 || i + length > text.size()) {
    ++i;
    return false;
  }
  c = length == 1 ? lead : lead & (0xFF >> (length + 1));
  bool valid = true;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    valid = valid && (next & 0xC0) == 0x80;
    c = (c << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  valid = valid && c >= smallest[length] && c <= 0x10FFFF && !IsSurrogate(c);
  i += valid ? length : 1;
  return valid;
}

std::u16string Utf16(std::string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    AppendUtf16(out, DecodeUtf8(text, i, c) ? c : kReplacementCharacter);
  }
  return out;
}

std::string JsonString(std::u16string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    switch (c) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\b':
        out += "\\b";
        break;
      case U'\f':
        out += "\\f";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F || IsSurrogate(c) || c == 0x2028 || c == 0x2029) {
          AppendEscape(out, c);
        } else {
          AppendUtf8(out, c);
        }
    }
  }
  out += '"';
  return out;
}

std::string CaretLines(std::u16string_view input, std::size_t offset) {
  // The code units where each character starts, and the caret's character.
  std::vector<std::size_t> starts;
  std::size_t caret = 0;
  for (std::size_t i = 0; i < input.size();) {
    if (i < offset)
      caret = starts.size() + 1;
    starts.push_back(i);
    NextCodePoint(input, i);
  }
  starts.push_back(input.size());
  const std::size_t characters = starts.size() - 1;
  // A long line is cut around the fault, the cuts marked.
  std::size_t first = 0;
  std::size_t last = characters;
  if (characters > kCaretLineWidth) {
    first = caret > kCaretLineWidth / 2 ? caret - kCaretLineWidth / 2 : 0;
    last = std::min(characters, first + kCaretLineWidth);
    first = last - std::min(last, kCaretLineWidth);
  }
  const std::string before = first > 0 ? "..." : "";
  const std::string after = last < characters ? "..." : "";
  std::u16string shown(input.substr(starts[first], starts[last] - starts[first]));
  for (char16_t& c : shown) {
    if (c == u'\n' || c == u'\r')
      c = u' ';  // keeps the caret under its character
  }
  std::string marker(before.size(), ' ');
  for (std::size_t k = first; k < caret && k < last; ++k)
    marker += input[starts[k]] == u'\t' ? '\t' : ' ';
  return "  " + before + Utf8(shown) + after + "\n  " + marker + "^\n";
}

std::size_t DisplayWidth(std::u16string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++width)
    NextCodePoint(text, i);
  return width;
}

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace speak
