// The font facts both modules answer with: the formula module's general font
// is the sample-book module's sample font with italics, and both name the
// same font file. Plain values, no Windows types, so that each module fills
// its LOGFONTW records from them.
#pragma once

#include <cstdint>
#include <cstring>

namespace langmod {

// The general font (formula module) and the sample font (sample-book
// module): a cell height of 25, FF_SWISS with DEFAULT_PITCH, Times New Roman.
inline constexpr std::int32_t kGeneralFontHeight = 25;
inline constexpr std::uint8_t kSwissDefaultPitch = 0x20;
inline constexpr char16_t kTimesNewRoman[] = u"Times New Roman";

// The font file of both modules, with its terminator: 12 characters.
inline constexpr char16_t kFontFileName[] = u"timesbi.ttf";
inline constexpr std::int32_t kFontFileNameNeeded =
    static_cast<std::int32_t>(sizeof kFontFileName / sizeof kFontFileName[0]);
static_assert(kFontFileNameNeeded == 12);

// The size protocol of the font-file exports: copies the name and its
// terminator into `buffer` (16-bit characters) only when `capacity` (in
// characters, signed) holds them, and returns the characters needed.
inline std::int32_t CopyFontFileName(void* buffer, std::int32_t capacity) {
  if (capacity >= kFontFileNameNeeded)
    std::memcpy(buffer, kFontFileName, sizeof kFontFileName);
  return kFontFileNameNeeded;
}

}  // namespace langmod
