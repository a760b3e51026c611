#include "reader/bank/text_case.h"

#include <windows.h>

namespace speak {

namespace {

std::u16string MapCase(std::u16string_view text, DWORD how) {
  std::u16string mapped(text);
  if (mapped.empty())
    return mapped;
  // Case mapping in the invariant locale, as the file system compares names;
  // every mapping keeps the length of a BMP text.
  LCMapStringW(LOCALE_INVARIANT, how, reinterpret_cast<LPCWSTR>(text.data()),
               static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(mapped.data()),
               static_cast<int>(mapped.size()));
  return mapped;
}

}  // namespace

std::u16string UpperCase(std::u16string_view text) {
  return MapCase(text, LCMAP_UPPERCASE);
}

std::u16string LowerCase(std::u16string_view text) {
  return MapCase(text, LCMAP_LOWERCASE);
}

}  // namespace speak
