// The proposed bank's readings of numbers (profile.h, docs/spanish-bank.md):
// cardinals with un, mil alone and the singular magnitudes, partitives in
// the singular, feminine ordinals of root indices, the partitives of
// thousandths, decimals in groups with their zeros said. Linked only into
// the extended build: the standard readers name these in `if constexpr`
// branches of the proposed profile alone.
#pragma once

#include <cstddef>

#include "tutorlang/glyph_text.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace tutorlang::proposed {

// A whole number as ReadCardinal reads it (cardinal.h), with the proposed
// bank's magnitudes: a group that ends in one says un before its magnitude
// (veintiún mil, ciento un millones); a group of one says nothing before a
// magnitude of the mil family (mil, mil millones) and un and the singular
// before one of the millón family whose mil is zero (un millón, but dos mil
// un millones); a mil of a family whose own group follows non-zero is said
// mil alone (dos mil quinientos millones). `beforeNoun`: a noun follows the
// number (a partitive, a currency), so that its units group says un too
// (veintiún medios, veintiún euros).
void ReadCardinal(ClipSink& sink, GlyphText digits, std::size_t zerosBehind, bool beforeNoun);

// The forms of a partitive: the plural after a numerator other than one
// (tres cuartos), the singular after one (un cuarto), the feminine ordinal
// of a root index (raíz cuarta).
enum class PartitiveForm { Plural, Singular, Feminine };

// True when `digits` (a denominator or a root index) is said by one
// partitive clip: 2 to 19, the round tens and hundreds, and the thousand,
// ten thousand, hundred thousand and million; leading zeros allowed. Every
// other denominator takes entre, every other index raíz de índice.
bool HasOnePartitive(GlyphText digits);

// Appends that one partitive clip, in `form`: "M_MN_O\" + the stem (three
// digits, or the power of ten) + "_1" ("_2" for the plural of 002), "_s" or
// "_f".
void AppendPartitive(ClipSink& sink, GlyphText digits, PartitiveForm form);

// True when the whole number `digits` is one, or two (leading zeros
// allowed).
bool IsOne(GlyphText digits);
bool IsTwo(GlyphText digits);

// A number with a decimal part, after the separator clip: up to three
// decimals as a cardinal after their leading zeros (tres coma catorce, dos
// coma cero cinco), more one by one; every zero said (tres coma cero cero).
// `fractional` is what follows the first separator.
void ReadDecimals(ClipSink& sink, GlyphText fractional);

}  // namespace tutorlang::proposed
