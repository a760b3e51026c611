#include "reader/output/review_page.h"

#include <optional>
#include <stdexcept>

#include "reader/bank/script.h"
#include "reader/output/part_labels.h"
#include "reader/output/presentation_mathml.h"
#include "reader/text/base64.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// The template's line that the page's data replaces.
constexpr std::string_view kDataMarker = "<!-- review-data -->";

// The recording script's words of a clip, or null when it has none.
std::string WordsJson(const std::u16string& clip) {
  const std::optional<ClipWords> words = RecordingScript::Spanish().WordsOf(clip);
  return words ? JsonString(words->words) : "null";
}

template <typename Item, typename Write>
std::string JsonArray(const std::vector<Item>& items, Write write) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i > 0 ? "," : "") + write(items[i]);
  return out + "]";
}

std::string PartJson(const ListedPart& listed, const PartLabels& labels,
                     std::u16string_view input) {
  const ReadPart& part = *listed.part;
  std::string out = "{\"label\":" + JsonString(labels.Of(part));
  out += ",\"path\":" +
         JsonArray(listed.path, [](std::int32_t position) { return std::to_string(position); });
  out += ",\"element\":" + JsonString(Utf16(RoleName(part.node->role)));
  out += ",\"kind\":" + std::to_string(KindCode(part));
  out += ",\"source\":" + JsonString(ElementText(*part.node, input));
  out += ",\"slot\":\"" + std::string(SlotWord(part.kind)) + "\"";
  const SlotSpeech& speech = *part.speech;
  out += ",\"spoken\":" + std::string(speech.spoken ? "true" : "false");
  if (speech.spoken) {
    const std::vector<std::u16string> clips = ClipNames(speech.list);
    out += ",\"list\":" + JsonString(speech.list);
    out += ",\"clips\":" +
           JsonArray(clips, [](const std::u16string& clip) { return JsonString(clip); });
    out += ",\"words\":" + JsonArray(clips, WordsJson);
  }
  return out + "}";
}

// The formula's opening fields: how it is shown, and where it stands.
std::string FormulaFields(const BatchFormula& formula, const std::string& where) {
  std::string out = "{\"formula\":" + JsonString(formula.text);
  if (!where.empty())
    out += ",\"where\":" + JsonString(Utf16(where));
  return out;
}

// The data island: every "<" of the JSON written as an escape, so that
// nothing in the data ends the script element.
std::string Island(const std::string& json) {
  std::string out = "<script type=\"application/json\" id=\"review-data\">";
  out.reserve(out.size() + json.size() + 16);
  for (char c : json) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out + "</script>";
}

}  // namespace

void ReviewPage::Spoken(const BatchFormula& formula, const std::string& where,
                        const ReadPart& reading) {
  const std::u16string_view input = formula.text;
  const PartLabels labels(reading, input);
  std::string out = FormulaFields(formula, where);
  out += ",\"mathml\":" + JsonString(Utf16(PresentationMathml(reading)));
  out += ",\"heard\":" + JsonString(SpokenWords(RecordingScript::Spanish(), AllClips(reading)));
  out += ",\"parts\":" + JsonArray(EveryPart(reading), [&](const ListedPart& part) {
           return PartJson(part, labels, input);
         });
  formulas_.push_back(out + "}");
  AddClips(reading);
}

void ReviewPage::Refused(const BatchFormula& formula, const std::string& where) {
  formulas_.push_back(FormulaFields(formula, where) +
                      ",\"error\":" + JsonString(Utf16(formula.fault.message)) + "}");
  ++refused_;
}

void ReviewPage::AddClips(const ReadPart& reading) {
  for (const std::u16string& clip : AllClips(reading)) {
    if (known_.insert(clip).second)
      clips_.push_back(clip);
  }
}

std::string ReviewPage::Html(const ClipRecordings* recordings) const {
  std::string json = "{\"title\":" + JsonString(settings_.title) +
                     ",\"batch\":" + JsonString(settings_.batch) +
                     ",\"gapMs\":" + std::to_string(settings_.gapMilliseconds);
  if (recordings != nullptr) {
    json += ",\"clips\":{";
    for (std::size_t i = 0; i < clips_.size(); ++i) {
      const auto file = recordings->find(clips_[i]);
      json += (i > 0 ? "," : "") + JsonString(clips_[i]) + ":{\"words\":" + WordsJson(clips_[i]) +
              ",\"wav\":";
      if (file == recordings->end()) {
        json += "null}";
      } else {
        json += '"';
        AppendBase64(json, file->second);
        json += "\"}";
      }
    }
    json += "}";
  }
  json += ",\"formulas\":[";
  for (std::size_t i = 0; i < formulas_.size(); ++i)
    json += (i > 0 ? ",\n" : "\n") + formulas_[i];
  json += "]}";

  const std::size_t at = kReviewPageTemplate.find(kDataMarker);
  if (at == std::string_view::npos ||
      kReviewPageTemplate.find(kDataMarker, at + 1) != std::string_view::npos) {
    throw std::logic_error("the review page's template must hold its data marker once");
  }
  return std::string(kReviewPageTemplate.substr(0, at)) + Island(json) +
         std::string(kReviewPageTemplate.substr(at + kDataMarker.size()));
}

}  // namespace speak
