// Fixed clip names of signs, letters and the structured elements.
#pragma once

#include <array>
#include <string_view>

#include "tutorlang/speech/clip_accumulator.h"

namespace tutorlang::clips {

inline constexpr std::u16string_view kLetterFolder = u"Bukvi\\";
inline constexpr std::u16string_view kLetterSuffix = u"_b";

struct SignClip {
  char16_t character;
  FixedClip clip;
};

// Tested in this order; the first match wins. A character that is not here
// is spoken by its letter clip.
inline constexpr std::array<SignClip, 12> kSigns{{
    {u'=', MakeFixedClip(u"Znaki\\equal")},
    {u'>', MakeFixedClip(u"Znaki\\bol")},
    {u'<', MakeFixedClip(u"Znaki\\men")},
    {u'\u2260', MakeFixedClip(u"Znaki\\nr")},
    {u'\u2265', MakeFixedClip(u"Znaki\\bolr")},
    {u'\u2264', MakeFixedClip(u"Znaki\\menr")},
    {u'+', MakeFixedClip(u"Znaki\\pl")},
    {u'-', MakeFixedClip(u"Znaki\\mi")},
    {u'*', MakeFixedClip(u"Znaki\\mu")},
    {u':', MakeFixedClip(u"Znaki\\di")},
    {u'(', MakeFixedClip(u"Znaki\\skobk1")},
    {u')', MakeFixedClip(u"Znaki\\skobk3")},
}};

// A glyph that is never spoken.
inline constexpr char16_t kSilentGlyph = u'!';

inline constexpr FixedClip kOpenBracket = MakeFixedClip(u"Znaki\\skobk1");
inline constexpr FixedClip kCloseBracket = MakeFixedClip(u"Znaki\\skobk3");
inline constexpr FixedClip kOf = MakeFixedClip(u"Znaki\\ot");          // after a function letter
inline constexpr FixedClip kPrime = MakeFixedClip(u"Znaki\\strih");    // one prime mark
inline constexpr FixedClip kPrimes = MakeFixedClip(u"Znaki\\strih2");  // any other number of them

inline constexpr FixedClip kDividedBy = MakeFixedClip(u"Znaki\\di");   // letter fraction
inline constexpr FixedClip kFraction = MakeFixedClip(u"Znaki\\drob");  // general fraction
inline constexpr FixedClip kNumerator = MakeFixedClip(u"Znaki\\chisl");
inline constexpr FixedClip kDenominator = MakeFixedClip(u"Znaki\\znamen");

inline constexpr FixedClip kRootOfIndex = MakeFixedClip(u"Znaki\\korenn");
inline constexpr FixedClip kRadicandFrom = MakeFixedClip(u"Znaki\\iz");
inline constexpr FixedClip kSquareRoot = MakeFixedClip(u"Znaki\\koren2,Znaki\\iz");
inline constexpr FixedClip kPower = MakeFixedClip(u"Znaki\\st");

}  // namespace tutorlang::clips
