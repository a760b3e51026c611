#include "host/speech.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr char16_t kBufferCanary = 0xA5A5;
constexpr std::size_t kGuardCharacters = 8;

struct Buffer {
  const Object* object;
  SlotFields slot;
  std::int32_t measured;
  std::unique_ptr<char16_t[]> characters;
};

std::optional<std::size_t> OwnPosition(std::int32_t code) {
  const KindLayout* layout = LayoutOf(code);
  if (layout == nullptr || layout->ownOrder == 0)
    return std::nullopt;
  return layout->ownOrder;
}

// The slots of each kind, listed once per kind met: a formula of many
// objects asks for them once per changed field.
class SlotsByKind {
 public:
  const std::vector<SlotFields>& Of(const Object& object) {
    const auto known = slots_.find(object.kind());
    if (known != slots_.end())
      return known->second;
    return slots_.emplace(object.kind(), SlotsOf(object)).first->second;
  }

 private:
  std::map<std::int32_t, std::vector<SlotFields>> slots_;
};

bool IsSlotLength(const std::vector<SlotFields>& slots, std::size_t offset) {
  for (const SlotFields& slot : slots) {
    if (slot.length == offset)
      return true;
  }
  return false;
}

std::string Where(const Object& object, SlotName slot) {
  return object.label() + SlotSuffix(slot);
}

// The fields the measuring pass changed, without the slots' length fields.
std::vector<Change> NonLengthChanges(const Tree& tree, const Tree::CompactSnapshot& before) {
  SlotsByKind slots;
  return tree.ChangesSince(before, [&slots](const Object* object, std::size_t offset) {
    return object == nullptr || !IsSlotLength(slots.Of(*object), offset);
  });
}

// Exactly the measured characters, no terminator among them, and the
// terminator right after.
void CheckBuffer(const Buffer& buffer, std::int32_t lengthBeforeFill, SpeechResult& result) {
  const auto where = [&buffer] { return Where(*buffer.object, buffer.slot.name); };
  const char16_t* characters = buffer.characters.get();
  const std::size_t measuredText = static_cast<std::size_t>(buffer.measured) - 1;
  const std::size_t length = std::find(characters, characters + measuredText, u'\0') - characters;
  if (length != measuredText || characters[measuredText] != 0) {
    result.failures.push_back(where() + ": the filling pass did not write exactly the " +
                              std::to_string(measuredText) +
                              " measured characters and a terminator");
  }
  for (std::size_t k = 0; k < kGuardCharacters; ++k) {
    if (characters[buffer.measured + k] != kBufferCanary) {
      result.failures.push_back(where() + ": the filling pass wrote past the measured length");
      break;
    }
  }
  if (buffer.object->Int(buffer.slot.length) != lengthBeforeFill)
    result.failures.push_back(where() + ": the filling pass changed the measured length");
  if (std::all_of(characters, characters + buffer.measured,
                  [](char16_t c) { return c == kBufferCanary; })) {
    result.unwritten.insert({buffer.object, buffer.slot.name});
  }
  result.texts[{buffer.object, buffer.slot.name}] = std::u16string(characters, length);
}

}  // namespace

std::vector<SlotFields> SlotsOfKind(std::int32_t code) {
  std::vector<SlotFields> slots{
      {SlotName::Own, offsets::kSpeechText, offsets::kSpeechLength, OwnPosition(code)}};
  if (code == CodeOf(Kind::Bracket)) {
    slots.push_back({SlotName::Open, offsets::kOpenSpeechText, offsets::kOpenSpeechLength,
                     offsets::kBracketOpenOrder});
    slots.push_back({SlotName::Close, offsets::kCloseSpeechText, offsets::kCloseSpeechLength,
                     offsets::kBracketCloseOrder});
  }
  return slots;
}

const char* SlotSuffix(SlotName name) {
  switch (name) {
    case SlotName::Open:
      return "[open]";
    case SlotName::Close:
      return "[close]";
    default:
      return "";
  }
}

std::vector<Part> PartsInReadingOrder(const Object& element) {
  std::vector<Part> parts;
  if (element.kind() == CodeOf(Kind::Glyph))
    return parts;
  for (const SlotFields& slot : SlotsOf(element)) {
    if (slot.position)
      parts.push_back({element.Int(*slot.position), slot.name, nullptr});
  }
  const auto addChild = [&parts](void* child, std::size_t index) {
    std::int32_t order;
    std::memcpy(&order, static_cast<const std::uint8_t*>(child) + offsets::kOrder, sizeof order);
    parts.push_back({order, std::nullopt, child, index});
  };
  if (element.kind() == CodeOf(Kind::Row) || element.kind() == CodeOf(Kind::RowList)) {
    const std::int32_t count = element.Int(offsets::kRowItemCount);
    const auto* items = static_cast<void* const*>(element.Pointer(offsets::kRowItems));
    parts.reserve(parts.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i)
      addChild(items[i], static_cast<std::size_t>(i));
  } else if (const KindLayout* layout = LayoutOf(element.kind())) {
    for (std::size_t k = 0; k < layout->operandCount; ++k)
      addChild(element.Pointer(layout->operands[k].offset), k);
  }
  std::stable_sort(parts.begin(), parts.end(),
                   [](const Part& a, const Part& b) { return a.position < b.position; });
  return parts;
}

bool SpeechResult::Has(const Object& object, SlotName slot) const {
  return texts.count({&object, slot}) != 0;
}

std::u16string SpeechResult::Text(const Object& object, SlotName slot) const {
  auto found = texts.find({&object, slot});
  return found == texts.end() ? u"<none>" : found->second;
}

std::vector<std::string> SpeechResult::All() const {
  std::vector<std::string> all;
  for (const auto& [key, text] : texts)
    all.push_back(Where(*key.first, key.second) + "=" + Narrow(text));
  std::sort(all.begin(), all.end());
  return all;
}

SpeechResult Speak(const SpeechExports& module, Tree& tree, Object& row,
                   const std::function<void()>& betweenPasses) {
  SpeechResult result;
  const int forbiddenBefore = ForbiddenEntryCalls();

  {
    // Freed before the next snapshot: one copy of the objects at a time,
    // compact (a formula of a million glyphs is copied in a few words each).
    const Tree::CompactSnapshot beforeMeasure = tree.TakeCompact();
    module.PrepareSound(row.address());
    result.measureChanges = NonLengthChanges(tree, beforeMeasure);
  }

  // The host gives every measured slot a buffer of exactly the measured size,
  // followed by a guard that the filling pass must not touch.
  std::vector<Buffer> buffers;
  SlotsByKind slots;
  for (const auto& object : tree.objects()) {
    for (const SlotFields& slot : slots.Of(*object)) {
      const std::int32_t measured = object->Int(slot.length);
      if (measured == tree.UnmeasuredLength())
        continue;
      if (measured < 1) {
        result.failures.push_back(Where(*object, slot.name) + ": measured length " +
                                  std::to_string(measured));
        continue;
      }
      Buffer buffer{object.get(), slot, measured,
                    std::make_unique<char16_t[]>(measured + kGuardCharacters)};
      std::fill_n(buffer.characters.get(), measured + kGuardCharacters, kBufferCanary);
      object->SetPointer(slot.text, buffer.characters.get());
      buffers.push_back(std::move(buffer));
    }
  }

  if (betweenPasses)
    betweenPasses();
  std::vector<std::int32_t> lengthsBeforeFill;
  lengthsBeforeFill.reserve(buffers.size());
  for (const Buffer& buffer : buffers)
    lengthsBeforeFill.push_back(buffer.object->Int(buffer.slot.length));
  {
    const Tree::CompactSnapshot beforeFill = tree.TakeCompact();
    module.Sound(row.address());
    result.fillChanges = tree.ChangesSince(beforeFill);
  }

  // Each buffer given up once its text is taken.
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    CheckBuffer(buffers[i], lengthsBeforeFill[i], result);
    buffers[i].characters.reset();
  }
  if (ForbiddenEntryCalls() != forbiddenBefore)
    result.failures.push_back("the module called entry 0 of a host object's virtual table");
  return result;
}

}  // namespace host
