#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

void TreePart(const ReadPart& part, std::u16string_view input, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  if (depth > 0)
    out += std::to_string(part.position) + " ";
  if (part.kind != PartKind::Element) {
    out += std::string(SlotWord(part.kind)) + ": " + ListText(*part.speech) + "\n";
    return;
  }
  out += Utf8(PartLabels::Plain(part, input)) + " [kind " + std::to_string(KindCode(part)) + "]";
  if (part.speech)
    out += ": " + ListText(*part.speech);
  out += "\n";
  for (const ReadPart& inner : part.parts)
    TreePart(inner, input, depth + 1, out);
}

class Tree : public Renderer {
 public:
  std::string Formula(const ReadPart& reading, std::u16string_view input) const override {
    std::string out;
    TreePart(reading, input, 0, out);
    return out;
  }
};

}  // namespace

const Renderer& TreeOutput() {
  static const Tree output;
  return output;
}

}  // namespace speak
