// The identity and font half of the boundary, in Windows' types (a 16-bit
// wchar_t, LOGFONTW); the speech and ordering exports are in
// formula_exports.cpp. Nothing here can throw.
#include "tutorlang/exports.h"

#include "common/language.h"
#include "tutorlang/fonts.h"

namespace {

using namespace tutorlang;

static_assert(sizeof(LANGID) == 2 && sizeof(wchar_t) == 2);

}  // namespace

extern "C" {

LANGID TUTORLANG_API GetLangID(void) {
  return langmod::kLanguageId;
}

wchar_t TUTORLANG_API GetFloatDelimiter(void) {
  return static_cast<wchar_t>(langmod::kDecimalSeparator);
}

void TUTORLANG_API SetLogFont(LOGFONTW* record) {
  FillGeneralFont(*record);
}
void TUTORLANG_API SetFormulaLogFont(LOGFONTW* record) {
  FillFormulaFont(*record);
}
void TUTORLANG_API SetCommLogFont(LOGFONTW* record) {
  FillCommentsFont(*record);
}

std::int32_t TUTORLANG_API GetFontFile(wchar_t* buffer, std::int32_t capacity) {
  return CopyFontFileName(buffer, capacity);
}

}  // extern "C"
