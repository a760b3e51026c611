// The character data of a MathML document as UTF-16 text, with the byte
// offset in the document of every code unit, so that a fault in a token is
// placed where it was written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace speak {

struct PlacedText {
  std::u16string text;
  std::vector<std::size_t> offsets;  // one per code unit of `text`
};

// Parsed character data that starts at byte `offset` of the document, with
// its references resolved: "&#x2212;", "&#8722;" and "&minus;" from the
// complete list of names. What a reference gives is text, never markup or
// another reference. Throws the Fault of a reference that is not one.
void AppendResolved(std::string_view raw, std::size_t offset, PlacedText& out);

// The text of a CDATA section, as it stands. Throws a Fault where it is not
// UTF-8.
void AppendLiteral(std::string_view raw, std::size_t offset, PlacedText& out);

}  // namespace speak
