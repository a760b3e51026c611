#include "reader/bank/bank_limits.h"
#include "reader/bank/script.h"
#include "reader/output/bank_marks.h"
#include "reader/output/part_labels.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

std::string JsonList(const SlotSpeech& speech) {
  std::string out = "\"spoken\":" + std::string(speech.spoken ? "true" : "false");
  if (!speech.spoken)
    return out;
  out += ",\"list\":" + JsonString(speech.list) + ",\"clips\":[";
  const std::vector<std::u16string> names = ClipNames(speech.list);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      out += ',';
    out += JsonString(names[i]);
  }
  out += "],\"words\":[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      out += ',';
    out += JsonString(WordsOrName(RecordingScript::Spanish(), names[i]));
  }
  return out + "]";
}

// The element's fields; a part that speaks a run of digits as one number
// (or list) names the run, as the other outputs label it.
std::string JsonElementFields(const ReadPart& part, std::u16string_view input,
                              const PartLabels& labels) {
  std::string out = "\"element\":" + JsonString(Utf16(RoleName(part.node->role)));
  out += ",\"kind\":" + std::to_string(KindCode(part));
  out += ",\"source\":" + JsonString(ElementText(*part.node, input));
  if (const std::u16string* run = labels.RunOf(part))
    out += ",\"run\":" + JsonString(*run);
  return out;
}

void JsonTree(const ReadPart& part, std::u16string_view input, const PartLabels& labels,
              std::string& out) {
  out += "{\"position\":" + std::to_string(part.position) + ",";
  if (part.kind != PartKind::Element) {
    out += "\"slot\":\"" + std::string(SlotWord(part.kind)) + "\"," + JsonList(*part.speech) + "}";
    return;
  }
  out += JsonElementFields(part, input, labels);
  if (part.speech)
    out += "," + JsonList(*part.speech);
  if (!part.speech) {
    out += ",\"parts\":[";
    for (std::size_t i = 0; i < part.parts.size(); ++i) {
      if (i > 0)
        out += ',';
      JsonTree(part.parts[i], input, labels, out);
    }
    out += "]";
  }
  out += "}";
}

// The spoken parts with the positions that lead to them from the top row.
struct PathPart {
  std::vector<std::int32_t> path;
  const ReadPart* part;
};

void CollectPaths(const ReadPart& part, std::vector<std::int32_t>& path,
                  std::vector<PathPart>& out) {
  if (part.speech && part.speech->spoken)
    out.push_back({path, &part});
  for (const ReadPart& inner : part.parts) {
    path.push_back(inner.position);
    CollectPaths(inner, path, out);
    path.pop_back();
  }
}

// The JSON document; `newline` breaks it into lines for people, or is empty
// for JSON Lines.
std::string JsonDocument(const ReadPart& reading, std::u16string_view input,
                         std::string_view leadingFields, const char* newline) {
  std::string out = "{" + std::string(leadingFields) + "\"formula\":" + JsonString(input) + "," +
                    newline + "\"parts\":[";
  const PartLabels labels(reading, input);
  std::vector<std::int32_t> path;
  std::vector<PathPart> spoken;
  CollectPaths(reading, path, spoken);
  const std::vector<BankMark> marks = BankMarks(reading);
  const MarksByPart marksByPart(marks);
  for (std::size_t i = 0; i < spoken.size(); ++i) {
    const ReadPart& part = *spoken[i].part;
    out += i > 0 ? "," : "";
    out += *newline != 0 ? "\n " : "";
    out += "{\"path\":[";
    for (std::size_t k = 0; k < spoken[i].path.size(); ++k) {
      out += (k > 0 ? "," : "") + std::to_string(spoken[i].path[k]);
    }
    out += "]," + JsonElementFields(part, input, labels);
    out += ",\"slot\":\"" + std::string(SlotWord(part.kind)) + "\"," + JsonList(*part.speech) +
           MarksJsonField(marksByPart, &part) + "}";
  }
  out += std::string("],") + newline +
         "\"heard\":" + JsonString(SpokenWords(RecordingScript::Spanish(), AllClips(reading)));
  out += std::string(",") + newline + "\"tree\":";
  JsonTree(reading, input, labels, out);
  return out + "}\n";
}

std::string PlaceObject(const TextPlace& place) {
  return "{\"line\":" + std::to_string(place.line) + ",\"column\":" + std::to_string(place.column) +
         "}";
}

// The fields that open a formula's JSON line: where it stands, and what
// --lenient left out of it.
std::string PlaceFields(const BatchEntry& entry) {
  const BatchFormula& formula = entry.formula;
  std::string out = entry.mathml ? "\"math\":" + std::to_string(formula.number) +
                                       ",\"where\":" + JsonString(Utf16(formula.where)) + ","
                                 : "\"line\":" + std::to_string(formula.number) + ",";
  if (!formula.dropped.empty()) {
    out += "\"leftOut\":[";
    for (std::size_t i = 0; i < formula.dropped.size(); ++i) {
      const DroppedConstruct& dropped = formula.dropped[i];
      out += (i > 0 ? ",{" : "{") + std::string("\"construct\":") +
             JsonString(Utf16(dropped.name)) + ",\"at\":" + PlaceObject(dropped.place) + "}";
    }
    out += "],";
  }
  return out;
}

class Json : public Renderer {
 public:
  std::string Formula(const ReadPart& reading, std::u16string_view input) const override {
    return JsonDocument(reading, input, {}, "\n");
  }

  // JSON Lines: each document on one line, its place first.
  std::string InBatch(const BatchEntry& entry, const ReadPart& reading) const override {
    return JsonDocument(reading, entry.formula.text, PlaceFields(entry), "");
  }

  // A refused formula has its line too, with the fault's message, its code
  // and its place.
  std::string RefusedInBatch(const BatchEntry& entry) const override {
    const Fault& fault = entry.formula.fault;
    return "{" + PlaceFields(entry) + "\"formula\":" + JsonString(entry.formula.text) +
           ",\"error\":" + JsonString(Utf16(fault.message)) + ",\"code\":\"" +
           std::string(FaultName(fault.code)) + "\",\"at\":" + PlaceObject(fault.place.at) + "}\n";
  }

  // The input's own fault, the last line: no formula's place, "input"
  // instead; "at" where the input has a line to show.
  std::string InputRefused(const Fault& fault) const override {
    std::string out = "{\"input\":\"refused\",\"error\":" + JsonString(Utf16(fault.message)) +
                      ",\"code\":\"" + std::string(FaultName(fault.code)) + "\"";
    if (fault.place.at.line != 0)
      out += ",\"at\":" + PlaceObject(fault.place.at);
    return out + "}\n";
  }
};

}  // namespace

const Renderer& JsonOutput() {
  static const Json output;
  return output;
}

}  // namespace speak
