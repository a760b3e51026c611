#include "tests/tutorlang/numbers/reader_test_support.h"

#include <stdexcept>

#include "tutorlang/speech/cardinal.h"
#include "tutorlang/speech/digit_runs.h"
#include "tutorlang/speech/ordinal.h"

namespace reader_test {

namespace {

using tutorlang::ClipSink;
using tutorlang::GlyphText;

template <class Reader>
std::u16string Spoken(std::u16string_view text, Reader reader) {
  TextSink sink(RoomFor(text.size()));
  reader(sink, text);
  return sink.Text();
}

template <class Reader>
std::size_t Counted(std::u16string_view text, Reader reader) {
  ClipSink counter;
  reader(counter, text);
  return counter.Length();
}

template <class Reader>
std::size_t Written(std::u16string_view text, char16_t* buffer, std::size_t room, Reader reader) {
  ClipSink writer(buffer, room);
  reader(writer, text);
  return writer.WrittenLength();
}

using SinkReader = void (*)(ClipSink&, std::u16string_view);

}  // namespace

std::size_t NameCount(std::u16string_view list) {
  if (list.empty())
    return 0;
  std::size_t names = 1;
  for (const char16_t c : list)
    names += c == u',';
  return names;
}

Glyphs::Glyphs(std::u16string_view text) {
  records_.reserve(text.size());
  for (const char16_t& character : text)
    records_.push_back(&character);
}

std::u16string TextSink::Text() const {
  if (Length() > room_)
    throw std::length_error("a reading longer than the test's room");
  return std::u16string(Written());
}

void ReadCardinal(ClipSink& sink, std::u16string_view digits) {
  const Glyphs glyphs(digits);
  tutorlang::ReadCardinal(sink, glyphs.text());
}
void ReadOrdinal(ClipSink& sink, std::u16string_view digits) {
  const Glyphs glyphs(digits);
  tutorlang::ReadOrdinal(sink, glyphs.text());
}
void ReadNumber(ClipSink& sink, std::u16string_view run) {
  const Glyphs glyphs(run);
  tutorlang::ReadNumber(sink, glyphs.text());
}
void ReadNumberList(ClipSink& sink, std::u16string_view run) {
  const Glyphs glyphs(run);
  tutorlang::ReadNumberList(sink, glyphs.text());
}

std::u16string ReadCardinal(std::u16string_view digits) {
  return Spoken(digits, static_cast<SinkReader>(ReadCardinal));
}
std::u16string ReadOrdinal(std::u16string_view digits) {
  return Spoken(digits, static_cast<SinkReader>(ReadOrdinal));
}
std::u16string ReadNumber(std::u16string_view run) {
  return Spoken(run, static_cast<SinkReader>(ReadNumber));
}
std::u16string ReadNumberList(std::u16string_view run) {
  return Spoken(run, static_cast<SinkReader>(ReadNumberList));
}

std::size_t NumberLength(std::u16string_view run) {
  return Counted(run, static_cast<SinkReader>(ReadNumber));
}
std::size_t NumberListLength(std::u16string_view run) {
  return Counted(run, static_cast<SinkReader>(ReadNumberList));
}

std::size_t WriteNumber(std::u16string_view run, char16_t* buffer, std::size_t room) {
  return Written(run, buffer, room, static_cast<SinkReader>(ReadNumber));
}
std::size_t WriteNumberList(std::u16string_view run, char16_t* buffer, std::size_t room) {
  return Written(run, buffer, room, static_cast<SinkReader>(ReadNumberList));
}

}  // namespace reader_test
