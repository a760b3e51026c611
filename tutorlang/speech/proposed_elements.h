// The proposed bank's readings that span more than one clip list
// (profile.h, docs/spanish-bank.md): the ends of rows of more than one term,
// the digit fractions with their singular partitives and entre, the numbers
// before a sign that is a noun, the capitals whose small letter the formula
// holds, the names of functions and the pairs of bars. Linked only into the
// extended build: the standard readings name these in `if constexpr`
// branches of the proposed profile alone.
#pragma once

#include <cstdint>

#include "tutorlang/node.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/pass.h"
#include "tutorlang/speech/sign_clips.h"

namespace tutorlang::proposed {

// The end of a row of more than one term, said "cierra paréntesis" after
// the list that is heard last in the row, its "abre paréntesis" having been
// said where the row begins. While a CloseDue lives (the row's walk), the
// store of that list appends the close (walker.h, StoreClips); the closes
// due form a chain through the walk's frames, innermost first, so nothing
// is allocated. A close may be another word said after the items: the de
// of "seno al cuadrado de alfa", after the power of a function's name.
class CloseDue {
 public:
  // The close of the items [begin, end) of `row`.
  CloseDue(Node row, std::int32_t begin, std::int32_t end,
           const FixedClip& close = clips::kCloseBracket);
  ~CloseDue();
  CloseDue(const CloseDue&) = delete;
  CloseDue& operator=(const CloseDue&) = delete;

 private:
  friend void AppendClosesEndingAt(const SpeechSlot& slot, ClipSink& sink);
  bool heard_ = false;
  const FixedClip* close_ = nullptr;
  SpeechSlot slot_{};
  const CloseDue* outer_ = nullptr;
};

// The innermost close due, nullptr when none is (most stores).
extern const CloseDue* innermostClose;

// Appends the closes that end at `slot`'s list.
void AppendClosesEndingAt(const SpeechSlot& slot, ClipSink& sink);
inline void AppendClosesDue(const SpeechSlot& slot, ClipSink& sink) {
  if (innermostClose != nullptr)
    AppendClosesEndingAt(slot, sink);
}

// True when the items [begin, end) of `row` hold a term more: something is
// heard after their leading signs (+, -, ±) and their first operand (a
// number with the fraction of a mixed number, a bracket typed as characters
// or a pair of bars, or one element, with the powers after it): n + 1, 2y,
// xy; not -1, 2,5, x^2 or (n + 1). A row of which nothing is heard (kinds
// that say nothing) holds none: no close could follow it.
bool HoldsTermMore(Node row, std::int32_t begin, std::int32_t end);
inline bool HoldsTermMore(Node row) {
  return HoldsTermMore(row, 0, ItemCount(row));
}

// True when the last of a function's arguments in `row` (separated by
// commas, which are heard) holds a term more: f(x + 1), f(x, y + 1).
bool LastArgumentHoldsTermMore(Node row);

// A fraction of two digit rows: un medio, tres cuartos, tres milésimos with
// their partitive; uno entre treinta y dos, tres entre uno where the
// denominator has no partitive of its own; in a mixed number (`mixed`)
// medio alone after y for one half.
void SoundDigitFraction(Node fraction, Pass pass, bool mixed);

// A whole number, the run [start, next) of `row`, and the sign that is a
// noun after it at `next`: veintiún euros; un grado; dos millones de euros.
void SoundNumberBeforeNoun(Node row, std::int32_t start, std::int32_t next, Pass pass);

// The sign that is a noun, when `character` is one.
const clips::NounSign* NounSignOf(char16_t character);

// Starts a speech pass of the formula `row`: a capital whose small letter
// the formula also holds is said with mayúscula (SaysCapital), which the
// first capital of the pass looks up in a survey of the formula's letters.
void BeginSpeechPass(Node row);
bool SaysCapital(char16_t character);

// The name of a function that the Latin letters from `i` of `row` begin
// with, the letter of a function after them included, or nullptr; `past` is
// the position after the name's last glyph (the function's position when
// the name ends on its letter).
const clips::FunctionName* FunctionNameAt(Node row, std::int32_t i, std::int32_t& past);
// True when a function's name may begin with the letter (a quick test
// before FunctionNameAt).
constexpr bool MayBeginFunctionName(char16_t letter) {
  constexpr auto kFirstLetters = [] {
    std::uint32_t mask = 0;
    for (const clips::FunctionName& name : clips::kFunctionNames)
      mask |= std::uint32_t{1} << (name.letters[0] - u'a');
    return mask;
  }();
  return letter >= u'a' && letter <= u'z' && (kFirstLetters >> (letter - u'a') & 1u) != 0;
}

// The position of the bar that closes the bar at `i` in its row (the bars
// of one row taken in pairs), or -1 for a lone bar or a closing one.
std::int32_t ClosingBar(Node row, std::int32_t i);

// True when the power at `i` of `row` is an inverse function: its exponent
// -1, a letter f, g, h, F, G or H before it and a bracket element after it.
bool IsInverseFunction(Node row, std::int32_t i);

}  // namespace tutorlang::proposed
