// The named character references of HTML and MathML (&minus;,
// &InvisibleTimes;, ...): the complete list, generated at build time from
// the interpreter's copy (generate_entities.py beside this file).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace speak {

// The characters that a reference names (without "&" and ";"), or none for
// an unknown name. Names are case-sensitive.
std::optional<std::u16string_view> NamedCharacters(std::string_view name);

// How many names the list holds.
std::size_t NamedCharacterCount();

}  // namespace speak
