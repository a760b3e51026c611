// A fault in the input, as both input syntaxes report it: where it is and
// what it is. Thrown inside a parser and caught at its boundary, which turns
// the offset into the place it shows.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace speak {

struct SyntaxFault {
  std::size_t offset = 0;  // in the input's own units: UTF-16 code units, or bytes of a document
  std::string message;     // UTF-8
};

[[noreturn]] inline void Fail(std::size_t offset, std::string message) {
  throw SyntaxFault{offset, std::move(message)};
}

}  // namespace speak
