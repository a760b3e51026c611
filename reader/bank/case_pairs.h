// The capital and small letters of the Basic Multilingual Plane, pair by
// pair, as Windows maps them: LCMapStringW in the invariant locale
// (reader/bank/text_case_windows.cpp). A table of data, so that a build
// without Windows maps case exactly as the Windows build does.
#pragma once

namespace speak {

// The capital of `c`, or `c` when it has none.
char16_t CapitalOf(char16_t c);
// The small letter of `c`, or `c` when it has none.
char16_t SmallOf(char16_t c);

}  // namespace speak
