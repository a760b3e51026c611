#include "tutorlang/fonts.h"

#include <cstring>

#include "common/fonts.h"

namespace tutorlang {

namespace {

static_assert(sizeof(LOGFONTW) == 92, "the host's font record is the 92-byte LOGFONTW");
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are 16 bits");

// The non-zero fields of one record; every other byte is 0.
struct FontSpec {
  LONG height;
  LONG weight;
  BYTE italic;
  BYTE charSet;
  BYTE pitchAndFamily;
  const char16_t* faceName;
  std::size_t faceNameSize;  // in bytes, the terminator included
};

// The shared pitch is FF_SWISS with DEFAULT_PITCH, for the Times New Roman
// records too.
static_assert(langmod::kSwissDefaultPitch == (FF_SWISS | DEFAULT_PITCH));

constexpr char16_t kArial[] = u"Arial";

constexpr FontSpec kGeneralFont{langmod::kGeneralFontHeight,
                                FW_DONTCARE,
                                1,
                                ANSI_CHARSET,
                                langmod::kSwissDefaultPitch,
                                langmod::kTimesNewRoman,
                                sizeof langmod::kTimesNewRoman};
constexpr FontSpec kFormulaFont{-langmod::kGeneralFontHeight,
                                FW_NORMAL,
                                1,
                                ANSI_CHARSET,
                                langmod::kSwissDefaultPitch,
                                langmod::kTimesNewRoman,
                                sizeof langmod::kTimesNewRoman};
constexpr FontSpec kCommentsFont{-16, FW_NORMAL, 0, RUSSIAN_CHARSET, 0, kArial, sizeof kArial};

void Fill(LOGFONTW& record, const FontSpec& spec) {
  std::memset(&record, 0, sizeof record);
  record.lfHeight = spec.height;
  record.lfWeight = spec.weight;
  record.lfItalic = spec.italic;
  record.lfCharSet = spec.charSet;
  record.lfPitchAndFamily = spec.pitchAndFamily;
  std::memcpy(record.lfFaceName, spec.faceName, spec.faceNameSize);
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
  return langmod::CopyFontFileName(buffer, capacity);
}

}  // namespace tutorlang
