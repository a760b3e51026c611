#include "reader/bank/text_case.h"

#include "reader/bank/case_pairs.h"

namespace speak {

namespace {

std::u16string MapCase(std::u16string_view text, char16_t (*map)(char16_t)) {
  std::u16string mapped(text);
  for (char16_t& c : mapped)
    c = map(c);
  return mapped;
}

}  // namespace

std::u16string UpperCase(std::u16string_view text) {
  return MapCase(text, CapitalOf);
}

std::u16string LowerCase(std::u16string_view text) {
  return MapCase(text, SmallOf);
}

}  // namespace speak
