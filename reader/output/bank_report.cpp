#include "reader/output/bank_report.h"

#include <algorithm>
#include <memory>
#include <set>

#include "reader/bank/script.h"
#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// "1 formula", "2 formulas".
std::string Formulas(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " formula" : " formulas");
}

std::string Right(std::size_t count, std::size_t width) {
  const std::string text = std::to_string(count);
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

}  // namespace

void BankReport::Add(const std::string& where, std::u16string_view formula,
                     const ReadPart& reading) {
  ++read_;
  const std::vector<BankMark> marks = BankMarks(reading);
  counts_.Add(marks);
  if (marks.empty())
    return;
  std::set<std::u16string> names;
  const PartLabels labels(reading, formula);
  for (const BankMark& mark : marks) {
    if (!names.insert(mark.context->name).second)
      continue;
    Cause& cause = causes_[mark.context->name];
    cause.context = mark.context;
    if (cause.formulas++ > 0)
      continue;
    cause.example = {where, std::u16string(formula), labels.Of(*mark.part),
                     SpokenWords(RecordingScript::Spanish(), ClipNames(mark.part->speech->list)),
                     mark.spanish};
  }
  ++together_[std::vector<std::u16string>(names.begin(), names.end())];
}

std::string BankReport::RenderCauses(LimitClass limitClass) const {
  std::vector<const Cause*> causes;
  for (const auto& entry : causes_) {
    if (entry.second.context->limitClass == limitClass)
      causes.push_back(&entry.second);
  }
  if (causes.empty())
    return {};
  std::stable_sort(causes.begin(), causes.end(),
                   [](const Cause* a, const Cause* b) { return a->formulas > b->formulas; });
  std::string out = std::string(limitClass == LimitClass::Value ? "Different value" : "Unnatural") +
                    ", by cause:\n";
  for (const Cause* cause : causes) {
    const Example& example = cause->example;
    out += "  " + Utf8(cause->context->name) + ": " + Formulas(cause->formulas) + "\n";
    out += "    " + Utf8(cause->context->why) + "\n";
    out += "    e.g. " + (example.where.empty() ? "" : example.where + ": ") +
           Utf8(example.formula) + "\n";
    out += "      " + Utf8(example.part) + "  " + Utf8(example.heard) + "\n";
    out += "      Spanish: " + Utf8(example.spanish) + "\n";
  }
  return out + "\n";
}

std::string BankReport::Render() const {
  const std::size_t marked = counts_.value + counts_.unnatural;
  const std::size_t width = std::to_string(read_).size();
  std::string out = "Bank limits over " + Formulas(read_) + " spoken";
  out += refused_ > 0 ? " (" + std::to_string(refused_) + " refused):\n" : ":\n";
  out += "  " + Right(counts_.value, width) + " heard with a different value\n";
  out += "  " + Right(counts_.unnatural, width) + " heard unnaturally, but understood\n";
  out += "  " + Right(read_ - marked, width) + " with no part marked\n\n";
  if (causes_.empty())
    return out;
  out += "(A formula counts under each of its causes.)\n";
  out += RenderCauses(LimitClass::Value) + RenderCauses(LimitClass::Unnatural);
  std::vector<std::pair<std::vector<std::u16string>, std::size_t>> together(together_.begin(),
                                                                            together_.end());
  std::stable_sort(together.begin(), together.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  out += "Causes together (formulas):\n";
  for (const auto& [names, count] : together) {
    std::string listed;
    for (const std::u16string& name : names)
      listed += (listed.empty() ? "" : ", ") + Utf8(name);
    out += "  " + Right(count, width) + "  " + listed + "\n";
  }
  return out;
}

namespace {

class BankLimits : public Renderer {
 public:
  // A formula alone: the report over it.
  std::string Formula(const ReadPart& reading, std::u16string_view input) const override {
    BankReport report;
    report.Add({}, input, reading);
    return report.Render();
  }

  std::unique_ptr<RunReport> NewReport() const override { return std::make_unique<BankReport>(); }
};

}  // namespace

const Renderer& BankLimitsOutput() {
  static const BankLimits output;
  return output;
}

}  // namespace speak
