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

inline constexpr FixedClip kDividedBy = MakeFixedClip(u"Znaki\\di");  // letter fraction
// The sign said with the same clip (entre), found in the sign table when
// compiling, so that a walk asks no table of each item.
inline constexpr char16_t kDividedBySign = [] {
  for (const SignClip& sign : kSigns) {
    if (sign.clip.View() == kDividedBy.View())
      return sign.character;
  }
  return u'\0';
}();
static_assert(kDividedBySign != u'\0', "a sign of the table is said entre");
inline constexpr FixedClip kFraction = MakeFixedClip(u"Znaki\\drob");  // general fraction
inline constexpr FixedClip kNumerator = MakeFixedClip(u"Znaki\\chisl");
inline constexpr FixedClip kDenominator = MakeFixedClip(u"Znaki\\znamen");

inline constexpr FixedClip kRootOfIndex = MakeFixedClip(u"Znaki\\korenn");
inline constexpr FixedClip kRadicandFrom = MakeFixedClip(u"Znaki\\iz");
inline constexpr FixedClip kSquareRoot = MakeFixedClip(u"Znaki\\koren2,Znaki\\iz");
inline constexpr FixedClip kPower = MakeFixedClip(u"Znaki\\st");

// The proposed bank's clips (profile.h, docs/spanish-bank.md).
inline constexpr FixedClip kSquared = MakeFixedClip(u"Znaki\\st2");         // al cuadrado
inline constexpr FixedClip kCubed = MakeFixedClip(u"Znaki\\st3");           // al cubo
inline constexpr FixedClip kThreePrimes = MakeFixedClip(u"Znaki\\strih3");  // tercera
inline constexpr FixedClip kFactorial = MakeFixedClip(u"Znaki\\fact");
inline constexpr FixedClip kCapital = MakeFixedClip(u"Znaki\\mayus");          // mayúscula
inline constexpr FixedClip kItemPause = MakeFixedClip(u"Znaki\\pausa");        // silence
inline constexpr FixedClip kMixedAnd = MakeFixedClip(u"Znaki\\y");             // dos y tres cuartos
inline constexpr FixedClip kRootOfNumber = MakeFixedClip(u"Znaki\\korenn_i");  // raíz de índice
inline constexpr FixedClip kSquareRootIndex = MakeFixedClip(u"Znaki\\koren2");
inline constexpr FixedClip kAbsoluteValue = MakeFixedClip(u"Znaki\\abs");  // valor absoluto de
inline constexpr FixedClip kInverse = MakeFixedClip(u"Znaki\\inv");        // inversa

// A sign that is a noun said after its number, and its singular: un grado.
struct NounSign {
  char16_t character;
  FixedClip singular;
};
inline constexpr std::array<NounSign, 3> kNounSigns{{
    {u'\u00b0', MakeFixedClip(u"Znaki\\grado")},
    {u'\u20ac', MakeFixedClip(u"Znaki\\euro")},
    {u'$', MakeFixedClip(u"Znaki\\dolar")},
}};

// The slash, said entre as the host's sign of division.
inline constexpr char16_t kSlash = u'/';
// A bar: a pair of them in one row is an absolute value.
inline constexpr char16_t kBar = u'|';

// The names of functions as a formula writes them in Latin letters, each
// with its recording; a longer name before a name it begins with.
struct FunctionName {
  std::u16string_view letters;
  FixedClip clip;
};
inline constexpr std::array<FunctionName, 25> kFunctionNames{{
    {u"arcsen", MakeFixedClip(u"Znaki\\arcsen")}, {u"arcsin", MakeFixedClip(u"Znaki\\arcsen")},
    {u"arccos", MakeFixedClip(u"Znaki\\arccos")}, {u"arctan", MakeFixedClip(u"Znaki\\arctan")},
    {u"arctg", MakeFixedClip(u"Znaki\\arctan")},  {u"senh", MakeFixedClip(u"Znaki\\senh")},
    {u"sinh", MakeFixedClip(u"Znaki\\senh")},     {u"cosh", MakeFixedClip(u"Znaki\\cosh")},
    {u"tanh", MakeFixedClip(u"Znaki\\tanh")},     {u"cosec", MakeFixedClip(u"Znaki\\csc")},
    {u"cotg", MakeFixedClip(u"Znaki\\cot")},      {u"sen", MakeFixedClip(u"Znaki\\sen")},
    {u"sin", MakeFixedClip(u"Znaki\\sen")},       {u"cos", MakeFixedClip(u"Znaki\\cos")},
    {u"tan", MakeFixedClip(u"Znaki\\tan")},       {u"tg", MakeFixedClip(u"Znaki\\tan")},
    {u"cot", MakeFixedClip(u"Znaki\\cot")},       {u"sec", MakeFixedClip(u"Znaki\\sec")},
    {u"csc", MakeFixedClip(u"Znaki\\csc")},       {u"log", MakeFixedClip(u"Znaki\\log")},
    {u"ln", MakeFixedClip(u"Znaki\\ln")},         {u"exp", MakeFixedClip(u"Znaki\\exp")},
    {u"lim", MakeFixedClip(u"Znaki\\lim")},       {u"max", MakeFixedClip(u"Znaki\\max")},
    {u"min", MakeFixedClip(u"Znaki\\min")},
}};

}  // namespace tutorlang::clips
