#include "walker.h"

#include <algorithm>

#include "../language.h"
#include "clip_accumulator.h"
#include "cardinal.h"
#include "digit_runs.h"
#include "fractions.h"
#include "roots_powers.h"
#include "sign_clips.h"

namespace tutorlang {

namespace {

constexpr std::int32_t kListReadMode = 2;

bool IsGlyph(Node node) {
  return kindOf(node) == static_cast<std::int32_t>(NodeKind::Glyph);
}
bool IsFraction(Node node) {
  return kindOf(node) == static_cast<std::int32_t>(NodeKind::Fraction);
}

// The store rule of every slot, for a clip list that the caller can measure
// and write without building it first. Measuring: the length field becomes
// the list's length plus one. Filling: at most as many characters as the
// length field says, the terminator included, go into the host's buffer.
template <class Measure, class WriteInto>
void StoreSpeechWith(const SpeechSlot& slot, Pass pass, Measure measure, WriteInto writeInto) {
  if (pass == Pass::Measure) {
    write(slot.node, slot.length, static_cast<std::int32_t>(measure() + 1));
    return;
  }
  const std::int32_t capacity = read(slot.node, slot.length);
  if (capacity <= 0)
    return;
  char16_t* buffer = read(slot.node, slot.text);
  const std::size_t written = writeInto(buffer, static_cast<std::size_t>(capacity) - 1);
  buffer[written] = u'\0';
}

// A number's clip list is never built apart from the host's buffer: the
// measuring pass counts it, the filling pass writes it in place.
void StoreNumberSpeech(const SpeechSlot& slot, std::u16string_view run, bool list, Pass pass) {
  StoreSpeechWith(
      slot, pass, [run, list] { return list ? NumberListLength(run) : NumberLength(run); },
      [run, list](char16_t* buffer, std::size_t room) {
        return list ? WriteNumberList(run, buffer, room) : WriteNumber(run, buffer, room);
      });
}

void SoundSingleGlyph(Node glyph, char16_t character, Pass pass) {
  if (character == clips::kSilentGlyph)
    return;
  const std::u16string_view sign = SignClipOf(character);
  if (!sign.empty()) {
    StoreSpeech(ownSlot(glyph), sign, pass);
  } else {
    StoreSpeech(ownSlot(glyph), LetterClip(character), pass);
  }
}

// A run of digit glyphs and decimal separators, starting at the digit at
// `start`. Speaks it on its last glyph and returns the position of the first
// child after the run.
std::int32_t SoundDigitRun(Node row, std::int32_t start, Pass pass) {
  Node last = item(row, start);
  std::u16string run(1, glyphOf(last));
  std::int32_t next = start + 1;
  for (; next < itemCount(row); ++next) {
    const Node child = item(row, next);
    if (!IsGlyph(child))
      break;
    const char16_t character = glyphOf(child);
    if (IsDecimalDigit(character)) {
      run.push_back(character);
    } else if (character == kDecimalSeparator) {
      run.push_back(u',');
    } else {
      break;
    }
    last = child;
  }

  // A whole number directly followed by a fraction of two digit rows is a
  // mixed number: its whole part is read as a cardinal, and the fraction is
  // the next child to be read. A run with a decimal separator is no whole
  // part: it is read as the number it is, and the fraction on its own.
  if (next < itemCount(row) && run.find(u',') == std::u16string::npos) {
    const Node following = item(row, next);
    if (IsFraction(following) && IsDigitFraction(following)) {
      clipAccumulator.Empty();
      ReadCardinal(run);
      const std::u16string list = clipAccumulator.TakeJoined();
      StoreSpeech(ownSlot(last), list, pass);
      clipAccumulator.Empty();
      return next;
    }
  }

  StoreNumberSpeech(ownSlot(last), run, readModeOf(last) == kListReadMode, pass);
  return next;
}

void SoundBracket(Node bracket, Pass pass) {
  StoreSpeech(openBracketSlot(bracket), clips::kOpenBracket, pass);
  StoreSpeech(closeBracketSlot(bracket), clips::kCloseBracket, pass);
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

std::u16string AppliedLetterClip(char16_t letter) {
  std::u16string list = LetterClip(letter);
  list += u',';
  list += clips::kOf;
  return list;
}

void SoundApplication(Node application, Pass pass) {
  const Node letter = readNode(application, layout::applicationLetter);
  StoreSpeech(ownSlot(letter), AppliedLetterClip(glyphOf(letter)), pass);
  WalkSpeech(readNode(application, layout::applicationArgument), pass);
}

void SoundPrimedApplication(Node application, Pass pass) {
  const Node letter = readNode(application, layout::primedLetter);
  StoreSpeech(ownSlot(letter), LetterClip(glyphOf(letter)), pass);

  const Node primes = readNode(application, layout::primedPrimes);
  std::u16string primeList(itemCount(primes) == 1 ? clips::kPrime : clips::kPrimes);
  primeList += u',';
  primeList += clips::kOf;
  StoreSpeech(ownSlot(primes), primeList, pass);

  WalkSpeech(readNode(application, layout::primedArgument), pass);
}

}  // namespace

std::u16string_view SignClipOf(char16_t character) {
  for (const clips::SignClip& sign : clips::kSigns) {
    if (sign.character == character)
      return sign.clip;
  }
  return {};
}

bool SpeaksAsLetter(char16_t character) {
  return !IsDecimalDigit(character) && character != clips::kSilentGlyph &&
         SignClipOf(character).empty();
}

void StoreSpeech(const SpeechSlot& slot, std::u16string_view list, Pass pass) {
  StoreSpeechWith(
      slot, pass, [list] { return list.size(); },
      [list](char16_t* buffer, std::size_t room) {
        const std::size_t copied = std::min(list.size(), room);
        std::copy_n(list.data(), copied, buffer);
        return copied;
      });
}

bool IsDigitRow(Node row) {
  const std::int32_t count = itemCount(row);
  if (count <= 0)
    return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const Node child = item(row, i);
    if (!IsGlyph(child) || !IsDecimalDigit(glyphOf(child)))
      return false;
  }
  return true;
}

std::u16string GlyphText(Node row) {
  std::u16string text;
  for (std::int32_t i = 0; i < itemCount(row); ++i) {
    const Node child = item(row, i);
    if (IsGlyph(child))
      text.push_back(glyphOf(child));
  }
  return text;
}

std::u16string LetterClip(char16_t character) {
  std::u16string clip(clips::kLetterFolder);
  clip.push_back(character);
  clip += clips::kLetterSuffix;
  return clip;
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
