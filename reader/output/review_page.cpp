#include "reader/output/review_page.h"

#include <optional>
#include <stdexcept>

#include "reader/bank/bank_limits.h"
#include "reader/bank/script.h"
#include "reader/output/bank_marks.h"
#include "reader/output/part_labels.h"
#include "reader/output/presentation_mathml.h"
#include "reader/syntax/fault.h"
#include "reader/text/base64.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// The template's line that the page's data replaces.
constexpr std::string_view kDataMarker = "<!-- review-data -->";

// The template before and after its marker.
struct TemplateHalves {
  std::string_view head;
  std::string_view tail;
};

TemplateHalves Halves() {
  const std::size_t at = kReviewPageTemplate.find(kDataMarker);
  if (at == std::string_view::npos ||
      kReviewPageTemplate.find(kDataMarker, at + 1) != std::string_view::npos) {
    throw std::logic_error("the review page's template must hold its data marker once");
  }
  return {kReviewPageTemplate.substr(0, at), kReviewPageTemplate.substr(at + kDataMarker.size())};
}

// Data inside a script element: each "<" that begins "</" or "<!" written
// as an escape, so that no "</script>" or "<!--" in a formula, a MathML text
// or a recording can end the element or change how the browser reads it.
// Only those two change the state of a script element's text; the "<" of
// an opening tag is left as it is, which keeps the drawings short.
std::string Escaped(std::string_view json) {
  std::string out;
  out.reserve(json.size() + 16);
  for (std::size_t i = 0; i < json.size(); ++i) {
    const bool opensMarkup =
        json[i] == '<' && i + 1 < json.size() && (json[i + 1] == '/' || json[i + 1] == '!');
    if (opensMarkup)
      out += "\\u003c";
    else
      out += json[i];
  }
  return out;
}

std::string Island(std::string_view id, std::string_view json) {
  return "<script type=\"application/json\" id=\"" + std::string(id) + "\">" + Escaped(json) +
         "</script>\n";
}

// The formulas' island holds one line of JSON per entry and per detail
// (not one JSON value), so that it is written as formulas come and the page
// parses a formula's detail only when it shows it.
constexpr std::string_view kFormulasOpen =
    "<script type=\"application/x-ndjson\" id=\"review-formulas\">\n";
constexpr std::string_view kFormulasClose = "</script>\n";

template <typename Item, typename Write>
std::string JsonArray(const std::vector<Item>& items, Write write) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i > 0 ? "," : "") + write(items[i]);
  return out + "]";
}

std::string JsonNames(const std::vector<std::u16string>& names) {
  return JsonArray(names, [](const std::u16string& name) { return JsonString(name); });
}

const RecordingScript& Script() {
  return RecordingScript::Spanish();
}

// The recording script's words of a clip, or null when it has none.
std::string WordsJson(const std::u16string& clip) {
  const std::optional<ClipWords> words = Script().WordsOf(clip);
  return words ? JsonString(words->words) : "null";
}

bool JoinsNext(const std::u16string& clip) {
  const std::u16string words = WordsOrName(Script(), clip);
  return words.size() > 1 && words.back() == kJoinMark;
}

const std::vector<std::u16string> kNoClips;

const std::vector<std::u16string>& PartClips(const ReadPart& part,
                                             std::vector<std::u16string>& kept) {
  if (!part.speech || !part.speech->spoken)
    return kNoClips;
  kept = ClipNames(part.speech->list);
  return kept;
}

// The heard line in pieces, each the words of consecutive spoken parts: a
// piece ends where a part's last word is not run together with the next,
// so that the page can show a part's marks beside the words it says. When
// the pieces would not give the heard line back, one piece holds it all.
std::string SaidJson(const std::vector<ListedPart>& parts, const std::u16string& heard) {
  struct Piece {
    std::vector<std::size_t> parts;
    std::vector<std::u16string> clips;
  };
  std::vector<Piece> pieces;
  bool joining = false;
  std::vector<std::u16string> kept;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::vector<std::u16string>& clips = PartClips(*parts[i].part, kept);
    if (clips.empty())
      continue;
    if (!joining || pieces.empty())
      pieces.emplace_back();
    pieces.back().parts.push_back(i);
    pieces.back().clips.insert(pieces.back().clips.end(), clips.begin(), clips.end());
    joining = JoinsNext(clips.back());
  }
  std::vector<std::u16string> words;
  std::u16string joined;
  for (const Piece& piece : pieces) {
    words.push_back(SpokenWords(Script(), piece.clips));
    joined += (joined.empty() ? u"" : u" ") + words.back();
  }
  const auto Index = [](std::size_t i) { return std::to_string(i); };
  if (joined != heard) {
    std::vector<std::size_t> all;
    for (const Piece& piece : pieces)
      all.insert(all.end(), piece.parts.begin(), piece.parts.end());
    return "[{\"parts\":" + JsonArray(all, Index) + ",\"words\":" + JsonString(heard) + "}]";
  }
  std::string out = "[";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    out += (i > 0 ? "," : "") + std::string("{\"parts\":") + JsonArray(pieces[i].parts, Index) +
           ",\"words\":" + JsonString(words[i]) + "}";
  }
  return out + "]";
}

// A part as the page needs it: its label, the positions that lead to it,
// its element's role, its slot when not the element's own list, the clips
// of a part that the module spoke (a silent part has none), and its marks
// with the teacher's texts.
std::string PartJson(const ListedPart& listed, const PartLabels& labels, const MarksByPart& marks) {
  const ReadPart& part = *listed.part;
  std::string out = "{\"label\":" + JsonString(labels.Of(part));
  out += ",\"path\":" +
         JsonArray(listed.path, [](std::int32_t position) { return std::to_string(position); });
  out += ",\"element\":" + JsonString(Utf16(RoleName(part.node->role)));
  if (part.kind != PartKind::Element && part.kind != PartKind::OwnList)
    out += ",\"slot\":\"" + std::string(SlotWord(part.kind)) + "\"";
  const SlotSpeech& speech = *part.speech;
  if (speech.spoken)
    out += ",\"clips\":" + JsonNames(ClipNames(speech.list));
  return out + TeacherMarksJsonField(marks, &part) + "}";
}

// One module's reading as the page holds it: the entry's fields (the words
// heard, the worse mark), the drawing, the detail's fields (the heard line
// in pieces, every part), and what the page's tallies count of it.
struct PageReading {
  std::string entry;
  std::string mathml;
  std::string detail;
  std::vector<std::u16string> clips;
  std::size_t silent = 0;
  std::optional<LimitClass> worst;
};

PageReading ReadingOf(const BatchFormula& formula, const ReadPart& reading) {
  PageReading out;
  const PartLabels labels(reading, formula.text);
  const std::vector<ListedPart> parts = EveryPart(reading);
  const std::vector<BankMark> marks = BankMarks(reading);
  out.clips = AllClips(reading);
  const std::u16string heard = SpokenWords(Script(), out.clips);
  out.worst = WorstClass(marks);
  out.entry = "\"heard\":" + JsonString(heard);
  if (out.worst)
    out.entry += ",\"marked\":\"" + std::string(ClassCode(*out.worst)) + "\"";
  out.mathml = JsonString(Utf16(PresentationMathml(reading)));
  out.detail = "\"said\":" + SaidJson(parts, heard);
  const MarksByPart marksByPart(marks);
  out.detail += ",\"parts\":" + JsonArray(parts, [&](const ListedPart& part) {
                  return PartJson(part, labels, marksByPart);
                });
  out.silent = SilentParts(reading);
  return out;
}

// The opening fields of a formula's entry: its number in the batch, where
// it stands in the input (a numbered batch only), and its text.
std::string EntryFields(const BatchFormula& formula, const std::string& where, std::size_t number) {
  std::string out = "{\"n\":" + std::to_string(number);
  if (!where.empty()) {
    out += ",\"line\":" + std::to_string(formula.place.line);
    out += ",\"where\":" + JsonString(Utf16(where));
  }
  return out + ",\"formula\":" + JsonString(formula.text);
}

std::string CountJson(std::string_view name, std::size_t count) {
  return "\"" + std::string(name) + "\":" + std::to_string(count);
}

// FNV-1a, 64 bits: a digest that names a batch, not a check of its bytes.
void AddToDigest(std::uint64_t& digest, std::string_view bytes) {
  for (unsigned char c : bytes) {
    digest ^= c;
    digest *= 0x100000001b3ull;
  }
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return out;
}

}  // namespace

std::u16string PageFileName(std::u16string_view pageName, std::size_t page) {
  if (page == 0)
    return std::u16string(pageName);
  const std::size_t dot = pageName.rfind(u'.');
  const std::size_t cut = dot == std::u16string_view::npos || dot == 0 ? pageName.size() : dot;
  return std::u16string(pageName.substr(0, cut)) + u"-" + Utf16(std::to_string(page)) +
         std::u16string(pageName.substr(cut));
}

ReviewPage::ReviewPage(PageSettings settings, PageFiles& files)
    : settings_(std::move(settings)), files_(files), digest_(0xcbf29ce484222325ull) {
  if (settings_.formulasPerPage == 0)
    settings_.formulasPerPage = kFormulasPerPage;
  Halves();  // a template without its marker is the build's fault: said at once
}

void ReviewPage::BeginFormula(const BatchFormula& formula) {
  if (open_ && pages_.back().formulas == settings_.formulasPerPage)
    ClosePage(true);
  if (!open_)
    OpenPage();
  ++formulas_;
  PageEntry& page = pages_.back();
  if (page.formulas++ == 0)
    page.firstLine = formula.place.line;
  page.lastLine = formula.place.line;
  if (pages_.size() == 1)
    AddToDigest(digest_, Utf8(formula.text) + "\n");
}

void ReviewPage::Spoken(const BatchFormula& formula, const std::string& where,
                        const ReadPart& reading) {
  BeginFormula(formula);
  const PageReading read = ReadingOf(formula, reading);
  tally_.silent += read.silent;
  if (read.worst)
    ++(*read.worst == LimitClass::Value ? tally_.valueMarked : tally_.unnaturalMarked);
  AddClips(read.clips);
  WriteFormula(EntryFields(formula, where, formulas_) + "," + read.entry + "}",
               "{\"mathml\":" + read.mathml + "," + read.detail + "}");
}

// Both modules' readings: each side's entry (its words, or the module's
// refusal) and detail. Where the two readings are one (the same parts, the
// same clips), the detail holds it once and the entry says so; the drawing
// is held once, and again on the second side only when it is not the same.
void ReviewPage::Compared(const BatchFormula& formula, const std::string& where,
                          const ModuleReading& first, const ModuleReading& second) {
  BeginFormula(formula);
  const ModuleReading* sides[2] = {&first, &second};
  std::optional<PageReading> reads[2];
  for (int side = 0; side < 2; ++side) {
    SideTally& tally = tally_.sides[side];
    if (sides[side]->reading == nullptr) {
      ++tally.refused;
      continue;
    }
    reads[side] = ReadingOf(formula, *sides[side]->reading);
    tally.silent += reads[side]->silent;
    if (reads[side]->worst)
      ++(*reads[side]->worst == LimitClass::Value ? tally.valueMarked : tally.unnaturalMarked);
    AddClips(reads[side]->clips);
  }
  const bool same = reads[0] && reads[1] && reads[0]->mathml == reads[1]->mathml &&
                    reads[0]->detail == reads[1]->detail;
  tally_.same += same ? 1 : 0;
  const std::string* drawing = reads[0]   ? &reads[0]->mathml
                               : reads[1] ? &reads[1]->mathml
                                          : nullptr;
  std::string entry = EntryFields(formula, where, formulas_) + ",\"sides\":[";
  std::string detail = drawing ? "{\"mathml\":" + *drawing + ",\"sides\":[" : "{\"sides\":[";
  for (int side = 0; side < 2; ++side) {
    const std::string separator = side > 0 ? "," : "";
    if (!reads[side]) {
      const Fault& fault = *sides[side]->fault;
      entry += separator + "{\"error\":" + JsonString(Utf16(fault.message)) + ",\"code\":\"" +
               std::string(FaultName(fault.code)) + "\"}";
      detail += separator + "{}";
      continue;
    }
    entry += separator + "{" + reads[side]->entry + "}";
    if (same && side > 0)
      continue;
    const std::string ownDrawing =
        reads[side]->mathml != *drawing ? "\"mathml\":" + reads[side]->mathml + "," : "";
    detail += separator + "{" + ownDrawing + reads[side]->detail + "}";
  }
  entry += same ? "],\"same\":true}" : "]}";
  WriteFormula(entry, detail + "]}");
}

void ReviewPage::Refused(const BatchFormula& formula, const std::string& where) {
  BeginFormula(formula);
  ++refused_;
  ++pages_.back().refused;
  WriteFormula(EntryFields(formula, where, formulas_) +
                   ",\"error\":" + JsonString(Utf16(formula.fault.message)) + ",\"code\":\"" +
                   std::string(FaultName(formula.fault.code)) + "\"}",
               "{}");
}

void ReviewPage::WriteFormula(const std::string& entry, const std::string& detail) {
  files_.Write(Escaped(entry + "\n" + detail + "\n"));
}

void ReviewPage::AddClips(const std::vector<std::u16string>& clips) {
  for (const std::u16string& clip : clips) {
    if (tally_.known.insert(clip).second)
      tally_.clips.push_back(clip);
    allClips_.insert(clip);
  }
}

void ReviewPage::OpenPage() {
  pages_.push_back({formulas_ + 1, 0, 0, 0, 0});
  tally_ = PageTally();
  open_ = true;
  files_.Open(pages_.size());
  files_.Write(std::string(Halves().head) + Island("review-data", HeadJson()) +
               std::string(kFormulasOpen));
}

// What the page shows before its formulas: its title, the formulas' file,
// the pause between parts and, on a compare page, the two modules.
std::string ReviewPage::HeadJson() const {
  std::string head = "{\"title\":" + JsonString(settings_.title);
  if (!settings_.file.empty())
    head += ",\"file\":" + JsonString(settings_.file);
  head += ",\"gapMs\":" + std::to_string(settings_.gapMilliseconds);
  if (Compares()) {
    head += ",\"modules\":" + JsonArray(settings_.modules, [](const PageModule& module) {
              return "{\"id\":" + JsonString(module.id) + ",\"kind\":" + JsonString(module.kind) +
                     ",\"file\":" + JsonString(module.file) + "}";
            });
  }
  return head + "}";
}

// The page's counts of its formulas: for a compare page, each module's.
std::string ReviewPage::SummaryCounts() const {
  const PageEntry& page = pages_.back();
  std::string out = CountJson("formulas", page.formulas) + "," + CountJson("refused", page.refused);
  if (!Compares()) {
    return out + "," + CountJson("silent", tally_.silent) + "," +
           CountJson("value", tally_.valueMarked) + "," +
           CountJson("unnatural", tally_.unnaturalMarked);
  }
  out += "," + CountJson("same", tally_.same) + ",\"sides\":[";
  for (int side = 0; side < 2; ++side) {
    const SideTally& tally = tally_.sides[side];
    out += std::string(side > 0 ? "," : "") + "{" + CountJson("refused", tally.refused) + "," +
           CountJson("silent", tally.silent) + "," + CountJson("value", tally.valueMarked) + "," +
           CountJson("unnatural", tally.unnaturalMarked) + "}";
  }
  return out + "]";
}

std::string ReviewPage::BatchJson() const {
  const std::u16string id = settings_.fileIdentity.empty()
                                ? u"digest:" + Utf16(Hex(digest_)) + u":" + settings_.pageName
                                : u"file:" + settings_.fileIdentity;
  return "\"batch\":{\"id\":" + JsonString(id) +
         ",\"legacy\":" + JsonString(settings_.legacyBatch) + "}";
}

// What the page's script needs besides the formulas: the batch, the page's
// place among the batch's pages, its summary, the words and the recordings
// of its clips.
std::string ReviewPage::TailJson(bool more) {
  const std::size_t number = pages_.size();
  const bool several = more || number > 1;
  const auto Name = [&](std::size_t page) {
    return JsonString(PageFileName(settings_.pageName, page));
  };
  std::string out = "{" + BatchJson() + ",\"page\":{" + CountJson("number", number) + "," +
                    CountJson("first", pages_.back().first);
  if (several) {
    out += ",\"index\":" + Name(0);
    if (number > 1)
      out += ",\"previous\":" + Name(number - 1);
    if (more)
      out += ",\"next\":" + Name(number + 1);
  }
  out += "}";

  const ClipRecordings* recordings = files_.Recordings(tally_.clips);
  std::vector<std::u16string> unscripted;
  std::vector<std::u16string> missing;
  std::string words = "{";
  std::string wav = "{";
  for (std::size_t i = 0; i < tally_.clips.size(); ++i) {
    const std::u16string& clip = tally_.clips[i];
    const std::string separator = i > 0 ? "," : "";
    const std::string clipWords = WordsJson(clip);
    if (clipWords == "null")
      unscripted.push_back(clip);
    words += separator + JsonString(clip) + ":" + clipWords;
    if (recordings == nullptr)
      continue;
    wav += separator + JsonString(clip) + ":";
    const auto file = recordings->find(clip);
    if (file == recordings->end()) {
      wav += "null";
      missing.push_back(clip);
      allMissing_.insert(clip);
    } else {
      wav += '"';
      AppendBase64(wav, file->second);
      wav += '"';
    }
  }
  out += ",\"summary\":{" + SummaryCounts() + ",\"unscripted\":" + JsonNames(unscripted);
  if (recordings != nullptr)
    out += ",\"missing\":" + JsonNames(missing);
  out += "},\"words\":" + words + "}";
  if (recordings != nullptr)
    out += ",\"wav\":" + wav + "}";
  return out + "}";
}

void ReviewPage::ClosePage(bool more) {
  files_.Write(std::string(kFormulasClose));
  const std::string tail = TailJson(more);
  files_.Write(Island("review-end", tail) + std::string(Halves().tail));
  files_.Close();
  open_ = false;
}

// The index of a batch's pages: each page's formulas and lines, with the
// same batch, so that the index counts the verdicts the browser keeps.
void ReviewPage::WriteIndex() {
  files_.Open(0);
  std::string tail = "{" + BatchJson() + ",\"pages\":[";
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const PageEntry& page = pages_[i];
    tail += (i > 0 ? "," : "") + std::string("{\"file\":") +
            JsonString(PageFileName(settings_.pageName, i + 1)) + "," +
            CountJson("first", page.first) + "," + CountJson("formulas", page.formulas) + "," +
            CountJson("refused", page.refused) + "," + CountJson("firstLine", page.firstLine) +
            "," + CountJson("lastLine", page.lastLine) + "}";
  }
  tail += "],\"summary\":{" + CountJson("formulas", formulas_) + "," +
          CountJson("refused", refused_) + "}}";
  files_.Write(std::string(Halves().head) + Island("review-data", HeadJson()) +
               Island("review-end", tail) + std::string(Halves().tail));
  files_.Close();
}

void ReviewPage::Finish() {
  if (pages_.empty())
    OpenPage();  // a batch of no formulas: a page that says so
  if (open_)
    ClosePage(false);
  if (pages_.size() > 1)
    WriteIndex();
}

}  // namespace speak
