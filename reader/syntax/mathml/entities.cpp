#include "reader/syntax/mathml/entities.h"

#include <algorithm>
#include <iterator>

namespace speak {

namespace {

struct NamedReference {
  std::string_view name;
  std::u16string_view characters;
};

constexpr NamedReference kNamedReferences[] = {
#include "reader/syntax/mathml/mathml_entities.inc"
};

}  // namespace

std::optional<std::u16string_view> NamedCharacters(std::string_view name) {
  const auto found = std::lower_bound(
      std::begin(kNamedReferences), std::end(kNamedReferences), name,
      [](const NamedReference& entry, std::string_view key) { return entry.name < key; });
  if (found == std::end(kNamedReferences) || found->name != name)
    return std::nullopt;
  return found->characters;
}

std::size_t NamedCharacterCount() {
  return std::size(kNamedReferences);
}

}  // namespace speak
