// Which characters a formula may hold, for both input syntaxes: spaces and
// syntax characters are each syntax's own rules.
#pragma once

#include <string>

namespace speak {

// Letters that may name a function: Latin (with accents) and Greek.
bool IsFunctionLetter(char16_t c);

// Why a character can stand in no formula (a control character, an
// invisible one, a private-use one, ...), or nullptr when it may.
const char* CharacterRefusal(char16_t c);

// "U+2192": how a message names a character.
std::string CodePointName(char16_t c);

}  // namespace speak
