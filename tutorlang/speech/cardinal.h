// Whole numbers as cardinal clip names (folders M_MN_C\ and M_GN_P\).
#pragma once

#include <cstddef>
#include <string_view>

#include "clip_accumulator.h"

namespace tutorlang {

// Appends the clip names that speak the whole number `digits` to
// clipAccumulator, in speaking order. Never joins or empties the accumulator.
// Any length, leading zeros and the empty string included. Characters are
// not checked: any character other than '0' and '1' is spoken as a non-zero
// digit and goes into the clip names unchanged.
void ReadCardinal(std::u16string_view digits);

// ReadCardinal of `digits` followed by `zerosBehind` '0' characters (the
// ordinal reader reads its head this way, without building that string),
// into `sink`: clipAccumulator, or a ClipCounter that only measures.
template <class Sink>
void ReadCardinalInto(Sink& sink, std::u16string_view digits, std::size_t zerosBehind);

extern template void ReadCardinalInto(ClipAccumulator&, std::u16string_view, std::size_t);
extern template void ReadCardinalInto(ClipCounter&, std::u16string_view, std::size_t);
extern template void ReadCardinalInto(ClipWriter&, std::u16string_view, std::size_t);

// At least as many characters as ReadCardinal appends to the accumulator
// for a number of `digitCount` characters, separators included; 0 when that
// is more than memory could hold (no use for reserving).
std::size_t CardinalLengthBound(std::size_t digitCount);

}  // namespace tutorlang
