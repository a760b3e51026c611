// Many formulas from one text: one LaTeX-like formula per line, or a MathML
// document with one or more <math> elements. Each formula is parsed on its
// own, so that a bad one is reported with its place and the rest are read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/syntax/element.h"
#include "reader/syntax/mathml/mathml.h"

namespace speak {

struct BatchFormula {
  std::size_t number = 0;  // the line (LaTeX-like), or the <math> element's number
  std::string where;       // "line 12", "formula 3 (line 40)"
  bool ok = false;
  Element formula;           // the top row when ok; its spans point into `text`
  std::u16string text;       // the formula as shown: the line, or MathML written LaTeX-like
  std::string error;         // when not ok
  std::string errorWhere;    // where the fault is: "line 4", "formula 2, line 4, column 7"
  bool errorInText = false;  // the fault is at `errorOffset` of `text` (a caret can show it)
  std::size_t errorOffset = 0;
  std::vector<DroppedConstruct> dropped;  // MathML read leniently
  std::vector<std::string> notes;         // MathML numbers read under a guessed decimal mark
};

struct Batch {
  bool ok = false;  // false: the whole text is refused (malformed MathML)
  bool mathml = false;
  std::string error;  // when not ok, with its place
  std::vector<BatchFormula> formulas;
};

enum class InputSyntax {
  Detect,  // MathML when the text starts with "<?xml" or a <math> tag
  Mathml,
};

// A byte order mark at the very start is skipped. In the LaTeX-like form,
// blank lines are skipped and a line may end in "\r\n".
Batch ReadBatch(std::string_view utf8, InputSyntax syntax, const MathmlOptions& options);

// "line 3, column 7".
std::string PlaceText(const TextPlace& place);

}  // namespace speak
