#include "tutorlang/speech/proposed_elements.h"

#include <optional>
#include <string_view>

#include "common/characters.h"
#include "common/language.h"
#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/digit_runs.h"
#include "tutorlang/speech/fractions.h"
#include "tutorlang/speech/number_clips.h"
#include "tutorlang/speech/ordinal.h"
#include "tutorlang/speech/proposed_numbers.h"
#include "tutorlang/speech/walker.h"

namespace tutorlang::proposed {

namespace {

using langmod::IsAsciiDigit;
using langmod::kDecimalSeparator;

constexpr char16_t kFactorialSign = u'!';
constexpr std::u16string_view kLeadingSigns = u"+-\u00b1";
constexpr std::u16string_view kFunctionLetters = u"fghFGH";
constexpr std::u16string_view kBracketPairs[] = {u"()", u"[]"};

bool IsKind(Node node, NodeKind kind) {
  return KindOf(node) == static_cast<std::int32_t>(kind);
}

bool IsGlyphOf(Node node, char16_t character) {
  return IsGlyph(node) && GlyphOf(node) == character;
}

bool IsDigitGlyph(Node node) {
  return IsGlyph(node) && IsAsciiDigit(GlyphOf(node));
}

bool IsLatinLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigitFractionNode(Node node) {
  return IsKind(node, NodeKind::Fraction) && IsDigitFraction(node);
}

bool SameSlot(const SpeechSlot& a, const SpeechSlot& b) {
  return a.node.address == b.node.address && a.text.offset == b.text.offset;
}

// The position after the bracket typed as characters that opens at `at`
// (the end when it does not close).
std::int32_t PastBracket(Node row, std::int32_t at, std::int32_t end, char16_t opening,
                         char16_t closing) {
  std::int32_t depth = 0;
  for (; at < end; ++at) {
    const Node item = Item(row, at);
    depth += IsGlyphOf(item, opening) ? 1 : 0;
    if (IsGlyphOf(item, closing) && --depth == 0)
      return at + 1;
  }
  return end;
}

// Where the operand that begins at `at` ends, before its powers.
std::int32_t EndOfBase(Node row, std::int32_t at, std::int32_t end) {
  const Node first = Item(row, at);
  if (IsDigitGlyph(first)) {
    ++at;
    while (at < end && IsGlyph(Item(row, at)) &&
           (IsAsciiDigit(GlyphOf(Item(row, at))) || GlyphOf(Item(row, at)) == kDecimalSeparator))
      ++at;
    return at < end && IsDigitFractionNode(Item(row, at)) ? at + 1 : at;
  }
  for (const std::u16string_view pair : kBracketPairs) {
    if (IsGlyphOf(first, pair[0]))
      return PastBracket(row, at, end, pair[0], pair[1]);
  }
  if (IsGlyphOf(first, clips::kBar)) {
    for (++at; at < end; ++at) {
      if (IsGlyphOf(Item(row, at), clips::kBar))
        return at + 1;
    }
    return end;
  }
  return at + 1;
}

std::int32_t EndOfOperand(Node row, std::int32_t at, std::int32_t end) {
  at = EndOfBase(row, at, end);
  while (at < end && IsKind(Item(row, at), NodeKind::Power))
    ++at;
  // a factorial goes with its operand: ene factorial is one term
  while (at < end && IsGlyphOf(Item(row, at), kFactorialSign))
    ++at;
  return at;
}

std::int32_t PastLeadingSigns(Node row, std::int32_t at, std::int32_t end) {
  while (at < end && IsGlyph(Item(row, at)) &&
         kLeadingSigns.find(GlyphOf(Item(row, at))) != std::u16string_view::npos)
    ++at;
  return at;
}

std::optional<SpeechSlot> LastHeardIn(Node row, std::int32_t begin, std::int32_t end);

std::optional<SpeechSlot> LastHeardInRow(Node row) {
  return LastHeardIn(row, 0, ItemCount(row));
}

// The list heard last in a row that an element reads, or the element's own
// slot when the row says nothing.
SpeechSlot LastHeardInRowOr(Node row, const SpeechSlot& otherwise) {
  const std::optional<SpeechSlot> last = LastHeardInRow(row);
  return last ? *last : otherwise;
}

// A row of digit glyphs only, or an empty one.
bool IsDigitsOrEmpty(Node row) {
  return ItemCount(row) <= 0 || IsDigitRow(row);
}

// A whole number whose last clip is millones or a magnitude above it (mil
// millones, billones): six zeros or more end it.
bool EndsInMillions(GlyphText digits) {
  constexpr std::size_t kZerosOfAMillion = 6;
  const std::size_t lastNonZero = digits.FindLastNot(u'0');
  return lastNonZero != GlyphText::npos && digits.Size() - 1 - lastNonZero >= kZerosOfAMillion;
}

// A row of digit and Latin letter glyphs only, or an empty one.
bool IsAlphanumericOrEmpty(Node row) {
  return ItemCount(row) <= 0 || IsGlyphRowOf(row, [](char16_t c) {
           return langmod::IsAsciiDigit(c) || langmod::IsAsciiLetter(c);
         });
}

// The list heard last in a fraction, by its reading (fractions.cpp): the
// general reading ends with its denominator (y denominador, then its
// row); a fraction of letters, or of digits with entre, with its
// denominator's row, entre between the operands when that says nothing; a
// partitive, or entre cero, is the denominator's own list.
SpeechSlot LastHeardOfFraction(Node fraction) {
  const Node numerator = ReadNode(fraction, layout::numerator);
  const Node denominator = ReadNode(fraction, layout::denominator);
  if (!IsAlphanumericOrEmpty(numerator) || !IsAlphanumericOrEmpty(denominator))
    return LastHeardInRowOr(denominator, OwnSlot(denominator));
  const bool digits = IsDigitsOrEmpty(numerator) && IsDigitsOrEmpty(denominator);
  if (digits) {
    const GlyphText bottom = GlyphTextOf(denominator);
    if (bottom.FindFirstNot(u'0') == GlyphText::npos || HasOnePartitive(bottom))
      return OwnSlot(denominator);
  }
  return LastHeardInRowOr(denominator, OwnSlot(fraction));
}

// The list heard last in an element, as the walker reads it.
std::optional<SpeechSlot> LastHeardOf(Node node) {
  const std::int32_t code = KindOf(node);
  if (!IsKnownKind(code))
    return std::nullopt;
  switch (static_cast<NodeKind>(code)) {
    case NodeKind::Bracket:
      return CloseBracketSlot(node);
    case NodeKind::Fraction:
      return LastHeardOfFraction(node);
    case NodeKind::Container:
      return LastHeardInRow(ReadNode(node, layout::containerBody));
    case NodeKind::RowList:
      for (std::int32_t i = ItemCount(node); i-- > 0;) {
        if (const std::optional<SpeechSlot> last = LastHeardInRow(Item(node, i)))
          return last;
      }
      return std::nullopt;
    case NodeKind::Root:
      return LastHeardInRowOr(ReadNode(node, layout::rootRadicand),
                              OwnSlot(ReadNode(node, layout::rootRadicand)));
    case NodeKind::SquareRoot:
      return LastHeardInRowOr(ReadNode(node, layout::squareRootRadicand), OwnSlot(node));
    case NodeKind::Power: {
      const Node exponent = ReadNode(node, layout::powerExponent);
      if (IsDigitRow(exponent))
        return OwnSlot(node);
      return LastHeardInRowOr(exponent, OwnSlot(node));
    }
    case NodeKind::PrimedApplication:
      return LastHeardInRowOr(ReadNode(node, layout::primedApplicationArgument),
                              OwnSlot(ReadNode(node, layout::primedApplicationPrimes)));
    case NodeKind::Application:
      return LastHeardInRowOr(ReadNode(node, layout::applicationArgument),
                              OwnSlot(ReadNode(node, layout::applicationLetter)));
    default:
      return std::nullopt;
  }
}

// The bracket glyph that closes an inverse function's argument, which is
// silent: f^{-1}(x), efe inversa de equis.
bool IsSilentInverseClose(Node row, std::int32_t at) {
  if (!IsGlyphOf(Item(row, at), u')'))
    return false;
  for (std::int32_t open = at; open-- > 1;) {
    if (IsGlyphOf(Item(row, open), u'(') &&
        PastBracket(row, open, ItemCount(row), u'(', u')') == at + 1)
      return IsInverseFunction(row, open - 1) && !HoldsTermMore(row, open + 1, at);
  }
  return false;
}

// A glyph that the proposed walk leaves silent: the letters of a function's
// name after its first, the closing bar of a pair, an inverse function's
// closing bracket.
bool IsSilentGlyph(Node row, std::int32_t at) {
  const char16_t character = GlyphOf(Item(row, at));
  if (character == clips::kBar) {
    for (std::int32_t open = 0; open < at; ++open) {
      const std::int32_t closing = ClosingBar(row, open);
      if (closing == at)
        return true;
      if (closing > open)
        open = closing;
    }
    return false;
  }
  if (character == u')')
    return IsSilentInverseClose(row, at);
  if (!IsLatinLetter(character))
    return false;
  std::int32_t first = at;
  while (first > 0 && IsGlyph(Item(row, first - 1)) && IsLatinLetter(GlyphOf(Item(row, first - 1))))
    --first;
  for (std::int32_t start = first; start < at;) {
    std::int32_t past = start + 1;
    if (FunctionNameAt(row, start, past) != nullptr && past > at)
      return true;
    start = past;
  }
  return false;
}

std::optional<SpeechSlot> LastHeardIn(Node row, std::int32_t begin, std::int32_t end) {
  for (std::int32_t at = end; at-- > begin;) {
    const Node item = Item(row, at);
    if (IsGlyph(item)) {
      if (!IsSilentGlyph(row, at))
        return OwnSlot(item);
      continue;
    }
    if (const std::optional<SpeechSlot> last = LastHeardOf(item))
      return last;
  }
  return std::nullopt;
}

// The numerator's and the denominator's cardinals with entre between them,
// as a fraction of letters is read: the fraction's own list moves between
// its operands.
void SoundWithEntre(Node fraction, Node numerator, Node denominator, Pass pass) {
  WalkSpeech(numerator, pass);
  WalkSpeech(denominator, pass);
  SetOrder(numerator, 0);
  Write(fraction, layout::fractionOwnOrder, std::int32_t{1});
  StoreFixed(OwnSlot(fraction), clips::kDividedBy, pass);
}

// Letters of the survey: the small letters that a formula holds, by code
// unit, for the Latin, Latin-1 and Greek letters.
constexpr std::size_t kSurveyedUnits = 0x400;
constexpr std::size_t kBitsPerWord = 32;
std::uint32_t smallLetters[kSurveyedUnits / kBitsPerWord] = {};
// The formula of the speech pass, and whether its letters were surveyed.
Node formula;
bool surveyed = false;

// The small letter of a capital, or 0.
char16_t SmallOf(char16_t c) {
  const bool latin = c >= u'A' && c <= u'Z';
  const bool latin1 = c >= u'\u00c0' && c <= u'\u00de' && c != u'\u00d7';
  const bool greek = c >= u'\u0391' && c <= u'\u03a9' && c != u'\u03a2';
  return latin || latin1 || greek ? static_cast<char16_t>(c + 0x20) : u'\0';
}

void NoteLetter(char16_t c) {
  if (c < kSurveyedUnits)
    smallLetters[c / kBitsPerWord] |= std::uint32_t{1} << (c % kBitsPerWord);
}

bool Noted(char16_t c) {
  return c < kSurveyedUnits && (smallLetters[c / kBitsPerWord] >> (c % kBitsPerWord) & 1u) != 0;
}

void SurveyNode(Node node);

void SurveyRow(Node row) {
  for (std::int32_t i = 0; i < ItemCount(row); ++i)
    SurveyNode(Item(row, i));
}

void SurveyNode(Node node) {
  const std::int32_t code = KindOf(node);
  if (!IsKnownKind(code))
    return;
  switch (static_cast<NodeKind>(code)) {
    case NodeKind::Glyph:
      NoteLetter(GlyphOf(node));
      break;
    case NodeKind::Bracket:
      SurveyRow(ReadNode(node, layout::bracketContent));
      break;
    case NodeKind::Fraction:
      SurveyRow(ReadNode(node, layout::numerator));
      SurveyRow(ReadNode(node, layout::denominator));
      break;
    case NodeKind::Container:
      SurveyRow(ReadNode(node, layout::containerBody));
      break;
    case NodeKind::RowList:
      for (std::int32_t i = 0; i < ItemCount(node); ++i)
        SurveyRow(Item(node, i));
      break;
    case NodeKind::Root:
      SurveyRow(ReadNode(node, layout::rootIndex));
      SurveyRow(ReadNode(node, layout::rootRadicand));
      break;
    case NodeKind::Power:
      SurveyRow(ReadNode(node, layout::powerExponent));
      break;
    case NodeKind::SquareRoot:
      SurveyRow(ReadNode(node, layout::squareRootRadicand));
      break;
    case NodeKind::PrimedApplication:
      NoteLetter(GlyphOf(ReadNode(node, layout::primedApplicationLetter)));
      SurveyRow(ReadNode(node, layout::primedApplicationArgument));
      break;
    case NodeKind::Application:
      NoteLetter(GlyphOf(ReadNode(node, layout::applicationLetter)));
      SurveyRow(ReadNode(node, layout::applicationArgument));
      break;
    default:
      break;
  }
}

}  // namespace

// The chain goes outwards from it.
const CloseDue* innermostClose = nullptr;

CloseDue::CloseDue(Node row, std::int32_t begin, std::int32_t end, const FixedClip& close) {
  const std::optional<SpeechSlot> last = LastHeardIn(row, begin, end);
  if (!last)
    return;
  heard_ = true;
  close_ = &close;
  slot_ = *last;
  outer_ = innermostClose;
  innermostClose = this;
}

CloseDue::~CloseDue() {
  if (heard_)
    innermostClose = outer_;
}

void AppendClosesEndingAt(const SpeechSlot& slot, ClipSink& sink) {
  // A list of whole numbers ends each number with ",": so do its closes.
  const bool list = sink.EndsWithTerminator();
  bool closed = false;
  for (const CloseDue* close = innermostClose; close != nullptr && SameSlot(close->slot_, slot);
       close = close->outer_) {
    sink.AppendFixed(*close->close_);
    closed = true;
  }
  if (list && closed)
    sink.AppendTerminator();
}

bool HoldsTermMore(Node row, std::int32_t begin, std::int32_t end) {
  const std::int32_t at = PastLeadingSigns(row, begin, end);
  // and something is heard in it, for its close to follow
  return at < end && EndOfOperand(row, at, end) < end && LastHeardIn(row, begin, end).has_value();
}

bool LastArgumentHoldsTermMore(Node row) {
  const std::int32_t end = ItemCount(row);
  std::int32_t terms = 0;
  for (std::int32_t at = PastLeadingSigns(row, 0, end); at < end;) {
    if (IsGlyphOf(Item(row, at), kDecimalSeparator)) {
      terms = 0;
      at = PastLeadingSigns(row, at + 1, end);
      continue;
    }
    const std::int32_t past = EndOfOperand(row, at, end);
    ++terms;
    // a digit run that ends in its comma: the number, then the separator
    if (IsGlyphOf(Item(row, past - 1), kDecimalSeparator) && IsDigitGlyph(Item(row, at)))
      terms = 0;
    at = past;
  }
  return terms > 1 && LastHeardIn(row, 0, end).has_value();
}

void SoundDigitFraction(Node fraction, Pass pass, bool mixed) {
  const Node numerator = ReadNode(fraction, layout::numerator);
  const Node denominator = ReadNode(fraction, layout::denominator);
  const GlyphText top = GlyphTextOf(numerator);
  const GlyphText bottom = GlyphTextOf(denominator);
  const bool allZero = bottom.FindFirstNot(u'0') == GlyphText::npos;
  if (allZero) {
    // uno entre cero: the denominator's one clip says entre
    StoreClips(OwnSlot(numerator), pass,
               [top](ClipSink& sink) { tutorlang::ReadCardinal(sink, top); });
    StoreClips(OwnSlot(denominator), pass, [bottom](ClipSink& sink) { ReadOrdinal(sink, bottom); });
    return;
  }
  if (!HasOnePartitive(bottom)) {
    SoundWithEntre(fraction, numerator, denominator, pass);
    return;
  }
  const bool one = IsOne(top);
  const bool half = one && mixed && IsTwo(bottom);
  // y medio: the numerator one is not said
  if (!half) {
    StoreClips(OwnSlot(numerator), pass,
               [top](ClipSink& sink) { ReadCardinal(sink, top, 0, true); });
  }
  const PartitiveForm form = one ? PartitiveForm::Singular : PartitiveForm::Plural;
  StoreClips(OwnSlot(denominator), pass,
             [bottom, form](ClipSink& sink) { AppendPartitive(sink, bottom, form); });
}

const clips::NounSign* NounSignOf(char16_t character) {
  for (const clips::NounSign& sign : clips::kNounSigns) {
    if (sign.character == character)
      return &sign;
  }
  return nullptr;
}

void SoundNumberBeforeNoun(Node row, std::int32_t start, std::int32_t next, Pass pass) {
  const GlyphText digits = GlyphTextOf(row, start, next - start);
  const Node last = Item(row, next - 1);
  const Node sign = Item(row, next);
  const clips::NounSign& noun = *NounSignOf(GlyphOf(sign));
  const bool one = IsOne(digits);
  StoreClips(OwnSlot(last), pass,
             [digits](ClipSink& sink) { ReadCardinal(sink, digits, 0, true); });
  const bool millions = EndsInMillions(digits);
  StoreClips(OwnSlot(sign), pass, [&noun, one, millions](ClipSink& sink) {
    if (millions)
      sink.AppendFixed(clips::kOf);
    if (one)
      sink.AppendFixed(noun.singular);
    else
      AppendLetterClip(sink, noun.character);
  });
}

void BeginSpeechPass(Node row) {
  formula = row;
  surveyed = false;
}

bool SaysCapital(char16_t character) {
  const char16_t small = SmallOf(character);
  if (small == u'\0')
    return false;
  if (!surveyed) {
    for (std::uint32_t& word : smallLetters)
      word = 0;
    SurveyRow(formula);
    surveyed = true;
  }
  return Noted(small);
}

const clips::FunctionName* FunctionNameAt(Node row, std::int32_t i, std::int32_t& past) {
  char16_t letters[8];
  std::int32_t count = 0;
  std::int32_t at = i;
  for (; at < ItemCount(row) && count < 8; ++at) {
    const Node item = Item(row, at);
    if (IsGlyph(item) && IsLatinLetter(GlyphOf(item))) {
      letters[count++] = GlyphOf(item);
      continue;
    }
    if (IsKind(item, NodeKind::Application)) {
      const char16_t letter = GlyphOf(ReadNode(item, layout::applicationLetter));
      if (IsLatinLetter(letter))
        letters[count++] = letter;
    }
    break;
  }
  const std::u16string_view text(letters, static_cast<std::size_t>(count));
  for (const clips::FunctionName& name : clips::kFunctionNames) {
    if (text.substr(0, name.letters.size()) == name.letters) {
      past = i + static_cast<std::int32_t>(name.letters.size());
      return &name;
    }
  }
  return nullptr;
}

std::int32_t ClosingBar(Node row, std::int32_t i) {
  if (!IsGlyphOf(Item(row, i), clips::kBar))
    return -1;
  bool opening = true;
  for (std::int32_t at = 0; at < ItemCount(row); ++at) {
    if (!IsGlyphOf(Item(row, at), clips::kBar))
      continue;
    if (at == i) {
      if (!opening)
        return -1;
      for (std::int32_t closing = i + 1; closing < ItemCount(row); ++closing) {
        if (IsGlyphOf(Item(row, closing), clips::kBar))
          return closing;
      }
      return -1;
    }
    opening = !opening;
  }
  return -1;
}

bool IsInverseFunction(Node row, std::int32_t i) {
  if (i < 1 || i + 1 >= ItemCount(row) || !IsKind(Item(row, i), NodeKind::Power))
    return false;
  const Node exponent = ReadNode(Item(row, i), layout::powerExponent);
  const bool minusOne = ItemCount(exponent) == 2 && IsGlyphOf(Item(exponent, 0), u'-') &&
                        IsGlyphOf(Item(exponent, 1), u'1');
  const Node letter = Item(row, i - 1);
  const bool function =
      IsGlyph(letter) && kFunctionLetters.find(GlyphOf(letter)) != std::u16string_view::npos;
  return minusOne && function && IsGlyphOf(Item(row, i + 1), u'(');
}

}  // namespace tutorlang::proposed
