#include "reader/syntax/characters.h"

#include <cstdio>

#include "common/characters.h"

namespace speak {

namespace {

struct RefusedRange {
  char16_t first, last;
  const char* reason;
};

// Characters that look like nothing, like a space, or like something else
// on screen and so could never be checked by eye.
constexpr RefusedRange kRefusedCharacters[] = {
    {0x0000, 0x0008, "control characters are not part of a formula"},
    {0x000A, 0x000D, "a line break or other control character: a formula is one line"},
    {0x000E, 0x001F, "control characters are not part of a formula"},
    {0x007F, 0x009F, "control characters (DEL, U+0080 to U+009F) are not part of a formula"},
    {0x00A0, 0x00A0, "a no-break space is not a plain space"},
    {0x00AD, 0x00AD, "a soft hyphen is invisible"},
    {0x034F, 0x034F, "a grapheme joiner is invisible"},
    {0x061C, 0x061C, "a direction mark is invisible"},
    {0x115F, 0x1160, "a Hangul filler is invisible"},
    {0x17B4, 0x17B5, "an invisible vowel"},
    {0x180B, 0x180F, "a Mongolian selector or separator is invisible"},
    {0x2000, 0x200A, "a typographic space is not a plain space"},
    {0x200B, 0x200F, "zero-width characters and direction marks are invisible"},
    {0x2028, 0x2029, "a line or paragraph separator: a formula is one line"},
    {0x202A, 0x202F, "direction controls and narrow spaces are invisible"},
    {0x205F, 0x205F, "a typographic space is not a plain space"},
    {0x2060, 0x206F, "invisible operators and format characters are not written in a formula"},
    {0x3000, 0x3000, "an ideographic space is not a plain space"},
    {0x3164, 0x3164, "a Hangul filler is invisible"},
    {0xD800, 0xDFFF, "characters outside the Basic Multilingual Plane do not fit in one glyph"},
    {0xE000, 0xF8FF, "private-use characters have no agreed meaning"},
    {0xFE00, 0xFE0F, "variation selectors are invisible"},
    {0xFEFF, 0xFEFF, "a byte order mark (zero-width no-break space) is invisible"},
    {0xFFA0, 0xFFA0, "a Hangul filler is invisible"},
    {0xFFF0, 0xFFFC, "specials and noncharacters are not part of a formula"},
    {0xFFFD, 0xFFFD,
     "U+FFFD, the replacement character, stands where the text was not UTF-8: write the "
     "character itself"},
    {0xFFFE, 0xFFFF, "specials and noncharacters are not part of a formula"},
};

}  // namespace

bool IsFunctionLetter(char16_t c) {
  if (langmod::IsAsciiLetter(c))
    return true;
  if (c >= 0x00C0 && c <= 0x024F)
    return c != 0x00D7 && c != 0x00F7;  // not × and ÷
  return c >= 0x0391 && c <= 0x03C9;
}

const char* CharacterRefusal(char16_t c) {
  for (const RefusedRange& range : kRefusedCharacters) {
    if (c >= range.first && c <= range.last)
      return range.reason;
  }
  return nullptr;
}

std::string CodePointName(char16_t c) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace speak
