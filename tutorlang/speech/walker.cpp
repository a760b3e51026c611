#include "tutorlang/speech/walker.h"

#include "common/characters.h"
#include "common/language.h"
#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/digit_runs.h"
#include "tutorlang/speech/fractions.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_elements.h"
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

// The proposed bank's readings of one glyph: cinco factorial, equis entre
// dos for the slash, a mayúscula beside a, every other glyph as the host's
// bank says it. True when it spoke the glyph.
[[maybe_unused]] inline bool SoundGlyphForProposedBank(Node glyph, char16_t character, Pass pass) {
  if (character == clips::kSilentGlyph && profile::kSaysFactorial) {
    StoreFixed(OwnSlot(glyph), clips::kFactorial, pass);
    return true;
  }
  if (character == clips::kSlash && profile::kSlashSaidEntre) {
    StoreFixed(OwnSlot(glyph), clips::kDividedBy, pass);
    return true;
  }
  if (profile::kSaysCapital && proposed::SaysCapital(character)) {
    StoreClips(OwnSlot(glyph), pass, [character](ClipSink& sink) {
      AppendLetterClip(sink, character);
      sink.AppendFixed(clips::kCapital);
    });
    return true;
  }
  return false;
}

void SoundSingleGlyph(Node glyph, char16_t character, Pass pass) {
  if constexpr (profile::kProposedBank) {
    if (SoundGlyphForProposedBank(glyph, character, pass))
      return;
  }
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
      if constexpr (profile::kMixedNumberY) {
        // dos y tres cuartos, uno y medio: the fraction is read here
        StoreClips(OwnSlot(last), pass, [run](ClipSink& sink) {
          ReadCardinal(sink, run);
          sink.AppendFixed(clips::kMixedAnd);
        });
        // dos y abre paréntesis uno entre treinta y dos cierra paréntesis al cuadrado
        if (profile::kEnclosedFractions &&
            proposed::FractionJoinsNeighbour(row, next, ItemCount(row), false))
          proposed::SoundEnclosedFraction(row, next, pass);
        else
          proposed::SoundDigitFraction(following, pass, true);
        return next + 1;
      }
      StoreClips(OwnSlot(last), pass, [run](ClipSink& sink) { ReadCardinal(sink, run); });
      return next;
    }
  }
  if constexpr (profile::kNounSigns) {
    // veintiún euros, un grado, dos millones de euros: the sign is read here
    if (next < ItemCount(row) && firstSeparator == GlyphText::npos &&
        ReadModeOf(last) != kListReadMode && IsGlyph(Item(row, next)) &&
        proposed::NounSignOf(GlyphOf(Item(row, next))) != nullptr) {
      proposed::SoundNumberBeforeNoun(row, start, next, pass);
      return next + 1;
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

// The proposed bank's argument of more than one term, its parentheses said
// in place of de: efe abre paréntesis equis más uno cierra paréntesis. True
// when it read the argument, after `introduction` in the list of `slot`.
template <class Introduction>
inline bool SoundEnclosedArgument(const SpeechSlot& slot, Node argument, Pass pass,
                                  Introduction introduction) {
  if (!proposed::LastArgumentHoldsTermMore(argument))
    return false;
  StoreClips(slot, pass, [&introduction](ClipSink& sink) {
    introduction(sink);
    sink.AppendFixed(clips::kOpenBracket);
  });
  const proposed::CloseDue close(argument, 0, ItemCount(argument));
  WalkSpeech(argument, pass);
  return true;
}

void SoundApplication(Node application, Pass pass) {
  const Node letter = ReadNode(application, layout::applicationLetter);
  const char16_t character = GlyphOf(letter);
  if constexpr (profile::kEndsOfRows) {
    const auto said = [character](ClipSink& sink) {
      AppendLetterClip(sink, character);
      if (profile::kSaysCapital && proposed::SaysCapital(character))
        sink.AppendFixed(clips::kCapital);
    };
    const Node argument = ReadNode(application, layout::applicationArgument);
    if (SoundEnclosedArgument(OwnSlot(letter), argument, pass, said))
      return;
    StoreClips(OwnSlot(letter), pass, [&said](ClipSink& sink) {
      said(sink);
      sink.AppendFixed(clips::kOf);
    });
    WalkSpeech(argument, pass);
    return;
  }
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
  if constexpr (profile::kThirdPrime) {
    // efe tercera de equis
    const FixedClip& said = ItemCount(primes) == 1   ? clips::kPrime
                            : ItemCount(primes) == 3 ? clips::kThreePrimes
                                                     : clips::kPrimes;
    const Node argument = ReadNode(application, layout::primedApplicationArgument);
    if (SoundEnclosedArgument(OwnSlot(primes), argument, pass,
                              [&said](ClipSink& sink) { sink.AppendFixed(said); }))
      return;
    StoreClips(OwnSlot(primes), pass, [&said](ClipSink& sink) {
      sink.AppendFixed(said);
      sink.AppendFixed(clips::kOf);
    });
    WalkSpeech(argument, pass);
    return;
  }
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

// One item of a row as the proposed walk looks at it: its kind asked once.
struct RowItem {
  Node node;
  std::int32_t code;
  char16_t character;  // a glyph's, else 0

  bool IsGlyphOf(char16_t c) const { return character == c && IsGlyphCode(); }
  bool IsGlyphCode() const { return code == static_cast<std::int32_t>(NodeKind::Glyph); }
  bool IsLetter() const { return IsGlyphCode() && langmod::IsAsciiLetter(character); }
  bool IsApplication() const { return code == static_cast<std::int32_t>(NodeKind::Application); }
  // a division sign, said entre: the listener takes the next operand alone
  bool TakesOneOperand() const {
    return IsGlyphCode() && (character == clips::kSlash || character == clips::kDividedBySign);
  }
  bool IsLeadingSign() const {
    return IsGlyphCode() && (character == u'+' || character == u'-' || character == u'\u00b1');
  }
};

[[maybe_unused]] inline RowItem RowItemAt(Node row, std::int32_t i) {
  const Node node = Item(row, i);
  const std::int32_t code = KindOf(node);
  return {node, code, code == static_cast<std::int32_t>(NodeKind::Glyph) ? GlyphOf(node) : u'\0'};
}

// The proposed bank's readings of several items of a row, at `i` of the
// items up to `end`: a function's name (seno de equis), a pair of bars
// (valor absoluto de equis), an inverse function (efe inversa de equis).
// `beginsLetters`: the item is a Latin letter after no other. Returns the
// position after what it read, or `i` when none begins there.
[[maybe_unused]] inline std::int32_t SoundItemsForProposedBank(Node row, std::int32_t i,
                                                               std::int32_t end,
                                                               const RowItem& item,
                                                               bool beginsLetters, Pass pass);

// One item that is no digit, dispatched on its kind as the standard walk
// does.
[[maybe_unused]] inline void SoundOneItem(const RowItem& item, Pass pass) {
  if (!IsKnownKind(item.code))
    return;
  const Node child = item.node;
  switch (static_cast<NodeKind>(item.code)) {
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
    case NodeKind::Glyph:
      SoundSingleGlyph(child, item.character, pass);
      break;
    case NodeKind::PrimedApplication:
      SoundPrimedApplication(child, pass);
      break;
    case NodeKind::Application:
      SoundApplication(child, pass);
      break;
    default:
      break;
  }
}

// The walk of the items [begin, end) of a row in the proposed profile: the
// readings of several items first, then each item as the standard walk
// reads it. Each item's kind is asked once.
[[maybe_unused]] inline void WalkItemsForProposedBank(Node row, std::int32_t begin,
                                                      std::int32_t end, Pass pass) {
  bool afterLetter = false;
  // the last word said takes the next operand alone (entre, seno de), the
  // signs after it included
  bool afterOneOperandWord = false;
  std::int32_t lastComma = -2;  // not looked for yet
  for (std::int32_t i = begin; i < end; ++i) {
    const RowItem item = RowItemAt(row, i);
    const std::int32_t past =
        SoundItemsForProposedBank(row, i, end, item, item.IsLetter() && !afterLetter, pass);
    if (past > i) {
      // seno de: a function's name that no argument of its letter follows
      afterOneOperandWord = profile::kEnclosedFractions && item.IsLetter() &&
                            !RowItemAt(row, past - 1).IsApplication();
      i = past - 1;
      afterLetter = past - 1 > begin && RowItemAt(row, past - 1).IsLetter();
      continue;
    }
    afterLetter = item.IsLetter();
    if (profile::kEnclosedFractions && afterOneOperandWord && lastComma == -2)
      lastComma = proposed::LastCommaIn(row, begin, end);
    if (profile::kEnclosedFractions && item.code == static_cast<std::int32_t>(NodeKind::Fraction) &&
        proposed::FractionJoinsNeighbour(row, i, end, afterOneOperandWord && lastComma < i)) {
      // seis entre abre paréntesis equis entre dos cierra paréntesis
      proposed::SoundEnclosedFraction(row, i, pass);
      afterOneOperandWord = false;
      continue;
    }
    afterOneOperandWord = profile::kEnclosedFractions &&
                          (item.TakesOneOperand() || (afterOneOperandWord && item.IsLeadingSign()));
    if (item.IsGlyphCode() && IsAsciiDigit(item.character)) {
      i = SoundDigitRun(row, i, pass) - 1;
      continue;
    }
    SoundOneItem(item, pass);
  }
}

// seno de equis; seno abre paréntesis equis más uno cierra paréntesis when
// the name ends on a function's letter whose argument holds a term more;
// seno al cuadrado de alfa when a power follows the name.
[[maybe_unused]] inline std::int32_t SoundFunctionName(Node row, std::int32_t i, std::int32_t past,
                                                       const clips::FunctionName& name, Pass pass) {
  const Node last = Item(row, past - 1);
  const bool onLetter = KindOf(last) == static_cast<std::int32_t>(NodeKind::Application);
  const auto said = [&name](ClipSink& sink) { sink.AppendFixed(name.clip); };
  if (!onLetter && past < ItemCount(row) &&
      KindOf(Item(row, past)) == static_cast<std::int32_t>(NodeKind::Power)) {
    StoreClips(OwnSlot(Item(row, i)), pass, said);
    const proposed::CloseDue of(row, past, past + 1, clips::kOf);
    WalkItemsForProposedBank(row, past, past + 1, pass);
    return past + 1;
  }
  if (onLetter) {
    const Node argument = ReadNode(last, layout::applicationArgument);
    if (SoundEnclosedArgument(OwnSlot(Item(row, i)), argument, pass, said))
      return past;
  }
  StoreClips(OwnSlot(Item(row, i)), pass, [&said](ClipSink& sink) {
    said(sink);
    sink.AppendFixed(clips::kOf);
  });
  if (onLetter)
    WalkSpeech(ReadNode(last, layout::applicationArgument), pass);
  return past;
}

// |x|, |x + 1|: valor absoluto de, the content walked, the closing bar
// silent. Returns the position after the closing bar.
[[maybe_unused]] inline std::int32_t SoundAbsoluteValue(Node row, std::int32_t i,
                                                        std::int32_t closing, Pass pass) {
  const Node bar = Item(row, i);
  if (proposed::HoldsTermMore(row, i + 1, closing)) {
    StoreClips(OwnSlot(bar), pass, [](ClipSink& sink) {
      sink.AppendFixed(clips::kAbsoluteValue);
      sink.AppendFixed(clips::kOpenBracket);
    });
    const proposed::CloseDue close(row, i + 1, closing);
    WalkItemsForProposedBank(row, i + 1, closing, pass);
  } else {
    StoreFixed(OwnSlot(bar), clips::kAbsoluteValue, pass);
    WalkItemsForProposedBank(row, i + 1, closing, pass);
  }
  return closing + 1;
}

// f^{-1}(x): efe inversa de equis, the exponent and the brackets silent; an
// argument of more than one term keeps its brackets, said in place of de.
// Returns the position after what it read.
[[maybe_unused]] inline std::int32_t SoundInverseFunction(Node row, std::int32_t i,
                                                          std::int32_t end, Pass pass) {
  const Node power = Item(row, i);
  const std::int32_t open = i + 1;
  std::int32_t close = open;
  for (std::int32_t depth = 0; close < end; ++close) {
    const RowItem item = RowItemAt(row, close);
    depth += item.IsGlyphOf(u'(') ? 1 : 0;
    if (item.IsGlyphOf(u')') && --depth == 0)
      break;
  }
  if (close >= end || proposed::HoldsTermMore(row, open + 1, close)) {
    StoreFixed(OwnSlot(power), clips::kInverse, pass);
    return i + 1;
  }
  StoreClips(OwnSlot(power), pass, [](ClipSink& sink) {
    sink.AppendFixed(clips::kInverse);
    sink.AppendFixed(clips::kOf);
  });
  WalkItemsForProposedBank(row, open + 1, close, pass);
  return close + 1;
}

[[maybe_unused]] inline std::int32_t SoundItemsForProposedBank(Node row, std::int32_t i,
                                                               std::int32_t end,
                                                               const RowItem& item,
                                                               bool beginsLetters, Pass pass) {
  if (profile::kFunctionNames && beginsLetters && proposed::MayBeginFunctionName(item.character)) {
    std::int32_t past = i;
    if (const clips::FunctionName* name = proposed::FunctionNameAt(row, i, past))
      return SoundFunctionName(row, i, past, *name, pass);
  }
  if (profile::kAbsoluteValue && item.IsGlyphOf(clips::kBar)) {
    // the bars of a row in pairs: the walk reaches the first of each pair
    for (std::int32_t closing = i + 1; closing < end; ++closing) {
      if (RowItemAt(row, closing).IsGlyphOf(clips::kBar))
        return SoundAbsoluteValue(row, i, closing, pass);
    }
  }
  if (profile::kInverseFunction && item.code == static_cast<std::int32_t>(NodeKind::Power) &&
      proposed::IsInverseFunction(row, i))
    return SoundInverseFunction(row, i, end, pass);
  return i;
}

void WalkSpeech(Node row, Pass pass) {
  if constexpr (profile::kProposedBank) {
    WalkItemsForProposedBank(row, 0, ItemCount(row), pass);
    return;
  }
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
