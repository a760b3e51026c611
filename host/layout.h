// The host's objects, byte by byte: the one statement of the host's layout
// on the host's side (the tests, the reader, the benchmarks). It is written
// from the host's layout tables and never from the module's headers, so that
// a wrong offset on either side shows as a difference between the two; the
// layout conformance test compares them field by field.
//
// 32-bit x86 objects, 4-byte pointers, little-endian integers, offsets in
// bytes from the start of the object. The kind codes are host/kinds.h's:
// every table here is keyed by host::Kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "host/kinds.h"

namespace host {

static_assert(sizeof(void*) == 4, "the host's objects hold 32-bit pointers: build for 32-bit x86");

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

// Row, and every operand used as a row.
constexpr std::size_t kRowItems = 64;
constexpr std::size_t kRowItemCount = 68;
constexpr std::size_t kRowOwnOrder = 80;

// Glyph.
constexpr std::size_t kGlyph = 64;
constexpr std::size_t kReadMode = 264;

// Bracket; also the argument of PrimedApplication and Application as the
// ordering sees it, and the bracket operands of PowerRowBracket and
// PowerBracket.
constexpr std::size_t kBracketContent = 156;
constexpr std::size_t kOpenSpeechText = 164;
constexpr std::size_t kCloseSpeechText = 168;
constexpr std::size_t kOpenSpeechLength = 172;
constexpr std::size_t kCloseSpeechLength = 176;
constexpr std::size_t kBracketOwnOrder = 180;
constexpr std::size_t kBracketOpenOrder = 184;
constexpr std::size_t kBracketCloseOrder = 188;

// Fraction.
constexpr std::size_t kFractionNumerator = 60;
constexpr std::size_t kFractionDenominator = 64;
constexpr std::size_t kFractionOwnOrder = 164;

// Container.
constexpr std::size_t kContainerBody = 60;
constexpr std::size_t kContainerOwnOrder = 64;

// RowList: items and itemCount as in a row, each item a row.
constexpr std::size_t kRowListOwnOrder = 84;

// Root.
constexpr std::size_t kRootRadicand = 60;
constexpr std::size_t kRootIndex = 64;
constexpr std::size_t kRootOwnOrder = 72;

// Power; also the power operands of PowerRowBracket, PowerBracket and
// PowerRow.
constexpr std::size_t kPowerExponent = 152;
constexpr std::size_t kPowerOwnOrder = 156;

// SquareRoot.
constexpr std::size_t kSquareRootRadicand = 64;
constexpr std::size_t kSquareRootOwnOrder = 68;

// RowListHolder and CompactRowListHolder: a node with the RowList layout.
constexpr std::size_t kRowListHolderRowList = 60;
constexpr std::size_t kRowListHolderOwnOrder = 76;
constexpr std::size_t kCompactRowListHolderRowList = 60;
constexpr std::size_t kCompactRowListHolderOwnOrder = 68;

// PrimedApplication.
constexpr std::size_t kPrimedApplicationLetter = 60;
constexpr std::size_t kPrimedApplicationPrimes = 64;
constexpr std::size_t kPrimedApplicationArgument = 68;
constexpr std::size_t kPrimedApplicationOwnOrder = 72;

// Application.
constexpr std::size_t kApplicationLetter = 60;
constexpr std::size_t kApplicationArgument = 64;
constexpr std::size_t kApplicationOwnOrder = 68;

// OperandPair: two operand nodes of any kind.
constexpr std::size_t kOperandPairFirst = 60;
constexpr std::size_t kOperandPairSecond = 64;
constexpr std::size_t kOperandPairOwnOrder = 84;

// RowWrapper: one row, no position of its own.
constexpr std::size_t kRowWrapperRow = 60;

// SilentBracket: a bracket's parts at offsets of its own, and no speech.
constexpr std::size_t kSilentBracketContent = 156;
constexpr std::size_t kSilentBracketOwnOrder = 160;
constexpr std::size_t kSilentBracketOpenOrder = 164;
constexpr std::size_t kSilentBracketCloseOrder = 168;

// PowerRowBracket: a Power-layout node, a row, a Bracket-layout node.
constexpr std::size_t kPowerRowBracketPower = 60;
constexpr std::size_t kPowerRowBracketRow = 64;
constexpr std::size_t kPowerRowBracketBracket = 68;
constexpr std::size_t kPowerRowBracketOwnOrder = 72;

// PowerBracket: a Power-layout node, a Bracket-layout node.
constexpr std::size_t kPowerBracketPower = 64;
constexpr std::size_t kPowerBracketBracket = 68;
constexpr std::size_t kPowerBracketOwnOrder = 72;

// PowerRow: a Power-layout node, a row.
constexpr std::size_t kPowerRowPower = 64;
constexpr std::size_t kPowerRowRow = 68;
constexpr std::size_t kPowerRowOwnOrder = 72;

// HighRowPair: two rows, high in the object.
constexpr std::size_t kHighRowPairFirst = 152;
constexpr std::size_t kHighRowPairSecond = 156;
constexpr std::size_t kHighRowPairOwnOrder = 160;

// RowTriple: three rows.
constexpr std::size_t kRowTripleFirst = 60;
constexpr std::size_t kRowTripleSecond = 64;
constexpr std::size_t kRowTripleThird = 68;
constexpr std::size_t kRowTripleOwnOrder = 76;

// RowPair: two rows.
constexpr std::size_t kRowPairFirst = 64;
constexpr std::size_t kRowPairSecond = 68;
constexpr std::size_t kRowPairOwnOrder = 72;
}  // namespace offsets

// A cell grid: CellGrid, and the table element with every field 8 bytes
// lower.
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

// A pointer to another object.
struct OperandField {
  const char* name;
  std::size_t offset;
  View view;
};

// A field that is neither an operand nor a position: counts, characters,
// the pointers and lengths of speech slots, the grid's arrays.
struct DataField {
  const char* name;
  std::size_t offset;
  std::size_t width;
};

// Where a kind keeps the positions of its own parts; 0: it has none.
struct Positions {
  std::size_t own = 0;
  std::size_t open = 0;  // the two bracket kinds' opening and closing
  std::size_t close = 0;
};

// Every field of one kind beyond those of every object: its positions, its
// operand pointers in offset order, and its other fields.
struct KindLayout {
  static constexpr std::size_t kMaxOperands = 3;
  static constexpr std::size_t kMaxData = 5;

  // More operands or data fields than there is room for stop the constant
  // evaluation of the table below, so the build.
  constexpr KindLayout(Kind ofKind, Positions positions,
                       std::initializer_list<OperandField> operandFields,
                       std::initializer_list<DataField> dataFields = {})
      : kind(ofKind),
        ownOrder(positions.own),
        openOrder(positions.open),
        closeOrder(positions.close) {
    for (const OperandField& operand : operandFields)
      operands[operandCount++] = operand;
    for (const DataField& field : dataFields)
      data[dataCount++] = field;
  }

  constexpr const KindCodes& codes() const { return *CodesOf(kind); }
  constexpr const char* name() const { return codes().name; }

  Kind kind;
  std::size_t ownOrder;
  std::size_t openOrder;
  std::size_t closeOrder;
  OperandField operands[kMaxOperands]{};
  std::size_t operandCount = 0;
  DataField data[kMaxData]{};
  std::size_t dataCount = 0;
};

namespace layout_rows {
using namespace offsets;
inline constexpr KindLayout kKindLayouts[] = {
    {Kind::Bracket,
     {kBracketOwnOrder, kBracketOpenOrder, kBracketCloseOrder},
     {{"content", kBracketContent, View::Row}},
     {{"openSpeechText", kOpenSpeechText, 4},
      {"closeSpeechText", kCloseSpeechText, 4},
      {"openSpeechLength", kOpenSpeechLength, 4},
      {"closeSpeechLength", kCloseSpeechLength, 4}}},
    {Kind::Fraction,
     {kFractionOwnOrder},
     {{"numerator", kFractionNumerator, View::Row},
      {"denominator", kFractionDenominator, View::Row}}},
    {Kind::Container, {kContainerOwnOrder}, {{"body", kContainerBody, View::Row}}},
    {Kind::RowList, {kRowListOwnOrder}, {}},
    {Kind::Root,
     {kRootOwnOrder},
     {{"radicand", kRootRadicand, View::Row}, {"rootIndex", kRootIndex, View::Row}}},
    {Kind::Power, {kPowerOwnOrder}, {{"exponent", kPowerExponent, View::Row}}},
    {Kind::SquareRoot, {kSquareRootOwnOrder}, {{"radicand", kSquareRootRadicand, View::Row}}},
    {Kind::Row, {kRowOwnOrder}, {}, {{"items", kRowItems, 4}, {"itemCount", kRowItemCount, 4}}},
    {Kind::Glyph, {}, {}, {{"glyph", kGlyph, 2}, {"readMode", kReadMode, 4}}},
    {Kind::RowListHolder,
     {kRowListHolderOwnOrder},
     {{"rowList", kRowListHolderRowList, View::RowListLayout}}},
    {Kind::CompactRowListHolder,
     {kCompactRowListHolderOwnOrder},
     {{"rowList", kCompactRowListHolderRowList, View::RowListLayout}}},
    {Kind::PrimedApplication,
     {kPrimedApplicationOwnOrder},
     {{"letter", kPrimedApplicationLetter, View::Letter},
      {"primes", kPrimedApplicationPrimes, View::Row},
      {"argument", kPrimedApplicationArgument, View::Argument}}},
    {Kind::Application,
     {kApplicationOwnOrder},
     {{"letter", kApplicationLetter, View::Letter},
      {"argument", kApplicationArgument, View::Argument}}},
    {Kind::OperandPair,
     {kOperandPairOwnOrder},
     {{"first", kOperandPairFirst, View::Node}, {"second", kOperandPairSecond, View::Node}}},
    {Kind::RowWrapper, {}, {{"row", kRowWrapperRow, View::Row}}},
    {Kind::SilentBracket,
     {kSilentBracketOwnOrder, kSilentBracketOpenOrder, kSilentBracketCloseOrder},
     {{"content", kSilentBracketContent, View::Row}}},
    {Kind::PowerRowBracket,
     {kPowerRowBracketOwnOrder},
     {{"power", kPowerRowBracketPower, View::PowerLayout},
      {"row", kPowerRowBracketRow, View::Row},
      {"bracket", kPowerRowBracketBracket, View::BracketLayout}}},
    {Kind::PowerBracket,
     {kPowerBracketOwnOrder},
     {{"power", kPowerBracketPower, View::PowerLayout},
      {"bracket", kPowerBracketBracket, View::BracketLayout}}},
    {Kind::PowerRow,
     {kPowerRowOwnOrder},
     {{"power", kPowerRowPower, View::PowerLayout}, {"row", kPowerRowRow, View::Row}}},
    {Kind::HighRowPair,
     {kHighRowPairOwnOrder},
     {{"first", kHighRowPairFirst, View::Row}, {"second", kHighRowPairSecond, View::Row}}},
    {Kind::CellGrid,
     {kCellGrid.ownOrder},
     {},
     {{"rowCount", kCellGrid.rowCount, 4},
      {"columnCount", kCellGrid.columnCount, 4},
      {"cells", kCellGrid.cells, 4},
      {"rowEdgeOrders", kCellGrid.rowEdgeOrders, 4},
      {"columnEdgeOrders", kCellGrid.columnEdgeOrders, 4}}},
    {Kind::RowTriple,
     {kRowTripleOwnOrder},
     {{"first", kRowTripleFirst, View::Row},
      {"second", kRowTripleSecond, View::Row},
      {"third", kRowTripleThird, View::Row}}},
    {Kind::RowPair,
     {kRowPairOwnOrder},
     {{"first", kRowPairFirst, View::Row}, {"second", kRowPairSecond, View::Row}}},
};
}  // namespace layout_rows

// One row per kind of host/kinds.h, in the same order; a new kind is one
// line there and one row here.
using layout_rows::kKindLayouts;

constexpr const KindLayout* LayoutOf(Kind kind) {
  for (const KindLayout& layout : kKindLayouts) {
    if (layout.kind == kind)
      return &layout;
  }
  return nullptr;
}

// The layout of the kind that answers `code`, or nullptr for a code the
// module skips (the gaps, codes outside 0..kLastKnownKindCode).
constexpr const KindLayout* LayoutOf(std::int32_t code) {
  const KindCodes* codes = KindOfCode(code);
  return codes == nullptr ? nullptr : LayoutOf(codes->kind);
}

constexpr bool EveryKindHasOneLayoutInListOrder() {
  if (std::size(kKindLayouts) != std::size(kKindCodes))
    return false;
  for (std::size_t i = 0; i < std::size(kKindCodes); ++i) {
    if (kKindLayouts[i].kind != kKindCodes[i].kind)
      return false;
  }
  return true;
}
static_assert(EveryKindHasOneLayoutInListOrder(),
              "kKindLayouts needs exactly one row per kind of HOST_KIND_LIST, in its order");

// One field of the host's layout, for the conformance test and for messages:
// whose it is (a kind's name, "Object" for every object's, "TableElement"),
// its name, offset and width in bytes.
struct FieldEntry {
  const char* owner;
  const char* field;
  std::size_t offset;
  std::size_t width;
};

namespace field_table {

constexpr FieldEntry kEveryObject[] = {
    {"Object", "vtable", offsets::kVtable, 4},
    {"Object", "speechText", offsets::kSpeechText, 4},
    {"Object", "speechLength", offsets::kSpeechLength, 4},
    {"Object", "order", offsets::kOrder, 4},
};

constexpr FieldEntry kTableElement[] = {
    {"TableElement", "rowCount", kTableGrid.rowCount, 4},
    {"TableElement", "columnCount", kTableGrid.columnCount, 4},
    {"TableElement", "cells", kTableGrid.cells, 4},
    {"TableElement", "ownOrder", kTableGrid.ownOrder, 4},
    {"TableElement", "rowEdgeOrders", kTableGrid.rowEdgeOrders, 4},
    {"TableElement", "columnEdgeOrders", kTableGrid.columnEdgeOrders, 4},
};

// The fields of a kind, in the order data, operands, positions.
template <class Visit>
constexpr void ForEachField(const KindLayout& layout, Visit visit) {
  for (std::size_t i = 0; i < layout.dataCount; ++i)
    visit(FieldEntry{layout.name(), layout.data[i].name, layout.data[i].offset,
                     layout.data[i].width});
  for (std::size_t i = 0; i < layout.operandCount; ++i)
    visit(FieldEntry{layout.name(), layout.operands[i].name, layout.operands[i].offset, 4});
  const FieldEntry positions[] = {{layout.name(), "ownOrder", layout.ownOrder, 4},
                                  {layout.name(), "openOrder", layout.openOrder, 4},
                                  {layout.name(), "closeOrder", layout.closeOrder, 4}};
  for (const FieldEntry& position : positions) {
    if (position.offset != 0)
      visit(position);
  }
}

constexpr std::size_t FieldCount() {
  std::size_t count = std::size(kEveryObject) + std::size(kTableElement);
  for (const KindLayout& layout : kKindLayouts)
    ForEachField(layout, [&count](const FieldEntry&) { ++count; });
  return count;
}

constexpr std::array<FieldEntry, FieldCount()> MakeFieldTable() {
  std::array<FieldEntry, FieldCount()> table{};
  std::size_t next = 0;
  for (const FieldEntry& entry : kEveryObject)
    table[next++] = entry;
  for (const KindLayout& layout : kKindLayouts)
    ForEachField(layout, [&](const FieldEntry& entry) { table[next++] = entry; });
  for (const FieldEntry& entry : kTableElement)
    table[next++] = entry;
  return table;
}

}  // namespace field_table

// Every field of the layout, once: every object's, each kind's from its
// layout row, the table element's.
inline constexpr std::array<FieldEntry, field_table::FieldCount()> kFieldTable =
    field_table::MakeFieldTable();

// Every field lies inside the object.
constexpr bool FieldsFitTheObject() {
  for (const FieldEntry& entry : kFieldTable) {
    if (entry.offset + entry.width > kObjectSize)
      return false;
  }
  return true;
}
static_assert(FieldsFitTheObject(), "a field of the host's layout lies past the object's end");

// No two fields of one kind share a byte, nor one of the fields of every
// object: a mistyped offset that lands on another field stops the build.
constexpr bool FieldsOfAKindAreApart() {
  for (const KindLayout& layout : kKindLayouts) {
    bool apart = true;
    field_table::ForEachField(layout, [&](const FieldEntry& a) {
      const auto overlaps = [&a](const FieldEntry& b) {
        return a.offset < b.offset + b.width && b.offset < a.offset + a.width;
      };
      for (const FieldEntry& common : field_table::kEveryObject)
        apart = apart && !overlaps(common);
      int sharing = 0;
      field_table::ForEachField(layout, [&](const FieldEntry& b) { sharing += overlaps(b); });
      apart = apart && sharing == 1;  // itself
    });
    if (!apart)
      return false;
  }
  return true;
}
static_assert(FieldsOfAKindAreApart(), "two fields of one kind share bytes");

// A kind's operands are listed in rising offset order, the order in which
// Tree::Structure (host/objects.h) takes them: two operands listed the other
// way round stop the build instead of building every such object with the
// two exchanged.
constexpr bool OperandsRiseInOffset() {
  for (const KindLayout& layout : kKindLayouts) {
    for (std::size_t k = 1; k < layout.operandCount; ++k) {
      if (layout.operands[k - 1].offset >= layout.operands[k].offset)
        return false;
    }
  }
  return true;
}
static_assert(OperandsRiseInOffset(), "a kind's operands are out of offset order");

}  // namespace host
