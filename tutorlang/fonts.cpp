#include "fonts.h"

#include <cstring>
#include <cwchar>

namespace tutorlang {

namespace {

static_assert(sizeof(LOGFONTW) == 92, "the host's font record is the 92-byte LOGFONTW");
static_assert(sizeof(wchar_t) == 2, "Windows wide characters are 16 bits");

// The non-zero fields of one record; every other byte is 0.
struct FontSpec {
  LONG height;
  LONG weight;
  BYTE italic;
  BYTE charSet;
  BYTE pitchAndFamily;
  const wchar_t* faceName;
};

// 0x20 is FF_SWISS with DEFAULT_PITCH, for the Times New Roman records too.
constexpr BYTE kSwissDefaultPitch = FF_SWISS | DEFAULT_PITCH;
static_assert(kSwissDefaultPitch == 32);

constexpr FontSpec kGeneralFont{25,           FW_DONTCARE,        1,
                                ANSI_CHARSET, kSwissDefaultPitch, L"Times New Roman"};
constexpr FontSpec kFormulaFont{-25,          FW_NORMAL,          1,
                                ANSI_CHARSET, kSwissDefaultPitch, L"Times New Roman"};
constexpr FontSpec kCommentsFont{-16, FW_NORMAL, 0, RUSSIAN_CHARSET, 0, L"Arial"};

constexpr wchar_t kFontFileName[] = L"timesbi.ttf";
constexpr std::int32_t kFontFileNameNeeded = sizeof kFontFileName / sizeof kFontFileName[0];
static_assert(kFontFileNameNeeded == 12);

void Fill(LOGFONTW& record, const FontSpec& spec) {
  std::memset(&record, 0, sizeof record);
  record.lfHeight = spec.height;
  record.lfWeight = spec.weight;
  record.lfItalic = spec.italic;
  record.lfCharSet = spec.charSet;
  record.lfPitchAndFamily = spec.pitchAndFamily;
  std::wmemcpy(record.lfFaceName, spec.faceName, std::wcslen(spec.faceName) + 1);
}

}  // namespace

void FillGeneralFont(LOGFONTW& record) {
  Fill(record, kGeneralFont);
}
void FillFormulaFont(LOGFONTW& record) {
  Fill(record, kFormulaFont);
}
void FillCommentsFont(LOGFONTW& record) {
  Fill(record, kCommentsFont);
}

std::int32_t CopyFontFileName(wchar_t* buffer, std::int32_t capacity) {
  if (capacity >= kFontFileNameNeeded) {
    std::wmemcpy(buffer, kFontFileName, kFontFileNameNeeded);
  }
  return kFontFileNameNeeded;
}

}  // namespace tutorlang
