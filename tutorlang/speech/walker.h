// The speech walker: the two-pass production of clip lists for a row.
#pragma once

#include <string>
#include <string_view>

#include "../node.h"
#include "pass.h"

namespace tutorlang {

// Produces speech for every child of `row`, in order, dispatching on kind.
void WalkSpeech(Node row, Pass pass);

// Hands one clip list to a slot. Measuring: the length field becomes the
// list's length plus one. Filling: the list and its terminator are copied
// into the slot's buffer, never more characters than the length field says
// (a longer list is cut short and still terminated; a length field that is
// not positive gets nothing); the length field is not touched.
void StoreSpeech(const SpeechSlot& slot, std::u16string_view list, Pass pass);

// A decimal digit of a formula: "0" to "9".
inline bool IsDecimalDigit(char16_t character) {
  return character >= u'0' && character <= u'9';
}

// True when `row` has at least one child and every child is a glyph holding
// a decimal digit (a decimal separator fails the test).
bool IsDigitRow(Node row);

// The glyph characters of a row's children, in order (children of other
// kinds are passed over).
std::u16string GlyphText(Node row);

// "Bukvi\" + the character + "_b": the clip of a letter or any character
// without a sign clip.
std::u16string LetterClip(char16_t character);

// The sign clip of a character ("" when it has none).
std::u16string_view SignClipOf(char16_t character);

// True when a lone glyph of this character is spoken by its letter clip: it
// is no digit, no sign and not the silent "!".
bool SpeaksAsLetter(char16_t character);

}  // namespace tutorlang
