#include "reader/output/bank_marks.h"

#include "reader/text/text.h"

namespace speak {

std::vector<std::string> MarkLines(const MarksByPart& marks, const ReadPart* part) {
  std::vector<std::string> lines;
  for (const BankMark* mark : marks.Of(part)) {
    lines.push_back(std::string("! ") + ClassLabel(mark->context->limitClass) + ": " +
                    Utf8(mark->context->why) + "; Spanish: " + Utf8(mark->spanish) + " [" +
                    Utf8(mark->context->name) + "]");
  }
  return lines;
}

std::vector<std::string> MarkLines(const std::vector<BankMark>& marks, const ReadPart* part) {
  return MarkLines(MarksByPart(marks), part);
}

namespace {

std::string MarksField(const MarksByPart& marks, const ReadPart* part, bool teacher) {
  const std::vector<const BankMark*>& found = marks.Of(part);
  if (found.empty())
    return {};
  std::string out = ",\"bank\":[";
  for (std::size_t i = 0; i < found.size(); ++i) {
    const BankMark& mark = *found[i];
    const ContextEntry& context = *mark.context;
    out += i > 0 ? "," : "";
    out += "{\"clip\":" + JsonString(mark.clipName) + ",\"context\":" + JsonString(context.name) +
           ",\"class\":\"" + ClassCode(context.limitClass) +
           "\",\"why\":" + JsonString(context.why) + ",\"spanish\":" + JsonString(mark.spanish);
    if (teacher) {
      out += ",\"teacherWhy\":" + JsonString(context.teacherWhy) +
             ",\"teacherSays\":" + JsonString(context.teacherSays);
    }
    out += "}";
  }
  return out + "]";
}

}  // namespace

std::string MarksJsonField(const MarksByPart& marks, const ReadPart* part) {
  return MarksField(marks, part, false);
}

std::string MarksJsonField(const std::vector<BankMark>& marks, const ReadPart* part) {
  return MarksJsonField(MarksByPart(marks), part);
}

std::string TeacherMarksJsonField(const MarksByPart& marks, const ReadPart* part) {
  return MarksField(marks, part, true);
}

}  // namespace speak
