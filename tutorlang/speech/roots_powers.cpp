#include "tutorlang/speech/roots_powers.h"

#include "common/characters.h"
#include "common/language.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/digit_runs.h"
#include "tutorlang/speech/ordinal.h"
#include "tutorlang/speech/sign_clips.h"
#include "tutorlang/speech/walker.h"

namespace tutorlang {

namespace {

using langmod::IsAsciiDigit;
using langmod::kDecimalSeparator;

// How a root's index is heard.
enum class IndexReading {
  Ordinal,  // a digit row or one letter: "third root", "n-th root"
  Number,   // a number that has no ordinal recording: 1000, 1,5
  Walked,   // anything else (n+1, 2n, a fraction): each element as elsewhere
};

// One letter glyph, as a lone glyph would be spoken by its letter clip. The
// separator is left out: its ordinal stem would put a "," into a clip name.
bool IsOneLetter(Node index) {
  return ItemCount(index) == 1 && IsGlyphRowOf(index, [](char16_t c) {
           return SpeaksAsLetter(c) && c != kDecimalSeparator;
         });
}

// A decimal number: digit glyphs and separators, starting with a digit.
bool IsDecimalRun(Node index) {
  return IsGlyphRowOf(index,
                      [](char16_t c) { return IsAsciiDigit(c) || c == kDecimalSeparator; }) &&
         IsAsciiDigit(GlyphOf(Item(index, 0)));
}

IndexReading ReadingOfIndex(Node index) {
  if (IsDigitRow(index))
    return HasShortOrdinalTail(GlyphTextOf(index)) ? IndexReading::Ordinal : IndexReading::Number;
  if (IsOneLetter(index))
    return IndexReading::Ordinal;
  if (IsDecimalRun(index))
    return IndexReading::Number;
  return IndexReading::Walked;
}

}  // namespace

void SoundRoot(Node root, Pass pass) {
  const Node index = ReadNode(root, layout::rootIndex);
  const Node radicand = ReadNode(root, layout::rootRadicand);

  // A number index is read as one number on the index row, never glyph by
  // glyph; any other index is walked behind "Znaki\korenn".
  const IndexReading reading = ReadingOfIndex(index);
  StoreClips(OwnSlot(index), pass, [reading, index](ClipSink& sink) {
    switch (reading) {
      case IndexReading::Ordinal:
        ReadOrdinal(sink, GlyphTextOf(index));
        break;
      case IndexReading::Number:
        ReadNumber(sink, GlyphTextOf(index));
        break;
      case IndexReading::Walked:
        break;
    }
    sink.AppendFixed(clips::kRootOfIndex);
  });
  if (reading == IndexReading::Walked)
    WalkSpeech(index, pass);

  StoreFixed(OwnSlot(radicand), clips::kRadicandFrom, pass);
  WalkSpeech(radicand, pass);
}

void SoundSquareRoot(Node squareRoot, Pass pass) {
  StoreFixed(OwnSlot(squareRoot), clips::kSquareRoot, pass);
  WalkSpeech(ReadNode(squareRoot, layout::squareRootRadicand), pass);
}

void SoundPower(Node power, Pass pass) {
  const Node exponent = ReadNode(power, layout::powerExponent);
  if (IsDigitRow(exponent)) {
    // A digit exponent is read as one number behind "Znaki\st".
    StoreClips(OwnSlot(power), pass, [exponent](ClipSink& sink) {
      sink.AppendFixed(clips::kPower);
      ReadNumber(sink, GlyphTextOf(exponent));
    });
    return;
  }
  StoreFixed(OwnSlot(power), clips::kPower, pass);
  WalkSpeech(exponent, pass);
}

}  // namespace tutorlang
