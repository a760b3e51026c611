// A second, deliberately plain reading of numbers, written for the tests from
// the reading rules and sharing no code with the module: it
// builds every clip name as its own string, the slow and obvious way, so that
// a fast reader can be compared with it clip by clip.
//
// Where the description leaves the reading open, this follows the module's
// documented choices: an empty ordinal appends nothing, and in a decimal run
// with several separators every further "," is spoken as the separator clip.
#pragma once

#include <string>
#include <vector>

namespace reference {

using Clips = std::vector<std::u16string>;

// Clip names of a whole number (any characters; '0' and '1' are special).
Clips Cardinal(const std::u16string& digits);
// Clip names of a number read as an ordinal: head cardinal, then one ordinal.
Clips Ordinal(const std::u16string& digits);
// The clip list of one number, whole or decimal.
std::u16string Number(const std::u16string& run);
// The clip list of a list of whole numbers: each part's list followed by ",".
std::u16string NumberList(const std::u16string& run);

// The entries with "," between neighbours.
std::u16string Join(const Clips& clips);

}  // namespace reference
