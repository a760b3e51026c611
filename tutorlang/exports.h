// The module's exports, as the host calls them: cdecl, undecorated names
// (the names and ordinals come from tutorlang.def). The identity and font
// exports are declared here in Windows' types; the speech and ordering
// exports, which need nothing of Windows, in formula_exports.h.
#pragma once

#include <cstdint>

#include <windows.h>

#include "tutorlang/formula_exports.h"

extern "C" {

LANGID TUTORLANG_API GetLangID(void);
wchar_t TUTORLANG_API GetFloatDelimiter(void);

void TUTORLANG_API SetLogFont(LOGFONTW* record);
void TUTORLANG_API SetFormulaLogFont(LOGFONTW* record);
void TUTORLANG_API SetCommLogFont(LOGFONTW* record);
// Also exported as GetFormulaFontFile and GetCommentsFontFile.
std::int32_t TUTORLANG_API GetFontFile(wchar_t* buffer, std::int32_t capacity);

}  // extern "C"
