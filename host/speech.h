// The host's side of the two speech passes: PrepareSound, a buffer of
// exactly the measured size (and a guard behind it) for every measured slot,
// Sound, then the texts read back. Every departure from the protocol is
// recorded as a failure.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/module.h"
#include "host/objects.h"
#include "host/text.h"

namespace host {

enum class SlotName { Own, Open, Close };

// Where a slot's text pointer, length field and position lie in an object.
struct SlotFields {
  SlotName name;
  std::size_t text;
  std::size_t length;
  std::optional<std::size_t> position;  // none: a glyph is read where it stands
};

// The speech slots of an object of `kind`: its own, and a bracket's opening
// and closing.
std::vector<SlotFields> SlotsOfKind(std::int32_t code);
inline std::vector<SlotFields> SlotsOf(const Object& object) {
  return SlotsOfKind(object.kind());
}
// "" for an object's own slot, "[open]" and "[close]" for a bracket's others.
const char* SlotSuffix(SlotName name);

using SlotKey = std::pair<const Object*, SlotName>;

struct SpeechResult {
  // Texts by object and slot: only the slots that the measuring pass set.
  std::map<SlotKey, std::u16string> texts;
  // Fields of host objects that each pass changed, other than the length
  // fields of measured slots and the buffers.
  std::vector<Change> measureChanges;
  std::vector<Change> fillChanges;
  std::vector<std::string> failures;
  // Measured slots whose buffer the filling pass left entirely as handed out.
  std::set<SlotKey> unwritten;

  bool Has(const Object& object, SlotName slot = SlotName::Own) const;
  // The text of a slot, or "<none>" when the slot was not measured.
  std::u16string Text(const Object& object, SlotName slot = SlotName::Own) const;
  // Every measured slot as "label[slot]=text", sorted, for whole-tree checks.
  std::vector<std::string> All() const;
};

// Speaks `row` of `tree`: a slot counts as measured when its length field no
// longer holds the tree's unmeasured mark. `betweenPasses`, when given, runs
// after the buffers are handed out and before the filling pass (what it
// changes is not counted as the pass's).
SpeechResult Speak(const SpeechExports& module, Tree& tree, Object& row,
                   const std::function<void()>& betweenPasses = {});

// One part of an element as the host plays it: one of the element's own clip
// lists, or a child element, at its position.
struct Part {
  std::int32_t position;
  std::optional<SlotName> slot;  // the element's own clip list
  void* child = nullptr;         // otherwise the child element
  std::size_t index = 0;         // the child's place among the items or operands
};

// The parts of `element` in the order the host plays them after both passes:
// rising position, equal positions as listed (the element's own lists first,
// then its children). The children are a row's items, or a structured kind's
// operands by its layout (host/layout.h), each at its `order`; an own list
// is at its kind's position field. A glyph has no parts: its own list is
// played where the glyph stands.
std::vector<Part> PartsInReadingOrder(const Object& element);

}  // namespace host
