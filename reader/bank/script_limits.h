// The recording script's account of where one recording per clip name is
// wrong: the contexts (each with its class, why, and what Spanish says
// there, for the developer and, in a teacher's Spanish, for the review
// page), the sets of clips the contexts speak of, and each clip's list of
// the contexts in which its recording is wrong. Only the script's data: the
// reader applies it to a reading in bank_limits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace speak {

// How a listener takes a part that the bank says wrongly.
enum class LimitClass {
  Unnatural,  // understood, but Spanish does not say it so (uno medios)
  Value,      // heard as another value (1/32 as uno treinta medios, 30/2)
};

// "value" or "unnatural": the class as the script and --json write it.
const char* ClassCode(LimitClass limitClass);
// "different value" or "unnatural": the class as the words view writes it.
const char* ClassLabel(LimitClass limitClass);

// The context of a capital whose small letter the formula holds too: it
// comes of two names being one file, which the script listing names by
// itself (sameFile).
inline constexpr std::u16string_view kBothCasesContext = u"both-cases";

// A context line: a context in which a recording can be wrong. A context of
// the formula's structure (a structure line) marks the clip that the
// reader's test picks, whatever its name: no clip line names it.
struct ContextEntry {
  std::u16string name;
  LimitClass limitClass = LimitClass::Unnatural;
  std::u16string why;
  std::u16string spanish;  // what Spanish says there, when a clip gives no words of its own
  // The same two for the review page: in Spanish, as a maths teacher would
  // put them, each a sentence.
  std::u16string teacherWhy;
  std::u16string teacherSays;
  std::size_t lineNumber = 0;
  bool structure = false;
};

// A set line: clip names and rule patterns that the contexts speak of.
struct ClipSet {
  std::u16string name;
  std::vector<std::u16string> members;
  std::size_t lineNumber = 0;
};

// One context of a clip's limits, with what Spanish says there for that
// clip (empty: the context's own words).
struct ClipLimit {
  std::u16string context;
  std::u16string spanish;
};

// The fifth field of a clip or rule line: "context", "context=words", ...
// separated by "|". Throws std::runtime_error naming the line.
std::vector<ClipLimit> ParseClipLimits(std::u16string_view field, std::size_t lineNumber);

// A context or structure line's fields after the kind: name, class, why,
// Spanish, the teacher's why and what the teacher says.
ContextEntry ParseContextLine(const std::vector<std::u16string_view>& fields,
                              std::size_t lineNumber, bool structure = false);

// A set line's fields after the kind: name, members (separated by spaces),
// and a note that is not kept.
ClipSet ParseSetLine(const std::vector<std::u16string_view>& fields, std::size_t lineNumber);

// Every limit names a context line of the script, and every context line is
// named by some limit; no limit names a structure line. `limits` holds each
// limited line's number and its limits.
void CheckLimitReferences(const std::vector<std::pair<std::size_t, std::vector<ClipLimit>>>& limits,
                          const std::vector<ContextEntry>& contexts);

}  // namespace speak
