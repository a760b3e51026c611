#include "fractions.h"

#include "cardinal.h"
#include "clip_accumulator.h"
#include "ordinal.h"
#include "sign_clips.h"
#include "walker.h"

namespace tutorlang {

namespace {

bool IsAsciiLetter(char16_t character) {
  return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

// What an operand row holds; both properties are true for an empty row, and
// any child that is not a glyph makes the row neither.
struct RowClass {
  bool digitOnly = true;
  bool alphanumeric = true;
};

RowClass ClassifyRow(Node row) {
  RowClass result;
  for (std::int32_t i = 0; i < itemCount(row); ++i) {
    const Node child = item(row, i);
    if (!IsGlyph(child))
      return {false, false};
    const char16_t character = glyphOf(child);
    const bool digit = IsDecimalDigit(character);
    result.digitOnly = result.digitOnly && digit;
    result.alphanumeric = result.alphanumeric && (digit || IsAsciiLetter(character));
  }
  return result;
}

// Cardinal numerator over ordinal denominator; the operand rows are not walked.
void SoundNumericFraction(Node numerator, Node denominator, Pass pass) {
  StoreClips(ownSlot(numerator), pass, [numerator](ClipSink& sink) {
    ReadCardinalInto(sink, GlyphCharacters(numerator), 0);
  });
  StoreClips(ownSlot(denominator), pass, [denominator](ClipSink& sink) {
    ReadOrdinalInto(sink, GlyphCharacters(denominator));
  });
}

// Numerator, "divided by", denominator: the fraction's own clip list moves
// between its operands.
void SoundLetterFraction(Node fraction, Node numerator, Node denominator, Pass pass) {
  WalkSpeech(numerator, pass);
  WalkSpeech(denominator, pass);
  setOrder(numerator, 0);
  write(fraction, layout::fractionOwnOrder, std::int32_t{1});
  StoreFixed(ownSlot(fraction), clips::kDividedBy, pass);
}

void SoundGeneralFraction(Node fraction, Node numerator, Node denominator, Pass pass) {
  WalkSpeech(numerator, pass);
  WalkSpeech(denominator, pass);
  StoreFixed(ownSlot(fraction), clips::kFraction, pass);
  StoreFixed(ownSlot(numerator), clips::kNumerator, pass);
  StoreFixed(ownSlot(denominator), clips::kDenominator, pass);
}

}  // namespace

void SoundFraction(Node fraction, Pass pass) {
  const Node numerator = readNode(fraction, layout::numerator);
  const Node denominator = readNode(fraction, layout::denominator);
  const RowClass top = ClassifyRow(numerator);
  const RowClass bottom = ClassifyRow(denominator);

  if (!top.alphanumeric || !bottom.alphanumeric) {
    SoundGeneralFraction(fraction, numerator, denominator, pass);
  } else if (!top.digitOnly || !bottom.digitOnly) {
    SoundLetterFraction(fraction, numerator, denominator, pass);
  } else if (!HasShortOrdinalTail(GlyphCharacters(denominator))) {
    // A denominator such as 1000 or 21000 has no ordinal recording for its
    // tail: read as a general fraction, every digit of it is heard.
    SoundGeneralFraction(fraction, numerator, denominator, pass);
  } else {
    SoundNumericFraction(numerator, denominator, pass);
  }
}

bool IsDigitFraction(Node fraction) {
  return IsDigitRow(readNode(fraction, layout::numerator)) &&
         IsDigitRow(readNode(fraction, layout::denominator));
}

}  // namespace tutorlang
