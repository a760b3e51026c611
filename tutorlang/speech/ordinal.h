// Ordinal (partitive) numbers: fraction denominators and root indices.
#pragma once

#include <string_view>

#include "clip_accumulator.h"
#include "scattered_text.h"

namespace tutorlang {

// Appends the clip names that speak `digits` as an ordinal to
// clipAccumulator: the cardinal clips of the head, then one M_MN_O\ clip for
// the tail. Never removes entries already there. A tail of four or more
// characters (1000, 0000) has no ordinal clip: only the head is spoken. The
// empty text appends nothing. Characters other than '0' count as non-zero
// digits and go into the stem unchanged (an index n gives M_MN_O\00n_1).
void ReadOrdinal(std::u16string_view digits);

// The same reading into any sink, of a text in one piece or of the
// characters of a run of glyphs read where they stand.
template <class Text>
void ReadOrdinalInto(ClipSink& sink, Text digits);

// True unless the tail of `digits` is longer than three characters: a
// non-zero digit followed by three or more zeros (1000, 21000) or four or
// more zeros alone. ReadOrdinal cannot speak such a tail, so the readers of
// fractions and root indices read those numbers another way, and no digit
// goes unheard.
template <class Text>
bool HasShortOrdinalTail(Text digits);

extern template void ReadOrdinalInto(ClipSink&, std::u16string_view);
extern template void ReadOrdinalInto(ClipSink&, ScatteredText);
extern template bool HasShortOrdinalTail(std::u16string_view);
extern template bool HasShortOrdinalTail(ScatteredText);

}  // namespace tutorlang
