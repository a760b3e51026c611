// The reading of a formula: the parts of every element in the order the host
// plays them, each with what the module stored for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/module/host_formula.h"

namespace speak {

enum class PartKind {
  Element,      // a child element (a glyph carries its own clip list)
  OwnList,      // the element's own clip list
  OpeningList,  // a bracket's opening clip list
  ClosingList,  // a bracket's closing clip list
};

// "own", "open" or "close": how the reader names a clip-list part.
const char* SlotWord(PartKind kind);

// What one speech slot received: nothing (the measuring pass did not reach
// it) or a clip list, possibly empty.
struct SlotSpeech {
  bool spoken = false;
  std::u16string list;
};

// One part of an element, in reading order. An Element part lists the
// parts of that element in rising position; a glyph's own clip list is read
// where the glyph stands, so a glyph part carries its speech itself.
struct ReadPart {
  PartKind kind = PartKind::Element;
  std::int32_t position = 0;  // among the parts of the parent element
  const HostNode* node = nullptr;
  std::optional<SlotSpeech> speech;  // slots and glyphs
  std::vector<ReadPart> parts;       // structured elements and rows
};

// Every part that received speech, depth first in reading order.
std::vector<const ReadPart*> SpokenParts(const ReadPart& reading);

// How many parts (slots and glyphs) the module stored nothing for.
std::size_t SilentParts(const ReadPart& reading);

// The clip names of a list; the empty names between doubled commas and
// after a trailing comma are left out.
std::vector<std::u16string> ClipNames(const std::u16string& list);

}  // namespace speak
