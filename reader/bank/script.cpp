#include "reader/bank/script.h"

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "common/characters.h"
#include "reader/bank/text_case.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr std::u16string_view kCharacterSlot = u"{c}";
constexpr std::u16string_view kNumberSlot = u"{n}";
constexpr std::u16string_view kNameField = u"{name}";
constexpr std::u16string_view kPowerField = u"{e}";
// A limit's words may name the letter apart from its marks, so that a word
// goes between them: {letter} mayúscula{marks} is a mayúscula con tilde.
constexpr std::u16string_view kLetterField = u"{letter}";
constexpr std::u16string_view kMarksField = u"{marks}";
// A character's name says the marks of its letter after this word (a con
// tilde, u con diéresis).
constexpr std::u16string_view kMarksWord = u" con ";
// A magnitude number longer than this has no power of ten said for it.
constexpr std::size_t kMaxMagnitudeDigits = 9;

struct Slot {
  std::size_t at = std::u16string_view::npos;
  std::u16string_view token;
};

Slot SlotOf(std::u16string_view pattern) {
  for (std::u16string_view token : {kCharacterSlot, kNumberSlot}) {
    const std::size_t at = pattern.find(token);
    if (at != std::u16string_view::npos)
      return {at, token};
  }
  return {};
}

std::vector<std::u16string_view> SplitTabs(std::u16string_view line) {
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find(u'\t', start);
    fields.push_back(line.substr(start, tab == std::u16string_view::npos ? tab : tab - start));
    if (tab == std::u16string_view::npos)
      return fields;
    start = tab + 1;
  }
}

[[noreturn]] void Fault(std::size_t lineNumber, const std::string& what) {
  throw std::runtime_error("recording script, line " + std::to_string(lineNumber) + ": " + what);
}

void ReplaceAll(std::u16string& text, std::u16string_view field, const std::u16string& value) {
  for (std::size_t at = text.find(field); at != std::u16string::npos;
       at = text.find(field, at + value.size())) {
    text.replace(at, field.size(), value);
  }
}

bool IsWholeNumber(std::u16string_view text) {
  if (text.empty() || text.size() > kMaxMagnitudeDigits || text[0] == u'0')
    return false;
  for (char16_t c : text) {
    if (!langmod::IsAsciiDigit(c))
      return false;
  }
  return true;
}

std::u16string PowerOfTen(std::u16string_view magnitude) {
  unsigned long long value = 0;
  for (char16_t c : magnitude)
    value = value * 10 + static_cast<unsigned long long>(c - u'0');
  return Utf16(std::to_string(3 * (value - 1)));
}

void CheckRule(const ScriptLine& line) {
  const Slot slot = SlotOf(line.key);
  if (slot.at == std::u16string_view::npos)
    Fault(line.lineNumber, "a rule needs {c} or {n} in its key");
  const std::u16string_view rest =
      std::u16string_view(line.key).substr(slot.at + slot.token.size());
  if (SlotOf(rest).at != std::u16string_view::npos)
    Fault(line.lineNumber, "a rule has one {c} or {n}");
}

}  // namespace

RecordingScript::RecordingScript(std::string_view text) {
  const std::u16string all = Utf16(text);
  std::set<std::u16string> seen;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < all.size();) {
    std::size_t end = all.find(u'\n', start);
    if (end == std::u16string::npos)
      end = all.size();
    std::u16string_view line(all.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == u'\r')
      line.remove_suffix(1);
    if (line.empty() || line[0] == u'#')
      continue;
    const std::vector<std::u16string_view> fields = SplitTabs(line);
    const std::u16string_view kind = fields[0];
    if (fields.size() < 2 || fields[1].empty())
      Fault(lineNumber, "a kind and a key are required");
    // A structure and a context are both contexts: one name for one of them.
    const std::u16string_view family = kind == u"structure" ? u"context" : kind;
    if (!seen.insert(std::u16string(family) + u'\t' + std::u16string(fields[1])).second)
      Fault(lineNumber, "a second line for " + Utf8(fields[1]));
    if (kind == u"context" || kind == u"structure") {
      contexts_.push_back(
          ParseContextLine({fields.begin() + 1, fields.end()}, lineNumber, kind == u"structure"));
      continue;
    }
    if (kind == u"set") {
      sets_.push_back(ParseSetLine({fields.begin() + 1, fields.end()}, lineNumber));
      continue;
    }
    const bool limited = kind == u"clip" || kind == u"new" || kind == u"rule";
    if (fields.size() < 3 || fields.size() > (limited ? 5u : 4u))
      Fault(lineNumber, limited ? "five tab-separated fields: kind, key, words, note, limits"
                                : "four tab-separated fields: kind, key, words, note");
    if (fields[2].empty())
      Fault(lineNumber, "a key and words are required");
    ScriptLine entry{std::u16string(fields[1]),
                     std::u16string(fields[2]),
                     fields.size() >= 4 ? std::u16string(fields[3]) : std::u16string(),
                     lineNumber,
                     {}};
    if (fields.size() == 5)
      entry.limits = ParseClipLimits(fields[4], lineNumber);
    if (kind == u"clip" || kind == u"new") {
      entry.proposed = kind == u"new";
      clips_.push_back(entry);
    } else if (kind == u"rule") {
      CheckRule(entry);
      rules_.push_back(entry);
    } else if (kind == u"name") {
      if (entry.key.size() != 1)
        Fault(lineNumber, "a name line names one character");
      names_.push_back(entry);
    } else if (kind == u"join") {
      joins_.push_back(entry);
    } else if (kind == u"anew") {
      anew_.push_back(entry);
    } else {
      Fault(lineNumber,
            "the kind is clip, rule, name, join, set, context or structure (or new and anew: "
            "the proposed bank's), not " +
                Utf8(kind));
    }
  }
  std::vector<std::pair<std::size_t, std::vector<ClipLimit>>> limits;
  for (const std::vector<ScriptLine>* lines : {&clips_, &rules_}) {
    for (const ScriptLine& entry : *lines)
      limits.emplace_back(entry.lineNumber, entry.limits);
  }
  CheckLimitReferences(limits, contexts_);
  for (std::size_t k = 0; k < clips_.size(); ++k)
    clipsByHash_.emplace(std::hash<std::u16string_view>()(clips_[k].key), k);
}

const RecordingScript& RecordingScript::Spanish() {
  static const RecordingScript script(kSpanishScriptText);
  return script;
}

bool RecordingScript::RuleMatches(std::u16string_view pattern, std::u16string_view clip) {
  const Slot slot = SlotOf(pattern);
  if (slot.at == std::u16string_view::npos)
    return false;
  const std::u16string_view prefix = pattern.substr(0, slot.at);
  const std::u16string_view suffix = pattern.substr(slot.at + slot.token.size());
  if (clip.size() < prefix.size() + suffix.size() || clip.substr(0, prefix.size()) != prefix ||
      clip.substr(clip.size() - suffix.size()) != suffix) {
    return false;
  }
  const std::u16string_view middle =
      clip.substr(prefix.size(), clip.size() - prefix.size() - suffix.size());
  return slot.token == kCharacterSlot ? middle.size() == 1 : IsWholeNumber(middle);
}

const ScriptLine* RecordingScript::NameOf(char16_t character) const {
  const std::u16string small = LowerCase(std::u16string(1, character));
  for (const std::u16string& wanted : {std::u16string(1, character), small}) {
    for (const ScriptLine& name : names_) {
      if (name.key == wanted)
        return &name;
    }
  }
  return nullptr;
}

std::optional<ClipWords> RecordingScript::ApplyRule(const ScriptLine& rule,
                                                    std::u16string_view clip) const {
  if (!RuleMatches(rule.key, clip))
    return std::nullopt;
  const Slot slot = SlotOf(rule.key);
  const std::size_t suffix = rule.key.size() - slot.at - slot.token.size();
  const std::u16string_view middle = clip.substr(slot.at, clip.size() - slot.at - suffix);
  ClipWords result{rule.words, rule.note, true, false, rule.limits};
  if (slot.token == kNumberSlot) {
    ReplaceAll(result.words, kPowerField, PowerOfTen(middle));
    return result;
  }
  const ScriptLine* name = NameOf(middle[0]);
  result.unnamed = name == nullptr;
  const std::u16string said = name ? name->words : std::u16string(middle);
  ReplaceAll(result.words, kNameField, said);
  const std::size_t marks = said.find(kMarksWord);
  const std::u16string letter = said.substr(0, marks);
  const std::u16string marksSaid = marks == std::u16string::npos ? u"" : said.substr(marks);
  for (ClipLimit& limit : result.limits) {
    ReplaceAll(limit.spanish, kNameField, said);
    ReplaceAll(limit.spanish, kLetterField, letter);
    ReplaceAll(limit.spanish, kMarksField, marksSaid);
  }
  const std::u16string more =
      name ? name->note : u"no name in the script: the placeholder voice says the character itself";
  if (!more.empty())
    result.note += (result.note.empty() ? u"" : u"; ") + more;
  return result;
}

const ScriptLine* RecordingScript::ClipLineOf(std::u16string_view clip) const {
  const ScriptLine* first = nullptr;  // the key's first line in the file
  const auto [begin, end] = clipsByHash_.equal_range(std::hash<std::u16string_view>()(clip));
  for (auto at = begin; at != end; ++at) {
    const ScriptLine& line = clips_[at->second];
    if (line.key == clip && (first == nullptr || &line < first))
      first = &line;
  }
  return first;
}

const ScriptLine* RecordingScript::LineOf(std::u16string_view clip) const {
  if (const ScriptLine* line = ClipLineOf(clip))
    return line;
  for (const ScriptLine& rule : rules_) {
    if (RuleMatches(rule.key, clip))
      return &rule;
  }
  return nullptr;
}

std::optional<ClipWords> RecordingScript::WordsOf(std::u16string_view clip) const {
  if (const ScriptLine* line = ClipLineOf(clip))
    return ClipWords{line->words, line->note, false, false, line->limits, line->proposed};
  for (const ScriptLine& rule : rules_) {
    if (std::optional<ClipWords> words = ApplyRule(rule, clip))
      return words;
  }
  return std::nullopt;
}

std::u16string WordsOrName(const RecordingScript& script, const std::u16string& clip) {
  const std::optional<ClipWords> words = script.WordsOf(clip);
  return words ? words->words : u"[" + clip + u"]";
}

const ScriptLine* RecordingScript::RecordedAnew(std::u16string_view clip) const {
  for (const ScriptLine& line : anew_) {
    if (line.key == clip)
      return &line;
  }
  return nullptr;
}

std::u16string RecordingScript::Spelling(std::u16string_view joined) const {
  for (const ScriptLine& join : joins_) {
    if (join.key == joined)
      return join.words;
  }
  return std::u16string(joined);
}

std::u16string SpokenWords(const RecordingScript& script,
                           const std::vector<std::u16string>& clips) {
  std::u16string heard;
  bool joinNext = false;
  std::size_t joinedWord = 0;  // where the word that clips run together starts
  for (const std::u16string& clip : clips) {
    std::u16string words = WordsOrName(script, clip);
    const bool joined = joinNext;
    if (!heard.empty() && !joined && words != kPauseWords)
      heard += u' ';
    joinNext = words.size() > 1 && words.back() == kJoinMark;
    if (joinNext)
      words.pop_back();
    heard += words;
    if (joinNext && !joined) {
      const std::size_t space = heard.rfind(u' ');
      joinedWord = space == std::u16string::npos ? 0 : space + 1;
    }
    if (joined && !joinNext) {
      const std::size_t end = std::min(heard.find(u' ', joinedWord), heard.size());
      heard.replace(
          joinedWord, end - joinedWord,
          script.Spelling(std::u16string_view(heard).substr(joinedWord, end - joinedWord)));
    }
  }
  return heard;
}

}  // namespace speak
