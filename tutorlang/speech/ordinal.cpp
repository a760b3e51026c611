#include "ordinal.h"

#include "cardinal.h"
#include "clip_accumulator.h"
#include "number_clips.h"

namespace tutorlang {

namespace {

// The start of the tail: the last character other than '0', with a "1" in
// front of it when that character ends the digits (11 to 19 are one piece).
// Digits of nothing but '0' are all tail.
template <class Text>
std::size_t TailStart(const Text& digits) {
  const std::size_t lastNonZero = digits.find_last_not_of(u'0');
  if (lastNonZero == Text::npos)
    return 0;
  if (lastNonZero == digits.size() - 1 && lastNonZero >= 1 && digits[lastNonZero - 1] == u'1') {
    return lastNonZero - 1;
  }
  return lastNonZero;
}

template <class Text>
bool HasNonZero(const Text& digits) {
  return digits.find_first_not_of(u'0') != Text::npos;
}

// "M_MN_O\" + the tail padded to three characters + "_1" ("_2" for 002).
template <class Text>
void AppendOrdinalClip(ClipSink& sink, const Text& tail) {
  char16_t stem[clips::kOrdinalStemLength];
  const std::size_t padding = clips::kOrdinalStemLength - tail.size();
  for (std::size_t i = 0; i < padding; ++i)
    stem[i] = u'0';
  tail.copy(stem + padding, tail.size());
  const std::u16string_view stemText(stem, clips::kOrdinalStemLength);
  sink.AppendParts(
      clips::kOrdinalFolder, stemText,
      stemText == clips::kOrdinalStemOfTwo ? clips::kOrdinalEndingOfTwo : clips::kOrdinalEnding);
}

}  // namespace

template <class Text>
void ReadOrdinalInto(ClipSink& sink, Text digits) {
  // The empty text has no tail, and its stem would name no recording.
  if (digits.empty())
    return;

  const std::size_t tailStart = TailStart(digits);
  const Text head = digits.substr(0, tailStart);
  const Text tail = digits.substr(tailStart);

  // The head keeps the full length: zeros stand in the tail's places.
  if (HasNonZero(head))
    ReadCardinalInto(sink, head, tail.size());

  // A non-zero digit followed by three or more zeros has no ordinal
  // recording: only the head is spoken.
  if (tail.size() > clips::kOrdinalStemLength)
    return;
  AppendOrdinalClip(sink, tail);
}

template <class Text>
bool HasShortOrdinalTail(Text digits) {
  return digits.size() - TailStart(digits) <= clips::kOrdinalStemLength;
}

void ReadOrdinal(std::u16string_view digits) {
  ReadOrdinalInto(clipAccumulator, digits);
}

template void ReadOrdinalInto(ClipSink&, std::u16string_view);
template void ReadOrdinalInto(ClipSink&, ScatteredText);
template bool HasShortOrdinalTail(std::u16string_view);
template bool HasShortOrdinalTail(ScatteredText);

}  // namespace tutorlang
