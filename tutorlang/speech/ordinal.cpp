#include "tutorlang/speech/ordinal.h"

#include <string_view>

#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/number_clips.h"

namespace tutorlang {

namespace {

// The start of the tail: the last character other than '0', with a "1" in
// front of it when that character ends the digits (11 to 19 are one piece).
// Digits of nothing but '0' are all tail.
std::size_t TailStart(GlyphText digits) {
  const std::size_t lastNonZero = digits.FindLastNot(u'0');
  if (lastNonZero == GlyphText::npos)
    return 0;
  if (lastNonZero == digits.Size() - 1 && lastNonZero >= 1 && digits[lastNonZero - 1] == u'1') {
    return lastNonZero - 1;
  }
  return lastNonZero;
}

bool HasNonZero(GlyphText digits) {
  return digits.FindFirstNot(u'0') != GlyphText::npos;
}

// "M_MN_O\" + the tail padded to three characters + "_1" ("_2" for 002).
void AppendOrdinalClip(ClipSink& sink, GlyphText tail) {
  char16_t stem[clips::kOrdinalStemLength];
  const std::size_t padding = clips::kOrdinalStemLength - tail.Size();
  for (std::size_t i = 0; i < padding; ++i)
    stem[i] = u'0';
  for (std::size_t i = 0; i < tail.Size(); ++i)
    stem[padding + i] = tail[i];
  const std::u16string_view stemText(stem, clips::kOrdinalStemLength);
  sink.AppendParts(
      clips::kOrdinalFolder, stemText,
      stemText == clips::kOrdinalStemOfTwo ? clips::kOrdinalEndingOfTwo : clips::kOrdinalEnding);
}

}  // namespace

void ReadOrdinal(ClipSink& sink, GlyphText digits) {
  // The empty text has no tail, and its stem would name no recording.
  if (digits.IsEmpty())
    return;

  const std::size_t tailStart = TailStart(digits);
  const GlyphText head = digits.Slice(0, tailStart);
  const GlyphText tail = digits.Slice(tailStart);

  // The head keeps the full length: zeros stand in the tail's places.
  if (HasNonZero(head))
    ReadCardinal(sink, head, tail.Size());

  // A non-zero digit followed by three or more zeros has no ordinal
  // recording: only the head is spoken.
  if (tail.Size() > clips::kOrdinalStemLength)
    return;
  AppendOrdinalClip(sink, tail);
}

bool HasShortOrdinalTail(GlyphText digits) {
  return digits.Size() - TailStart(digits) <= clips::kOrdinalStemLength;
}

}  // namespace tutorlang
