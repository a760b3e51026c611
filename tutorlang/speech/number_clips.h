// Fixed fragments of the number clip names. A number clip is built by
// concatenating a folder, digit characters of the number and an ending, for
// example kCardinalFolder + "00" + '7' + kEndingP gives "M_MN_C\007_p".
#pragma once

#include <cstddef>
#include <string_view>

namespace tutorlang::clips {

// Cardinal digits and digit combinations: "M_MN_C\" + three characters + ending.
inline constexpr std::u16string_view kCardinalFolder = u"M_MN_C\\";
// Magnitudes (thousands, millions, ...): "M_GN_P\" + group number + ending.
inline constexpr std::u16string_view kMagnitudeFolder = u"M_GN_P\\";
// Ordinal (partitive) forms: "M_MN_O\" + three-character stem + ending.
inline constexpr std::u16string_view kOrdinalFolder = u"M_MN_O\\";

// Cardinal endings. For hundreds and tens "_p" is the form used when nothing
// non-zero follows within the group and "_b" when a non-zero digit of the
// group follows; for magnitudes "_b" when the magnitude word ends the number.
inline constexpr std::u16string_view kEndingP = u"_p";
inline constexpr std::u16string_view kEndingB = u"_b";

// Fragments between a digit character and the ending.
inline constexpr std::u16string_view kHundredsTail = u"00";  // h + "00"
inline constexpr std::u16string_view kTeensHead = u"01";     // "01" + u
inline constexpr std::u16string_view kTensHead = u"0";       // "0" + t + "0"
inline constexpr std::u16string_view kTensTail = u"0";
inline constexpr std::u16string_view kUnitsHead = u"00";  // "00" + u (also fractional digits)
inline constexpr std::u16string_view kZeroStem = u"000";  // the whole number zero

// Spoken at the decimal separator.
inline constexpr std::u16string_view kDecimalSeparatorClip = u"M_P_GN\\celoe";

// Ordinal endings: every stem takes "_1" except the one stem "002".
inline constexpr std::u16string_view kOrdinalEnding = u"_1";
inline constexpr std::u16string_view kOrdinalStemOfTwo = u"002";
inline constexpr std::u16string_view kOrdinalEndingOfTwo = u"_2";
inline constexpr std::size_t kOrdinalStemLength = 3;

// The proposed bank's number clips (profile.h). "un", the one before a noun:
// veintiún mil, un medio.
inline constexpr std::u16string_view kUnStem = u"001";
inline constexpr std::u16string_view kEndingUn = u"_a";
// The singular of a magnitude (un millón) and of a partitive (un medio).
inline constexpr std::u16string_view kEndingSingular = u"_s";
// The feminine ordinal of a root index: raíz cúbica.
inline constexpr std::u16string_view kEndingFeminine = u"_f";
// The magnitude mil, said alone for a thousand of millions that its
// millions follow: dos mil quinientos millones.
inline constexpr std::u16string_view kMilBeforeItsMillions = u"M_GN_P\\2_p";
// The last magnitude that has a word: mil vigintillones; past it a
// magnitude says a power of ten, to which no singular nor mil alone applies.
inline constexpr std::size_t kLastNamedMagnitude = 42;

}  // namespace tutorlang::clips
