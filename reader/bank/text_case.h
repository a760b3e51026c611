// Case as the platform's file system sees it: two names that map to the same
// capitals are one file on Windows. The Windows build asks Windows
// (text_case_windows.cpp); a build without Windows maps the same pairs from a
// table (text_case.cpp, case_pairs.h), code unit by code unit. The two agree
// on every text of the Basic Multilingual Plane, which is all a clip name
// holds: the reader takes no character beyond it into a formula.
#pragma once

#include <string>
#include <string_view>

namespace speak {

std::u16string UpperCase(std::u16string_view text);
std::u16string LowerCase(std::u16string_view text);

}  // namespace speak
