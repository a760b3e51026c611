#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

class Flat : public Renderer {
 public:
  std::string Formula(const ReadPart& reading, std::u16string_view) const override {
    std::u16string joined;
    for (const std::u16string& name : AllClips(reading)) {
      if (!joined.empty())
        joined += u',';
      joined += name;
    }
    return Utf8(joined) + "\n";
  }

  // One line per formula, after its place.
  std::string InBatch(const BatchEntry& entry, const ReadPart& reading) const override {
    return entry.formula.where + ": " + Formula(reading, entry.formula.text);
  }
};

}  // namespace

const Renderer& FlatOutput() {
  static const Flat output;
  return output;
}

}  // namespace speak
