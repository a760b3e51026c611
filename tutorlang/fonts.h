// The default font records and the font file name, constants of the module.
#pragma once

#include <cstdint>

#include <windows.h>

namespace tutorlang {

void FillGeneralFont(LOGFONTW& record);   // SetLogFont
void FillFormulaFont(LOGFONTW& record);   // SetFormulaLogFont
void FillCommentsFont(LOGFONTW& record);  // SetCommLogFont

// Copies the font file name with its terminator when `capacity` (in
// characters) is large enough; otherwise leaves `buffer` untouched. Returns
// the characters needed, the terminator included.
std::int32_t CopyFontFileName(wchar_t* buffer, std::int32_t capacity);

}  // namespace tutorlang
