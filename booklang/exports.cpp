// The sample-book module: language identity and the sample font. Pure
// functions of their arguments; nothing is kept between calls.
#include <cstdint>
#include <cstring>

#include <windows.h>

#include "common/fonts.h"
#include "common/language.h"

namespace {

static_assert(sizeof(LOGFONTW) == 92, "the host's font record is the 92-byte LOGFONTW");
static_assert(sizeof(wchar_t) == sizeof(char16_t) && sizeof(LANGID) == 2);
static_assert(langmod::kSwissDefaultPitch == (FF_SWISS | DEFAULT_PITCH));

}  // namespace

extern "C" {

LANGID __cdecl GetLangID(void) {
  return langmod::kLanguageId;
}

wchar_t __cdecl GetFloatDelimiter(void) {
  return static_cast<wchar_t>(langmod::kDecimalSeparator);
}

// The formula module's general font without italics: every byte defined.
void __cdecl SetSampleFont(LOGFONTW* record) {
  std::memset(record, 0, sizeof *record);
  record->lfHeight = langmod::kGeneralFontHeight;
  record->lfPitchAndFamily = langmod::kSwissDefaultPitch;
  std::memcpy(record->lfFaceName, langmod::kTimesNewRoman, sizeof langmod::kTimesNewRoman);
}

// Copies the name only into a buffer large enough for it and its terminator;
// returns the characters needed in every case.
std::int32_t __cdecl GetSampleFontFile(wchar_t* buffer, std::int32_t capacity) {
  return langmod::CopyFontFileName(buffer, capacity);
}

}  // extern "C"
