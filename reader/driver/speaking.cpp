#include "reader/driver/speaking.h"

#include <utility>

#include "reader/driver/console.h"
#include "reader/driver/statuses.h"
#include "reader/text/text.h"

namespace speak {

std::u16string JoinWords(const std::vector<std::u16string>& words) {
  std::u16string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0)
      joined += u' ';
    joined += words[i];
  }
  return joined;
}

std::optional<Element> ParseTyped(const std::u16string& input, bool lenient) {
  ParseResult parsed = ParseFormula(input, lenient);
  for (const LeftOutCharacter& left : parsed.leftOut) {
    const TextPlace place{1, DisplayWidth(std::u16string_view(input).substr(0, left.offset)) + 1};
    Console::Error("speak: left out " + left.name + " (" + PlaceText(place) + ")\n");
  }
  if (!parsed.ok) {
    Console::Error("speak: " + parsed.fault.message + "\n" +
                   CaretLines(input, static_cast<std::size_t>(parsed.fault.place.offset)));
    return std::nullopt;
  }
  if (parsed.formula.items.empty() && parsed.leftOut.empty()) {
    Console::Error("speak: " + FaultMessage(FaultCode::EmptyFormula) + "\n");
    return std::nullopt;
  }
  return std::move(parsed.formula);
}

Speech SpeakChecked(const LoadedModule& module, const Element& formula) {
  Speech speech = SpeakFormula(module.calls(), formula);
  if (!speech.problems.empty())
    throw ProtocolError{speech.problems};
  return speech;
}

}  // namespace speak
