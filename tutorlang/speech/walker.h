// The speech walker: the two-pass production of clip lists for a row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../node.h"
#include "clip_accumulator.h"
#include "pass.h"
#include "scattered_text.h"

namespace tutorlang {

// Produces speech for every child of `row`, in order, dispatching on kind.
void WalkSpeech(Node row, Pass pass);

// Hands one clip list to a slot. `reading(sink)` appends the list's clips to
// the sink it is given: the clip accumulator, pointed at the slot for this
// one reading. Measuring: it only counts, and the length field becomes the
// list's length plus one. Filling: the list goes straight into the slot's
// buffer, never more characters than the length field says, the terminator
// included (a longer list is cut short and still terminated; a length field
// that is not positive gets nothing); the length field is not touched.
// The reading must not walk a row: the accumulator is the slot's until it
// returns, and empty again afterwards.
template <class Reading>
void StoreClips(const SpeechSlot& slot, Pass pass, Reading reading) {
  if (pass == Pass::Measure) {
    clipAccumulator.CountReading();
    reading(static_cast<ClipSink&>(clipAccumulator));
    const std::size_t length = clipAccumulator.length();
    clipAccumulator.Empty();
    write(slot.node, slot.length, static_cast<std::int32_t>(length + 1));
    return;
  }
  const std::int32_t capacity = read(slot.node, slot.length);
  if (capacity <= 0)
    return;
  char16_t* buffer = read(slot.node, slot.text);
  clipAccumulator.WriteReading(buffer, static_cast<std::size_t>(capacity) - 1);
  reading(static_cast<ClipSink&>(clipAccumulator));
  const std::size_t written = clipAccumulator.written();
  clipAccumulator.Empty();
  buffer[written] = u'\0';
}

// A fixed clip or clip list as a slot's whole list.
inline void StoreFixed(const SpeechSlot& slot, const FixedClip& clip, Pass pass) {
  StoreClips(slot, pass, [&clip](ClipSink& sink) { sink.AppendFixed(clip); });
}

// A decimal digit of a formula: "0" to "9".
inline bool IsDecimalDigit(char16_t character) {
  return character >= u'0' && character <= u'9';
}

inline bool IsGlyph(Node node) {
  return kindOf(node) == static_cast<std::int32_t>(NodeKind::Glyph);
}

// True when `row` has at least one child and every child is a glyph whose
// character passes `test`.
template <class Test>
bool IsGlyphRowOf(Node row, Test test) {
  const std::int32_t count = itemCount(row);
  if (count <= 0)
    return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const Node child = item(row, i);
    if (!IsGlyph(child) || !test(glyphOf(child)))
      return false;
  }
  return true;
}

// True when `row` has at least one child and every child is a glyph holding
// a decimal digit (a decimal separator fails the test).
bool IsDigitRow(Node row);

// The characters of `count` glyphs of a row from position `first`, read
// where they stand; every one of them must be a glyph. One such text at a
// time: the next call ends it (it reads through one module-wide window, so
// that no reader's frame holds one while the walk goes deeper).
ScatteredText GlyphCharacters(Node row, std::int32_t first, std::int32_t count);
// The characters of a row whose children are all glyphs, likewise.
ScatteredText GlyphCharacters(Node row);

// "Bukvi\" + the character + "_b": the clip of a letter or any character
// without a sign clip, as one entry.
void AppendLetterClip(ClipSink& sink, char16_t character);

// The sign clip of a character (nullptr when it has none).
const FixedClip* SignClipOf(char16_t character);

// True when a lone glyph of this character is spoken by its letter clip: it
// is no digit, no sign and not the silent "!".
bool SpeaksAsLetter(char16_t character);

}  // namespace tutorlang
