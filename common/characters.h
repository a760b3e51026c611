// Character classes used across the project: the modules, the host library,
// the reader and the tests. Plain comparisons of UTF-16 code units, so every
// build and every locale answers the same.
#pragma once

namespace langmod {

// "0" to "9": the decimal digits of a formula.
constexpr bool IsAsciiDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// "a" to "z" and "A" to "Z".
constexpr bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace langmod
