#include "speech_protocol.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr SlotFields kOwn{SlotName::Own, offsets::kSpeechText, offsets::kSpeechLength};
constexpr SlotFields kOpen{SlotName::Open, offsets::kOpenSpeechText, offsets::kOpenSpeechLength};
constexpr SlotFields kClose{SlotName::Close, offsets::kCloseSpeechText,
                            offsets::kCloseSpeechLength};

constexpr char16_t kBufferCanary = 0xA5A5;
constexpr std::size_t kGuardCharacters = 8;

struct Buffer {
  const Object* object;
  SlotFields slot;
  std::int32_t measured;
  std::unique_ptr<char16_t[]> characters;
};

bool IsSlotLength(const Object& object, std::size_t offset) {
  for (const SlotFields& slot : SlotsOf(object)) {
    if (slot.length == offset)
      return true;
  }
  return false;
}

}  // namespace

std::vector<SlotFields> SlotsOf(const Object& object) {
  if (object.kind() == kinds::kBracket)
    return {kOwn, kOpen, kClose};
  return {kOwn};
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

std::string Narrow(const std::u16string& text) {
  return Utf8(text);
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
  for (const auto& [key, text] : texts) {
    all.push_back(key.first->label() + SlotSuffix(key.second) + "=" + Narrow(text));
  }
  std::sort(all.begin(), all.end());
  return all;
}

SpeechResult Speak(TutorLang& module, Tree& tree, Object& row,
                   const std::function<void()>& betweenPasses) {
  SpeechResult result;

  const Tree::Snapshot beforeMeasure = tree.Take();
  module.PrepareSound(row.address());
  for (const Change& change : tree.ChangesSince(beforeMeasure)) {
    bool isLength = false;
    for (const auto& object : tree.objects()) {
      if (object->label() == change.label && IsSlotLength(*object, change.offset))
        isLength = true;
    }
    if (!isLength)
      result.measureChanges.push_back(change);
  }

  // The host gives every measured slot a buffer of exactly the measured size,
  // followed by a guard that the filling pass must not touch.
  std::vector<Buffer> buffers;
  for (const auto& object : tree.objects()) {
    for (const SlotFields& slot : SlotsOf(*object)) {
      const std::int32_t measured = object->Int(slot.length);
      if (measured == kCanaryWord)
        continue;
      if (measured < 1) {
        result.failures.push_back(object->label() + SlotSuffix(slot.name) + ": measured length " +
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
  const Tree::Snapshot beforeFill = tree.Take();
  module.Sound(row.address());
  result.fillChanges = tree.ChangesSince(beforeFill);

  for (const Buffer& buffer : buffers) {
    const std::string where = buffer.object->label() + SlotSuffix(buffer.slot.name);
    const char16_t* characters = buffer.characters.get();
    const std::size_t measuredText = static_cast<std::size_t>(buffer.measured) - 1;
    std::size_t length = 0;
    while (length < measuredText && characters[length] != 0 &&
           characters[length] != kBufferCanary) {
      ++length;
    }
    if (length != measuredText || characters[length] != 0) {
      result.failures.push_back(where + ": the filling pass did not write exactly the measured " +
                                std::to_string(measuredText) + " characters and a terminator");
    }
    for (std::size_t k = 0; k < kGuardCharacters; ++k) {
      if (characters[buffer.measured + k] != kBufferCanary) {
        result.failures.push_back(where + ": written past the measured length");
        break;
      }
    }
    if (std::all_of(characters, characters + buffer.measured,
                    [](char16_t c) { return c == kBufferCanary; })) {
      result.unwritten.insert({buffer.object, buffer.slot.name});
    }
    result.texts[{buffer.object, buffer.slot.name}] = std::u16string(characters, length);
  }
  return result;
}

}  // namespace host
