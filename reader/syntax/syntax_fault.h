// How a parser of either input syntax stops at its first fault: the fault is
// thrown with its offset and caught at the parser's boundary, which gives it
// the place it shows (a line and a column, or a caret in the text).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "reader/syntax/fault.h"

namespace speak {

[[noreturn]] inline void Fail(std::size_t offset, FaultCode code,
                              std::initializer_list<std::string_view> details = {}) {
  throw MakeFault(code, {offset, {}, false}, details);
}

}  // namespace speak
