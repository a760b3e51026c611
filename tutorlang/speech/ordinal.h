// Ordinal (partitive) numbers: fraction denominators and root indices.
#pragma once

#include "tutorlang/glyph_text.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace tutorlang {

// Appends the clip names that speak `digits` as an ordinal to `sink`: the
// cardinal clips of the head, then one M_MN_O\ clip for the tail. A tail of
// four or more characters (1000, 0000) has no ordinal clip: only the head is
// spoken. The empty text appends nothing. Characters other than '0' count as
// non-zero digits and go into the stem unchanged (an index n gives
// M_MN_O\00n_1).
void ReadOrdinal(ClipSink& sink, GlyphText digits);

// True unless the tail of `digits` is longer than three characters: a
// non-zero digit followed by three or more zeros (1000, 21000) or four or
// more zeros alone. ReadOrdinal cannot speak such a tail, so the readers of
// fractions and root indices read those numbers another way, and no digit
// goes unheard.
bool HasShortOrdinalTail(GlyphText digits);

}  // namespace tutorlang
