// Digit runs: whole and decimal numbers, and lists of whole numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "clip_accumulator.h"
#include "scattered_text.h"

namespace tutorlang {

// The clip list of one number, whole or decimal (separator ","). Joins
// whatever clipAccumulator held on entry in front of the number's clips and
// leaves the accumulator empty. In a run with several separators everything
// after the first is the fractional part: its trailing '0's are dropped, each
// digit is spoken as a fractional digit and each further "," as another
// separator clip.
std::u16string ReadNumber(std::u16string_view run);

// The clip list of a list of whole numbers: for every part between
// separators, ReadNumber of the part followed by ",". Leaves the accumulator
// empty; expects it empty on entry.
std::u16string ReadNumberList(std::u16string_view run);

// The lengths of the texts ReadNumber and ReadNumberList return for `run`
// when clipAccumulator is empty, counted by the same reading without writing
// any text: all that measuring a clip list needs.
std::size_t NumberLength(std::u16string_view run);
std::size_t NumberListLength(std::u16string_view run);

// The texts ReadNumber and ReadNumberList return for `run` when
// clipAccumulator is empty, written straight into `buffer` and cut short
// after `room` characters (no terminator); returns the characters written.
std::size_t WriteNumber(std::u16string_view run, char16_t* buffer, std::size_t room);
std::size_t WriteNumberList(std::u16string_view run, char16_t* buffer, std::size_t room);

// The clips of ReadNumber and ReadNumberList of `run`, appended to any sink
// (joined behind what it holds): how every slot that speaks a number gets
// its text, counted in the measuring pass and written in place in the
// filling pass. `run` is a text in one piece, or the characters of a run of
// glyphs read where they stand.
template <class Text>
void AppendNumber(ClipSink& sink, Text run);
template <class Text>
void AppendNumberList(ClipSink& sink, Text run);
// AppendNumber when the caller knows where the first separator is
// (Text::npos: nowhere), so that the run is not searched again.
template <class Text>
void AppendNumber(ClipSink& sink, Text run, std::size_t firstSeparator);

extern template void AppendNumber(ClipSink&, std::u16string_view);
extern template void AppendNumber(ClipSink&, ScatteredText);
extern template void AppendNumber(ClipSink&, std::u16string_view, std::size_t);
extern template void AppendNumber(ClipSink&, ScatteredText, std::size_t);
extern template void AppendNumberList(ClipSink&, std::u16string_view);
extern template void AppendNumberList(ClipSink&, ScatteredText);

}  // namespace tutorlang
