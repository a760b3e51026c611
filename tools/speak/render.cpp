#include "render.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "script.h"
#include "text.h"

namespace speak {

namespace {

constexpr std::size_t kLabelColumnLimit = 28;

std::u16string SourceOf(const Element& element, Span span, std::u16string_view input) {
  if (span.end > span.begin && span.end <= input.size()) {
    return std::u16string(input.substr(span.begin, span.end - span.begin));
  }
  return Outline(element);
}

std::u16string ElementText(const HostNode& node, std::u16string_view input) {
  const Element& element = *node.element;
  if (element.kind == Kind::Glyph)
    return std::u16string(1, element.glyph);
  return SourceOf(element, element.source, input);
}

// "glyph x", "power ^2", "numerator 1", "bracket \left(", "bracket \right)".
std::u16string PartLabel(const ReadPart& part, std::u16string_view input) {
  std::u16string label = Utf16(RoleName(part.node->role));
  label += u' ';
  const Element& element = *part.node->element;
  if (part.kind == PartKind::OpeningList) {
    label += SourceOf(element, element.open, input);
  } else if (part.kind == PartKind::ClosingList) {
    label += SourceOf(element, element.close, input);
  } else {
    label += ElementText(*part.node, input);
  }
  return label;
}

std::string ListText(const SlotSpeech& speech) {
  if (!speech.spoken)
    return "(silent)";
  if (speech.list.empty())
    return "(empty)";
  return Utf8(speech.list);
}

std::int32_t KindCode(const ReadPart& part) {
  return part.node->object->kind();
}

void RenderTreePart(const ReadPart& part, std::u16string_view input, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
  if (depth > 0)
    out += std::to_string(part.position) + " ";
  if (part.kind != PartKind::Element) {
    out += std::string(SlotWord(part.kind)) + ": " + ListText(*part.speech) + "\n";
    return;
  }
  out += Utf8(PartLabel(part, input)) + " [kind " + std::to_string(KindCode(part)) + "]";
  if (part.speech)
    out += ": " + ListText(*part.speech);
  out += "\n";
  for (const ReadPart& inner : part.parts)
    RenderTreePart(inner, input, depth + 1, out);
}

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

// Every clip name of the spoken parts, in reading order.
std::vector<std::u16string> AllClips(const ReadPart& reading) {
  std::vector<std::u16string> clips;
  for (const ReadPart* part : SpokenParts(reading)) {
    for (const std::u16string& name : ClipNames(part->speech->list))
      clips.push_back(name);
  }
  return clips;
}

// Labels in one column, then `texts`, one line each.
std::string Columns(const std::vector<std::pair<std::u16string, std::string>>& lines) {
  std::size_t width = 0;
  for (const auto& line : lines)
    width = std::max(width, std::min(DisplayWidth(line.first), kLabelColumnLimit));
  std::string out;
  for (const auto& [label, text] : lines) {
    const std::size_t labelWidth = DisplayWidth(label);
    out += Utf8(label) + std::string(labelWidth < width ? width - labelWidth : 0, ' ') + "  " +
           text + "\n";
  }
  return out;
}

std::string JsonElementFields(const ReadPart& part, std::u16string_view input) {
  std::string out = "\"element\":" + JsonString(Utf16(RoleName(part.node->role)));
  out += ",\"kind\":" + std::to_string(KindCode(part));
  out += ",\"source\":" + JsonString(ElementText(*part.node, input));
  return out;
}

void RenderJsonTree(const ReadPart& part, std::u16string_view input, std::string& out) {
  out += "{\"position\":" + std::to_string(part.position) + ",";
  if (part.kind != PartKind::Element) {
    out += "\"slot\":\"" + std::string(SlotWord(part.kind)) + "\"," + JsonList(*part.speech) + "}";
    return;
  }
  out += JsonElementFields(part, input);
  if (part.speech)
    out += "," + JsonList(*part.speech);
  if (!part.speech) {
    out += ",\"parts\":[";
    for (std::size_t i = 0; i < part.parts.size(); ++i) {
      if (i > 0)
        out += ',';
      RenderJsonTree(part.parts[i], input, out);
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

bool IsNumberGlyph(const ReadPart& part) {
  if (part.kind != PartKind::Element || part.node->element->kind != Kind::Glyph)
    return false;
  const char16_t c = part.node->element->glyph;
  return (c >= u'0' && c <= u'9') || c == u',';
}

// The module reads a run of digit and comma glyphs as one number (or list)
// and gives the whole reading to the run's last glyph, the others nothing:
// that glyph's label is the run, "number 1000000", "list 1,5,7".
void CollectRunLabels(const ReadPart& part, std::map<const ReadPart*, std::u16string>& labels) {
  std::u16string run;
  for (const ReadPart& inner : part.parts) {
    if (!IsNumberGlyph(inner)) {
      run.clear();
      CollectRunLabels(inner, labels);
      continue;
    }
    run += inner.node->element->glyph;
    if (inner.speech && inner.speech->spoken) {
      if (run.size() > 1) {
        const bool list = inner.node->element->readMode == kListReadMode;
        labels[&inner] = (list ? u"list " : u"number ") + run;
      }
      run.clear();
    }
  }
}

std::u16string LabelOf(const ReadPart& part, std::u16string_view input,
                       const std::map<const ReadPart*, std::u16string>& runLabels) {
  const auto run = runLabels.find(&part);
  return run != runLabels.end() ? run->second : PartLabel(part, input);
}

}  // namespace

std::string RenderLines(const ReadPart& reading, std::u16string_view input) {
  std::map<const ReadPart*, std::u16string> runLabels;
  CollectRunLabels(reading, runLabels);
  std::vector<std::pair<std::u16string, std::string>> lines;
  for (const ReadPart* part : SpokenParts(reading))
    lines.emplace_back(LabelOf(*part, input, runLabels), ListText(*part->speech));
  return Columns(lines);
}

std::string RenderWords(const ReadPart& reading, std::u16string_view input) {
  std::map<const ReadPart*, std::u16string> runLabels;
  CollectRunLabels(reading, runLabels);
  const RecordingScript& script = RecordingScript::Spanish();
  std::vector<std::pair<std::u16string, std::string>> lines;
  for (const ReadPart* part : SpokenParts(reading)) {
    const std::u16string words = SpokenWords(script, ClipNames(part->speech->list));
    lines.emplace_back(LabelOf(*part, input, runLabels), words.empty() ? "(nothing)" : Utf8(words));
  }
  return Columns(lines) + "\n" + Utf8(SpokenWords(script, AllClips(reading))) + "\n";
}

std::string RenderFlat(const ReadPart& reading) {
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

std::string RenderTree(const ReadPart& reading, std::u16string_view input) {
  std::string out;
  RenderTreePart(reading, input, 0, out);
  return out;
}

namespace {

// The JSON document; `newline` breaks it into lines for people, or is empty
// for JSON Lines.
std::string JsonDocument(const ReadPart& reading, std::u16string_view input,
                         std::string_view leadingFields, const char* newline) {
  std::string out = "{" + std::string(leadingFields) + "\"formula\":" + JsonString(input) + "," +
                    newline + "\"parts\":[";
  std::vector<std::int32_t> path;
  std::vector<PathPart> spoken;
  CollectPaths(reading, path, spoken);
  for (std::size_t i = 0; i < spoken.size(); ++i) {
    const ReadPart& part = *spoken[i].part;
    out += i > 0 ? "," : "";
    out += *newline != 0 ? "\n " : "";
    out += "{\"path\":[";
    for (std::size_t k = 0; k < spoken[i].path.size(); ++k) {
      out += (k > 0 ? "," : "") + std::to_string(spoken[i].path[k]);
    }
    out += "]," + JsonElementFields(part, input);
    out += ",\"slot\":\"" + std::string(SlotWord(part.kind)) + "\"," + JsonList(*part.speech) + "}";
  }
  out += std::string("],") + newline +
         "\"heard\":" + JsonString(SpokenWords(RecordingScript::Spanish(), AllClips(reading)));
  out += std::string(",") + newline + "\"tree\":";
  RenderJsonTree(reading, input, out);
  return out + "}\n";
}

}  // namespace

std::string RenderJson(const ReadPart& reading, std::u16string_view input) {
  return JsonDocument(reading, input, {}, "\n");
}

std::string RenderJsonLine(const ReadPart& reading, std::u16string_view input,
                           std::string_view leadingFields) {
  return JsonDocument(reading, input, leadingFields, "");
}

}  // namespace speak
