#include "tutorlang/ordering.h"

#include <array>
#include <initializer_list>

namespace tutorlang {

namespace {

void SetPosition(Node node, Field<std::int32_t> field, std::int32_t position) {
  Write(node, field, position);
}

void OrderRowList(Node rowList) {
  SetPosition(rowList, layout::rowListOwnOrder, 0);
  for (std::int32_t i = 0; i < ItemCount(rowList); ++i) {
    const Node row = Item(rowList, i);
    SetOrder(row, i + 1);
    OrderRow(row);
  }
}

// The grid's own clip list at 0, then the column boundaries, the row
// boundaries and the cells row by row, in one unbroken sequence.
void OrderGrid(Node grid, const layout::GridLayout& fields) {
  const std::int32_t rows = Read(grid, fields.rowCount);
  const std::int32_t columns = Read(grid, fields.columnCount);
  SetPosition(grid, fields.ownOrder, 0);

  // Positions are the host's 32-bit numbers; they are computed with
  // wrap-around so that no grid size makes the arithmetic undefined.
  auto position = [](std::int64_t value) { return static_cast<std::int32_t>(value); };

  const Node columnEdges(Read(grid, fields.columnEdgeOrders));
  for (std::int64_t k = 0; k < std::int64_t{columns} + 1; ++k) {
    Write(columnEdges, Field<std::int32_t>{std::size_t(k) * 4}, position(k + 1));
  }
  const Node rowEdges(Read(grid, fields.rowEdgeOrders));
  for (std::int64_t k = 0; k < std::int64_t{rows} + 1; ++k) {
    Write(rowEdges, Field<std::int32_t>{std::size_t(k) * 4}, position(columns + 2 + k));
  }

  void* const* cells = static_cast<void* const*>(Read(grid, fields.cells));
  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t j = 0; j < columns; ++j) {
      void* cell = cells[std::size_t(i) * std::size_t(columns) + std::size_t(j)];
      if (cell == nullptr)
        continue;  // no cell there
      const Node node(cell);
      SetOrder(node, position((std::int64_t{i} + 1) * columns + rows + j + 3));
      OrderNode(node);
    }
  }
}

// How the numbering descends into an operand once every position of its
// parent is written.
enum class Descent : std::uint8_t {
  None,       // not descended into (the letter of a function)
  AsRow,      // OrderRow, its kind not asked
  AsNode,     // OrderNode, dispatched on its own kind
  AsRowList,  // OrderRowList, its kind not asked
  AsBracket,  // the Bracket layout, its kind not asked
  AsPower,    // the Power layout, its kind not asked
};

constexpr std::int32_t kNotNumbered = -1;

// One operand pointer: its field, the position it gets in the parent's
// `order` (kNotNumbered: none) and how it is descended into.
struct Operand {
  Field<void*> field;
  std::int32_t position;
  Descent descent;
};

// The parts of a node that the numbering writes: its own clip list's
// position (when it has a field for it), the bracket kinds' opening and
// closing positions, and its operands in reading order.
struct Parts {
  bool hasOwn;
  Field<std::int32_t> ownOrder;
  std::int32_t ownPosition;
  bool hasBrackets;  // openOrder 1 and closeOrder 3
  Field<std::int32_t> openOrder;
  Field<std::int32_t> closeOrder;
  std::size_t operandCount;
  Operand operands[3];
};

// Operands only, no position of the node's own.
constexpr Parts OperandsOnly(std::initializer_list<Operand> operands) {
  Parts parts{false, {}, 0, false, {}, {}, 0, {}};
  for (const Operand& operand : operands)
    parts.operands[parts.operandCount++] = operand;
  return parts;
}

constexpr Parts Own(Field<std::int32_t> ownOrder, std::initializer_list<Operand> operands,
                    std::int32_t ownPosition = 0) {
  Parts parts = OperandsOnly(operands);
  parts.hasOwn = true;
  parts.ownOrder = ownOrder;
  parts.ownPosition = ownPosition;
  return parts;
}

constexpr Parts Bracketed(Field<std::int32_t> ownOrder, Field<std::int32_t> openOrder,
                          Field<std::int32_t> closeOrder, Field<void*> content) {
  Parts parts = Own(ownOrder, {{content, 2, Descent::AsRow}});
  parts.hasBrackets = true;
  parts.openOrder = openOrder;
  parts.closeOrder = closeOrder;
  return parts;
}

using namespace layout;

// The Bracket and Power layouts, also used by operands of other kinds.
constexpr Parts kBracketParts =
    Bracketed(bracketOwnOrder, bracketOpenOrder, bracketCloseOrder, bracketContent);
constexpr Parts kPowerParts = Own(powerOwnOrder, {{powerExponent, 1, Descent::AsRow}});

// What numbers a kind: nothing, the row or row-list routine, the grid, or
// its parts.
enum class Routine : std::uint8_t { Nothing, Row, RowList, Grid, Parts };

struct KindOrdering {
  Routine routine;
  Parts parts;
};

constexpr KindOrdering Numbered(const Parts& parts) {
  return {Routine::Parts, parts};
}
constexpr KindOrdering Only(Routine routine) {
  return {routine, {}};
}

// What each kind numbers; the codes first..last share an entry. A code of
// 0..45 without an entry numbers nothing: 4, 6, 10 (Glyph), 15 to 17, 19,
// 21 to 24, 26.
struct KindEntry {
  NodeKind first;
  NodeKind last;
  KindOrdering ordering;
};

constexpr KindEntry Entry(NodeKind kind, const KindOrdering& ordering) {
  return {kind, kind, ordering};
}

constexpr KindEntry kKindEntries[] = {
    Entry(NodeKind::Bracket, Numbered(kBracketParts)),
    Entry(NodeKind::Fraction, Numbered(Own(fractionOwnOrder, {{numerator, 1, Descent::AsRow},
                                                              {denominator, 2, Descent::AsRow}}))),
    Entry(NodeKind::Container,
          Numbered(Own(containerOwnOrder, {{containerBody, 1, Descent::AsRow}}))),
    Entry(NodeKind::RowList, Only(Routine::RowList)),
    // A root is read index first, then its own clip list, then the radicand.
    Entry(NodeKind::Root,
          Numbered(Own(rootOwnOrder,
                       {{rootIndex, 0, Descent::AsRow}, {rootRadicand, 2, Descent::AsRow}}, 1))),
    Entry(NodeKind::Power, Numbered(kPowerParts)),
    Entry(NodeKind::SquareRoot,
          Numbered(Own(squareRootOwnOrder, {{squareRootRadicand, 1, Descent::AsRow}}))),
    Entry(NodeKind::Row, Only(Routine::Row)),
    Entry(NodeKind::RowListHolder,
          Numbered(Own(rowListHolderOwnOrder, {{rowListHolderRowList, 1, Descent::AsRowList}}))),
    Entry(NodeKind::CompactRowListHolder,
          Numbered(Own(compactRowListHolderOwnOrder,
                       {{compactRowListHolderRowList, 1, Descent::AsRowList}}))),
    // The letter of a function is numbered but not descended into; the
    // argument is numbered through its Bracket layout.
    Entry(NodeKind::PrimedApplication,
          Numbered(Own(primedApplicationOwnOrder,
                       {{primedApplicationLetter, 1, Descent::None},
                        {primedApplicationPrimes, 2, Descent::AsRow},
                        {primedApplicationArgument, 3, Descent::AsBracket}}))),
    Entry(NodeKind::Application,
          Numbered(Own(applicationOwnOrder, {{applicationLetter, 1, Descent::None},
                                             {applicationArgument, 2, Descent::AsBracket}}))),
    Entry(NodeKind::OperandPair,
          Numbered(Own(operandPairOwnOrder, {{operandPairFirst, 1, Descent::AsNode},
                                             {operandPairSecond, 2, Descent::AsNode}}))),
    // Only the wrapped row's children; nothing of its own.
    Entry(NodeKind::RowWrapper,
          Numbered(OperandsOnly({{rowWrapperRow, kNotNumbered, Descent::AsRow}}))),
    Entry(NodeKind::SilentBracket,
          Numbered(Bracketed(silentBracketOwnOrder, silentBracketOpenOrder, silentBracketCloseOrder,
                             silentBracketContent))),
    Entry(
        NodeKind::PowerRowBracket,
        Numbered(Own(powerRowBracketOwnOrder, {{powerRowBracketPower, 1, Descent::AsPower},
                                               {powerRowBracketRow, 2, Descent::AsRow},
                                               {powerRowBracketBracket, 3, Descent::AsBracket}}))),
    {NodeKind::PowerBracket, NodeKind::PowerBracketLast,
     Numbered(Own(powerBracketOwnOrder, {{powerBracketPower, 1, Descent::AsPower},
                                         {powerBracketBracket, 2, Descent::AsBracket}}))},
    {NodeKind::PowerRow, NodeKind::PowerRowLast,
     Numbered(Own(powerRowOwnOrder,
                  {{powerRowPower, 1, Descent::AsPower}, {powerRowRow, 2, Descent::AsRow}}))},
    Entry(NodeKind::HighRowPair,
          Numbered(Own(highRowPairOwnOrder, {{highRowPairFirst, 1, Descent::AsRow},
                                             {highRowPairSecond, 2, Descent::AsRow}}))),
    Entry(NodeKind::CellGrid, Only(Routine::Grid)),
    Entry(NodeKind::RowTriple,
          Numbered(Own(rowTripleOwnOrder, {{rowTripleFirst, 1, Descent::AsRow},
                                           {rowTripleSecond, 2, Descent::AsRow},
                                           {rowTripleThird, 3, Descent::AsRow}}))),
    Entry(NodeKind::RowPair, Numbered(Own(rowPairOwnOrder, {{rowPairFirst, 1, Descent::AsRow},
                                                            {rowPairSecond, 2, Descent::AsRow}}))),
};

// The entries by code, so that a node's kind picks its entry directly.
constexpr std::array<KindOrdering, kLastKnownKind + 1> ByCode() {
  std::array<KindOrdering, kLastKnownKind + 1> byCode{};
  for (const KindEntry& entry : kKindEntries) {
    for (auto code = static_cast<std::size_t>(entry.first);
         code <= static_cast<std::size_t>(entry.last); ++code) {
      byCode[code] = entry.ordering;
    }
  }
  return byCode;
}
constexpr std::array<KindOrdering, kLastKnownKind + 1> kKindOrderings = ByCode();
static_assert(kKindOrderings[4].routine == Routine::Nothing &&
                  kKindOrderings[static_cast<std::size_t>(NodeKind::Glyph)].routine ==
                      Routine::Nothing,
              "codes without an entry number nothing");

void NumberParts(Node node, const Parts& parts);

void Descend(Node operand, Descent descent) {
  switch (descent) {
    case Descent::None:
      break;
    case Descent::AsRow:
      OrderRow(operand);
      break;
    case Descent::AsNode:
      OrderNode(operand);
      break;
    case Descent::AsRowList:
      OrderRowList(operand);
      break;
    case Descent::AsBracket:
      NumberParts(operand, kBracketParts);
      break;
    case Descent::AsPower:
      NumberParts(operand, kPowerParts);
      break;
  }
}

// Every position of the node and of its operands first, then the descent
// into the operands in reading order.
void NumberParts(Node node, const Parts& parts) {
  Node operands[3];
  for (std::size_t k = 0; k < parts.operandCount; ++k)
    operands[k] = ReadNode(node, parts.operands[k].field);
  if (parts.hasOwn)
    SetPosition(node, parts.ownOrder, parts.ownPosition);
  if (parts.hasBrackets) {
    SetPosition(node, parts.openOrder, 1);
    SetPosition(node, parts.closeOrder, 3);
  }
  for (std::size_t k = 0; k < parts.operandCount; ++k) {
    if (parts.operands[k].position != kNotNumbered)
      SetOrder(operands[k], parts.operands[k].position);
  }
  for (std::size_t k = 0; k < parts.operandCount; ++k)
    Descend(operands[k], parts.operands[k].descent);
}

}  // namespace

void OrderRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  for (std::int32_t i = 0; i < ItemCount(row); ++i) {
    const Node child = Item(row, i);
    SetOrder(child, i + 1);
    OrderNode(child);
  }
}

void OrderNode(Node node) {
  const std::int32_t code = KindOf(node);
  if (!IsKnownKind(code))
    return;
  const KindOrdering& ordering = kKindOrderings[code];
  switch (ordering.routine) {
    case Routine::Nothing:
      break;
    case Routine::Row:
      OrderRow(node);
      break;
    case Routine::RowList:
      OrderRowList(node);
      break;
    case Routine::Grid:
      OrderGrid(node, layout::cellGrid);
      break;
    case Routine::Parts:
      NumberParts(node, ordering.parts);
      break;
  }
}

void OrderFormulaTree(Node node) {
  OrderNode(node);
}

void OrderCommentRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  for (std::int32_t i = 0; i < ItemCount(row); ++i)
    SetOrder(Item(row, i), i + 1);
}

// One counter across every entry: an entry whose order is not 0 is numbered
// as a whole, an entry whose order is 0 is a row whose items are numbered in
// its place.
void OrderCommentEntries(void* const* entries, std::int32_t count) {
  std::int32_t counter = 0;
  for (std::int32_t e = 0; e < count; ++e) {
    const Node entry(entries[e]);
    if (OrderOf(entry) != 0) {
      SetOrder(entry, counter++);
      continue;
    }
    for (std::int32_t i = 0; i < ItemCount(entry); ++i)
      SetOrder(Item(entry, i), counter++);
  }
}

// The host passes the table and graph exports a row whose first item is the
// element itself, so the row has an item 0 whatever its count says.
void OrderTableRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  const Node table = Item(row, 0);
  SetOrder(table, 1);
  OrderGrid(table, layout::tableElement);
}

void OrderGraphRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  SetOrder(Item(row, 0), 1);
}

}  // namespace tutorlang
