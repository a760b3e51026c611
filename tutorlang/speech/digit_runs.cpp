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
template <class Text>
Text WithoutLeadingZeros(Text digits) {
  if (digits.empty())
    return digits;
  const std::size_t firstNonZero = digits.find_first_not_of(u'0');
  const std::size_t keepFrom = firstNonZero == Text::npos ? digits.size() - 1 : firstNonZero;
  return digits.substr(keepFrom);
}

template <class Text>
Text WithoutTrailingZeros(Text digits) {
  const std::size_t lastNonZero = digits.find_last_not_of(u'0');
  return digits.substr(0, lastNonZero == Text::npos ? 0 : lastNonZero + 1);
}

// The digits after the first separator, spoken one by one after the
// separator clip. Trailing zeros are not spoken; a '0' among other digits is.
// A further separator (several of them in one run) is spoken as the
// separator clip again, so that no "," ever gets inside a clip name.
template <class Text>
void ReadDecimalDigits(ClipSink& sink, Text fractional) {
  for (const char16_t character : WithoutTrailingZeros(fractional)) {
    if (character == kSeparator) {
      sink.Append(clips::kDecimalSeparatorClip);
    } else {
      sink.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, character, clips::kEndingP);
    }
  }
}

// Splits a list run into its parts: the stretches of digits between
// separators (any character that is not a digit). Calls `part` once per
// part, an empty one included; a separator at the end starts no extra part.
template <class Text, class PartAction>
void ForEachListPart(Text run, PartAction part) {
  std::size_t start = 0;
  while (start < run.size()) {
    std::size_t end = start;
    while (end < run.size() && IsListDigit(run[end]))
      ++end;
    part(run.substr(start, end - start));
    start = end + 1;  // past the separator, or past the end
  }
}

}  // namespace

template <class Text>
void AppendNumber(ClipSink& sink, Text run) {
  AppendNumber(sink, run, run.find(kSeparator));
}

template <class Text>
void AppendNumber(ClipSink& sink, Text run, std::size_t separator) {
  if (separator == Text::npos) {
    ReadCardinalInto(sink, WithoutLeadingZeros(run), 0);
    return;
  }
  ReadCardinalInto(sink, WithoutLeadingZeros(run.substr(0, separator)), 0);
  sink.Append(clips::kDecimalSeparatorClip);
  ReadDecimalDigits(sink, run.substr(separator + 1));
}

// Every part is read straight into the one text and closed with its ",",
// exactly as if ReadNumber of each part were joined one after another.
template <class Text>
void AppendNumberList(ClipSink& sink, Text run) {
  ForEachListPart(run, [&sink](Text part) {
    ReadCardinalInto(sink, WithoutLeadingZeros(part), 0);
    sink.AppendTerminator();
  });
}

template void AppendNumber(ClipSink&, std::u16string_view);
template void AppendNumber(ClipSink&, ScatteredText);
template void AppendNumber(ClipSink&, std::u16string_view, std::size_t);
template void AppendNumber(ClipSink&, ScatteredText, std::size_t);
template void AppendNumberList(ClipSink&, std::u16string_view);
template void AppendNumberList(ClipSink&, ScatteredText);

std::u16string ReadNumber(std::u16string_view run) {
  AppendNumber(clipAccumulator, run);
  return clipAccumulator.TakeJoined();
}

std::u16string ReadNumberList(std::u16string_view run) {
  AppendNumberList(clipAccumulator, run);
  return clipAccumulator.TakeJoined();
}

std::size_t NumberLength(std::u16string_view run) {
  ClipSink counter;
  AppendNumber(counter, run);
  return counter.length();
}

std::size_t NumberListLength(std::u16string_view run) {
  ClipSink counter;
  AppendNumberList(counter, run);
  return counter.length();
}

std::size_t WriteNumber(std::u16string_view run, char16_t* buffer, std::size_t room) {
  ClipSink writer(buffer, room);
  AppendNumber(writer, run);
  return writer.written();
}

std::size_t WriteNumberList(std::u16string_view run, char16_t* buffer, std::size_t room) {
  ClipSink writer(buffer, room);
  AppendNumberList(writer, run);
  return writer.written();
}

}  // namespace tutorlang
