// The number readers as the unit tests and the fuzz targets call them: a
// text turned into the glyphs the readers read, a sink with a buffer of its
// own, and each reader as a function of a text that returns its clip list.
// The module's readers only append to a sink they are handed; everything
// here that owns memory belongs to the tests.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/utf8.h"
#include "tutorlang/glyph_text.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace reader_test {

// UTF-16 as UTF-8 (the tables hold ASCII and a few other characters).
using langmod::Utf8;

// How many clip names a clip list holds ("" holds none).
std::size_t NameCount(std::u16string_view list);

// A text as the readers see a run of glyphs: one record per character, each
// record here the character itself (its character at offset 0). The text
// must outlive it.
class Glyphs {
 public:
  explicit Glyphs(std::u16string_view text);

  tutorlang::GlyphText text() const {
    return tutorlang::GlyphText(records_.data(), records_.size(), 0);
  }

 private:
  std::vector<const void*> records_;
};

// Room for every reading of `characters` characters: no clip list says more
// than 24 characters per character read.
constexpr std::size_t RoomFor(std::size_t characters) {
  return 24 * characters + 64;
}

// The buffer of a TextSink, made before the sink that writes into it; left
// unfilled, as only what the sink writes is ever read.
struct SinkBuffer {
  std::unique_ptr<char16_t[]> characters;
};

// A sink that writes into a buffer of its own.
class TextSink : private SinkBuffer, public tutorlang::ClipSink {
 public:
  explicit TextSink(std::size_t room = RoomFor(4096))
      : SinkBuffer{std::unique_ptr<char16_t[]>(new char16_t[room])},
        ClipSink(characters.get(), room),
        room_(room) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // The joined text; throws std::length_error when it did not fit.
  std::u16string Text() const;

 private:
  std::size_t room_;
};

// The readers on a text, into any sink, behind what it holds.
void ReadCardinal(tutorlang::ClipSink& sink, std::u16string_view digits);
void ReadOrdinal(tutorlang::ClipSink& sink, std::u16string_view digits);
void ReadNumber(tutorlang::ClipSink& sink, std::u16string_view run);
void ReadNumberList(tutorlang::ClipSink& sink, std::u16string_view run);

// The clip list each reader gives for a text on its own.
std::u16string ReadCardinal(std::u16string_view digits);
std::u16string ReadOrdinal(std::u16string_view digits);
std::u16string ReadNumber(std::u16string_view run);
std::u16string ReadNumberList(std::u16string_view run);

// The lengths of those lists for a run, counted by a sink without room, as
// the measuring pass counts them.
std::size_t NumberLength(std::u16string_view run);
std::size_t NumberListLength(std::u16string_view run);

// Those lists written into `buffer`, cut short after `room` characters (no
// terminator), as the filling pass writes them; returns the characters
// written.
std::size_t WriteNumber(std::u16string_view run, char16_t* buffer, std::size_t room);
std::size_t WriteNumberList(std::u16string_view run, char16_t* buffer, std::size_t room);

}  // namespace reader_test
