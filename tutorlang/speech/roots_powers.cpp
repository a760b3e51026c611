#include "tutorlang/speech/roots_powers.h"

#include "common/characters.h"
#include "common/language.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/digit_runs.h"
#include "tutorlang/speech/ordinal.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_elements.h"
#include "tutorlang/speech/proposed_numbers.h"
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

// The proposed bank's index, said after raíz as Spanish puts it: raíz
// cúbica, raíz quinta, raíz enésima, raíz milésima with one ordinal; the
// index 2 raíz cuadrada; any other number after raíz de índice (raíz de
// índice veintidós); an index of more than a number or a letter walked
// after raíz, as the standard reading says it (raíz ene más uno).
[[maybe_unused]] inline void SoundIndexAfterRoot(Node index, Pass pass) {
  const bool digits = IsDigitRow(index);
  const GlyphText text = digits || IsOneLetter(index) ? GlyphTextOf(index) : GlyphText();
  if (digits && proposed::HasOnePartitive(text)) {
    const bool two = proposed::IsTwo(text);
    StoreClips(OwnSlot(index), pass, [text, two](ClipSink& sink) {
      if (two) {
        sink.AppendFixed(clips::kSquareRootIndex);
        return;
      }
      sink.AppendFixed(clips::kRootOfIndex);
      proposed::AppendPartitive(sink, text, proposed::PartitiveForm::Feminine);
    });
    return;
  }
  if (!digits && IsOneLetter(index)) {
    StoreClips(OwnSlot(index), pass, [text](ClipSink& sink) {
      sink.AppendFixed(clips::kRootOfIndex);
      ReadOrdinal(sink, text);
    });
    return;
  }
  if (digits || IsDecimalRun(index)) {
    StoreClips(OwnSlot(index), pass, [index](ClipSink& sink) {
      sink.AppendFixed(clips::kRootOfNumber);
      ReadNumber(sink, GlyphTextOf(index));
    });
    return;
  }
  // walked after raíz, as the standard reading has it: raíz ene más uno
  StoreFixed(OwnSlot(index), clips::kRootOfIndex, pass);
  WalkSpeech(index, pass);
}

// A radicand or an exponent of more than one term, between abre paréntesis,
// appended to the list that introduces it, and cierra paréntesis: raíz
// cuadrada de abre paréntesis equis más uno cierra paréntesis.
template <class Introduction>
inline void SoundEnclosedRow(const SpeechSlot& slot, Node row, Pass pass,
                             Introduction introduction) {
  StoreClips(slot, pass, [&introduction](ClipSink& sink) {
    introduction(sink);
    sink.AppendFixed(clips::kOpenBracket);
  });
  const proposed::CloseDue close(row, 0, ItemCount(row));
  WalkSpeech(row, pass);
}

}  // namespace

void SoundRoot(Node root, Pass pass) {
  const Node index = ReadNode(root, layout::rootIndex);
  const Node radicand = ReadNode(root, layout::rootRadicand);
  if constexpr (profile::kOrdinalAfterRoot) {
    SoundIndexAfterRoot(index, pass);
    if (proposed::HoldsTermMore(radicand)) {
      SoundEnclosedRow(OwnSlot(radicand), radicand, pass,
                       [](ClipSink& sink) { sink.AppendFixed(clips::kRadicandFrom); });
      return;
    }
    StoreFixed(OwnSlot(radicand), clips::kRadicandFrom, pass);
    WalkSpeech(radicand, pass);
    return;
  }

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
  if constexpr (profile::kEndsOfRows) {
    const Node radicand = ReadNode(squareRoot, layout::squareRootRadicand);
    if (proposed::HoldsTermMore(radicand)) {
      SoundEnclosedRow(OwnSlot(squareRoot), radicand, pass,
                       [](ClipSink& sink) { sink.AppendFixed(clips::kSquareRoot); });
      return;
    }
  }
  StoreFixed(OwnSlot(squareRoot), clips::kSquareRoot, pass);
  WalkSpeech(ReadNode(squareRoot, layout::squareRootRadicand), pass);
}

void SoundPower(Node power, Pass pass) {
  const Node exponent = ReadNode(power, layout::powerExponent);
  if constexpr (profile::kSquaredCubed) {
    // equis al cuadrado, al cubo
    if (ItemCount(exponent) == 1 && IsGlyph(Item(exponent, 0)) &&
        (GlyphOf(Item(exponent, 0)) == u'2' || GlyphOf(Item(exponent, 0)) == u'3')) {
      StoreFixed(OwnSlot(power),
                 GlyphOf(Item(exponent, 0)) == u'2' ? clips::kSquared : clips::kCubed, pass);
      return;
    }
  }
  if constexpr (profile::kEndsOfRows) {
    if (!IsDigitRow(exponent) && proposed::HoldsTermMore(exponent)) {
      SoundEnclosedRow(OwnSlot(power), exponent, pass,
                       [](ClipSink& sink) { sink.AppendFixed(clips::kPower); });
      return;
    }
  }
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
