// The speech walker: the two-pass production of clip lists for a row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tutorlang/node.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/pass.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_elements.h"

namespace tutorlang {

// Produces speech for every child of `row`, in order, dispatching on kind.
void WalkSpeech(Node row, Pass pass);

// Hands one clip list to a slot: the one place that restarts and empties the
// clip accumulator (clip_accumulator.h). `reading(sink)` appends the list's
// clips to the sink it is given: the accumulator, pointed at the slot for
// this one reading. Measuring: it only counts, and the length field becomes the
// list's length plus one. Filling: the list goes straight into the slot's
// buffer, never more characters than the length field says, the terminator
// included (a longer list is cut short and still terminated; a length field
// that is not positive gets nothing); the length field is not touched.
// The reading must not walk a row: the accumulator is the slot's until it
// returns, and empty again afterwards. In the proposed profile the list that
// ends a row of more than one term also takes its closes
// (proposed_elements.h), within the same store.
template <class Reading>
void StoreClips(const SpeechSlot& slot, Pass pass, Reading reading) {
  if (pass == Pass::Measure) {
    clipAccumulator.CountReading();
    reading(static_cast<ClipSink&>(clipAccumulator));
    if constexpr (profile::kEndsOfRows)
      proposed::AppendClosesDue(slot, clipAccumulator);
    const std::size_t length = clipAccumulator.Length();
    clipAccumulator.Empty();
    Write(slot.node, slot.length, static_cast<std::int32_t>(length + 1));
    return;
  }
  const std::int32_t capacity = Read(slot.node, slot.length);
  if (capacity <= 0)
    return;
  char16_t* buffer = Read(slot.node, slot.text);
  clipAccumulator.WriteReading(buffer, static_cast<std::size_t>(capacity) - 1);
  reading(static_cast<ClipSink&>(clipAccumulator));
  if constexpr (profile::kEndsOfRows)
    proposed::AppendClosesDue(slot, clipAccumulator);
  const std::size_t written = clipAccumulator.WrittenLength();
  clipAccumulator.Empty();
  buffer[written] = u'\0';
}

// A fixed clip or clip list as a slot's whole list.
inline void StoreFixed(const SpeechSlot& slot, const FixedClip& clip, Pass pass) {
  StoreClips(slot, pass, [&clip](ClipSink& sink) { sink.AppendFixed(clip); });
}

inline bool IsGlyph(Node node) {
  return KindOf(node) == static_cast<std::int32_t>(NodeKind::Glyph);
}

// True when `row` has at least one child and every child is a glyph whose
// character passes `test`.
template <class Test>
bool IsGlyphRowOf(Node row, Test test) {
  const std::int32_t count = ItemCount(row);
  if (count <= 0)
    return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const Node child = Item(row, i);
    if (!IsGlyph(child) || !test(GlyphOf(child)))
      return false;
  }
  return true;
}

// True when `row` has at least one child and every child is a glyph holding
// a decimal digit (a decimal separator fails the test).
bool IsDigitRow(Node row);

// "Bukvi\" + the character + "_b": the clip of a letter or any character
// without a sign clip, as one clip name.
void AppendLetterClip(ClipSink& sink, char16_t character);

// The sign clip of a character (nullptr when it has none).
const FixedClip* SignClipOf(char16_t character);

// True when a lone glyph of this character is spoken by its letter clip: it
// is no digit, no sign and not the silent "!".
bool SpeaksAsLetter(char16_t character);

}  // namespace tutorlang
