// Case as the platform's file system sees it: two names that map to the same
// capitals are one file on Windows.
#pragma once

#include <string>
#include <string_view>

namespace speak {

std::u16string UpperCase(std::u16string_view text);
std::u16string LowerCase(std::u16string_view text);

}  // namespace speak
