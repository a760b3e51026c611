#include "reader/output/bank_marks.h"

#include "reader/text/text.h"

namespace speak {

std::vector<std::string> MarkLines(const std::vector<BankMark>& marks, const ReadPart* part) {
  std::vector<std::string> lines;
  for (const BankMark* mark : MarksOf(marks, part)) {
    lines.push_back(std::string("! ") + ClassLabel(mark->context->limitClass) + ": " +
                    Utf8(mark->context->why) + "; Spanish: " + Utf8(mark->spanish) + " [" +
                    Utf8(mark->context->name) + "]");
  }
  return lines;
}

std::string MarksJsonField(const std::vector<BankMark>& marks, const ReadPart* part) {
  const std::vector<const BankMark*> found = MarksOf(marks, part);
  if (found.empty())
    return {};
  std::string out = ",\"bank\":[";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const BankMark& mark = *found[i];
    out += i > 0 ? "," : "";
    out += "{\"clip\":" + JsonString(mark.clipName) +
           ",\"context\":" + JsonString(mark.context->name) + ",\"class\":\"" +
           ClassCode(mark.context->limitClass) + "\",\"why\":" + JsonString(mark.context->why) +
           ",\"spanish\":" + JsonString(mark.spanish) + "}";
  }
  return out + "]";
}

}  // namespace speak
