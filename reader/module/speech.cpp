#include "reader/module/speech.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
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
    IndexChildren(formula_.tree());
    module_.orderFormula(formula_.top().address());
    speech_ = host::Speak(host::SpeechExports{module_.prepareSound, module_.sound},
                          formula_.objects(), formula_.top());
    for (const std::string& failure : speech_.failures)
      problems_.push_back(failure);
    return ReadElement(formula_.tree(), 0);
  }

 private:
  SlotSpeech SpeechOf(const host::Object& object, host::SlotName slot) const {
    const auto found = speech_.texts.find({&object, slot});
    return found == speech_.texts.end() ? SlotSpeech{} : SlotSpeech{true, found->second};
  }

  ReadPart ReadElement(const HostNode& node, std::int32_t position) {
    ReadPart part{PartKind::Element, position, &node, std::nullopt, {}};
    const host::Object& object = *node.object;
    if (object.kind() == host::CodeOf(host::Kind::Glyph)) {
      part.speech = SpeechOf(object, host::SlotName::Own);
      return part;
    }
    for (const host::Part& inner : host::PartsInReadingOrder(object)) {
      if (inner.slot) {
        part.parts.push_back(
            {PartOf(*inner.slot), inner.position, &node, SpeechOf(object, *inner.slot), {}});
      } else {
        part.parts.push_back(ReadElement(ChildAt(node, inner.child), inner.position));
      }
    }
    CheckPositions(part);
    return part;
  }

  // Every element's node by its host object, with its parent: a part is
  // found at once however many parts its element has.
  void IndexChildren(const HostNode& root) {
    std::vector<const HostNode*> open{&root};
    while (!open.empty()) {
      const HostNode* node = open.back();
      open.pop_back();
      for (const HostNode& child : node->children) {
        children_[child.object->address()] = {&child, node};
        open.push_back(&child);
      }
    }
  }

  const HostNode& ChildAt(const HostNode& node, const void* address) const {
    const auto found = children_.find(address);
    if (found == children_.end() || found->second.parent != &node)
      throw std::logic_error("a part that the reader did not build");
    return *found->second.child;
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

  struct ChildOf {
    const HostNode* child;
    const HostNode* parent;
  };

  const ModuleCalls& module_;
  HostFormula& formula_;
  std::vector<std::string>& problems_;
  host::SpeechResult speech_;
  std::unordered_map<const void*, ChildOf> children_;
};

}  // namespace

Speech SpeakFormula(const ModuleCalls& module, const Element& formula) {
  Speech speech;
  speech.formula = std::make_unique<HostFormula>(formula);
  speech.reading = Session(module, *speech.formula, speech.problems).Run();
  return speech;
}

}  // namespace speak
