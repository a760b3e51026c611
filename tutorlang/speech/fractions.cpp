#include "tutorlang/speech/fractions.h"

#include "common/characters.h"
#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/ordinal.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_elements.h"
#include "tutorlang/speech/sign_clips.h"
#include "tutorlang/speech/walker.h"

namespace tutorlang {

namespace {

// What an operand row holds; both properties are true for an empty row, and
// any child that is not a glyph makes the row neither.
struct RowClass {
  bool digitOnly = true;
  bool alphanumeric = true;
};

RowClass ClassifyRow(Node row) {
  RowClass result;
  for (std::int32_t i = 0; i < ItemCount(row); ++i) {
    const Node child = Item(row, i);
    if (!IsGlyph(child))
      return {false, false};
    const char16_t character = GlyphOf(child);
    const bool digit = langmod::IsAsciiDigit(character);
    result.digitOnly = result.digitOnly && digit;
    result.alphanumeric = result.alphanumeric && (digit || langmod::IsAsciiLetter(character));
  }
  return result;
}

// Cardinal numerator over ordinal denominator; the operand rows are not walked.
[[maybe_unused]] void SoundNumericFraction(Node numerator, Node denominator, Pass pass) {
  StoreClips(OwnSlot(numerator), pass,
             [numerator](ClipSink& sink) { ReadCardinal(sink, GlyphTextOf(numerator)); });
  StoreClips(OwnSlot(denominator), pass,
             [denominator](ClipSink& sink) { ReadOrdinal(sink, GlyphTextOf(denominator)); });
}

// Numerator, "divided by", denominator: the fraction's own clip list moves
// between its operands.
void SoundLetterFraction(Node fraction, Node numerator, Node denominator, Pass pass) {
  WalkSpeech(numerator, pass);
  if constexpr (profile::kEndsOfRows) {
    // a entre abre paréntesis be ce cierra paréntesis
    if (proposed::HoldsTermMore(denominator)) {
      {
        const proposed::CloseDue close(denominator, 0, ItemCount(denominator));
        WalkSpeech(denominator, pass);
      }
      SetOrder(numerator, 0);
      Write(fraction, layout::fractionOwnOrder, std::int32_t{1});
      StoreClips(OwnSlot(fraction), pass, [](ClipSink& sink) {
        sink.AppendFixed(clips::kDividedBy);
        sink.AppendFixed(clips::kOpenBracket);
      });
      return;
    }
  }
  WalkSpeech(denominator, pass);
  SetOrder(numerator, 0);
  Write(fraction, layout::fractionOwnOrder, std::int32_t{1});
  StoreFixed(OwnSlot(fraction), clips::kDividedBy, pass);
}

void SoundGeneralFraction(Node fraction, Node numerator, Node denominator, Pass pass) {
  WalkSpeech(numerator, pass);
  if constexpr (profile::kEndsOfRows) {
    // y denominador abre paréntesis equis más uno cierra paréntesis
    if (proposed::HoldsTermMore(denominator)) {
      {
        const proposed::CloseDue close(denominator, 0, ItemCount(denominator));
        WalkSpeech(denominator, pass);
      }
      StoreFixed(OwnSlot(fraction), clips::kFraction, pass);
      StoreFixed(OwnSlot(numerator), clips::kNumerator, pass);
      StoreClips(OwnSlot(denominator), pass, [](ClipSink& sink) {
        sink.AppendFixed(clips::kDenominator);
        sink.AppendFixed(clips::kOpenBracket);
      });
      return;
    }
  }
  WalkSpeech(denominator, pass);
  StoreFixed(OwnSlot(fraction), clips::kFraction, pass);
  StoreFixed(OwnSlot(numerator), clips::kNumerator, pass);
  StoreFixed(OwnSlot(denominator), clips::kDenominator, pass);
}

}  // namespace

void SoundFraction(Node fraction, Pass pass) {
  const Node numerator = ReadNode(fraction, layout::numerator);
  const Node denominator = ReadNode(fraction, layout::denominator);
  const RowClass top = ClassifyRow(numerator);
  const RowClass bottom = ClassifyRow(denominator);

  if (!top.alphanumeric || !bottom.alphanumeric) {
    SoundGeneralFraction(fraction, numerator, denominator, pass);
  } else if (!top.digitOnly || !bottom.digitOnly) {
    SoundLetterFraction(fraction, numerator, denominator, pass);
  } else if constexpr (profile::kEntreAfterHead) {
    proposed::SoundDigitFraction(fraction, pass, false);
  } else if (!HasShortOrdinalTail(GlyphTextOf(denominator))) {
    // A denominator such as 1000 or 21000 has no ordinal recording for its
    // tail: read as a general fraction, every digit of it is heard.
    SoundGeneralFraction(fraction, numerator, denominator, pass);
  } else {
    SoundNumericFraction(numerator, denominator, pass);
  }
}

bool IsDigitFraction(Node fraction) {
  return IsDigitRow(ReadNode(fraction, layout::numerator)) &&
         IsDigitRow(ReadNode(fraction, layout::denominator));
}

}  // namespace tutorlang
