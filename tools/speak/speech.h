// The host's side of speaking a formula: order it, measure, give every
// measured slot a buffer of exactly the measured size, fill, then read the
// parts of every element in rising position, as the host plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula.h"
#include "host/speech.h"
#include "host_formula.h"

namespace speak {

// The exports the reader calls, bound by name (cdecl, as every export).
struct ModuleCalls {
  void(__cdecl* orderFormula)(void*) = nullptr;
  void(__cdecl* prepareSound)(void*) = nullptr;
  void(__cdecl* sound)(void*) = nullptr;
};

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

// One formula spoken: the host objects, the reading, and every place where
// the module left the protocol.
struct Speech {
  std::unique_ptr<HostFormula> formula;
  ReadPart reading;  // the top row, position 0
  std::vector<std::string> problems;
};

Speech SpeakFormula(const ModuleCalls& module, const Element& formula);

// Every part that received speech, depth first in reading order.
std::vector<const ReadPart*> SpokenParts(const ReadPart& reading);

// The clip names of a list; the empty names between doubled commas and
// after a trailing comma are left out.
std::vector<std::u16string> ClipNames(const std::u16string& list);

}  // namespace speak
