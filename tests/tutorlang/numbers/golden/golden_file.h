// The golden readings of the number readers, kept as data files beside this
// header and compiled in (one case a line: input, a tab, the clip list exactly as the reader
// gives it, a tab and a comment saying what the line pins; lines starting
// with "#" are comments). Read by the readers' golden tests and by the check
// of the tests' reference reader.
#pragma once

#include <string>
#include <vector>

namespace golden {

struct Case {
  std::u16string input;
  std::u16string expected;
  std::string pins;  // the line's comment, UTF-8
  int line = 0;
};

// The cases of `name` ("cardinals", "numbers", "number_lists", "ordinals"),
// read once. Throws std::runtime_error naming the file and line when a line
// is not a case.
const std::vector<Case>& Cases(const std::string& name);

// "cardinals.txt:12 (mil): " for failure messages.
std::string Where(const std::string& name, const Case& line);

}  // namespace golden
