// The byte form of a formula tree that the tree fuzz target decodes and the
// seed writer encodes. Every byte string decodes to some tree: a byte past
// the end reads as 0, and 0 always means the smallest choice (an empty row,
// no more items, an absent cell).
//
//   input  := flags row [entries]
//   flags  := bit 0: the top row's first item is a table element (OrderTable)
//             bit 1: OrderCommentsArray over entries built after the tree
//   row    := count item*count            (count 0..239, a Row)
//           | 0xF0+k count item*count     (k 0..4: a row answering kRowKinds[k])
//           | 0xF5..0xFF index            (a row built before, shared)
//   item   := 0x00..0x3F                  (glyph kAlphabet[tag], readMode 0)
//           | 0x40..0x7F mode             (glyph kAlphabet[tag - 0x40], kReadModes[mode % 8])
//           | 0x80+code operands          (code 0..45, the module's table; operands
//                                          as its kind's layout)
//           | 0xAE index                  (a code outside it: kOutsideKinds[index % 8])
//           | 0xAF b0 b1 b2 b3            (any kind code, little-endian)
//           | 0xB0+m length digit*length  (a digit run of length + 1 glyphs, each
//                                          kDigitAlphabet[byte % 16]; its last glyph
//                                          has readMode kReadModes[m % 8])
//           | 0xC0..0xCF index            (an element built before, shared)
//           | 0xD0..0xFF lo hi            (glyph of any UTF-16 unit, readMode 0)
//   letter := b (b & 0x80: lo hi follow, the character; else kAlphabet[b & 63];
//                b & 0x40: the letter answers kCodeFarAbove instead of Glyph's)
// An operand read with a fixed layout answers its byte % 6 of kPowerKinds,
// kBracketKinds or kRowListKinds; a table element its byte % 3 of
// kTableKinds.
#pragma once

#include <cstdint>

#include "host/kinds.h"

namespace treefuzz {

constexpr char16_t kAlphabet[64] = {
    u'0',      u'1',      u'2',      u'3',      u'4',      u'5',      u'6',      u'7',
    u'8',      u'9',      u',',      u'.',      u'x',      u'y',      u'z',      u'n',
    u'a',      u'b',      u'f',      u'g',      u'A',      u'Z',      u'=',      u'<',
    u'>',      u'+',      u'-',      u'*',      u':',      u'(',      u')',      u'!',
    u'\'',     u'\u2260', u'\u2264', u'\u2265', u'\u00B1', u'\u221E', u' ',      u'\\',
    u'_',      u'\u00E9', u'\u03B1', u'\u03C9', u'\u00B2', u'\u00BD', u'\u2212', u'\uFFFF',
    u'\u2032', u'\u03A9', u'\u00F1', u'[',      u']',      u'{',      u'}',      u'/',
    u'%',      u'#',      u'"',      u'|',      u'^',      u'~',      u'\u00B7', u'\u00D7'};
constexpr char16_t kDigitAlphabet[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                         u'8', u'9', u',', u'0', u',', u',', u'0', u'0'};
constexpr std::int32_t kReadModes[8] = {0,  2, 0, 1,
                                        -1, 3, 2, static_cast<std::int32_t>(0xA5A5A5A5u)};
constexpr std::int32_t kBelow = host::kCodeBelowTable;
constexpr std::int32_t kGap = host::kCodeInGap;
constexpr std::int32_t kAbove = host::kCodeAboveTable;
constexpr std::int32_t kFarAbove = host::kCodeFarAbove;
constexpr std::int32_t kGlyphCode = host::CodeOf(host::Kind::Glyph);
constexpr std::int32_t kRowCode = host::CodeOf(host::Kind::Row);
constexpr std::int32_t kPowerCode = host::CodeOf(host::Kind::Power);
constexpr std::int32_t kBracketCode = host::CodeOf(host::Kind::Bracket);
constexpr std::int32_t kRowListCode = host::CodeOf(host::Kind::RowList);

// Kinds that an operand used through a fixed layout may answer besides its
// own: the module must not ask them.
constexpr std::int32_t kRowKinds[5] = {kFarAbove, kGap, kBelow, kGlyphCode, kAbove};
constexpr std::int32_t kPowerKinds[6] = {kPowerCode, kPowerCode, kFarAbove,
                                         kGap,       kBelow,     kGlyphCode};
constexpr std::int32_t kBracketKinds[6] = {kBracketCode, kBracketCode, kFarAbove,
                                           kGap,         kBelow,       kGlyphCode};
constexpr std::int32_t kRowListKinds[6] = {kRowListCode, kRowListCode, kFarAbove,
                                           kGap,         kBelow,       kRowCode};
constexpr std::int32_t kTableKinds[3] = {host::kTableElementKindCode, kBelow, kGap};
// Codes no kind answers (255: a low byte of all ones).
constexpr std::int32_t kOutsideKinds[8] = {kBelow,    kAbove,    kAbove + 1, kFarAbove,
                                           INT32_MIN, INT32_MAX, 255,        -kAbove};

constexpr std::uint8_t kMaxRowCount = 0xEF;
constexpr std::uint8_t kMisleadingRow = 0xF0;
constexpr std::uint8_t kSharedRow = 0xF5;
constexpr std::uint8_t kGlyphWithMode = 0x40;
constexpr std::uint8_t kStructure = 0x80;
constexpr std::uint8_t kOutsideKind = 0xAE;
constexpr std::uint8_t kAnyKind = 0xAF;
constexpr std::uint8_t kDigitRun = 0xB0;
constexpr std::uint8_t kShared = 0xC0;
constexpr std::uint8_t kAnyGlyph = 0xD0;

// The structure tags cover the module's table exactly.
static_assert(kOutsideKind == kStructure + host::kLastKnownKindCode + 1,
              "one structure tag per code of the table");

constexpr std::uint8_t kTableFlag = 1;
constexpr std::uint8_t kCommentsArrayFlag = 2;

// The alphabet index of a character, or -1.
inline int AlphabetIndex(char16_t character) {
  for (int i = 0; i < 64; ++i) {
    if (kAlphabet[i] == character)
      return i;
  }
  return -1;
}

}  // namespace treefuzz
