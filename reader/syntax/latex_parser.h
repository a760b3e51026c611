// The LaTeX-like input syntax, parsed into the element tree; see
// docs/speak.md, "Syntax", for the grammar.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"

namespace speak {

// A character without words that a lenient reading left out: its code point
// ("U+2192") and its offset in UTF-16 code units of the input.
struct LeftOutCharacter {
  std::string name;
  std::size_t offset = 0;
};

struct ParseResult {
  bool ok = false;
  Element formula;  // the top row when ok
  Fault fault;      // when not ok: its offset in UTF-16 code units of the input, in the text
  std::vector<LeftOutCharacter> leftOut;  // lenient only
};

// A character that the recording script has no words for is refused, or
// with `lenient` left out and listed, as the MathML reading does.
ParseResult ParseFormula(std::u16string_view input, bool lenient = false);

}  // namespace speak
