#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"

namespace speak {

namespace {

class Lines : public Renderer {
 public:
  std::string Formula(const ReadPart& reading, std::u16string_view input) const override {
    const PartLabels labels(reading, input);
    std::vector<std::pair<std::u16string, std::string>> lines;
    for (const ReadPart* part : SpokenParts(reading))
      lines.emplace_back(labels.Of(*part), ListText(*part->speech));
    return Columns(lines);
  }
};

}  // namespace

const Renderer& LinesOutput() {
  static const Lines output;
  return output;
}

}  // namespace speak
