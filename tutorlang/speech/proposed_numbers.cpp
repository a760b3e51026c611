#include "tutorlang/speech/proposed_numbers.h"

#include <string_view>

#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/cardinal_groups.h"

namespace tutorlang::proposed {

namespace {

constexpr char16_t kSeparator = u',';
constexpr std::size_t kMostDecimalsInGroup = 3;

// A group's digit clips, the units one said un where it ends in one (not in
// eleven): veintiún, ciento un, un.
void AppendGroupEndingInUn(ClipSink& sink, const Group& group) {
  if (group.units != u'1' || group.tens == u'1') {
    AppendGroupDigits(sink, group);
    return;
  }
  AppendHundreds(sink, group);
  if (group.tens != u'0') {
    sink.AppendParts(clips::kCardinalFolder, clips::kTensHead, group.tens, clips::kTensTail,
                     clips::kEndingB);
  }
  sink.AppendParts(clips::kCardinalFolder, clips::kUnStem, clips::kEndingUn);
}

bool IsGroupOfOne(const Group& group) {
  return group.IsDecimal() && group.Value() == 1;
}

// The groups of a number of more than one group, by the rules of
// ReadCardinal above. Magnitude n (1: the units group) is of the mil family
// when n is even.
void ReadGroups(ClipSink& sink, const PaddedNumber& number, bool beforeNoun) {
  const std::size_t groups = number.GroupCount();
  MagnitudeClip magnitude(groups);
  // A mil of a family, held until its own group tells whether it is said
  // whole (dos mil millones) or alone (dos mil quinientos millones).
  bool milHeld = false;
  bool milHeldEndsNumber = false;
  MagnitudeClip held = magnitude;
  bool previousIsZero = true;
  ForEachGroup(number, [&](const Group& group, std::size_t k) {
    const std::size_t n = groups - k;
    if (milHeld) {
      if (group.IsAllZero())
        held.Append(sink, milHeldEndsNumber);
      else
        sink.Append(clips::kMilBeforeItsMillions);
      milHeld = false;
    }
    if (!group.IsAllZero()) {
      const bool named = n <= clips::kLastNamedMagnitude;
      const bool milFamily = n % 2 == 0;
      const bool one = n > 1 && named && IsGroupOfOne(group);
      const bool singular = one && !milFamily && previousIsZero;
      if (!(one && milFamily))
        (n > 1 || beforeNoun) ? AppendGroupEndingInUn(sink, group) : AppendGroupDigits(sink, group);
      if (singular) {
        magnitude.AppendSingular(sink);
      } else if (n > 1 && milFamily && n >= 4 && named) {
        held = magnitude;
        milHeld = true;
        milHeldEndsNumber = number.AllZeroBehindGroup(k);
      } else if (n > 1) {
        magnitude.Append(sink, number.AllZeroBehindGroup(k));
      }
    }
    previousIsZero = group.IsAllZero();
    magnitude.CountDown();
  });
}

// The stem of a partitive: the digits without their leading zeros.
GlyphText WithoutLeadingZeros(GlyphText digits) {
  const std::size_t first = digits.FindFirstNot(u'0');
  return first == GlyphText::npos ? digits.Slice(digits.Size()) : digits.Slice(first);
}

bool IsDecimalDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// A number made of decimal digits only.
bool IsAllDigits(GlyphText digits) {
  for (std::size_t i = 0; i < digits.Size(); ++i) {
    if (!IsDecimalDigit(digits[i]))
      return false;
  }
  return true;
}

// 1000, 10000, 100000, 1000000: the thousandths that have a partitive.
bool IsThousandthsPower(GlyphText stem) {
  constexpr std::size_t kThousandWidth = 4;
  constexpr std::size_t kMillionWidth = 7;
  return stem.Size() >= kThousandWidth && stem.Size() <= kMillionWidth && stem[0] == u'1' &&
         stem.FindLastNot(u'0') == 0;
}

}  // namespace

void ReadCardinal(ClipSink& sink, GlyphText digits, std::size_t zerosBehind, bool beforeNoun) {
  const PaddedNumber number(digits, zerosBehind);
  if (number.GroupCount() > 1) {
    ReadGroups(sink, number, beforeNoun);
    return;
  }
  char16_t digitsOfGroup[3] = {u'0', u'0', u'0'};
  if (number.GroupCount() == 1)
    number.CopyGroups(0, 1, digitsOfGroup);
  const Group group{digitsOfGroup[0], digitsOfGroup[1], digitsOfGroup[2]};
  if (number.GroupCount() == 0 || group.IsAllZero()) {
    tutorlang::ReadCardinal(sink, digits, zerosBehind);  // cero, or nothing
    return;
  }
  beforeNoun ? AppendGroupEndingInUn(sink, group) : AppendGroupDigits(sink, group);
}

bool IsOne(GlyphText digits) {
  const GlyphText stem = WithoutLeadingZeros(digits);
  return stem.Size() == 1 && stem[0] == u'1';
}

bool IsTwo(GlyphText digits) {
  const GlyphText stem = WithoutLeadingZeros(digits);
  return stem.Size() == 1 && stem[0] == u'2';
}

bool HasOnePartitive(GlyphText digits) {
  const GlyphText stem = WithoutLeadingZeros(digits);
  if (stem.IsEmpty() || !IsAllDigits(stem) || IsOne(stem))
    return false;
  if (stem.Size() <= clips::kOrdinalStemLength) {
    // 2 to 19 and every number of one non-zero digit and zeros: no head.
    const std::size_t lastNonZero = stem.FindLastNot(u'0');
    const bool teen = stem.Size() == 2 && stem[0] == u'1';
    return lastNonZero == 0 || teen;
  }
  return IsThousandthsPower(stem);
}

void AppendPartitive(ClipSink& sink, GlyphText digits, PartitiveForm form) {
  const GlyphText stem = WithoutLeadingZeros(digits);
  char16_t text[8] = {u'0', u'0', u'0'};
  const std::size_t width =
      stem.Size() < clips::kOrdinalStemLength ? clips::kOrdinalStemLength : stem.Size();
  stem.CopyOut(0, stem.Size(), text + width - stem.Size());
  const std::u16string_view stemText(text, width);
  std::u16string_view ending = clips::kOrdinalEnding;
  if (form == PartitiveForm::Singular)
    ending = clips::kEndingSingular;
  else if (form == PartitiveForm::Feminine)
    ending = clips::kEndingFeminine;
  else if (stemText == clips::kOrdinalStemOfTwo)
    ending = clips::kOrdinalEndingOfTwo;
  sink.AppendParts(clips::kOrdinalFolder, stemText, ending);
}

void ReadDecimals(ClipSink& sink, GlyphText fractional) {
  const bool oneGroup =
      fractional.Size() <= kMostDecimalsInGroup && fractional.Find(kSeparator) == GlyphText::npos;
  if (oneGroup) {
    const std::size_t firstNonZero = fractional.FindFirstNot(u'0');
    const std::size_t zeros = firstNonZero == GlyphText::npos ? fractional.Size() : firstNonZero;
    for (std::size_t i = 0; i < zeros; ++i)
      sink.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, u'0', clips::kEndingP);
    if (zeros < fractional.Size())
      tutorlang::ReadCardinal(sink, fractional.Slice(zeros));
    return;
  }
  GlyphReader reader(fractional);
  for (std::size_t i = 0; i < fractional.Size(); ++i) {
    const char16_t character = reader.At(i);
    if (character == kSeparator)
      sink.Append(clips::kDecimalSeparatorClip);
    else
      sink.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, character, clips::kEndingP);
  }
}

}  // namespace tutorlang::proposed
