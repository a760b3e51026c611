#include "digit_runs.h"

#include "cardinal.h"
#include "clip_accumulator.h"
#include "number_clips.h"

namespace tutorlang {

namespace {

constexpr char16_t kSeparator = u',';

bool IsListDigit(char16_t character) {
  return character >= u'0' && character <= u'9';
}

// Drops leading '0' characters while more than one character remains, by
// index: 0000 becomes 0, 007 becomes 7, the empty text stays empty.
std::u16string_view WithoutLeadingZeros(std::u16string_view digits) {
  if (digits.empty())
    return digits;
  const std::size_t firstNonZero = digits.find_first_not_of(u'0');
  const std::size_t keepFrom =
      firstNonZero == std::u16string_view::npos ? digits.size() - 1 : firstNonZero;
  return digits.substr(keepFrom);
}

std::u16string_view WithoutTrailingZeros(std::u16string_view digits) {
  const std::size_t lastNonZero = digits.find_last_not_of(u'0');
  return digits.substr(0, lastNonZero == std::u16string_view::npos ? 0 : lastNonZero + 1);
}

// Each clip name of a decimal reading is at most this long, its separator
// included ("," + "M_MN_C\00" + d + "_p", "," + "M_P_GN\celoe").
constexpr std::size_t kDecimalClipBound = 13;

std::size_t NumberLengthBound(std::u16string_view run, std::size_t separator) {
  if (separator == std::u16string_view::npos)
    return CardinalLengthBound(run.size());
  const std::size_t fractional = run.size() - separator;  // the separator clip included
  // Beyond what memory can hold the bound is no use for reserving.
  if (fractional > run.max_size() / (4 * kDecimalClipBound))
    return 0;
  return CardinalLengthBound(separator) + kDecimalClipBound * fractional;
}

// The digits after the first separator, spoken one by one after the
// separator clip. Trailing zeros are not spoken; a '0' among other digits is.
// A further separator (several of them in one run) is spoken as the
// separator clip again, so that no "," ever gets inside a clip name.
template <class Sink>
void ReadDecimalDigits(Sink& sink, std::u16string_view fractional) {
  for (const char16_t character : WithoutTrailingZeros(fractional)) {
    if (character == kSeparator) {
      sink.Append(clips::kDecimalSeparatorClip);
    } else {
      sink.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, character, clips::kEndingP);
    }
  }
}

// Appends the clips of one number, whole or decimal, without joining.
template <class Sink>
void AppendNumber(Sink& sink, std::u16string_view run) {
  const std::size_t separator = run.find(kSeparator);
  if constexpr (Sink::kGrowsStorage)
    sink.ReserveMore(NumberLengthBound(run, separator));
  if (separator == std::u16string_view::npos) {
    ReadCardinalInto(sink, WithoutLeadingZeros(run), 0);
    return;
  }
  ReadCardinalInto(sink, WithoutLeadingZeros(run.substr(0, separator)), 0);
  sink.Append(clips::kDecimalSeparatorClip);
  ReadDecimalDigits(sink, run.substr(separator + 1));
}

// Splits a list run into its parts: the stretches of digits between
// separators (any character that is not a digit). Calls `part` once per
// part, an empty one included; a separator at the end starts no extra part.
template <class PartAction>
void ForEachListPart(std::u16string_view run, PartAction part) {
  std::size_t start = 0;
  while (start < run.size()) {
    std::size_t end = start;
    while (end < run.size() && IsListDigit(run[end]))
      ++end;
    part(run.substr(start, end - start));
    start = end + 1;  // past the separator, or past the end
  }
}

std::size_t ListLengthBound(std::u16string_view run) {
  std::size_t bound = 0;
  ForEachListPart(run, [&bound](std::u16string_view part) {
    bound += CardinalLengthBound(part.size()) + 1;  // the number and its ","
  });
  return bound;
}

// Every part is read straight into the one text and closed with its ",",
// exactly as if ReadNumber of each part were joined one after another.
template <class Sink>
void AppendNumberList(Sink& sink, std::u16string_view run) {
  if constexpr (Sink::kGrowsStorage)
    sink.ReserveMore(ListLengthBound(run));
  ForEachListPart(run, [&sink](std::u16string_view part) {
    ReadCardinalInto(sink, WithoutLeadingZeros(part), 0);
    sink.AppendTerminator();
  });
}

}  // namespace

std::u16string ReadNumber(std::u16string_view run) {
  AppendNumber(clipAccumulator, run);
  return clipAccumulator.TakeJoined();
}

std::u16string ReadNumberList(std::u16string_view run) {
  AppendNumberList(clipAccumulator, run);
  return clipAccumulator.TakeJoined();
}

std::size_t NumberLength(std::u16string_view run) {
  ClipCounter counter;
  AppendNumber(counter, run);
  return counter.length();
}

std::size_t NumberListLength(std::u16string_view run) {
  ClipCounter counter;
  AppendNumberList(counter, run);
  return counter.length();
}

std::size_t WriteNumber(std::u16string_view run, char16_t* buffer, std::size_t room) {
  ClipWriter writer(buffer, room);
  AppendNumber(writer, run);
  return writer.length();
}

std::size_t WriteNumberList(std::u16string_view run, char16_t* buffer, std::size_t room) {
  ClipWriter writer(buffer, room);
  AppendNumberList(writer, run);
  return writer.length();
}

}  // namespace tutorlang
