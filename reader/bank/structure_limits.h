// Where a bank of one recording per clip name says a formula wrongly because
// of the formula's structure rather than of one clip: a silent factorial,
// the items of a list heard as one number, the end of an exponent, radicand,
// argument or denominator that is never heard, a mixed number without its
// y, signs said by their names. Each is a structure line of the recording
// script (clips/es.tsv): a context that no clip line names, whose test here
// picks the clip it marks, whatever its name. bank_limits.h puts these
// marks among those of the clips' own limits.
//
// Also here: the advice of some marks reads an element anew, and the marks
// inside it that advise otherwise are left out, so that each formula is
// advised one reading.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/bank/bank_limits.h"
#include "reader/bank/reading_layout.h"
#include "reader/bank/script.h"
#include "reader/module/reading.h"

namespace speak {

// The structure contexts the reader computes, each with the sets of the
// script that its test speaks of.
struct StructureContext {
  std::u16string_view name;
  std::array<std::u16string_view, 3> sets;
};
const std::vector<StructureContext>& StructureContexts();

// One clip that a structure context marks.
struct StructureMark {
  const ReadPart* part = nullptr;
  std::size_t clip = 0;
  const ContextEntry* context = nullptr;
};

// The marks of the script's structure lines on a reading, each clip in
// reading order once per structure.
std::vector<StructureMark> StructureMarks(const ReadingLayout& reading,
                                          const RecordingScript& script);

// Leaves out the marks that another mark of the formula supersedes: its
// advice reads the element anew (1/32 as uno entre treinta y dos, so the
// veintiún of 21/32 is not advised).
void LeaveOutSuperseded(std::vector<BankMark>& marks, const ReadingLayout& reading);

// How many clips the module's cardinal reading gives a whole number (its
// digits, leading zeros allowed): the hundreds, tens and units clips of each
// group that is not zero and its magnitude, or the one clip of zero.
std::size_t CardinalClipCount(std::u16string_view digits);

// True when the words of two whole numbers said one after the other are
// heard as one number's: the second's highest group goes on below the
// first's last magnitude (2000, 500: dos mil quinientos), or the first ends
// in a group of round tens or hundreds, without a magnitude, that the
// second's highest group completes below the first's magnitudes (20, 1:
// veinte uno; 200, 30: doscientos treinta; 200, 30000: doscientos treinta
// mil). Nothing runs into zero, nor zero into anything; nor into a number
// that ends in ten (diez cinco is no number's words: ten and its units make
// another word, quince).
bool HeardAsOneNumber(std::u16string_view first, std::u16string_view second);

}  // namespace speak
