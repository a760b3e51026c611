// Text of the host's side in messages: UTF-16 (the module's clip lists, the
// reader's formulas) and Windows wide text (paths, system messages) as
// UTF-8, through the one conversion of common/utf8.h.
#pragma once

#include <string>
#include <string_view>

#include "common/utf8.h"

namespace host {

// UTF-16 text as UTF-8, for messages and comparisons with u8 literals.
inline std::string Narrow(std::u16string_view text) {
  return langmod::Utf8(text);
}

#if defined(_WIN32)
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16");
inline std::string Narrow(std::wstring_view text) {
  return Narrow(std::u16string(text.begin(), text.end()));
}
#endif

}  // namespace host
