// Presentation MathML written from the element tree the reader built, so
// that a browser draws the formula as the module read it, not as it was
// typed; each element that shows a part of the reading says which.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/module/reading.h"

namespace speak {

// A part of a reading with the positions that lead to it from the top row.
struct ListedPart {
  const ReadPart* part;
  std::vector<std::int32_t> path;
};

// Every part of a reading that has a slot or is a glyph, silent ones too,
// depth first in reading order: the parts as the review page lists them.
std::vector<ListedPart> EveryPart(const ReadPart& reading);

// One <math display="block"> element for the reading's formula: rows as
// mrow, letters as mi, a run of digits and decimal commas as one mn, other
// glyphs as mo, fractions, roots and powers as mfrac, msqrt, mroot and msup
// (a power's base is the item written before it), a bracket as its content
// between mo fences, a function as its letter (with its primes as a
// superscript), U+2061 and its argument. An element that shows a part
// carries data-part="I" or "I J ...", I indexing EveryPart(reading): a
// digit run shows each of its glyphs, an exponent also its power's own list.
std::string PresentationMathml(const ReadPart& reading);

}  // namespace speak
