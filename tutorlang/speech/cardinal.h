// Whole numbers as cardinal clip names (folders M_MN_C\ and M_GN_P\).
#pragma once

#include <cstddef>

#include "tutorlang/glyph_text.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace tutorlang {

// Appends the clip names that speak the whole number `digits` followed by
// `zerosBehind` '0' characters (the ordinal reader reads its head this way,
// without those zeros written out) to `sink`, in speaking order. Any length,
// leading zeros and the empty text included. Characters are not checked:
// any character other than '0' and '1' is spoken as a non-zero digit and goes
// into the clip names unchanged.
void ReadCardinal(ClipSink& sink, GlyphText digits, std::size_t zerosBehind = 0);

}  // namespace tutorlang
