// Digit runs: whole and decimal numbers, and lists of whole numbers.
#pragma once

#include <cstddef>

#include "tutorlang/glyph_text.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace tutorlang {

// Appends the clips of one number, whole or decimal (separator ","), to
// `sink`, behind what it holds. In a run with several separators everything
// after the first is the fractional part: its trailing '0's are dropped, each
// digit is spoken as a fractional digit and each further "," as another
// separator clip.
void ReadNumber(ClipSink& sink, GlyphText run);
// The same when the caller knows where the first separator is
// (GlyphText::npos: nowhere), so that the run is not searched again.
void ReadNumber(ClipSink& sink, GlyphText run, std::size_t firstSeparator);

// Appends the clips of a list of whole numbers: for every part between
// separators (any character that is not a digit), the clips of the part read
// as a number, then ",".
void ReadNumberList(ClipSink& sink, GlyphText run);

}  // namespace tutorlang
