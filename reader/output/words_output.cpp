#include <utility>

#include "reader/bank/bank_limits.h"
#include "reader/bank/script.h"
#include "reader/output/bank_marks.h"
#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

class Words : public Renderer {
 public:
  std::string Formula(const ReadPart& reading, std::u16string_view input) const override {
    const PartLabels labels(reading, input);
    const RecordingScript& script = RecordingScript::Spanish();
    const std::vector<BankMark> marks = BankMarks(reading);
    const MarksByPart marksByPart(marks);
    std::vector<std::pair<std::u16string, std::string>> lines;
    for (const ReadPart* part : SpokenParts(reading)) {
      const std::u16string words = SpokenWords(script, ClipNames(part->speech->list));
      lines.emplace_back(labels.Of(*part), words.empty() ? "(nothing)" : Utf8(words));
      for (std::string& mark : MarkLines(marksByPart, part))
        lines.emplace_back(u"", std::move(mark));
    }
    return Columns(lines) + "\n" + Utf8(SpokenWords(script, AllClips(reading))) + "\n";
  }
};

}  // namespace

const Renderer& WordsOutput() {
  static const Words output;
  return output;
}

}  // namespace speak
