#include "tutorlang/speech/walker.h"

#include "common/characters.h"
#include "common/language.h"
#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/digit_runs.h"
#include "tutorlang/speech/fractions.h"
#include "tutorlang/speech/roots_powers.h"
#include "tutorlang/speech/sign_clips.h"

namespace tutorlang {

namespace {

constexpr std::int32_t kListReadMode = 2;

using langmod::IsAsciiDigit;
using langmod::kDecimalSeparator;

// The run text is the glyphs' characters as they stand: the separator is
// the "," that the number readers look for.
static_assert(kDecimalSeparator == u',', "digit runs are read with the separator as \",\"");

bool IsFraction(Node node) {
  return KindOf(node) == static_cast<std::int32_t>(NodeKind::Fraction);
}

void SoundSingleGlyph(Node glyph, char16_t character, Pass pass) {
  if (character == clips::kSilentGlyph)
    return;
  if (const FixedClip* sign = SignClipOf(character)) {
    StoreFixed(OwnSlot(glyph), *sign, pass);
  } else {
    StoreClips(OwnSlot(glyph), pass,
               [character](ClipSink& sink) { AppendLetterClip(sink, character); });
  }
}

// A run of digit glyphs and decimal separators, starting at the digit at
// `start`: found in one scan of the row, which also notes where the first
// separator is, then read by the number readers where its glyphs stand.
// Speaks it on its last glyph and returns the position of the first child
// after the run.
std::int32_t SoundDigitRun(Node row, std::int32_t start, Pass pass) {
  std::size_t firstSeparator = GlyphText::npos;
  std::int32_t next = start + 1;
  for (; next < ItemCount(row); ++next) {
    const Node child = Item(row, next);
    if (!IsGlyph(child))
      break;
    const char16_t character = GlyphOf(child);
    if (character == kDecimalSeparator) {
      if (firstSeparator == GlyphText::npos)
        firstSeparator = static_cast<std::size_t>(next - start);
    } else if (!IsAsciiDigit(character)) {
      break;
    }
  }
  const GlyphText run = GlyphTextOf(row, start, next - start);
  const Node last = Item(row, next - 1);

  // A whole number directly followed by a fraction of two digit rows is a
  // mixed number: its whole part is read as a cardinal, and the fraction is
  // the next child to be read. A run with a decimal separator is no whole
  // part: it is read as the number it is, and the fraction on its own.
  if (next < ItemCount(row) && firstSeparator == GlyphText::npos) {
    const Node following = Item(row, next);
    if (IsFraction(following) && IsDigitFraction(following)) {
      StoreClips(OwnSlot(last), pass, [run](ClipSink& sink) { ReadCardinal(sink, run); });
      return next;
    }
  }

  if (ReadModeOf(last) == kListReadMode) {
    StoreClips(OwnSlot(last), pass, [run](ClipSink& sink) { ReadNumberList(sink, run); });
  } else {
    StoreClips(OwnSlot(last), pass,
               [run, firstSeparator](ClipSink& sink) { ReadNumber(sink, run, firstSeparator); });
  }
  return next;
}

void SoundBracket(Node bracket, Pass pass) {
  StoreFixed(OpenBracketSlot(bracket), clips::kOpenBracket, pass);
  StoreFixed(CloseBracketSlot(bracket), clips::kCloseBracket, pass);
  WalkSpeech(ReadNode(bracket, layout::bracketContent), pass);
}

void SoundContainer(Node container, Pass pass) {
  WalkSpeech(ReadNode(container, layout::containerBody), pass);
}

void SoundRowList(Node rowList, Pass pass) {
  for (std::int32_t i = 0; i < ItemCount(rowList); ++i) {
    WalkSpeech(Item(rowList, i), pass);
  }
}

void SoundApplication(Node application, Pass pass) {
  const Node letter = ReadNode(application, layout::applicationLetter);
  const char16_t character = GlyphOf(letter);
  StoreClips(OwnSlot(letter), pass, [character](ClipSink& sink) {
    AppendLetterClip(sink, character);
    sink.AppendFixed(clips::kOf);
  });
  WalkSpeech(ReadNode(application, layout::applicationArgument), pass);
}

void SoundPrimedApplication(Node application, Pass pass) {
  const Node letter = ReadNode(application, layout::primedApplicationLetter);
  const char16_t character = GlyphOf(letter);
  StoreClips(OwnSlot(letter), pass,
             [character](ClipSink& sink) { AppendLetterClip(sink, character); });

  const Node primes = ReadNode(application, layout::primedApplicationPrimes);
  const FixedClip& mark = ItemCount(primes) == 1 ? clips::kPrime : clips::kPrimes;
  StoreClips(OwnSlot(primes), pass, [&mark](ClipSink& sink) {
    sink.AppendFixed(mark);
    sink.AppendFixed(clips::kOf);
  });

  WalkSpeech(ReadNode(application, layout::primedApplicationArgument), pass);
}

}  // namespace

const FixedClip* SignClipOf(char16_t character) {
  for (const clips::SignClip& sign : clips::kSigns) {
    if (sign.character == character)
      return &sign.clip;
  }
  return nullptr;
}

bool SpeaksAsLetter(char16_t character) {
  return !IsAsciiDigit(character) && character != clips::kSilentGlyph &&
         SignClipOf(character) == nullptr;
}

bool IsDigitRow(Node row) {
  return IsGlyphRowOf(row, [](char16_t c) { return IsAsciiDigit(c); });
}

void AppendLetterClip(ClipSink& sink, char16_t character) {
  sink.AppendParts(clips::kLetterFolder, character, clips::kLetterSuffix);
}

void WalkSpeech(Node row, Pass pass) {
  for (std::int32_t i = 0; i < ItemCount(row); ++i) {
    const Node child = Item(row, i);
    const std::int32_t code = KindOf(child);
    if (!IsKnownKind(code))
      continue;
    switch (static_cast<NodeKind>(code)) {
      case NodeKind::Bracket:
        SoundBracket(child, pass);
        break;
      case NodeKind::Fraction:
        SoundFraction(child, pass);
        break;
      case NodeKind::Container:
        SoundContainer(child, pass);
        break;
      case NodeKind::RowList:
        SoundRowList(child, pass);
        break;
      case NodeKind::Root:
        SoundRoot(child, pass);
        break;
      case NodeKind::Power:
        SoundPower(child, pass);
        break;
      case NodeKind::SquareRoot:
        SoundSquareRoot(child, pass);
        break;
      case NodeKind::Glyph: {
        const char16_t character = GlyphOf(child);
        if (IsAsciiDigit(character)) {
          i = SoundDigitRun(row, i, pass) - 1;  // the loop steps on to the run's end
        } else {
          SoundSingleGlyph(child, character, pass);
        }
        break;
      }
      case NodeKind::PrimedApplication:
        SoundPrimedApplication(child, pass);
        break;
      case NodeKind::Application:
        SoundApplication(child, pass);
        break;
      default:
        break;  // every other kind is silent and its operands are not visited
    }
  }
}

}  // namespace tutorlang
