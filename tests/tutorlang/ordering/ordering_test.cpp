// Reading positions written by the Order exports, through the loaded module:
// every kind of the numbering table, grids, tables, graphs and comments. Each
// case names every field the call may write and its value; any other changed
// byte in the tree fails the case.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/tutorlang/module_checks.h"

namespace {

using checks::ModuleTest;
using checks::Write;
using host::Object;
using host::Tree;
namespace offsets = host::offsets;

constexpr std::size_t kOrder = offsets::kOrder;
constexpr std::size_t kRowOwn = offsets::kRowOwnOrder;

using WriteList = std::vector<Write>;

WriteList Join(std::initializer_list<WriteList> parts) {
  WriteList all;
  for (const WriteList& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

void* const* ItemsOf(const Object& row) {
  return static_cast<void* const*>(row.Pointer(offsets::kRowItems));
}

// A row of glyphs numbered by the row routine: its own clip list at 0, the
// glyphs 1, 2, ...; the row's own position is its parent's business.
WriteList Numbered(const Object& row) {
  WriteList writes{{row.raw(), kRowOwn, 0}};
  for (std::int32_t i = 0; i < row.Int(offsets::kRowItemCount); ++i) {
    writes.push_back({ItemsOf(row)[i], kOrder, i + 1});
  }
  return writes;
}

// A glyph row numbered as the child at `position` of its parent.
WriteList Child(const Object& row, std::int32_t position) {
  return Join({{{row.raw(), kOrder, position}}, Numbered(row)});
}

// A node with only the Power layout (exponent at 152, ownOrder at 156) and a
// kind that no dispatcher knows: operands used "by OrderPower" must be
// numbered without their kind being asked.
Object& PowerShaped(Tree& tree, Object& exponent) {
  Object& power = tree.Raw(1000, "power-shaped");
  power.SetPointer(offsets::kPowerExponent, exponent.address());
  return power;
}
WriteList PowerNumbered(const Object& power, const Object& exponent, std::int32_t position) {
  return Join({{{power.raw(), kOrder, position}, {power.raw(), offsets::kPowerOwnOrder, 0}},
               Child(exponent, 1)});
}

// Likewise with the Bracket layout (content at 156, positions at 180..188).
Object& BracketShaped(Tree& tree, Object& content) {
  Object& bracket = tree.Raw(1000, "bracket-shaped");
  bracket.SetPointer(offsets::kBracketContent, content.address());
  return bracket;
}
WriteList BracketNumbered(const Object& bracket, const Object& content, std::int32_t position) {
  return Join({{{bracket.raw(), kOrder, position},
                {bracket.raw(), offsets::kBracketOwnOrder, 0},
                {bracket.raw(), offsets::kBracketOpenOrder, 1},
                {bracket.raw(), offsets::kBracketCloseOrder, 3}},
               Child(content, 2)});
}

struct Built {
  Object* node;
  WriteList writes;
};

struct KindCase {
  std::string name;
  std::function<Built(Tree&)> build;
};

// Kinds whose operands are rows at the given offsets, numbered 1, 2, ... in
// that order, with the node's own clip list at 0.
KindCase RowOperands(std::int32_t kind, std::size_t ownOrder, std::vector<std::size_t> rows) {
  return {"Kind" + std::to_string(kind), [=](Tree& tree) {
            Object& node = tree.Raw(kind);
            WriteList writes{{node.raw(), ownOrder, 0}};
            for (std::size_t k = 0; k < rows.size(); ++k) {
              Object& row = tree.GlyphRow(std::u16string(k + 1, u'a' + char16_t(k)));
              node.SetPointer(rows[k], row.address());
              writes = Join({writes, Child(row, std::int32_t(k) + 1)});
            }
            return Built{&node, writes};
          }};
}

// Kinds 30 to 41: a Power-layout operand at 64, a row at 68.
KindCase PowerAndRow(std::int32_t kind) {
  return {"Kind" + std::to_string(kind), [=](Tree& tree) {
            Object& node = tree.Raw(kind);
            Object& exponent = tree.GlyphRow(u"2");
            Object& power = PowerShaped(tree, exponent);
            Object& row = tree.GlyphRow(u"xy");
            node.SetPointer(offsets::kPowerRowPower, power.address());
            node.SetPointer(offsets::kPowerRowRow, row.address());
            return Built{&node, Join({{{node.raw(), offsets::kPowerRowOwnOrder, 0}},
                                      PowerNumbered(power, exponent, 1),
                                      Child(row, 2)})};
          }};
}

// Kinds 28 and 29: a Power-layout operand at 64, a Bracket-layout one at 68.
KindCase PowerAndBracket(std::int32_t kind) {
  return {"Kind" + std::to_string(kind), [=](Tree& tree) {
            Object& node = tree.Raw(kind);
            Object& exponent = tree.GlyphRow(u"2");
            Object& power = PowerShaped(tree, exponent);
            Object& content = tree.GlyphRow(u"x");
            Object& bracket = BracketShaped(tree, content);
            node.SetPointer(offsets::kPowerBracketPower, power.address());
            node.SetPointer(offsets::kPowerBracketBracket, bracket.address());
            return Built{&node, Join({{{node.raw(), offsets::kPowerBracketOwnOrder, 0}},
                                      PowerNumbered(power, exponent, 1),
                                      BracketNumbered(bracket, content, 2)})};
          }};
}

// Kinds 11 and 12: a node with the RowList layout at 60.
KindCase NestedRowList(std::int32_t kind, std::size_t rowList, std::size_t ownOrder) {
  return {"Kind" + std::to_string(kind), [=](Tree& tree) {
            Object& node = tree.Raw(kind);
            Object& first = tree.GlyphRow(u"ab");
            Object& second = tree.GlyphRow(u"c");
            Object& list = tree.Raw(1000, "row-list-shaped");
            tree.SetItems(list, {&first, &second});
            node.SetPointer(rowList, list.address());
            return Built{&node, Join({{{node.raw(), ownOrder, 0},
                                       {list.raw(), kOrder, 1},
                                       {list.raw(), offsets::kRowListOwnOrder, 0}},
                                      Child(first, 1),
                                      Child(second, 2)})};
          }};
}

// A kind that numbers nothing: every operand field it could have points at
// a numberable row, and nothing may change.
KindCase Unnumbered(std::int32_t kind) {
  return {"Silent" + std::string(kind < 0 ? "Minus" : "") + std::to_string(kind < 0 ? -kind : kind),
          [=](Tree& tree) {
            Object& node = tree.Raw(kind);
            tree.SetItems(node, {&tree.Glyph(u'x')});
            for (std::size_t offset : {std::size_t{60}, std::size_t{152}, std::size_t{156}}) {
              node.SetPointer(offset, tree.GlyphRow(u"y").address());
            }
            return Built{&node, {}};
          }};
}

// A grid of kind 43: R rows, C columns of glyph cells, `missing` cells null,
// the last cell a row (cells are numbered as nodes, so it is descended into).
Built GridCase(Tree& tree, std::int32_t rows, std::int32_t columns,
               std::vector<std::int32_t> missing, bool table) {
  std::vector<Object*> cells;
  const std::int32_t count = rows > 0 && columns > 0 ? rows * columns : 0;
  for (std::int32_t k = 0; k < count; ++k) {
    const bool isMissing = std::find(missing.begin(), missing.end(), k) != missing.end();
    Object* cell = isMissing ? nullptr : &tree.Glyph(u'a' + char16_t(k));
    if (k == count - 1 && !isMissing)
      cell = &tree.GlyphRow(u"xy");
    cells.push_back(cell);
  }
  Object& grid = tree.Grid(rows, columns, cells, table);
  const host::GridFields& fields = table ? host::kTableGrid : host::kCellGrid;
  WriteList writes{{grid.raw(), fields.ownOrder, 0}};
  const void* columnEdges = grid.Pointer(fields.columnEdgeOrders);
  const void* rowEdges = grid.Pointer(fields.rowEdgeOrders);
  for (std::int32_t k = 0; k <= columns; ++k)
    writes.push_back({columnEdges, 4u * k, k + 1});
  for (std::int32_t k = 0; k <= rows; ++k)
    writes.push_back({rowEdges, 4u * k, columns + 2 + k});
  for (std::int32_t k = 0; k < count; ++k) {
    if (cells[k] == nullptr)
      continue;
    writes.push_back({cells[k]->raw(), kOrder, columns + rows + 3 + k});
    if (k == count - 1)
      writes = Join({writes, Numbered(*cells[k])});
  }
  return {&grid, writes};
}

std::vector<KindCase> KindCases() {
  std::vector<KindCase> cases = {
      {"Bracket",
       [](Tree& tree) {
         Object& content = tree.GlyphRow(u"x+1");
         Object& bracket = tree.Bracket(content);
         return Built{&bracket, Join({{{bracket.raw(), offsets::kBracketOwnOrder, 0},
                                       {bracket.raw(), offsets::kBracketOpenOrder, 1},
                                       {bracket.raw(), offsets::kBracketCloseOrder, 3}},
                                      Child(content, 2)})};
       }},
      {"Fraction",
       [](Tree& tree) {
         Object& numerator = tree.GlyphRow(u"12");
         Object& denominator = tree.GlyphRow(u"x");
         Object& fraction = tree.Fraction(numerator, denominator);
         return Built{&fraction, Join({{{fraction.raw(), offsets::kFractionOwnOrder, 0}},
                                       Child(numerator, 1),
                                       Child(denominator, 2)})};
       }},
      {"Container",
       [](Tree& tree) {
         Object& body = tree.GlyphRow(u"ab");
         Object& container = tree.Container(body);
         return Built{&container,
                      Join({{{container.raw(), offsets::kContainerOwnOrder, 0}}, Child(body, 1)})};
       }},
      {"RowList",
       [](Tree& tree) {
         Object& first = tree.GlyphRow(u"ab");
         Object& second = tree.GlyphRow(u"c");
         Object& list = tree.RowList({&first, &second});
         return Built{&list, Join({{{list.raw(), offsets::kRowListOwnOrder, 0}},
                                   Child(first, 1),
                                   Child(second, 2)})};
       }},
      {"Root",  // index first, then the root's own clip list, then the radicand
       [](Tree& tree) {
         Object& radicand = tree.GlyphRow(u"x+1");
         Object& index = tree.GlyphRow(u"3");
         Object& root = tree.Root(radicand, index);
         return Built{&root, Join({{{root.raw(), offsets::kRootOwnOrder, 1}},
                                   Child(index, 0),
                                   Child(radicand, 2)})};
       }},
      {"Power",
       [](Tree& tree) {
         Object& exponent = tree.GlyphRow(u"10");
         Object& power = tree.Power(exponent);
         return Built{&power,
                      Join({{{power.raw(), offsets::kPowerOwnOrder, 0}}, Child(exponent, 1)})};
       }},
      {"SquareRoot",
       [](Tree& tree) {
         Object& radicand = tree.GlyphRow(u"2");
         Object& root = tree.SquareRoot(radicand);
         return Built{&root,
                      Join({{{root.raw(), offsets::kSquareRootOwnOrder, 0}}, Child(radicand, 1)})};
       }},
      {"RowOfStructures",  // the row's own order is never written
       [](Tree& tree) {
         Object& x = tree.Glyph(u'x');
         Object& numerator = tree.GlyphRow(u"1");
         Object& denominator = tree.GlyphRow(u"2");
         Object& fraction = tree.Fraction(numerator, denominator);
         Object& row = tree.Row({&x, &fraction});
         return Built{&row, Join({{{row.raw(), kRowOwn, 0},
                                   {x.raw(), kOrder, 1},
                                   {fraction.raw(), kOrder, 2},
                                   {fraction.raw(), offsets::kFractionOwnOrder, 0}},
                                  Child(numerator, 1),
                                  Child(denominator, 2)})};
       }},
      {"EmptyRow",  // its items pointer holds the canary, which is no address
       [](Tree& tree) {
         Object& row = tree.Raw(host::Kind::Row, "row without items");
         row.SetInt(offsets::kRowItemCount, 0);
         return Built{&row, {{row.raw(), kRowOwn, 0}}};
       }},
      NestedRowList(11, offsets::kRowListHolderRowList, offsets::kRowListHolderOwnOrder),
      NestedRowList(12, offsets::kCompactRowListHolderRowList,
                    offsets::kCompactRowListHolderOwnOrder),
      {"PrimedApplication",  // the argument numbered through its Bracket layout
       [](Tree& tree) {
         Object& letter = tree.Glyph(u'f');
         Object& primes = tree.GlyphRow(u"''");
         Object& content = tree.GlyphRow(u"x");
         Object& argument = BracketShaped(tree, content);
         tree.SetItems(argument, {&tree.Glyph(u'y')});  // the speech view: untouched here
         Object& primed = tree.PrimedApplication(letter, primes, argument);
         return Built{&primed, Join({{{primed.raw(), offsets::kPrimedApplicationOwnOrder, 0},
                                      {letter.raw(), kOrder, 1}},
                                     Child(primes, 2),
                                     BracketNumbered(argument, content, 3)})};
       }},
      {"Application",
       [](Tree& tree) {
         Object& letter = tree.Glyph(u'f');
         Object& content = tree.GlyphRow(u"x");
         Object& argument = BracketShaped(tree, content);
         tree.SetItems(argument, {&tree.Glyph(u'y')});
         Object& application = tree.Application(letter, argument);
         return Built{&application, Join({{{application.raw(), offsets::kApplicationOwnOrder, 0},
                                           {letter.raw(), kOrder, 1}},
                                          BracketNumbered(argument, content, 2)})};
       }},
      {"Kind18",  // two operand nodes, each numbered by its own kind
       [](Tree& tree) {
         Object& node = tree.Raw(18);
         Object& numerator = tree.GlyphRow(u"1");
         Object& denominator = tree.GlyphRow(u"2");
         Object& fraction = tree.Fraction(numerator, denominator);
         Object& glyph = tree.Glyph(u'x');
         node.SetPointer(offsets::kOperandPairFirst, fraction.address());
         node.SetPointer(offsets::kOperandPairSecond, glyph.address());
         return Built{&node, Join({{{node.raw(), offsets::kOperandPairOwnOrder, 0},
                                    {fraction.raw(), kOrder, 1},
                                    {fraction.raw(), offsets::kFractionOwnOrder, 0},
                                    {glyph.raw(), kOrder, 2}},
                                   Child(numerator, 1),
                                   Child(denominator, 2)})};
       }},
      {"Kind20",  // only the wrapped row's children and its own clip list
       [](Tree& tree) {
         Object& node = tree.Raw(20);
         Object& row = tree.GlyphRow(u"ab");
         node.SetPointer(offsets::kRowWrapperRow, row.address());
         return Built{&node, Numbered(row)};
       }},
      {"Kind25",
       [](Tree& tree) {
         Object& node = tree.Raw(25);
         Object& content = tree.GlyphRow(u"x");
         node.SetPointer(offsets::kSilentBracketContent, content.address());
         return Built{&node, Join({{{node.raw(), offsets::kSilentBracketOwnOrder, 0},
                                    {node.raw(), offsets::kSilentBracketOpenOrder, 1},
                                    {node.raw(), offsets::kSilentBracketCloseOrder, 3}},
                                   Child(content, 2)})};
       }},
      {"Kind27",
       [](Tree& tree) {
         Object& node = tree.Raw(27);
         Object& exponent = tree.GlyphRow(u"2");
         Object& power = PowerShaped(tree, exponent);
         Object& row = tree.GlyphRow(u"ab");
         Object& content = tree.GlyphRow(u"x");
         Object& bracket = BracketShaped(tree, content);
         node.SetPointer(offsets::kPowerRowBracketPower, power.address());
         node.SetPointer(offsets::kPowerRowBracketRow, row.address());
         node.SetPointer(offsets::kPowerRowBracketBracket, bracket.address());
         return Built{&node, Join({{{node.raw(), offsets::kPowerRowBracketOwnOrder, 0}},
                                   PowerNumbered(power, exponent, 1),
                                   Child(row, 2),
                                   BracketNumbered(bracket, content, 3)})};
       }},
      PowerAndBracket(28),
      PowerAndBracket(29),
      RowOperands(42, offsets::kHighRowPairOwnOrder,
                  {offsets::kHighRowPairFirst, offsets::kHighRowPairSecond}),
      {"Grid2x3", [](Tree& tree) { return GridCase(tree, 2, 3, {}, false); }},
      {"Grid2x3WithoutSecondCell", [](Tree& tree) { return GridCase(tree, 2, 3, {1}, false); }},
      {"Grid2x0", [](Tree& tree) { return GridCase(tree, 2, 0, {}, false); }},
      {"GridMinus1x2", [](Tree& tree) { return GridCase(tree, -1, 2, {}, false); }},
      RowOperands(44, offsets::kRowTripleOwnOrder,
                  {offsets::kRowTripleFirst, offsets::kRowTripleSecond, offsets::kRowTripleThird}),
      RowOperands(45, offsets::kRowPairOwnOrder, {offsets::kRowPairFirst, offsets::kRowPairSecond}),
  };
  for (std::int32_t kind = 30; kind <= 41; ++kind)
    cases.push_back(PowerAndRow(kind));
  for (std::int32_t kind : {4, 6, 10, 15, 16, 17, 19, 21, 22, 23, 24, 26, 46, 1000, -1}) {
    cases.push_back(Unnumbered(kind));
  }
  return cases;
}

class OrderFormulaKinds : public ModuleTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(OrderFormulaKinds, WritesExactlyTheKindsPositionsAndTheSameOnASecondCall) {
  const Built built = GetParam().build(tree);
  void* node = built.node->address();
  ExpectWrites([&] { module().OrderFormula(node); }, built.writes);
  ExpectWrites([&] { module().OrderFormula(node); }, {});
}

INSTANTIATE_TEST_SUITE_P(Ordering, OrderFormulaKinds, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return info.param.name; });

using OrderingExports = ModuleTest;

TEST_F(OrderingExports, TableNumbersItsGridThroughTheTableElementsOwnOffsets) {
  const Built table = GridCase(tree, 2, 3, {1}, true);
  Object& after = tree.GlyphRow(u"z");
  Object& row = tree.Row({table.node, &after});
  ExpectWrites([&] { module().OrderTable(row.address()); },
               Join({{{row.raw(), kRowOwn, 0}, {table.node->raw(), kOrder, 1}}, table.writes}));
}

TEST_F(OrderingExports, GraphGetsPositionOneAndNothingBelowIsNumbered) {
  Object& graph = tree.GlyphRow(u"xy");
  Object& second = tree.GlyphRow(u"z");
  Object& row = tree.Row({&graph, &second});
  ExpectWrites([&] { module().OrderGraph2D(row.address()); },
               {{row.raw(), kRowOwn, 0}, {graph.raw(), kOrder, 1}});
}

// OrderComments and OrderAxis: one level, the children's own parts untouched.
using RowExport = void(__cdecl*)(void*);

class CommentRow : public ModuleTest,
                   public ::testing::WithParamInterface<RowExport host::TutorLang::*> {};

TEST_P(CommentRow, NumbersTheChildrenWithoutDescending) {
  Object& first = tree.Fraction(tree.GlyphRow(u"1"), tree.GlyphRow(u"2"));
  Object& second = tree.Fraction(tree.GlyphRow(u"a"), tree.GlyphRow(u"b"));
  Object& glyph = tree.Glyph(u'x');
  Object& row = tree.Row({&first, &second, &glyph});
  ExpectWrites([&] { (module().*GetParam())(row.address()); }, {{row.raw(), kRowOwn, 0},
                                                                {first.raw(), kOrder, 1},
                                                                {second.raw(), kOrder, 2},
                                                                {glyph.raw(), kOrder, 3}});
}

INSTANTIATE_TEST_SUITE_P(Ordering, CommentRow,
                         ::testing::Values(&host::TutorLang::OrderComments,
                                           &host::TutorLang::OrderAxis),
                         [](const auto& info) {
                           return info.index == 0 ? "OrderComments" : "OrderAxis";
                         });

// One counter across the whole array: an entry whose order is not 0 is one
// element, an entry whose order is 0 is a row whose items are numbered.
struct CommentArray {
  Object& single;
  Object& row;
  Object& fraction;
  Object& last;
  Object& beyond;
  std::vector<void*> entries;
};

CommentArray BuildCommentArray(Tree& tree) {
  Object& single = tree.Glyph(u'a');
  single.SetInt(kOrder, 5);
  Object& fraction = tree.Fraction(tree.GlyphRow(u"1"), tree.GlyphRow(u"2"));
  Object& row = tree.Row({&tree.Glyph(u'b'), &fraction, &tree.Glyph(u'c')});
  row.SetInt(kOrder, 0);
  Object& last = tree.Glyph(u'd');
  last.SetInt(kOrder, 1);
  Object& beyond = tree.Glyph(u'e');  // past the count
  beyond.SetInt(kOrder, 7);
  return {single, row,    fraction,
          last,   beyond, {single.address(), row.address(), last.address(), beyond.address()}};
}

TEST_F(OrderingExports, CommentsArrayNumbersElementsAndRowItemsWithOneCounter) {
  CommentArray array = BuildCommentArray(tree);
  void* const* items = ItemsOf(array.row);
  ExpectWrites([&] { module().OrderCommentsArray(array.entries.data(), 3); },
               {{array.single.raw(), kOrder, 0},
                {items[0], kOrder, 1},
                {items[1], kOrder, 2},
                {items[2], kOrder, 3},
                {array.last.raw(), kOrder, 4}});
}

TEST_F(OrderingExports, CommentsArrayWithNoEntriesWritesNothing) {
  CommentArray array = BuildCommentArray(tree);
  for (std::int32_t count : {0, -1}) {
    ExpectWrites([&] { module().OrderCommentsArray(array.entries.data(), count); }, {});
  }
}

}  // namespace
