#include "roots_powers.h"

#include "../language.h"
#include "clip_accumulator.h"
#include "digit_runs.h"
#include "ordinal.h"
#include "sign_clips.h"
#include "walker.h"

namespace tutorlang {

namespace {

// How a root's index is heard.
enum class IndexReading {
  Ordinal,  // a digit row or one letter: "third root", "n-th root"
  Number,   // a number that has no ordinal recording: 1000, 1,5
  Walked,   // anything else (n+1, 2n, a fraction): each element as elsewhere
};

// One letter glyph, as a lone glyph would be spoken by its letter clip. The
// separator is left out: its ordinal stem would put a "," into a clip name.
bool IsOneLetter(Node index) {
  return itemCount(index) == 1 && IsGlyphRowOf(index, [](char16_t c) {
           return SpeaksAsLetter(c) && c != kDecimalSeparator;
         });
}

// A decimal number: digit glyphs and separators, starting with a digit.
bool IsDecimalRun(Node index) {
  return IsGlyphRowOf(index,
                      [](char16_t c) { return IsDecimalDigit(c) || c == kDecimalSeparator; }) &&
         IsDecimalDigit(glyphOf(item(index, 0)));
}

IndexReading ReadingOfIndex(Node index) {
  if (IsDigitRow(index))
    return HasShortOrdinalTail(GlyphCharacters(index)) ? IndexReading::Ordinal
                                                       : IndexReading::Number;
  if (IsOneLetter(index))
    return IndexReading::Ordinal;
  if (IsDecimalRun(index))
    return IndexReading::Number;
  return IndexReading::Walked;
}

}  // namespace

void SoundRoot(Node root, Pass pass) {
  const Node index = readNode(root, layout::rootIndex);
  const Node radicand = readNode(root, layout::rootRadicand);

  // A number index is read as one number on the index row, never glyph by
  // glyph; any other index is walked behind "Znaki\korenn".
  const IndexReading reading = ReadingOfIndex(index);
  StoreClips(ownSlot(index), pass, [reading, index](ClipSink& sink) {
    switch (reading) {
      case IndexReading::Ordinal:
        ReadOrdinalInto(sink, GlyphCharacters(index));
        break;
      case IndexReading::Number:
        AppendNumber(sink, GlyphCharacters(index));
        break;
      case IndexReading::Walked:
        break;
    }
    sink.AppendFixed(clips::kRootOfIndex);
  });
  if (reading == IndexReading::Walked)
    WalkSpeech(index, pass);

  StoreFixed(ownSlot(radicand), clips::kRadicandFrom, pass);
  WalkSpeech(radicand, pass);
}

void SoundSquareRoot(Node squareRoot, Pass pass) {
  StoreFixed(ownSlot(squareRoot), clips::kSquareRoot, pass);
  WalkSpeech(readNode(squareRoot, layout::squareRootRadicand), pass);
}

void SoundPower(Node power, Pass pass) {
  const Node exponent = readNode(power, layout::powerExponent);
  if (IsDigitRow(exponent)) {
    // A digit exponent is read as one number behind "Znaki\st".
    StoreClips(ownSlot(power), pass, [exponent](ClipSink& sink) {
      sink.AppendFixed(clips::kPower);
      AppendNumber(sink, GlyphCharacters(exponent));
    });
    return;
  }
  StoreFixed(ownSlot(power), clips::kPower, pass);
  WalkSpeech(exponent, pass);
}

}  // namespace tutorlang
