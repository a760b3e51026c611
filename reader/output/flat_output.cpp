#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

class Flat : public Renderer {
 public:
  // Part by part, without a list of every clip first: a formula of a
  // million parts holds only its line.
  std::string Formula(const ReadPart& reading, std::u16string_view) const override {
    std::u16string joined;
    for (const ReadPart* part : SpokenParts(reading)) {
      for (const std::u16string& name : ClipNames(part->speech->list)) {
        if (!joined.empty())
          joined += u',';
        joined += name;
      }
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
