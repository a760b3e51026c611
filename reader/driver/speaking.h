// What the commands that speak a formula share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reader/module/module_loader.h"
#include "reader/module/speech.h"
#include "reader/syntax/latex_parser.h"

namespace speak {

// The formula words of the command line, joined with single spaces.
std::u16string JoinWords(const std::vector<std::u16string>& words);

// A typed formula parsed, or nothing when it is refused (an empty one too):
// the fault, the formula and a caret under the place are on standard error
// then. With `lenient`, each character without words is left out and named
// on standard error.
std::optional<Element> ParseTyped(const std::u16string& input, bool lenient = false);

// The formula spoken through the module. Throws ProtocolError when the
// module left the protocol.
Speech SpeakChecked(const LoadedModule& module, const Element& formula);

}  // namespace speak
