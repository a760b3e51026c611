// A formula tree written back in the LaTeX-like syntax, for showing a
// formula that came in another form (MathML) the way the reader shows a
// typed one.
#pragma once

#include <string>

#include "reader/syntax/element.h"

namespace speak {

// The text of the tree; every element's spans are set to the stretch of the
// text that shows it, as the parser sets them for a typed formula. The text
// is for people: glyphs that are syntax characters (braces, "^", "\") are
// written as they are.
std::u16string WriteLinear(Element& formula);

}  // namespace speak
