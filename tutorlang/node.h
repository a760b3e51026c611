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

namespace tutorlang {

static_assert(sizeof(void*) == 4, "the host's objects hold 32-bit pointers: build for 32-bit x86");
static_assert(sizeof(char16_t) == 2, "the host's text is 16-bit code units");

// The host's code for the kind of an object. Codes outside 0..45 are skipped.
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
  NestedRowList11 = 11,
  NestedRowList12 = 12,
  PrimedApplication = 13,
  Application = 14,
  OperandPair = 18,
  RowWrapper = 20,
  Bracket25 = 25,
  PowerRowBracket = 27,
  PowerBracket28 = 28,
  PowerBracket29 = 29,
  PowerRowFirst = 30,  // 30 to 41 share one layout
  PowerRowLast = 41,
  RowPair42 = 42,
  CellGrid = 43,
  RowTriple = 44,
  RowPair45 = 45,
};

inline constexpr std::uint32_t kLastKnownKind = 45;

// A raw pointer to a host object. Kept as a byte address so that no C++ type
// of ours is ever imposed on the host's memory.
struct Node {
  std::byte* address = nullptr;

  Node() = default;
  explicit Node(void* object) : address(static_cast<std::byte*>(object)) {}
  bool isNull() const { return address == nullptr; }
};

// One field of a host object: its offset and its width (the type).
template <class T>
struct Field {
  std::size_t offset;
};

template <class T>
T read(Node node, Field<T> field) {
  T value;
  std::memcpy(&value, node.address + field.offset, sizeof(T));
  return value;
}

template <class T>
void write(Node node, Field<T> field, T value) {
  std::memcpy(node.address + field.offset, &value, sizeof(T));
}

inline Node readNode(Node node, Field<void*> field) {
  return Node(read(node, field));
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

// Bracket (kind 0); also the argument of kinds 13 and 14 as ordering sees it,
// and the bracket operands of kinds 27 to 29.
inline constexpr Field<void*> bracketContent{156};
inline constexpr Field<char16_t*> openSpeechText{164};
inline constexpr Field<char16_t*> closeSpeechText{168};
inline constexpr Field<std::int32_t> openSpeechLength{172};
inline constexpr Field<std::int32_t> closeSpeechLength{176};
inline constexpr Field<std::int32_t> bracketOwnOrder{180};
inline constexpr Field<std::int32_t> bracketOpenOrder{184};
inline constexpr Field<std::int32_t> bracketCloseOrder{188};

// Fraction (kind 1).
inline constexpr Field<void*> numerator{60};
inline constexpr Field<void*> denominator{64};
inline constexpr Field<std::int32_t> fractionOwnOrder{164};

// Container (kind 2).
inline constexpr Field<void*> containerBody{60};
inline constexpr Field<std::int32_t> containerOwnOrder{64};

// RowList (kind 3): items and itemCount as in a row, each item a row.
inline constexpr Field<std::int32_t> rowListOwnOrder{84};

// Root (kind 5).
inline constexpr Field<void*> rootRadicand{60};
inline constexpr Field<void*> rootIndex{64};
inline constexpr Field<std::int32_t> rootOwnOrder{72};

// Power (kind 7); also the power operands of kinds 27 to 41.
inline constexpr Field<void*> powerExponent{152};
inline constexpr Field<std::int32_t> powerOwnOrder{156};

// SquareRoot (kind 8).
inline constexpr Field<void*> squareRootRadicand{64};
inline constexpr Field<std::int32_t> squareRootOwnOrder{68};

// Kinds 11 and 12: a node with the RowList layout at 60.
inline constexpr Field<void*> nestedRowList{60};
inline constexpr Field<std::int32_t> kind11OwnOrder{76};
inline constexpr Field<std::int32_t> kind12OwnOrder{68};

// PrimedApplication (kind 13).
inline constexpr Field<void*> primedLetter{60};
inline constexpr Field<void*> primedPrimes{64};
inline constexpr Field<void*> primedArgument{68};
inline constexpr Field<std::int32_t> primedOwnOrder{72};

// Application (kind 14).
inline constexpr Field<void*> applicationLetter{60};
inline constexpr Field<void*> applicationArgument{64};
inline constexpr Field<std::int32_t> applicationOwnOrder{68};

// Kind 18: two operand nodes of any kind.
inline constexpr Field<void*> pairFirst{60};
inline constexpr Field<void*> pairSecond{64};
inline constexpr Field<std::int32_t> pairOwnOrder{84};

// Kind 20: one row, no position field of its own.
inline constexpr Field<void*> wrappedRow{60};

// Kind 25: bracket-like, its own offsets.
inline constexpr Field<void*> bracket25Content{156};
inline constexpr Field<std::int32_t> bracket25OwnOrder{160};
inline constexpr Field<std::int32_t> bracket25OpenOrder{164};
inline constexpr Field<std::int32_t> bracket25CloseOrder{168};

// Kind 27: power-layout node, row, bracket-layout node.
inline constexpr Field<void*> kind27Power{60};
inline constexpr Field<void*> kind27Row{64};
inline constexpr Field<void*> kind27Bracket{68};
inline constexpr Field<std::int32_t> kind27OwnOrder{72};

// Kinds 28, 29: power-layout node, bracket-layout node.
// Kinds 30 to 41: power-layout node, row.
inline constexpr Field<void*> poweredFirst{64};
inline constexpr Field<void*> poweredSecond{68};
inline constexpr Field<std::int32_t> poweredOwnOrder{72};

// Kind 42: two rows.
inline constexpr Field<void*> kind42First{152};
inline constexpr Field<void*> kind42Second{156};
inline constexpr Field<std::int32_t> kind42OwnOrder{160};

// Kind 44: three rows. Kind 45: two rows.
inline constexpr Field<void*> kind44First{60};
inline constexpr Field<void*> kind44Second{64};
inline constexpr Field<void*> kind44Third{68};
inline constexpr Field<std::int32_t> kind44OwnOrder{76};
inline constexpr Field<void*> kind45First{64};
inline constexpr Field<void*> kind45Second{68};
inline constexpr Field<std::int32_t> kind45OwnOrder{72};

// Cell grids: kind 43, and the host's table element 8 bytes lower.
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
std::int32_t kindOf(Node node);

// True when the code names a kind that some handler knows (0..45); a negative
// code, taken as unsigned, is above the table.
inline bool isKnownKind(std::int32_t code) {
  return static_cast<std::uint32_t>(code) <= kLastKnownKind;
}

// Rows, as every row operand is read: without asking its kind.
inline std::int32_t itemCount(Node row) {
  return read(row, layout::rowItemCount);
}
inline Node item(Node row, std::int32_t index) {
  void* const* items = static_cast<void* const*>(read(row, layout::rowItems));
  void* child;
  std::memcpy(&child, items + index, sizeof child);
  return Node(child);
}

inline char16_t glyphOf(Node glyphNode) {
  return static_cast<char16_t>(read(glyphNode, layout::glyph));
}
inline std::int32_t readModeOf(Node glyphNode) {
  return read(glyphNode, layout::readMode);
}

// A place that receives one clip list: a text buffer owned by the host and
// the length field that tells its size.
struct SpeechSlot {
  Node node;
  Field<char16_t*> text;
  Field<std::int32_t> length;
};

inline SpeechSlot ownSlot(Node node) {
  return {node, layout::speechText, layout::speechLength};
}
inline SpeechSlot openBracketSlot(Node bracket) {
  return {bracket, layout::openSpeechText, layout::openSpeechLength};
}
inline SpeechSlot closeBracketSlot(Node bracket) {
  return {bracket, layout::closeSpeechText, layout::closeSpeechLength};
}

// Positions, written by the ordering and by the letter reading of fractions.
inline void setOrder(Node node, std::int32_t position) {
  write(node, layout::order, position);
}
inline std::int32_t orderOf(Node node) {
  return read(node, layout::order);
}

}  // namespace tutorlang
