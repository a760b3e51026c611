// Where a bank of one recording per clip name says a formula wrongly: the
// recording script's limits (script_limits.h) applied to a reading. The
// outputs show the marks (output/bank_marks.h) and report them over a batch
// (output/bank_report.h).
//
// A clip's limits name contexts; each context is a test that the reader
// computes from the clip lists in reading order and the elements they
// belong to (the clips before and after in the same part, the part's role,
// the part before or after it, a power's exponent, the number of primes).
// The script's set lines name the clips that the tests speak of, so that no
// clip name is written here. The script's structure lines are contexts that
// no clip names: their tests (structure_limits.h) pick the clips they mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/bank/script.h"
#include "reader/module/reading.h"

namespace speak {

// One clip of a spoken part that the bank says wrongly there.
struct BankMark {
  const ReadPart* part = nullptr;
  std::size_t clip = 0;  // its place in the part's clip list
  std::u16string clipName;
  const ContextEntry* context = nullptr;  // the cause: its name, class and why
  std::u16string spanish;                 // what Spanish says there
};

// The contexts the reader computes, by name, the structures among them.
std::vector<std::u16string_view> ComputedContexts();

// Every mark of a reading, in reading order; a clip is marked once for each
// of its contexts that applies, then once for each structure that marks it.
// A mark that another one supersedes (its advice reads the element anew) is
// left out. Throws std::runtime_error naming the line
// when the script names a context the reader does not compute, or lacks a
// set that one of its contexts speaks of.
std::vector<BankMark> BankMarks(const ReadPart& reading, const RecordingScript& script);
// With the Spanish script.
std::vector<BankMark> BankMarks(const ReadPart& reading);

// The worse class among the marks (a different value over unnatural), or
// nothing when there is no mark.
std::optional<LimitClass> WorstClass(const std::vector<BankMark>& marks);

// The marks of one part, in reading order.
std::vector<const BankMark*> MarksOf(const std::vector<BankMark>& marks, const ReadPart* part);

// The marks of a reading by their parts, for a view that shows every part:
// each part's found at once, not by a pass over all the marks.
class MarksByPart {
 public:
  // The marks must outlive it.
  explicit MarksByPart(const std::vector<BankMark>& marks);

  // The part's marks in reading order; none for a part without marks.
  const std::vector<const BankMark*>& Of(const ReadPart* part) const;

 private:
  std::unordered_map<const ReadPart*, std::vector<const BankMark*>> byPart_;
};

// Formulas by the worst class of their marks: a formula with a part heard as
// a different value is not counted again as unnatural.
struct BankCounts {
  std::size_t value = 0;
  std::size_t unnatural = 0;

  void Add(const std::vector<BankMark>& marks);
  bool Any() const { return value + unnatural > 0; }
};

}  // namespace speak
