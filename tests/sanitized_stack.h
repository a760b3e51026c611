// The stack on which the native sanitizer build runs code that recurses with
// a formula's nesting: the parser fuzz targets' inputs and the tests of the
// reader and the number readers (tests/large_stack_main.cpp).
// AddressSanitizer and UndefinedBehaviorSanitizer make each frame many times
// the release build's, and the reader's parsers go 2,000 levels deep; a
// thread's stack is reserved, not committed, so the room costs only what is
// used.
#pragma once

#include <cstddef>

namespace langmod_test {

constexpr std::size_t kSanitizedStack = 512u << 20;

}  // namespace langmod_test
