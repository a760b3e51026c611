// Fixed clip names of signs, letters and the structured elements.
#pragma once

#include <array>
#include <string_view>

namespace tutorlang::clips {

inline constexpr std::u16string_view kLetterFolder = u"Bukvi\\";
inline constexpr std::u16string_view kLetterSuffix = u"_b";

struct SignClip {
  char16_t character;
  std::u16string_view clip;
};

// Tested in this order; the first match wins. A character that is not here
// is spoken by its letter clip.
inline constexpr std::array<SignClip, 12> kSigns{{
    {u'=', u"Znaki\\equal"},
    {u'>', u"Znaki\\bol"},
    {u'<', u"Znaki\\men"},
    {u'\u2260', u"Znaki\\nr"},
    {u'\u2265', u"Znaki\\bolr"},
    {u'\u2264', u"Znaki\\menr"},
    {u'+', u"Znaki\\pl"},
    {u'-', u"Znaki\\mi"},
    {u'*', u"Znaki\\mu"},
    {u':', u"Znaki\\di"},
    {u'(', u"Znaki\\skobk1"},
    {u')', u"Znaki\\skobk3"},
}};

// A glyph that is never spoken.
inline constexpr char16_t kSilentGlyph = u'!';

inline constexpr std::u16string_view kOpenBracket = u"Znaki\\skobk1";
inline constexpr std::u16string_view kCloseBracket = u"Znaki\\skobk3";
inline constexpr std::u16string_view kOf = u"Znaki\\ot";          // after a function letter
inline constexpr std::u16string_view kPrime = u"Znaki\\strih";    // one prime mark
inline constexpr std::u16string_view kPrimes = u"Znaki\\strih2";  // any other number of them

inline constexpr std::u16string_view kDividedBy = u"Znaki\\di";   // letter fraction
inline constexpr std::u16string_view kFraction = u"Znaki\\drob";  // general fraction
inline constexpr std::u16string_view kNumerator = u"Znaki\\chisl";
inline constexpr std::u16string_view kDenominator = u"Znaki\\znamen";

inline constexpr std::u16string_view kRootOfIndex = u"Znaki\\korenn";
inline constexpr std::u16string_view kRadicandFrom = u"Znaki\\iz";
inline constexpr std::u16string_view kSquareRoot = u"Znaki\\koren2,Znaki\\iz";
inline constexpr std::u16string_view kPower = u"Znaki\\st";

}  // namespace tutorlang::clips
