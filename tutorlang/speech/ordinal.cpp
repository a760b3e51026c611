#include "ordinal.h"

#include "cardinal.h"
#include "clip_accumulator.h"
#include "number_clips.h"

namespace tutorlang {

namespace {

// The start of the tail: the last character other than '0', with a "1" in
// front of it when that character ends the digits (11 to 19 are one piece).
// Digits of nothing but '0' are all tail.
std::size_t TailStart(std::u16string_view digits) {
  const std::size_t lastNonZero = digits.find_last_not_of(u'0');
  if (lastNonZero == std::u16string_view::npos)
    return 0;
  if (lastNonZero == digits.size() - 1 && lastNonZero >= 1 && digits[lastNonZero - 1] == u'1') {
    return lastNonZero - 1;
  }
  return lastNonZero;
}

bool HasNonZero(std::u16string_view digits) {
  return digits.find_first_not_of(u'0') != std::u16string_view::npos;
}

// "M_MN_O\" + the tail padded to three characters + "_1" ("_2" for 002).
void AppendOrdinalClip(std::u16string_view tail) {
  char16_t stem[clips::kOrdinalStemLength];
  const std::size_t padding = clips::kOrdinalStemLength - tail.size();
  for (std::size_t i = 0; i < padding; ++i)
    stem[i] = u'0';
  tail.copy(stem + padding, tail.size());
  const std::u16string_view stemText(stem, clips::kOrdinalStemLength);
  clipAccumulator.AppendParts(
      clips::kOrdinalFolder, stemText,
      stemText == clips::kOrdinalStemOfTwo ? clips::kOrdinalEndingOfTwo : clips::kOrdinalEnding);
}

}  // namespace

void ReadOrdinal(std::u16string_view digits) {
  // The empty text has no tail, and its stem would name no recording.
  if (digits.empty())
    return;

  const std::size_t tailStart = TailStart(digits);
  const std::u16string_view head = digits.substr(0, tailStart);
  const std::u16string_view tail = digits.substr(tailStart);

  // The head keeps the full length: zeros stand in the tail's places.
  if (HasNonZero(head))
    ReadCardinalInto(clipAccumulator, head, tail.size());

  // A non-zero digit followed by three or more zeros has no ordinal
  // recording: only the head is spoken.
  if (tail.size() > clips::kOrdinalStemLength)
    return;
  AppendOrdinalClip(tail);
}

bool HasShortOrdinalTail(std::u16string_view digits) {
  return digits.size() - TailStart(digits) <= clips::kOrdinalStemLength;
}

}  // namespace tutorlang
