#include "reader/output/part_labels.h"

#include <algorithm>

#include "common/characters.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr std::size_t kLabelColumnLimit = 28;

std::u16string SourceOf(const Element& element, Span span, std::u16string_view input) {
  if (span.end > span.begin && span.end <= input.size()) {
    return std::u16string(input.substr(span.begin, span.end - span.begin));
  }
  return Outline(element);
}

bool IsNumberGlyph(const ReadPart& part) {
  if (part.kind != PartKind::Element || part.node->element->kind != Kind::Glyph)
    return false;
  const char16_t c = part.node->element->glyph;
  return langmod::IsAsciiDigit(c) || c == u',';
}

}  // namespace

void PartLabels::CollectRuns(const ReadPart& part) {
  std::u16string run;
  for (const ReadPart& inner : part.parts) {
    if (!IsNumberGlyph(inner)) {
      run.clear();
      CollectRuns(inner);
      continue;
    }
    run += inner.node->element->glyph;
    if (inner.speech && inner.speech->spoken) {
      if (run.size() > 1)
        runs_[&inner] = {run, inner.node->element->readMode == kListReadMode};
      run.clear();
    }
  }
}

std::u16string ElementText(const HostNode& node, std::u16string_view input) {
  const Element& element = *node.element;
  if (element.kind == Kind::Glyph)
    return std::u16string(1, element.glyph);
  return SourceOf(element, element.source, input);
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

std::vector<std::u16string> AllClips(const ReadPart& reading) {
  std::vector<std::u16string> clips;
  for (const ReadPart* part : SpokenParts(reading)) {
    for (const std::u16string& name : ClipNames(part->speech->list))
      clips.push_back(name);
  }
  return clips;
}

PartLabels::PartLabels(const ReadPart& reading, std::u16string_view input) : input_(input) {
  CollectRuns(reading);
}

std::u16string PartLabels::Of(const ReadPart& part) const {
  const auto run = runs_.find(&part);
  if (run == runs_.end())
    return Plain(part, input_);
  return (run->second.list ? u"list " : u"number ") + run->second.text;
}

const std::u16string* PartLabels::RunOf(const ReadPart& part) const {
  const auto run = runs_.find(&part);
  return run == runs_.end() ? nullptr : &run->second.text;
}

std::u16string PartLabels::Plain(const ReadPart& part, std::u16string_view input) {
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

}  // namespace speak
