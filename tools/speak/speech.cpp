#include "speech.h"

#include <algorithm>
#include <map>
#include <utility>

#include "text.h"

namespace speak {

namespace {

// One speech slot of a host object: its buffer pointer, its length and
// where its position is kept (none for a glyph, which is read where it
// stands).
struct SlotFields {
  PartKind kind;
  std::size_t text;
  std::size_t length;
  std::optional<std::size_t> position;
};

std::optional<std::size_t> OwnOrderOffset(Kind kind) {
  if (kind == Kind::Row)
    return layout::kRowOwnOrder;
  if (const KindLayout* structure = LayoutOf(kind))
    return structure->ownOrder;
  return std::nullopt;
}

std::vector<SlotFields> SlotsOf(const HostObject& object) {
  std::vector<SlotFields> slots{{PartKind::OwnList, layout::kSpeechText, layout::kSpeechLength,
                                 OwnOrderOffset(object.kind())}};
  if (object.kind() == Kind::Bracket) {
    slots.push_back({PartKind::OpeningList, layout::kOpenSpeechText, layout::kOpenSpeechLength,
                     layout::kOpenOrder});
    slots.push_back({PartKind::ClosingList, layout::kCloseSpeechText, layout::kCloseSpeechLength,
                     layout::kCloseOrder});
  }
  return slots;
}

const char* SlotName(PartKind kind) {
  switch (kind) {
    case PartKind::OpeningList:
      return "opening clip list";
    case PartKind::ClosingList:
      return "closing clip list";
    default:
      return "own clip list";
  }
}

std::string Describe(const HostNode& node) {
  return std::string(RoleName(node.role)) + " " + Utf8(Outline(*node.element));
}

// The buffers hold the measured characters and then a guard that the
// filling pass must leave alone.
constexpr char16_t kUnwritten = 0xFFFF;
constexpr std::size_t kGuardCharacters = 8;

struct Buffer {
  HostObject* object;
  SlotFields slot;
  std::int32_t measured;
  std::vector<char16_t> characters;
};

using SlotKey = std::pair<const HostObject*, PartKind>;

class Session {
 public:
  Session(const ModuleCalls& module, HostFormula& formula, std::vector<std::string>& problems)
      : module_(module), formula_(formula), problems_(problems) {}

  ReadPart Run() {
    const int entryCallsBefore = HostObject::HostEntryCalls();
    module_.orderFormula(formula_.top());
    module_.prepareSound(formula_.top());
    AllocateMeasuredSlots();
    module_.sound(formula_.top());
    ReadBackBuffers();
    if (HostObject::HostEntryCalls() != entryCallsBefore) {
      problems_.push_back("the module called entry 0 of a host object's virtual table");
    }
    return ReadElement(formula_.tree(), 0);
  }

 private:
  void AllocateMeasuredSlots() {
    for (const auto& object : formula_.objects()) {
      for (const SlotFields& slot : SlotsOf(*object)) {
        const std::int32_t measured = object->Int(slot.length);
        if (measured == 0)
          continue;  // not reached by the measuring pass
        if (measured < 0) {
          Problem(*object, slot, "measured length " + std::to_string(measured));
          continue;
        }
        Buffer buffer{object.get(), slot, measured, {}};
        buffer.characters.assign(static_cast<std::size_t>(measured) + kGuardCharacters, kUnwritten);
        object->SetPointer(slot.text, buffer.characters.data());
        buffers_.push_back(std::move(buffer));
      }
    }
  }

  void ReadBackBuffers() {
    for (const Buffer& buffer : buffers_) {
      const std::size_t textLength = static_cast<std::size_t>(buffer.measured) - 1;
      const std::vector<char16_t>& characters = buffer.characters;
      const auto terminator = std::find(characters.begin(), characters.end(), u'\0');
      if (terminator - characters.begin() != static_cast<std::ptrdiff_t>(textLength)) {
        Problem(*buffer.object, buffer.slot,
                "the filling pass did not write exactly the " + std::to_string(textLength) +
                    " measured characters and a terminator");
      }
      if (std::any_of(characters.begin() + buffer.measured, characters.end(),
                      [](char16_t c) { return c != kUnwritten; })) {
        Problem(*buffer.object, buffer.slot, "the filling pass wrote past the measured length");
      }
      if (buffer.object->Int(buffer.slot.length) != buffer.measured) {
        Problem(*buffer.object, buffer.slot, "the filling pass changed the measured length");
      }
      const std::size_t shown = std::min<std::size_t>(terminator - characters.begin(), textLength);
      texts_[{buffer.object, buffer.slot.kind}] = {true, std::u16string(characters.data(), shown)};
    }
  }

  SlotSpeech SpeechOf(const HostObject& object, PartKind slot) const {
    const auto found = texts_.find({&object, slot});
    return found == texts_.end() ? SlotSpeech{} : found->second;
  }

  ReadPart ReadElement(const HostNode& node, std::int32_t position) {
    ReadPart part{PartKind::Element, position, &node, std::nullopt, {}};
    const HostObject& object = *node.object;
    if (object.kind() == Kind::Glyph) {
      part.speech = SpeechOf(object, PartKind::OwnList);
      return part;
    }
    for (const SlotFields& slot : SlotsOf(object)) {
      part.parts.push_back(
          {slot.kind, object.Int(*slot.position), &node, SpeechOf(object, slot.kind), {}});
    }
    for (const HostNode& child : node.children) {
      part.parts.push_back(ReadElement(child, child.object->Int(layout::kOrder)));
    }
    CheckPositions(part);
    std::stable_sort(part.parts.begin(), part.parts.end(),
                     [](const ReadPart& a, const ReadPart& b) { return a.position < b.position; });
    return part;
  }

  void CheckPositions(const ReadPart& element) {
    std::map<std::int32_t, int> seen;
    for (const ReadPart& part : element.parts) {
      if (part.position == kUnnumbered) {
        problems_.push_back("the ordering gave no position to the " + PartName(part) + " of " +
                            Describe(*element.node));
      } else if (++seen[part.position] == 2) {
        problems_.push_back("two parts of " + Describe(*element.node) + " share position " +
                            std::to_string(part.position));
      }
    }
  }

  static std::string PartName(const ReadPart& part) {
    if (part.kind == PartKind::Element)
      return RoleName(part.node->role);
    return SlotName(part.kind);
  }

  void Problem(const HostObject& object, const SlotFields& slot, const std::string& what) {
    problems_.push_back(std::string(SlotName(slot.kind)) + " of a kind " +
                        std::to_string(object.KindCode()) + " element: " + what);
  }

  const ModuleCalls& module_;
  HostFormula& formula_;
  std::vector<std::string>& problems_;
  std::vector<Buffer> buffers_;
  std::map<SlotKey, SlotSpeech> texts_;
};

void CollectSpoken(const ReadPart& part, std::vector<const ReadPart*>& spoken) {
  if (part.speech && part.speech->spoken)
    spoken.push_back(&part);
  for (const ReadPart& inner : part.parts)
    CollectSpoken(inner, spoken);
}

}  // namespace

Speech SpeakFormula(const ModuleCalls& module, const Element& formula) {
  Speech speech;
  speech.formula = std::make_unique<HostFormula>(formula);
  speech.reading = Session(module, *speech.formula, speech.problems).Run();
  return speech;
}

std::vector<const ReadPart*> SpokenParts(const ReadPart& reading) {
  std::vector<const ReadPart*> spoken;
  CollectSpoken(reading, spoken);
  return spoken;
}

std::vector<std::u16string> ClipNames(const std::u16string& list) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(u',', start);
    if (comma == std::u16string::npos)
      comma = list.size();
    const std::u16string piece = list.substr(start, comma - start);
    // Every clip name holds a folder and a backslash: a piece without one is
    // the rest of a name whose stem holds a comma (the letter clip of ",").
    if (!piece.empty() && piece.find(u'\\') == std::u16string::npos && !names.empty()) {
      names.back() += u',' + piece;
    } else if (!piece.empty()) {
      names.push_back(piece);
    }
    start = comma + 1;
  }
  return names;
}

}  // namespace speak
