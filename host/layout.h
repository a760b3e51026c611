// The host's objects, byte by byte: the one statement of the host's layout
// on the host's side (the tests, the reader, the benchmarks). It is written
// from the host's layout tables and never from the module's headers, so that
// a wrong offset on either side shows as a difference between the two; the
// layout conformance test compares them field by field.
//
// 32-bit x86 objects, 4-byte pointers, little-endian integers, offsets in
// bytes from the start of the object.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

static_assert(sizeof(void*) == 4, "the host's objects hold 32-bit pointers: build for 32-bit x86");

// The codes that entry 1 of an object's virtual table answers. The module
// knows 0 to 45; anything else is skipped.
namespace kinds {
constexpr std::int32_t kBracket = 0;
constexpr std::int32_t kFraction = 1;
constexpr std::int32_t kContainer = 2;
constexpr std::int32_t kRowList = 3;
constexpr std::int32_t kRoot = 5;
constexpr std::int32_t kPower = 7;
constexpr std::int32_t kSquareRoot = 8;
constexpr std::int32_t kRow = 9;
constexpr std::int32_t kGlyph = 10;
constexpr std::int32_t kNestedRowList11 = 11;
constexpr std::int32_t kNestedRowList12 = 12;
constexpr std::int32_t kPrimed = 13;
constexpr std::int32_t kApplication = 14;
constexpr std::int32_t kOperandPair = 18;
constexpr std::int32_t kRowWrapper = 20;
constexpr std::int32_t kBracket25 = 25;
constexpr std::int32_t kPowerRowBracket = 27;
constexpr std::int32_t kPowerBracket28 = 28;
constexpr std::int32_t kPowerBracket29 = 29;
constexpr std::int32_t kPowerRowFirst = 30;  // 30 to 41 share one layout
constexpr std::int32_t kPowerRowLast = 41;
constexpr std::int32_t kRowPair42 = 42;
constexpr std::int32_t kGrid = 43;
constexpr std::int32_t kRowTriple = 44;
constexpr std::int32_t kRowPair45 = 45;
constexpr std::int32_t kLastKnown = 45;
// The table element's kind is never asked; any code outside 0..45 serves.
constexpr std::int32_t kTableElement = 1000;
}  // namespace kinds

// Every object of every kind is this large: the highest field of any kind
// (readMode at 264) ends at 268. One size for all lets one object answer
// two views, as the argument of a function does.
constexpr std::size_t kObjectSize = 272;

// The virtual table: entry 0 is the host's own (the module must never call
// it), entry 1 the kind query, a member function without parameters called
// with x86 thiscall (the object in ECX).
constexpr std::size_t kHostEntry = 0;
constexpr std::size_t kKindEntry = 1;

namespace offsets {
// Every object.
constexpr std::size_t kVtable = 0;
constexpr std::size_t kSpeechText = 36;
constexpr std::size_t kSpeechLength = 40;
constexpr std::size_t kOrder = 52;

// Rows (kind 9, and every operand used as a row).
constexpr std::size_t kRowItems = 64;
constexpr std::size_t kRowItemCount = 68;
constexpr std::size_t kRowOwnOrder = 80;

// Glyph (kind 10).
constexpr std::size_t kGlyph = 64;
constexpr std::size_t kReadMode = 264;

// Bracket (kind 0); also the argument of kinds 13 and 14 as the ordering
// sees it, and the bracket operands of kinds 27 to 29.
constexpr std::size_t kBracketContent = 156;
constexpr std::size_t kOpenSpeechText = 164;
constexpr std::size_t kCloseSpeechText = 168;
constexpr std::size_t kOpenSpeechLength = 172;
constexpr std::size_t kCloseSpeechLength = 176;
constexpr std::size_t kBracketOwnOrder = 180;
constexpr std::size_t kBracketOpenOrder = 184;
constexpr std::size_t kBracketCloseOrder = 188;

// Fraction (kind 1).
constexpr std::size_t kFractionNumerator = 60;
constexpr std::size_t kFractionDenominator = 64;
constexpr std::size_t kFractionOwnOrder = 164;

// Container (kind 2).
constexpr std::size_t kContainerBody = 60;
constexpr std::size_t kContainerOwnOrder = 64;

// RowList (kind 3): items and itemCount as in a row, each item a row.
constexpr std::size_t kRowListOwnOrder = 84;

// Root (kind 5).
constexpr std::size_t kRootRadicand = 60;
constexpr std::size_t kRootIndex = 64;
constexpr std::size_t kRootOwnOrder = 72;

// Power (kind 7); also the power operands of kinds 27 to 41.
constexpr std::size_t kPowerExponent = 152;
constexpr std::size_t kPowerOwnOrder = 156;

// SquareRoot (kind 8).
constexpr std::size_t kSquareRootRadicand = 64;
constexpr std::size_t kSquareRootOwnOrder = 68;

// Kinds 11 and 12: a node with the RowList layout at 60.
constexpr std::size_t kNestedRowList = 60;
constexpr std::size_t kNestedRowList11OwnOrder = 76;
constexpr std::size_t kNestedRowList12OwnOrder = 68;

// PrimedApplication (kind 13).
constexpr std::size_t kPrimedLetter = 60;
constexpr std::size_t kPrimedPrimes = 64;
constexpr std::size_t kPrimedArgument = 68;
constexpr std::size_t kPrimedOwnOrder = 72;

// Application (kind 14).
constexpr std::size_t kApplicationLetter = 60;
constexpr std::size_t kApplicationArgument = 64;
constexpr std::size_t kApplicationOwnOrder = 68;

// Kind 18: two operand nodes of any kind.
constexpr std::size_t kPairFirst = 60;
constexpr std::size_t kPairSecond = 64;
constexpr std::size_t kPairOwnOrder = 84;

// Kind 20: one row, no position of its own.
constexpr std::size_t kWrappedRow = 60;

// Kind 25: the bracket's parts at offsets of its own.
constexpr std::size_t kBracket25Content = 156;
constexpr std::size_t kBracket25OwnOrder = 160;
constexpr std::size_t kBracket25OpenOrder = 164;
constexpr std::size_t kBracket25CloseOrder = 168;

// Kind 27: a Power-layout node, a row, a Bracket-layout node.
constexpr std::size_t kKind27Power = 60;
constexpr std::size_t kKind27Row = 64;
constexpr std::size_t kKind27Bracket = 68;
constexpr std::size_t kKind27OwnOrder = 72;

// Kinds 28 and 29 (a Power-layout node, a Bracket-layout node) and 30 to 41
// (a Power-layout node, a row).
constexpr std::size_t kPoweredFirst = 64;
constexpr std::size_t kPoweredSecond = 68;
constexpr std::size_t kPoweredOwnOrder = 72;

// Kind 42: two rows.
constexpr std::size_t kKind42First = 152;
constexpr std::size_t kKind42Second = 156;
constexpr std::size_t kKind42OwnOrder = 160;

// Kind 44: three rows. Kind 45: two rows.
constexpr std::size_t kKind44First = 60;
constexpr std::size_t kKind44Second = 64;
constexpr std::size_t kKind44Third = 68;
constexpr std::size_t kKind44OwnOrder = 76;
constexpr std::size_t kKind45First = 64;
constexpr std::size_t kKind45Second = 68;
constexpr std::size_t kKind45OwnOrder = 72;
}  // namespace offsets

// A cell grid: kind 43, and the table element with every field 8 bytes lower.
struct GridFields {
  std::size_t rowCount;
  std::size_t columnCount;
  std::size_t cells;
  std::size_t ownOrder;
  std::size_t rowEdgeOrders;
  std::size_t columnEdgeOrders;
};
inline constexpr GridFields kCellGrid{68, 72, 92, 112, 116, 120};
inline constexpr GridFields kTableGrid{60, 64, 84, 104, 108, 112};

// How the module reads what an operand field points at.
enum class View {
  Row,            // a row, its kind not asked
  Node,           // any kind, dispatched on its own kind
  Letter,         // a glyph, its kind not asked
  PowerLayout,    // a node read with the Power layout, its kind not asked
  BracketLayout,  // a node read with the Bracket layout, its kind not asked
  RowListLayout,  // a node read with the RowList layout, its kind not asked
  Argument,       // a row to the speech, a Bracket-layout node to the ordering
};

struct OperandField {
  const char* name;
  std::size_t offset;
  View view;
};

// A structured kind: where it keeps the position of its own clip list (0:
// it has none) and its operand pointers, in offset order.
struct KindLayout {
  std::int32_t first;  // the codes first..last share the layout
  std::int32_t last;
  const char* name;
  std::size_t ownOrder;
  OperandField operands[3];
  std::size_t operandCount;
};

inline constexpr KindLayout kKindLayouts[] = {
    {kinds::kBracket,
     kinds::kBracket,
     "Bracket",
     offsets::kBracketOwnOrder,
     {{"content", offsets::kBracketContent, View::Row}},
     1},
    {kinds::kFraction,
     kinds::kFraction,
     "Fraction",
     offsets::kFractionOwnOrder,
     {{"numerator", offsets::kFractionNumerator, View::Row},
      {"denominator", offsets::kFractionDenominator, View::Row}},
     2},
    {kinds::kContainer,
     kinds::kContainer,
     "Container",
     offsets::kContainerOwnOrder,
     {{"body", offsets::kContainerBody, View::Row}},
     1},
    {kinds::kRowList, kinds::kRowList, "RowList", offsets::kRowListOwnOrder, {}, 0},
    {kinds::kRoot,
     kinds::kRoot,
     "Root",
     offsets::kRootOwnOrder,
     {{"radicand", offsets::kRootRadicand, View::Row},
      {"rootIndex", offsets::kRootIndex, View::Row}},
     2},
    {kinds::kPower,
     kinds::kPower,
     "Power",
     offsets::kPowerOwnOrder,
     {{"exponent", offsets::kPowerExponent, View::Row}},
     1},
    {kinds::kSquareRoot,
     kinds::kSquareRoot,
     "SquareRoot",
     offsets::kSquareRootOwnOrder,
     {{"radicand", offsets::kSquareRootRadicand, View::Row}},
     1},
    {kinds::kRow, kinds::kRow, "Row", offsets::kRowOwnOrder, {}, 0},
    {kinds::kNestedRowList11,
     kinds::kNestedRowList11,
     "NestedRowList11",
     offsets::kNestedRowList11OwnOrder,
     {{"rowList", offsets::kNestedRowList, View::RowListLayout}},
     1},
    {kinds::kNestedRowList12,
     kinds::kNestedRowList12,
     "NestedRowList12",
     offsets::kNestedRowList12OwnOrder,
     {{"rowList", offsets::kNestedRowList, View::RowListLayout}},
     1},
    {kinds::kPrimed,
     kinds::kPrimed,
     "PrimedApplication",
     offsets::kPrimedOwnOrder,
     {{"letter", offsets::kPrimedLetter, View::Letter},
      {"primes", offsets::kPrimedPrimes, View::Row},
      {"argument", offsets::kPrimedArgument, View::Argument}},
     3},
    {kinds::kApplication,
     kinds::kApplication,
     "Application",
     offsets::kApplicationOwnOrder,
     {{"letter", offsets::kApplicationLetter, View::Letter},
      {"argument", offsets::kApplicationArgument, View::Argument}},
     2},
    {kinds::kOperandPair,
     kinds::kOperandPair,
     "OperandPair",
     offsets::kPairOwnOrder,
     {{"first", offsets::kPairFirst, View::Node}, {"second", offsets::kPairSecond, View::Node}},
     2},
    {kinds::kRowWrapper,
     kinds::kRowWrapper,
     "RowWrapper",
     0,
     {{"row", offsets::kWrappedRow, View::Row}},
     1},
    {kinds::kBracket25,
     kinds::kBracket25,
     "Bracket25",
     offsets::kBracket25OwnOrder,
     {{"content", offsets::kBracket25Content, View::Row}},
     1},
    {kinds::kPowerRowBracket,
     kinds::kPowerRowBracket,
     "PowerRowBracket",
     offsets::kKind27OwnOrder,
     {{"power", offsets::kKind27Power, View::PowerLayout},
      {"row", offsets::kKind27Row, View::Row},
      {"bracket", offsets::kKind27Bracket, View::BracketLayout}},
     3},
    {kinds::kPowerBracket28,
     kinds::kPowerBracket29,
     "PowerBracket",
     offsets::kPoweredOwnOrder,
     {{"power", offsets::kPoweredFirst, View::PowerLayout},
      {"bracket", offsets::kPoweredSecond, View::BracketLayout}},
     2},
    {kinds::kPowerRowFirst,
     kinds::kPowerRowLast,
     "PowerRow",
     offsets::kPoweredOwnOrder,
     {{"power", offsets::kPoweredFirst, View::PowerLayout},
      {"row", offsets::kPoweredSecond, View::Row}},
     2},
    {kinds::kRowPair42,
     kinds::kRowPair42,
     "RowPair42",
     offsets::kKind42OwnOrder,
     {{"first", offsets::kKind42First, View::Row}, {"second", offsets::kKind42Second, View::Row}},
     2},
    {kinds::kGrid, kinds::kGrid, "CellGrid", kCellGrid.ownOrder, {}, 0},
    {kinds::kRowTriple,
     kinds::kRowTriple,
     "RowTriple",
     offsets::kKind44OwnOrder,
     {{"first", offsets::kKind44First, View::Row},
      {"second", offsets::kKind44Second, View::Row},
      {"third", offsets::kKind44Third, View::Row}},
     3},
    {kinds::kRowPair45,
     kinds::kRowPair45,
     "RowPair45",
     offsets::kKind45OwnOrder,
     {{"first", offsets::kKind45First, View::Row}, {"second", offsets::kKind45Second, View::Row}},
     2},
};

// The layout of a structured kind, or nullptr for a kind with no fields of
// its own (glyphs, the codes the module ignores, codes outside 0..45).
constexpr const KindLayout* LayoutOf(std::int32_t kind) {
  for (const KindLayout& layout : kKindLayouts) {
    if (kind >= layout.first && kind <= layout.last)
      return &layout;
  }
  return nullptr;
}

// One field of the host's layout, for the conformance test and for messages:
// the kind (or layout) it belongs to, its name, offset and width in bytes.
struct FieldEntry {
  const char* kind;
  const char* field;
  std::size_t offset;
  std::size_t width;
};

// Every field of the layout, once.
inline constexpr FieldEntry kFieldTable[] = {
    {"Object", "vtable", offsets::kVtable, 4},
    {"Object", "speechText", offsets::kSpeechText, 4},
    {"Object", "speechLength", offsets::kSpeechLength, 4},
    {"Object", "order", offsets::kOrder, 4},
    {"Row", "items", offsets::kRowItems, 4},
    {"Row", "itemCount", offsets::kRowItemCount, 4},
    {"Row", "ownOrder", offsets::kRowOwnOrder, 4},
    {"Glyph", "glyph", offsets::kGlyph, 2},
    {"Glyph", "readMode", offsets::kReadMode, 4},
    {"Bracket", "content", offsets::kBracketContent, 4},
    {"Bracket", "openSpeechText", offsets::kOpenSpeechText, 4},
    {"Bracket", "closeSpeechText", offsets::kCloseSpeechText, 4},
    {"Bracket", "openSpeechLength", offsets::kOpenSpeechLength, 4},
    {"Bracket", "closeSpeechLength", offsets::kCloseSpeechLength, 4},
    {"Bracket", "ownOrder", offsets::kBracketOwnOrder, 4},
    {"Bracket", "openOrder", offsets::kBracketOpenOrder, 4},
    {"Bracket", "closeOrder", offsets::kBracketCloseOrder, 4},
    {"Fraction", "numerator", offsets::kFractionNumerator, 4},
    {"Fraction", "denominator", offsets::kFractionDenominator, 4},
    {"Fraction", "ownOrder", offsets::kFractionOwnOrder, 4},
    {"Container", "body", offsets::kContainerBody, 4},
    {"Container", "ownOrder", offsets::kContainerOwnOrder, 4},
    {"RowList", "ownOrder", offsets::kRowListOwnOrder, 4},
    {"Root", "radicand", offsets::kRootRadicand, 4},
    {"Root", "rootIndex", offsets::kRootIndex, 4},
    {"Root", "ownOrder", offsets::kRootOwnOrder, 4},
    {"Power", "exponent", offsets::kPowerExponent, 4},
    {"Power", "ownOrder", offsets::kPowerOwnOrder, 4},
    {"SquareRoot", "radicand", offsets::kSquareRootRadicand, 4},
    {"SquareRoot", "ownOrder", offsets::kSquareRootOwnOrder, 4},
    {"NestedRowList", "rowList", offsets::kNestedRowList, 4},
    {"NestedRowList11", "ownOrder", offsets::kNestedRowList11OwnOrder, 4},
    {"NestedRowList12", "ownOrder", offsets::kNestedRowList12OwnOrder, 4},
    {"PrimedApplication", "letter", offsets::kPrimedLetter, 4},
    {"PrimedApplication", "primes", offsets::kPrimedPrimes, 4},
    {"PrimedApplication", "argument", offsets::kPrimedArgument, 4},
    {"PrimedApplication", "ownOrder", offsets::kPrimedOwnOrder, 4},
    {"Application", "letter", offsets::kApplicationLetter, 4},
    {"Application", "argument", offsets::kApplicationArgument, 4},
    {"Application", "ownOrder", offsets::kApplicationOwnOrder, 4},
    {"OperandPair", "first", offsets::kPairFirst, 4},
    {"OperandPair", "second", offsets::kPairSecond, 4},
    {"OperandPair", "ownOrder", offsets::kPairOwnOrder, 4},
    {"RowWrapper", "row", offsets::kWrappedRow, 4},
    {"Bracket25", "content", offsets::kBracket25Content, 4},
    {"Bracket25", "ownOrder", offsets::kBracket25OwnOrder, 4},
    {"Bracket25", "openOrder", offsets::kBracket25OpenOrder, 4},
    {"Bracket25", "closeOrder", offsets::kBracket25CloseOrder, 4},
    {"PowerRowBracket", "power", offsets::kKind27Power, 4},
    {"PowerRowBracket", "row", offsets::kKind27Row, 4},
    {"PowerRowBracket", "bracket", offsets::kKind27Bracket, 4},
    {"PowerRowBracket", "ownOrder", offsets::kKind27OwnOrder, 4},
    {"Powered", "first", offsets::kPoweredFirst, 4},
    {"Powered", "second", offsets::kPoweredSecond, 4},
    {"Powered", "ownOrder", offsets::kPoweredOwnOrder, 4},
    {"RowPair42", "first", offsets::kKind42First, 4},
    {"RowPair42", "second", offsets::kKind42Second, 4},
    {"RowPair42", "ownOrder", offsets::kKind42OwnOrder, 4},
    {"RowTriple", "first", offsets::kKind44First, 4},
    {"RowTriple", "second", offsets::kKind44Second, 4},
    {"RowTriple", "third", offsets::kKind44Third, 4},
    {"RowTriple", "ownOrder", offsets::kKind44OwnOrder, 4},
    {"RowPair45", "first", offsets::kKind45First, 4},
    {"RowPair45", "second", offsets::kKind45Second, 4},
    {"RowPair45", "ownOrder", offsets::kKind45OwnOrder, 4},
    {"CellGrid", "rowCount", kCellGrid.rowCount, 4},
    {"CellGrid", "columnCount", kCellGrid.columnCount, 4},
    {"CellGrid", "cells", kCellGrid.cells, 4},
    {"CellGrid", "ownOrder", kCellGrid.ownOrder, 4},
    {"CellGrid", "rowEdgeOrders", kCellGrid.rowEdgeOrders, 4},
    {"CellGrid", "columnEdgeOrders", kCellGrid.columnEdgeOrders, 4},
    {"TableElement", "rowCount", kTableGrid.rowCount, 4},
    {"TableElement", "columnCount", kTableGrid.columnCount, 4},
    {"TableElement", "cells", kTableGrid.cells, 4},
    {"TableElement", "ownOrder", kTableGrid.ownOrder, 4},
    {"TableElement", "rowEdgeOrders", kTableGrid.rowEdgeOrders, 4},
    {"TableElement", "columnEdgeOrders", kTableGrid.columnEdgeOrders, 4},
};

// Every field lies inside the object.
constexpr bool FieldsFitTheObject() {
  for (const FieldEntry& entry : kFieldTable) {
    if (entry.offset + entry.width > kObjectSize)
      return false;
  }
  return true;
}
static_assert(FieldsFitTheObject(), "a field of the host's layout lies past the object's end");

}  // namespace host
