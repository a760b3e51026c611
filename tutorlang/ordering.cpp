#include "ordering.h"

namespace tutorlang {

namespace {

void SetPosition(Node node, Field<std::int32_t> field, std::int32_t position) {
  write(node, field, position);
}

void OrderRowList(Node rowList) {
  SetPosition(rowList, layout::rowListOwnOrder, 0);
  for (std::int32_t i = 0; i < itemCount(rowList); ++i) {
    const Node row = item(rowList, i);
    setOrder(row, i + 1);
    OrderRow(row);
  }
}

void OrderBracket(Node bracket) {
  const Node content = readNode(bracket, layout::bracketContent);
  SetPosition(bracket, layout::bracketOwnOrder, 0);
  SetPosition(bracket, layout::bracketOpenOrder, 1);
  setOrder(content, 2);
  SetPosition(bracket, layout::bracketCloseOrder, 3);
  OrderRow(content);
}

void OrderBracket25(Node bracket) {
  const Node content = readNode(bracket, layout::bracket25Content);
  SetPosition(bracket, layout::bracket25OwnOrder, 0);
  SetPosition(bracket, layout::bracket25OpenOrder, 1);
  setOrder(content, 2);
  SetPosition(bracket, layout::bracket25CloseOrder, 3);
  OrderRow(content);
}

void OrderPower(Node power) {
  const Node exponent = readNode(power, layout::powerExponent);
  SetPosition(power, layout::powerOwnOrder, 0);
  setOrder(exponent, 1);
  OrderRow(exponent);
}

// The grid's own clip list at 0, then the column boundaries, the row
// boundaries and the cells row by row, in one unbroken sequence.
void OrderGrid(Node grid, const layout::GridLayout& fields) {
  const std::int32_t rows = read(grid, fields.rowCount);
  const std::int32_t columns = read(grid, fields.columnCount);
  SetPosition(grid, fields.ownOrder, 0);

  // Positions are the host's 32-bit numbers; they are computed with
  // wrap-around so that no grid size makes the arithmetic undefined.
  auto position = [](std::int64_t value) { return static_cast<std::int32_t>(value); };

  const Node columnEdges(read(grid, fields.columnEdgeOrders));
  for (std::int64_t k = 0; k < std::int64_t{columns} + 1; ++k) {
    write(columnEdges, Field<std::int32_t>{std::size_t(k) * 4}, position(k + 1));
  }
  const Node rowEdges(read(grid, fields.rowEdgeOrders));
  for (std::int64_t k = 0; k < std::int64_t{rows} + 1; ++k) {
    write(rowEdges, Field<std::int32_t>{std::size_t(k) * 4}, position(columns + 2 + k));
  }

  void* const* cells = static_cast<void* const*>(read(grid, fields.cells));
  for (std::int32_t i = 0; i < rows; ++i) {
    for (std::int32_t j = 0; j < columns; ++j) {
      void* cell = cells[std::size_t(i) * std::size_t(columns) + std::size_t(j)];
      if (cell == nullptr)
        continue;  // no cell there
      const Node node(cell);
      setOrder(node, position((std::int64_t{i} + 1) * columns + rows + j + 3));
      OrderNode(node);
    }
  }
}

// Kinds whose fields are an own position followed by numbered operands.
template <std::size_t N>
void OrderOperands(Node node, Field<std::int32_t> ownOrder, const Field<void*> (&operands)[N]) {
  SetPosition(node, ownOrder, 0);
  Node children[N];
  for (std::size_t k = 0; k < N; ++k) {
    children[k] = readNode(node, operands[k]);
    setOrder(children[k], static_cast<std::int32_t>(k + 1));
  }
  for (const Node child : children)
    OrderRow(child);
}

}  // namespace

void OrderRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  for (std::int32_t i = 0; i < itemCount(row); ++i) {
    const Node child = item(row, i);
    setOrder(child, i + 1);
    OrderNode(child);
  }
}

void OrderNode(Node node) {
  const std::int32_t code = kindOf(node);
  if (!isKnownKind(code))
    return;
  using namespace layout;
  switch (code) {
    case 0:  // Bracket
      OrderBracket(node);
      break;
    case 1:  // Fraction
      OrderOperands(node, fractionOwnOrder, {numerator, denominator});
      break;
    case 2:  // Container
      OrderOperands(node, containerOwnOrder, {containerBody});
      break;
    case 3:  // RowList
      OrderRowList(node);
      break;
    case 5: {  // Root: index first, then the root's own clip list, then the radicand
      const Node index = readNode(node, rootIndex);
      const Node radicand = readNode(node, rootRadicand);
      SetPosition(node, rootOwnOrder, 1);
      setOrder(index, 0);
      setOrder(radicand, 2);
      OrderRow(index);
      OrderRow(radicand);
      break;
    }
    case 7:  // Power
      OrderPower(node);
      break;
    case 8:  // SquareRoot
      OrderOperands(node, squareRootOwnOrder, {squareRootRadicand});
      break;
    case 9:  // Row
      OrderRow(node);
      break;
    case 11:
    case 12: {
      const Node rowList = readNode(node, nestedRowList);
      SetPosition(node, code == 11 ? kind11OwnOrder : kind12OwnOrder, 0);
      setOrder(rowList, 1);
      OrderRowList(rowList);
      break;
    }
    case 13: {  // PrimedApplication; the letter is not descended into
      const Node letter = readNode(node, primedLetter);
      const Node primes = readNode(node, primedPrimes);
      const Node argument = readNode(node, primedArgument);
      SetPosition(node, primedOwnOrder, 0);
      setOrder(letter, 1);
      setOrder(primes, 2);
      setOrder(argument, 3);
      OrderRow(primes);
      OrderBracket(argument);
      break;
    }
    case 14: {  // Application; the letter is not descended into
      const Node letter = readNode(node, applicationLetter);
      const Node argument = readNode(node, applicationArgument);
      SetPosition(node, applicationOwnOrder, 0);
      setOrder(letter, 1);
      setOrder(argument, 2);
      OrderBracket(argument);
      break;
    }
    case 18: {  // two operand nodes of any kind
      const Node first = readNode(node, pairFirst);
      const Node second = readNode(node, pairSecond);
      SetPosition(node, pairOwnOrder, 0);
      setOrder(first, 1);
      setOrder(second, 2);
      OrderNode(first);
      OrderNode(second);
      break;
    }
    case 20:  // only the wrapped row's children; nothing of its own
      OrderRow(readNode(node, wrappedRow));
      break;
    case 25:
      OrderBracket25(node);
      break;
    case 27: {
      const Node power = readNode(node, kind27Power);
      const Node row = readNode(node, kind27Row);
      const Node bracket = readNode(node, kind27Bracket);
      SetPosition(node, kind27OwnOrder, 0);
      setOrder(power, 1);
      setOrder(row, 2);
      setOrder(bracket, 3);
      OrderPower(power);
      OrderRow(row);
      OrderBracket(bracket);
      break;
    }
    case 28:
    case 29: {
      const Node power = readNode(node, poweredFirst);
      const Node bracket = readNode(node, poweredSecond);
      SetPosition(node, poweredOwnOrder, 0);
      setOrder(power, 1);
      setOrder(bracket, 2);
      OrderPower(power);
      OrderBracket(bracket);
      break;
    }
    case 42:
      OrderOperands(node, kind42OwnOrder, {kind42First, kind42Second});
      break;
    case 43:
      OrderGrid(node, cellGrid);
      break;
    case 44:
      OrderOperands(node, kind44OwnOrder, {kind44First, kind44Second, kind44Third});
      break;
    case 45:
      OrderOperands(node, kind45OwnOrder, {kind45First, kind45Second});
      break;
    default:
      if (code >= 30 && code <= 41) {  // twelve kinds of one layout: power, row
        const Node power = readNode(node, poweredFirst);
        const Node row = readNode(node, poweredSecond);
        SetPosition(node, poweredOwnOrder, 0);
        setOrder(power, 1);
        setOrder(row, 2);
        OrderPower(power);
        OrderRow(row);
      }
      break;  // 4, 6, 10, 15 to 17, 19, 21 to 24, 26: nothing
  }
}

void OrderFormulaTree(Node node) {
  OrderNode(node);
}

void OrderCommentRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  for (std::int32_t i = 0; i < itemCount(row); ++i)
    setOrder(item(row, i), i + 1);
}

// One counter across every entry: an entry whose order is not 0 is numbered
// as a whole, an entry whose order is 0 is a row whose items are numbered in
// its place.
void OrderCommentEntries(void* const* entries, std::int32_t count) {
  std::int32_t counter = 0;
  for (std::int32_t e = 0; e < count; ++e) {
    const Node entry(entries[e]);
    if (orderOf(entry) != 0) {
      setOrder(entry, counter++);
      continue;
    }
    for (std::int32_t i = 0; i < itemCount(entry); ++i)
      setOrder(item(entry, i), counter++);
  }
}

void OrderTableRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  const Node table = item(row, 0);
  setOrder(table, 1);
  OrderGrid(table, layout::tableElement);
}

void OrderGraphRow(Node row) {
  SetPosition(row, layout::rowOwnOrder, 0);
  setOrder(item(row, 0), 1);
}

}  // namespace tutorlang
