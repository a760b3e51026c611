// The sample-book module: language identity and the sample font. Pure
// functions of their arguments; nothing is kept between calls.
#include <cstdint>
#include <cstring>
#include <cwchar>

#include <windows.h>

namespace {

static_assert(sizeof(LOGFONTW) == 92, "the host's font record is the 92-byte LOGFONTW");
static_assert(sizeof(wchar_t) == 2 && sizeof(LANGID) == 2);

// Spanish (0x0A), sublanguage 0x01; the same identity as the formula module.
constexpr LANGID kLanguageId = 0x040A;
constexpr wchar_t kDecimalSeparator = L',';

constexpr LONG kSampleFontHeight = 25;
constexpr BYTE kSwissDefaultPitch = FF_SWISS | DEFAULT_PITCH;  // 0x20
constexpr wchar_t kSampleFaceName[] = L"Times New Roman";

constexpr wchar_t kFontFileName[] = L"timesbi.ttf";
constexpr std::int32_t kFontFileNameNeeded = sizeof kFontFileName / sizeof kFontFileName[0];
static_assert(kFontFileNameNeeded == 12);

}  // namespace

extern "C" {

LANGID __cdecl GetLangID(void) {
  return kLanguageId;
}

wchar_t __cdecl GetFloatDelimiter(void) {
  return kDecimalSeparator;
}

// The formula module's general font without italics: every byte defined.
void __cdecl SetSampleFont(LOGFONTW* record) {
  std::memset(record, 0, sizeof *record);
  record->lfHeight = kSampleFontHeight;
  record->lfPitchAndFamily = kSwissDefaultPitch;
  std::wmemcpy(record->lfFaceName, kSampleFaceName, sizeof kSampleFaceName / sizeof(wchar_t));
}

// Copies the name only into a buffer large enough for it and its terminator;
// returns the characters needed in every case.
std::int32_t __cdecl GetSampleFontFile(wchar_t* buffer, std::int32_t capacity) {
  if (capacity >= kFontFileNameNeeded)
    std::wmemcpy(buffer, kFontFileName, kFontFileNameNeeded);
  return kFontFileNameNeeded;
}

}  // extern "C"
