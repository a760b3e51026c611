// The module's exports, as the host calls them: cdecl, undecorated names
// (the names and ordinals come from tutorlang.def). Host objects are passed
// as plain pointers; the layout behind them is the host's (see node.h).
#pragma once

#include <cstdint>

#include <windows.h>

#define TUTORLANG_API __cdecl

extern "C" {

LANGID TUTORLANG_API GetLangID(void);
wchar_t TUTORLANG_API GetFloatDelimiter(void);

void TUTORLANG_API SetLogFont(LOGFONTW* record);
void TUTORLANG_API SetFormulaLogFont(LOGFONTW* record);
void TUTORLANG_API SetCommLogFont(LOGFONTW* record);
// Also exported as GetFormulaFontFile and GetCommentsFontFile.
std::int32_t TUTORLANG_API GetFontFile(wchar_t* buffer, std::int32_t capacity);

void TUTORLANG_API PrepareSound(void* row);
void TUTORLANG_API Sound(void* row);

void TUTORLANG_API OrderFormula(void* node);
void TUTORLANG_API OrderTable(void* row);
void TUTORLANG_API OrderGraph2D(void* row);
// Also exported as OrderAxis.
void TUTORLANG_API OrderComments(void* row);
void TUTORLANG_API OrderCommentsArray(void** entries, std::int32_t count);

}  // extern "C"
