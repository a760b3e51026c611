// The LaTeX-like input syntax, parsed into the element tree; see the README's
// "Syntax" for the grammar.
#pragma once

#include <string_view>

#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"

namespace speak {

struct ParseResult {
  bool ok = false;
  Element formula;  // the top row when ok
  Fault fault;      // when not ok: its offset in UTF-16 code units of the input, in the text
};

ParseResult ParseFormula(std::u16string_view input);

}  // namespace speak
