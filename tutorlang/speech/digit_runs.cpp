#include "tutorlang/speech/digit_runs.h"

#include "common/characters.h"
#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/number_clips.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_numbers.h"
#include "tutorlang/speech/sign_clips.h"

namespace tutorlang {

namespace {

constexpr char16_t kSeparator = u',';

// Drops leading '0' characters while more than one character remains:
// 0000 becomes 0, 007 becomes 7, the empty text stays empty.
GlyphText WithoutLeadingZeros(GlyphText digits) {
  if (digits.IsEmpty())
    return digits;
  const std::size_t firstNonZero = digits.FindFirstNot(u'0');
  return digits.Slice(firstNonZero == GlyphText::npos ? digits.Size() - 1 : firstNonZero);
}

GlyphText WithoutTrailingZeros(GlyphText digits) {
  const std::size_t lastNonZero = digits.FindLastNot(u'0');
  return digits.Slice(0, lastNonZero == GlyphText::npos ? 0 : lastNonZero + 1);
}

// The digits after the first separator, spoken one by one after the
// separator clip. Trailing zeros are not spoken; a '0' among other digits is.
// A further separator (several of them in one run) is spoken as the
// separator clip again, so that no "," ever gets inside a clip name.
[[maybe_unused]] void ReadDecimalDigits(ClipSink& sink, GlyphText fractional) {
  const GlyphText spoken = WithoutTrailingZeros(fractional);
  GlyphReader reader(spoken);
  for (std::size_t i = 0; i < spoken.Size(); ++i) {
    const char16_t character = reader.At(i);
    if (character == kSeparator) {
      sink.Append(clips::kDecimalSeparatorClip);
    } else {
      sink.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, character, clips::kEndingP);
    }
  }
}

}  // namespace

void ReadNumber(ClipSink& sink, GlyphText run) {
  ReadNumber(sink, run, run.Find(kSeparator));
}

void ReadNumber(ClipSink& sink, GlyphText run, std::size_t firstSeparator) {
  if (firstSeparator == GlyphText::npos) {
    ReadCardinal(sink, WithoutLeadingZeros(run));
    return;
  }
  ReadCardinal(sink, WithoutLeadingZeros(run.Slice(0, firstSeparator)));
  sink.Append(clips::kDecimalSeparatorClip);
  if constexpr (profile::kDecimalsInGroups) {
    proposed::ReadDecimals(sink, run.Slice(firstSeparator + 1));
  } else {
    ReadDecimalDigits(sink, run.Slice(firstSeparator + 1));
  }
}

// Every part is read straight into the one text and closed with its ",":
// the stretches of digits between separators, an empty one included; a
// separator at the end starts no extra part.
void ReadNumberList(ClipSink& sink, GlyphText run) {
  GlyphReader reader(run);
  std::size_t start = 0;
  [[maybe_unused]] bool itemSaid = false;
  while (start < run.Size()) {
    std::size_t end = start;
    while (end < run.Size() && langmod::IsAsciiDigit(reader.At(end)))
      ++end;
    if constexpr (profile::kPauseBetweenItems) {
      // A pause between two items that are said: dos mil, quinientos.
      if (itemSaid && end > start)
        sink.AppendFixed(clips::kItemPause);
      itemSaid = itemSaid || end > start;
    }
    ReadCardinal(sink, WithoutLeadingZeros(run.Slice(start, end - start)));
    sink.AppendTerminator();
    start = end + 1;  // past the separator, or past the end
  }
}

}  // namespace tutorlang
