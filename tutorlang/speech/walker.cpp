#include "walker.h"

#include "../language.h"
#include "cardinal.h"
#include "clip_accumulator.h"
#include "digit_runs.h"
#include "fractions.h"
#include "roots_powers.h"
#include "sign_clips.h"

namespace tutorlang {

namespace {

constexpr std::int32_t kListReadMode = 2;

// The one window through which GlyphCharacters texts are read.
ScatteredText::Source glyphWindow;

// The run text is the glyphs' characters as they stand: the separator is
// the "," that the number readers look for.
static_assert(kDecimalSeparator == u',', "digit runs are read with the separator as \",\"");

bool IsFraction(Node node) {
  return kindOf(node) == static_cast<std::int32_t>(NodeKind::Fraction);
}

void SoundSingleGlyph(Node glyph, char16_t character, Pass pass) {
  if (character == clips::kSilentGlyph)
    return;
  if (const FixedClip* sign = SignClipOf(character)) {
    StoreFixed(ownSlot(glyph), *sign, pass);
  } else {
    StoreClips(ownSlot(glyph), pass,
               [character](ClipSink& sink) { AppendLetterClip(sink, character); });
  }
}

// The characters of the digit run being read, gathered while the walker
// looks for the run's end, so that the number readers read them from one
// piece; a run longer than this is read where its glyphs stand.
constexpr std::size_t kGatheredRoom = std::size_t{1} << 16;
char16_t gatheredRun[kGatheredRoom];

// Speaks a digit run, `run` its text, on the slot of its last glyph `last`;
// `next` is the position after it and `firstSeparator` where the run's
// first separator is (npos: nowhere).
template <class Text>
void SoundRunText(Node row, std::int32_t next, Node last, Text run, std::size_t firstSeparator,
                  Pass pass) {
  // A whole number directly followed by a fraction of two digit rows is a
  // mixed number: its whole part is read as a cardinal, and the fraction is
  // the next child to be read. A run with a decimal separator is no whole
  // part: it is read as the number it is, and the fraction on its own.
  if (next < itemCount(row) && firstSeparator == Text::npos) {
    const Node following = item(row, next);
    if (IsFraction(following) && IsDigitFraction(following)) {
      StoreClips(ownSlot(last), pass, [run](ClipSink& sink) { ReadCardinalInto(sink, run, 0); });
      return;
    }
  }

  if (readModeOf(last) == kListReadMode) {
    StoreClips(ownSlot(last), pass, [run](ClipSink& sink) { AppendNumberList(sink, run); });
  } else {
    StoreClips(ownSlot(last), pass,
               [run, firstSeparator](ClipSink& sink) { AppendNumber(sink, run, firstSeparator); });
  }
}

// A run of digit glyphs and decimal separators, starting at the digit at
// `start`. Speaks it on its last glyph and returns the position of the first
// child after the run.
std::int32_t SoundDigitRun(Node row, std::int32_t start, Pass pass) {
  Node last = item(row, start);
  gatheredRun[0] = glyphOf(last);
  std::size_t length = 1;
  std::size_t firstSeparator = std::u16string_view::npos;
  std::int32_t next = start + 1;
  for (; next < itemCount(row); ++next, ++length) {
    const Node child = item(row, next);
    if (!IsGlyph(child))
      break;
    const char16_t character = glyphOf(child);
    if (character == kDecimalSeparator) {
      if (firstSeparator == std::u16string_view::npos)
        firstSeparator = length;
    } else if (!IsDecimalDigit(character)) {
      break;
    }
    if (length < kGatheredRoom)
      gatheredRun[length] = character;
    last = child;
  }

  if (length <= kGatheredRoom) {
    SoundRunText(row, next, last, std::u16string_view(gatheredRun, length), firstSeparator, pass);
  } else {
    SoundRunText(row, next, last, GlyphCharacters(row, start, next - start), firstSeparator, pass);
  }
  return next;
}

void SoundBracket(Node bracket, Pass pass) {
  StoreFixed(openBracketSlot(bracket), clips::kOpenBracket, pass);
  StoreFixed(closeBracketSlot(bracket), clips::kCloseBracket, pass);
  WalkSpeech(readNode(bracket, layout::bracketContent), pass);
}

void SoundContainer(Node container, Pass pass) {
  WalkSpeech(readNode(container, layout::containerBody), pass);
}

void SoundRowList(Node rowList, Pass pass) {
  for (std::int32_t i = 0; i < itemCount(rowList); ++i) {
    WalkSpeech(item(rowList, i), pass);
  }
}

void SoundApplication(Node application, Pass pass) {
  const Node letter = readNode(application, layout::applicationLetter);
  const char16_t character = glyphOf(letter);
  StoreClips(ownSlot(letter), pass, [character](ClipSink& sink) {
    AppendLetterClip(sink, character);
    sink.AppendFixed(clips::kOf);
  });
  WalkSpeech(readNode(application, layout::applicationArgument), pass);
}

void SoundPrimedApplication(Node application, Pass pass) {
  const Node letter = readNode(application, layout::primedLetter);
  const char16_t character = glyphOf(letter);
  StoreClips(ownSlot(letter), pass,
             [character](ClipSink& sink) { AppendLetterClip(sink, character); });

  const Node primes = readNode(application, layout::primedPrimes);
  const FixedClip& mark = itemCount(primes) == 1 ? clips::kPrime : clips::kPrimes;
  StoreClips(ownSlot(primes), pass, [&mark](ClipSink& sink) {
    sink.AppendFixed(mark);
    sink.AppendFixed(clips::kOf);
  });

  WalkSpeech(readNode(application, layout::primedArgument), pass);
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
  return !IsDecimalDigit(character) && character != clips::kSilentGlyph &&
         SignClipOf(character) == nullptr;
}

bool IsDigitRow(Node row) {
  return IsGlyphRowOf(row, IsDecimalDigit);
}

ScatteredText GlyphCharacters(Node row, std::int32_t first, std::int32_t count) {
  if (count <= 0) {
    glyphWindow.Aim(nullptr, 0, 0);  // an empty row's items are never read
  } else {
    const auto* items = static_cast<const void* const*>(read(row, layout::rowItems));
    glyphWindow.Aim(items + first, static_cast<std::size_t>(count), layout::glyph.offset);
  }
  return glyphWindow.text();
}

ScatteredText GlyphCharacters(Node row) {
  return GlyphCharacters(row, 0, itemCount(row));
}

void AppendLetterClip(ClipSink& sink, char16_t character) {
  sink.AppendParts(clips::kLetterFolder, character, clips::kLetterSuffix);
}

void WalkSpeech(Node row, Pass pass) {
  for (std::int32_t i = 0; i < itemCount(row); ++i) {
    const Node child = item(row, i);
    const std::int32_t code = kindOf(child);
    if (!isKnownKind(code))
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
        const char16_t character = glyphOf(child);
        if (IsDecimalDigit(character)) {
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
