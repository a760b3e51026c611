#include "reader/bank/script_limits.h"

#include <set>
#include <stdexcept>

#include "reader/text/text.h"

namespace speak {

namespace {

constexpr char16_t kLimitSeparator = u'|';
constexpr char16_t kSpanishMark = u'=';
// A context line's fields after the kind: name, class, why, Spanish, and the
// review page's why and what to say.
constexpr std::size_t kContextFields = 6;

struct ClassName {
  LimitClass limitClass;
  const char* code;
  const char* label;
};
constexpr ClassName kClassNames[] = {
    {LimitClass::Value, "value", "different value"},
    {LimitClass::Unnatural, "unnatural", "unnatural"},
};

const ClassName& NameOf(LimitClass limitClass) {
  return limitClass == LimitClass::Value ? kClassNames[0] : kClassNames[1];
}

[[noreturn]] void Fault(std::size_t lineNumber, const std::string& what) {
  throw std::runtime_error("recording script, line " + std::to_string(lineNumber) + ": " + what);
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ')
    text.remove_suffix(1);
  return text;
}

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos)
      return pieces;
    start = end + 1;
  }
}

bool IsContextName(std::u16string_view name) {
  if (name.empty())
    return false;
  for (char16_t c : name) {
    if (!((c >= u'a' && c <= u'z') || c == u'-'))
      return false;
  }
  return true;
}

// A text the page shows as a sentence of its own: it ends in a full stop.
bool IsSentence(std::u16string_view text) {
  return !Trimmed(text).empty() && Trimmed(text).back() == u'.';
}

}  // namespace

const char* ClassCode(LimitClass limitClass) {
  return NameOf(limitClass).code;
}

const char* ClassLabel(LimitClass limitClass) {
  return NameOf(limitClass).label;
}

std::vector<ClipLimit> ParseClipLimits(std::u16string_view field, std::size_t lineNumber) {
  std::vector<ClipLimit> limits;
  if (Trimmed(field).empty())
    return limits;
  std::set<std::u16string> seen;
  for (std::u16string_view piece : Split(field, kLimitSeparator)) {
    const std::size_t mark = piece.find(kSpanishMark);
    ClipLimit limit{std::u16string(Trimmed(piece.substr(0, mark))), u""};
    if (mark != std::u16string_view::npos) {
      limit.spanish = std::u16string(Trimmed(piece.substr(mark + 1)));
      if (limit.spanish.empty())
        Fault(lineNumber, "a limit's \"=\" needs the words Spanish says there");
    }
    if (!IsContextName(limit.context))
      Fault(lineNumber, "a limit names a context: small letters and \"-\", not \"" +
                            Utf8(Trimmed(piece)) + "\"");
    if (!seen.insert(limit.context).second)
      Fault(lineNumber, "the context " + Utf8(limit.context) + " twice in one line's limits");
    limits.push_back(limit);
  }
  return limits;
}

ContextEntry ParseContextLine(const std::vector<std::u16string_view>& fields,
                              std::size_t lineNumber, bool structure) {
  const std::string line = std::string("a ") + (structure ? "structure" : "context") + " line";
  if (fields.size() < 4 || fields.size() > kContextFields || fields[2].empty() ||
      fields[3].empty()) {
    Fault(lineNumber, line +
                          ": its kind, name, class, why, what Spanish says, and the review "
                          "page's why and what to say, in Spanish");
  }
  // The review page shows these two to a teacher: a line without them would
  // leave its marks unexplained there.
  if (fields.size() < kContextFields || fields[4].empty() || fields[5].empty())
    Fault(lineNumber, line + " needs the review page's why and what to say, in Spanish");
  if (!IsSentence(fields[4]) || !IsSentence(fields[5]))
    Fault(lineNumber, "the review page's why and what to say are sentences: each ends in \".\"");
  ContextEntry entry{std::u16string(fields[0]),
                     LimitClass::Unnatural,
                     std::u16string(fields[2]),
                     std::u16string(fields[3]),
                     std::u16string(fields[4]),
                     std::u16string(fields[5]),
                     lineNumber,
                     structure};
  if (!IsContextName(entry.name))
    Fault(lineNumber, "a context's name is small letters and \"-\"");
  for (const ClassName& name : kClassNames) {
    if (Utf8(fields[1]) == name.code) {
      entry.limitClass = name.limitClass;
      return entry;
    }
  }
  Fault(lineNumber, "the class is value or unnatural, not " + Utf8(fields[1]));
}

ClipSet ParseSetLine(const std::vector<std::u16string_view>& fields, std::size_t lineNumber) {
  if (fields.size() < 2 || fields.size() > 3)
    Fault(lineNumber, "a set line: set, name, clip names and patterns, a note");
  ClipSet set{std::u16string(fields[0]), {}, lineNumber};
  if (!IsContextName(set.name))
    Fault(lineNumber, "a set's name is small letters and \"-\"");
  for (std::u16string_view member : Split(fields[1], u' ')) {
    if (!member.empty())
      set.members.emplace_back(member);
  }
  if (set.members.empty())
    Fault(lineNumber, "a set holds at least one clip name or pattern");
  return set;
}

void CheckLimitReferences(const std::vector<std::pair<std::size_t, std::vector<ClipLimit>>>& limits,
                          const std::vector<ContextEntry>& contexts) {
  std::set<std::u16string> defined;
  std::set<std::u16string> structures;
  for (const ContextEntry& context : contexts)
    (context.structure ? structures : defined).insert(context.name);
  std::set<std::u16string> used;
  for (const auto& [lineNumber, lineLimits] : limits) {
    for (const ClipLimit& limit : lineLimits) {
      if (structures.count(limit.context) > 0)
        Fault(lineNumber, "the structure " + Utf8(limit.context) +
                              " marks the clip its test picks: no clip's limits name it");
      if (defined.count(limit.context) == 0)
        Fault(lineNumber, "no context line for " + Utf8(limit.context));
      used.insert(limit.context);
    }
  }
  for (const ContextEntry& context : contexts) {
    if (!context.structure && used.count(context.name) == 0)
      Fault(context.lineNumber, "no clip's limits name the context " + Utf8(context.name));
  }
}

}  // namespace speak
