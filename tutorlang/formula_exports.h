// The speech and ordering exports, as the host calls them: cdecl,
// undecorated names (the names and ordinals come from tutorlang.def). Host
// objects are passed as plain pointers; the layout behind them is the host's
// (see node.h). Nothing here needs Windows: the native sanitizer build
// (build/native) links these exports straight into their programs.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define TUTORLANG_API __cdecl
#else
#define TUTORLANG_API  // cdecl is the default of Linux i386
#endif

extern "C" {

void TUTORLANG_API PrepareSound(void* row);
void TUTORLANG_API Sound(void* row);

void TUTORLANG_API OrderFormula(void* node);
void TUTORLANG_API OrderTable(void* row);
void TUTORLANG_API OrderGraph2D(void* row);
// Also exported as OrderAxis.
void TUTORLANG_API OrderComments(void* row);
void TUTORLANG_API OrderCommentsArray(void** entries, std::int32_t count);

}  // extern "C"
