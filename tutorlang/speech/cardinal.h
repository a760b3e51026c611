// Whole numbers as cardinal clip names (folders M_MN_C\ and M_GN_P\).
#pragma once

#include <cstddef>
#include <string_view>

#include "clip_accumulator.h"
#include "scattered_text.h"

namespace tutorlang {

// Appends the clip names that speak the whole number `digits` to
// clipAccumulator, in speaking order. Never joins or empties the accumulator.
// Any length, leading zeros and the empty string included. Characters are
// not checked: any character other than '0' and '1' is spoken as a non-zero
// digit and goes into the clip names unchanged.
void ReadCardinal(std::u16string_view digits);

// ReadCardinal of `digits` followed by `zerosBehind` '0' characters (the
// ordinal reader reads its head this way, without building that string),
// into any sink: a text in one piece, or the characters of a run of glyphs
// read where they stand.
template <class Text>
void ReadCardinalInto(ClipSink& sink, Text digits, std::size_t zerosBehind);

extern template void ReadCardinalInto(ClipSink&, std::u16string_view, std::size_t);
extern template void ReadCardinalInto(ClipSink&, ScatteredText, std::size_t);

}  // namespace tutorlang
