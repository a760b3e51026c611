#include "reader/module/speech.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "reader/text/text.h"

namespace speak {

namespace {

PartKind PartOf(host::SlotName slot) {
  return slot == host::SlotName::Open    ? PartKind::OpeningList
         : slot == host::SlotName::Close ? PartKind::ClosingList
                                         : PartKind::OwnList;
}

std::string Describe(const HostNode& node) {
  return std::string(RoleName(node.role)) + " " + Utf8(Outline(*node.element));
}

// Orders the formula, runs the two speech passes through the host library's
// driver, then reads the parts of every element in rising position.
class Session {
 public:
  Session(const ModuleCalls& module, HostFormula& formula, std::vector<std::string>& problems)
      : module_(module), formula_(formula), problems_(problems) {}

  ReadPart Run() {
    module_.orderFormula(formula_.top().address());
    speech_ = host::Speak(host::SpeechExports{module_.prepareSound, module_.sound},
                          formula_.objects(), formula_.top());
    for (const std::string& failure : speech_.failures)
      problems_.push_back(failure);
    return ReadElement(formula_.tree(), 0);
  }

 private:
  // Each slot's text is taken once, into the reading.
  SlotSpeech SpeechOf(const host::Object& object, host::SlotName slot) {
    const auto found = speech_.texts.find({&object, slot});
    if (found == speech_.texts.end())
      return SlotSpeech{};
    SlotSpeech speech{true, std::move(found->second)};
    speech_.texts.erase(found);
    return speech;
  }

  ReadPart ReadElement(const HostNode& node, std::int32_t position) {
    ReadPart part{PartKind::Element, position, &node, std::nullopt, {}};
    const host::Object& object = *node.object;
    if (object.kind() == host::CodeOf(host::Kind::Glyph)) {
      part.speech = SpeechOf(object, host::SlotName::Own);
      return part;
    }
    const std::vector<host::Part> inners = host::PartsInReadingOrder(object);
    part.parts.reserve(inners.size());
    for (const host::Part& inner : inners) {
      if (inner.slot) {
        part.parts.push_back(
            {PartOf(*inner.slot), inner.position, &node, SpeechOf(object, *inner.slot), {}});
      } else {
        part.parts.push_back(ReadElement(ChildAt(node, inner), inner.position));
      }
    }
    CheckPositions(part);
    return part;
  }

  // The node of a child part: the element's children are built in the
  // order of its items or operands, so the part's index finds it at once.
  static const HostNode& ChildAt(const HostNode& node, const host::Part& part) {
    if (part.index >= node.children.size() ||
        node.children[part.index].object->address() != part.child)
      throw std::logic_error("a part that the reader did not build");
    return node.children[part.index];
  }

  // Positions sorted once: a row of a million parts is checked in
  // n log n, without a node per part.
  void CheckPositions(const ReadPart& element) {
    std::vector<std::int32_t> positions;
    positions.reserve(element.parts.size());
    for (const ReadPart& part : element.parts) {
      if (part.position == host::kUnnumbered) {
        problems_.push_back("the ordering gave no position to the " + PartName(part) + " of " +
                            Describe(*element.node));
      } else {
        positions.push_back(part.position);
      }
    }
    std::sort(positions.begin(), positions.end());
    for (std::size_t i = 1; i < positions.size(); ++i) {
      if (positions[i] == positions[i - 1] && (i < 2 || positions[i - 2] != positions[i])) {
        problems_.push_back("two parts of " + Describe(*element.node) + " share position " +
                            std::to_string(positions[i]));
      }
    }
  }

  static std::string PartName(const ReadPart& part) {
    if (part.kind == PartKind::Element)
      return RoleName(part.node->role);
    return std::string(SlotWord(part.kind)) + " clip list";
  }

  const ModuleCalls& module_;
  HostFormula& formula_;
  std::vector<std::string>& problems_;
  host::SpeechResult speech_;
};

}  // namespace

Speech SpeakFormula(const ModuleCalls& module, const Element& formula) {
  Speech speech;
  speech.formula = std::make_unique<HostFormula>(formula);
  speech.reading = Session(module, *speech.formula, speech.problems).Run();
  return speech;
}

}  // namespace speak
