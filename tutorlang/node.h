// The host's formula objects, as this module sees them.
//
// The host is built separately and owns every object; the module reads and
// writes fixed fields in place and never creates, copies or frees one. This
// header is the one place in the module that knows the host's byte offsets:
// every other part of the module reaches a field through the accessors below.
//
// 32-bit x86 objects, 4-byte pointers, little-endian integers, offsets in
// bytes from the start of the object. Bytes not named here belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tutorlang/glyph_text.h"

namespace tutorlang {

static_assert(sizeof(void*) == 4, "the host's objects hold 32-bit pointers: build for 32-bit x86");
static_assert(sizeof(char16_t) == 2, "the host's text is 16-bit code units");

// The host's code for the kind of an object. Codes outside 0..45 are skipped.
// Where several codes share one layout, the kind is named by its first code
// and the range's last code is named too.
enum class NodeKind : std::int32_t {
  Bracket = 0,
  Fraction = 1,
  Container = 2,
  RowList = 3,
  Root = 5,
  Power = 7,
  SquareRoot = 8,
  Row = 9,
  Glyph = 10,
  RowListHolder = 11,
  CompactRowListHolder = 12,
  PrimedApplication = 13,
  Application = 14,
  OperandPair = 18,
  RowWrapper = 20,
  SilentBracket = 25,
  PowerRowBracket = 27,
  PowerBracket = 28,  // 28 and 29
  PowerBracketLast = 29,
  PowerRow = 30,  // 30 to 41
  PowerRowLast = 41,
  HighRowPair = 42,
  CellGrid = 43,
  RowTriple = 44,
  RowPair = 45,
};

inline constexpr std::uint32_t kLastKnownKind = 45;

// A raw pointer to a host object. Kept as a byte address so that no C++ type
// of ours is ever imposed on the host's memory.
struct Node {
  std::byte* address = nullptr;

  Node() = default;
  explicit Node(void* object) : address(static_cast<std::byte*>(object)) {}
};

// One field of a host object: its offset and its width (the type).
template <class T>
struct Field {
  std::size_t offset;
};

template <class T>
T Read(Node node, Field<T> field) {
  T value;
  std::memcpy(&value, node.address + field.offset, sizeof(T));
  return value;
}

template <class T>
void Write(Node node, Field<T> field, T value) {
  std::memcpy(node.address + field.offset, &value, sizeof(T));
}

inline Node ReadNode(Node node, Field<void*> field) {
  return Node(Read(node, field));
}

namespace layout {

static_assert(sizeof(std::int32_t) == 4 && sizeof(std::uint16_t) == 2 && sizeof(void*) == 4);

// Every object.
inline constexpr Field<void*> vtable{0};
inline constexpr Field<char16_t*> speechText{36};
inline constexpr Field<std::int32_t> speechLength{40};
inline constexpr Field<std::int32_t> order{52};

// Rows (kind 9, and every operand called a row).
inline constexpr Field<void*> rowItems{64};
inline constexpr Field<std::int32_t> rowItemCount{68};
inline constexpr Field<std::int32_t> rowOwnOrder{80};

// Glyphs (kind 10).
inline constexpr Field<std::uint16_t> glyph{64};
inline constexpr Field<std::int32_t> readMode{264};

// The operand pointers of every kind, X(kind, field, constant, offset): the
// kind by its NodeKind name, the field by the name the host's layout tables
// give it, the module's constant for it (a Field<void*>, defined from this
// list below) and its offset. The module reaches an operand only through
// these constants; the layout conformance test (tests/host) holds the
// host's statement of each kind's operands against this list both ways.
#define TUTORLANG_OPERAND_FIELDS(X)                                              \
  /* Bracket (kind 0); its layout is also the argument of kinds 13 and 14 as  */ \
  /* ordering sees it, and the bracket operands of kinds 27 to 29.            */ \
  X(Bracket, content, bracketContent, 156)                                       \
  X(Fraction, numerator, numerator, 60)                                          \
  X(Fraction, denominator, denominator, 64)                                      \
  X(Container, body, containerBody, 60)                                          \
  X(Root, radicand, rootRadicand, 60)                                            \
  X(Root, rootIndex, rootIndex, 64)                                              \
  /* Power (kind 7); its layout is also the power operands of kinds 27 to 41. */ \
  X(Power, exponent, powerExponent, 152)                                         \
  X(SquareRoot, radicand, squareRootRadicand, 64)                                \
  /* RowListHolder and CompactRowListHolder: a node with the RowList layout.  */ \
  X(RowListHolder, rowList, rowListHolderRowList, 60)                            \
  X(CompactRowListHolder, rowList, compactRowListHolderRowList, 60)              \
  X(PrimedApplication, letter, primedApplicationLetter, 60)                      \
  X(PrimedApplication, primes, primedApplicationPrimes, 64)                      \
  X(PrimedApplication, argument, primedApplicationArgument, 68)                  \
  X(Application, letter, applicationLetter, 60)                                  \
  X(Application, argument, applicationArgument, 64)                              \
  /* OperandPair: two operand nodes of any kind.                              */ \
  X(OperandPair, first, operandPairFirst, 60)                                    \
  X(OperandPair, second, operandPairSecond, 64)                                  \
  X(RowWrapper, row, rowWrapperRow, 60)                                          \
  X(SilentBracket, content, silentBracketContent, 156)                           \
  /* PowerRowBracket, PowerBracket, PowerRow: a power-layout node, a row, a   */ \
  /* bracket-layout node.                                                     */ \
  X(PowerRowBracket, power, powerRowBracketPower, 60)                            \
  X(PowerRowBracket, row, powerRowBracketRow, 64)                                \
  X(PowerRowBracket, bracket, powerRowBracketBracket, 68)                        \
  X(PowerBracket, power, powerBracketPower, 64)                                  \
  X(PowerBracket, bracket, powerBracketBracket, 68)                              \
  X(PowerRow, power, powerRowPower, 64)                                          \
  X(PowerRow, row, powerRowRow, 68)                                              \
  /* The rows of HighRowPair, RowTriple and RowPair.                          */ \
  X(HighRowPair, first, highRowPairFirst, 152)                                   \
  X(HighRowPair, second, highRowPairSecond, 156)                                 \
  X(RowTriple, first, rowTripleFirst, 60)                                        \
  X(RowTriple, second, rowTripleSecond, 64)                                      \
  X(RowTriple, third, rowTripleThird, 68)                                        \
  X(RowPair, first, rowPairFirst, 64)                                            \
  X(RowPair, second, rowPairSecond, 68)

#define TUTORLANG_OPERAND_CONSTANT(kind, field, constant, offset) \
  inline constexpr Field<void*> constant{offset};
TUTORLANG_OPERAND_FIELDS(TUTORLANG_OPERAND_CONSTANT)
#undef TUTORLANG_OPERAND_CONSTANT

// The bracket's other fields.
inline constexpr Field<char16_t*> openSpeechText{164};
inline constexpr Field<char16_t*> closeSpeechText{168};
inline constexpr Field<std::int32_t> openSpeechLength{172};
inline constexpr Field<std::int32_t> closeSpeechLength{176};

// Where each kind keeps the positions of its own parts. RowWrapper (kind 20)
// has none; SilentBracket (kind 25) has a bracket's at offsets of its own.
inline constexpr Field<std::int32_t> bracketOwnOrder{180};
inline constexpr Field<std::int32_t> bracketOpenOrder{184};
inline constexpr Field<std::int32_t> bracketCloseOrder{188};
inline constexpr Field<std::int32_t> fractionOwnOrder{164};
inline constexpr Field<std::int32_t> containerOwnOrder{64};
// RowList (kind 3): items and itemCount as in a row, each item a row.
inline constexpr Field<std::int32_t> rowListOwnOrder{84};
inline constexpr Field<std::int32_t> rootOwnOrder{72};
inline constexpr Field<std::int32_t> powerOwnOrder{156};
inline constexpr Field<std::int32_t> squareRootOwnOrder{68};
inline constexpr Field<std::int32_t> rowListHolderOwnOrder{76};
inline constexpr Field<std::int32_t> compactRowListHolderOwnOrder{68};
inline constexpr Field<std::int32_t> primedApplicationOwnOrder{72};
inline constexpr Field<std::int32_t> applicationOwnOrder{68};
inline constexpr Field<std::int32_t> operandPairOwnOrder{84};
inline constexpr Field<std::int32_t> silentBracketOwnOrder{160};
inline constexpr Field<std::int32_t> silentBracketOpenOrder{164};
inline constexpr Field<std::int32_t> silentBracketCloseOrder{168};
inline constexpr Field<std::int32_t> powerRowBracketOwnOrder{72};
inline constexpr Field<std::int32_t> powerBracketOwnOrder{72};
inline constexpr Field<std::int32_t> powerRowOwnOrder{72};
inline constexpr Field<std::int32_t> highRowPairOwnOrder{160};
inline constexpr Field<std::int32_t> rowTripleOwnOrder{76};
inline constexpr Field<std::int32_t> rowPairOwnOrder{72};

// Cell grids: CellGrid (kind 43), and the host's table element 8 bytes lower.
struct GridLayout {
  Field<std::int32_t> rowCount;
  Field<std::int32_t> columnCount;
  Field<void*> cells;
  Field<std::int32_t> ownOrder;
  Field<void*> rowEdgeOrders;
  Field<void*> columnEdgeOrders;
};
inline constexpr GridLayout cellGrid{{68}, {72}, {92}, {112}, {116}, {120}};
inline constexpr GridLayout tableElement{{60}, {64}, {84}, {104}, {108}, {112}};

}  // namespace layout

// The host's kind query: entry 1 of the object's virtual table, a member
// function without parameters, called with the platform's member-call
// convention (x86 thiscall: the object in ECX, callee cleans up). Entry 0
// belongs to the host and is never called. Asked afresh every time.
std::int32_t KindOf(Node node);

// True when the code names a kind that some handler knows (0..45); a negative
// code, taken as unsigned, is above the table.
inline bool IsKnownKind(std::int32_t code) {
  return static_cast<std::uint32_t>(code) <= kLastKnownKind;
}

// Rows, as every row operand is read: without asking its kind. `items` is
// read only for an index below the count.
inline std::int32_t ItemCount(Node row) {
  return Read(row, layout::rowItemCount);
}
inline void* const* ItemsOf(Node row) {
  return static_cast<void* const*>(Read(row, layout::rowItems));
}
inline Node Item(Node row, std::int32_t index) {
  void* child;
  std::memcpy(&child, ItemsOf(row) + index, sizeof child);
  return Node(child);
}

inline char16_t GlyphOf(Node glyphNode) {
  return static_cast<char16_t>(Read(glyphNode, layout::glyph));
}
inline std::int32_t ReadModeOf(Node glyphNode) {
  return Read(glyphNode, layout::readMode);
}

// The characters of `count` children of `row` from `first`, every one of
// them a glyph, read where they stand: how the number readers see a run of
// digit glyphs, however long, without a copy. An empty text when `count` is
// not positive (and the row's items are then not read).
inline GlyphText GlyphTextOf(Node row, std::int32_t first, std::int32_t count) {
  if (count <= 0)
    return GlyphText();
  return GlyphText(ItemsOf(row) + first, static_cast<std::size_t>(count), layout::glyph.offset);
}
// The characters of a row whose children are all glyphs, likewise.
inline GlyphText GlyphTextOf(Node row) {
  return GlyphTextOf(row, 0, ItemCount(row));
}

// A place that receives one clip list: a text buffer owned by the host and
// the length field that tells its size.
struct SpeechSlot {
  Node node;
  Field<char16_t*> text;
  Field<std::int32_t> length;
};

inline SpeechSlot OwnSlot(Node node) {
  return {node, layout::speechText, layout::speechLength};
}
inline SpeechSlot OpenBracketSlot(Node bracket) {
  return {bracket, layout::openSpeechText, layout::openSpeechLength};
}
inline SpeechSlot CloseBracketSlot(Node bracket) {
  return {bracket, layout::closeSpeechText, layout::closeSpeechLength};
}

// Positions, written by the ordering and by the letter reading of fractions.
inline void SetOrder(Node node, std::int32_t position) {
  Write(node, layout::order, position);
}
inline std::int32_t OrderOf(Node node) {
  return Read(node, layout::order);
}

}  // namespace tutorlang
