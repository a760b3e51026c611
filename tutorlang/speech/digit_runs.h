// Digit runs: whole and decimal numbers, and lists of whole numbers.
#pragma once

#include <string>
#include <string_view>

namespace tutorlang {

// The clip list of one number, whole or decimal (separator ","). Joins
// whatever clipAccumulator held on entry in front of the number's clips and
// leaves the accumulator empty.
std::u16string ReadNumber(std::u16string_view run);

// The clip list of a list of whole numbers: for every part between
// separators, ReadNumber of the part followed by ",". Leaves the accumulator
// empty; expects it empty on entry.
std::u16string ReadNumberList(std::u16string_view run);

}  // namespace tutorlang
