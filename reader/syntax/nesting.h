// The one limit on how deep a formula nests, for both input syntaxes.
#pragma once

#include <cstddef>

namespace speak {

// The deepest nesting the reader builds: rows inside structures, braces and
// function arguments (in MathML, elements inside elements). The module
// recurses once per level on the host's thread; on a host's 1 MiB stack it
// reads about 4,000 levels of its dearest kind (the deep formulas of
// tests/tutorlang/property) and is checked at three quarters of that, so
// the reader stops well below, and its own recursion stays small on its own
// stack.
constexpr std::size_t kMaxNesting = 2000;

// How deep a parser stands. The outermost row is level 0; each NestingLevel
// is one more while it lives, and the level past kMaxNesting is refused
// with a fault at the offset that opened it.
class NestingDepth {
 public:
  NestingDepth() = default;
  NestingDepth(const NestingDepth&) = delete;
  NestingDepth& operator=(const NestingDepth&) = delete;

 private:
  friend class NestingLevel;
  std::size_t levels_ = 0;
};

class NestingLevel {
 public:
  NestingLevel(NestingDepth& depth, std::size_t offset);
  ~NestingLevel() { --depth_.levels_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  NestingDepth& depth_;
};

}  // namespace speak
