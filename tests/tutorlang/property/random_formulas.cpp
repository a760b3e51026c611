#include "tests/tutorlang/property/random_formulas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace reliability {

namespace {

using host::CodeOf;
using host::Kind;
using host::Object;
namespace off = host::offsets;

constexpr std::int32_t kBelow = host::kCodeBelowTable;
constexpr std::int32_t kGap = host::kCodeInGap;
constexpr std::int32_t kAbove = host::kCodeAboveTable;
constexpr std::int32_t kFarAbove = host::kCodeFarAbove;

// Codes the host may answer that no table of the module knows (255: a low
// byte of all ones).
constexpr std::int32_t kOutsideCodes[] = {kBelow,    kAbove, kFarAbove, INT32_MIN,
                                          INT32_MAX, 255,    -kAbove};
// Kinds that an operand used through a fixed layout answers: mostly its own,
// sometimes a misleading one, since the module must not ask.
constexpr std::int32_t kRow = CodeOf(Kind::Row);
constexpr std::int32_t kGlyph = CodeOf(Kind::Glyph);
constexpr std::int32_t kPower = CodeOf(Kind::Power);
constexpr std::int32_t kBracket = CodeOf(Kind::Bracket);
constexpr std::int32_t kRowList = CodeOf(Kind::RowList);
constexpr std::int32_t kRowKinds[] = {kRow,      kRow, kRow,   kRow,   kRow,
                                      kFarAbove, kGap, kBelow, kGlyph, kAbove};
constexpr std::int32_t kPowerKinds[] = {kPower, kPower, kFarAbove, kGap, kBelow, kGlyph};
constexpr std::int32_t kBracketKinds[] = {kBracket, kBracket, kFarAbove, kGap, kBelow, kGlyph};
constexpr std::int32_t kRowListKinds[] = {kRowList, kRowList, kFarAbove, kGap, kBelow, kRow};
constexpr std::int32_t kLetterKinds[] = {kGlyph, kGlyph, kGlyph, kFarAbove};
constexpr std::int32_t kTableKinds[] = {host::kTableElementKindCode, CodeOf(Kind::CellGrid), kBelow,
                                        kGap};
// The kinds that speak or lead to speech, drawn more often.
constexpr Kind kSpeechKinds[] = {
    Kind::Bracket,    Kind::Fraction, Kind::Fraction, Kind::Container,  Kind::RowList,
    Kind::Root,       Kind::Power,    Kind::Power,    Kind::SquareRoot, Kind::PrimedApplication,
    Kind::Application};

constexpr std::int32_t kReadModes[] = {0, 0, 0, 2, 2, 1, -1, 3, host::kCanaryWord};
constexpr int kRunLengths[] = {1, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 9, 10, 12, 13, 16, 25, 40, 150};
constexpr int kGridSizes[] = {-1, 0, 1, 1, 2, 2, 3};

// Characters a pupil can put into a formula. Not U+0000 (it would end the
// host's text early) and not U+A5A5 (the host library's unwritten-buffer mark).
constexpr char16_t kOtherCharacters[] = {
    u'x',      u'y',      u'n',      u'a',      u'Z',      u'=',
    u'<',      u'>',      u'+',      u'-',      u'*',      u':',
    u'(',      u')',      u'\u2260', u'\u2264', u'\u2265', u'!',
    u',',      u'.',      u' ',      u'\'',     u'\u00E1', u'\u03B1',
    u'\u00B2', u'\u00B9', u'\u00BD', u'\u2212', u'\uFFFF', static_cast<char16_t>(0xD800),
    u'\\',     u'_'};
constexpr char16_t kLetters[] = {u'x', u'y', u'f', u'g', u'n', u'A', u'Z', u'b'};

enum class Flavor { Mixed, Numbers, Digits, Alnum, General, Empty };

class Builder {
 public:
  Builder(std::uint64_t seed, const Limits& limits, Formula& formula)
      : rng_(seed), limits_(limits), formula_(formula), tree_(formula.tree) {}

  // The top row holds more children than the rows below it.
  Object& TopRow() {
    std::vector<Object*> children;
    for (int part = 1 + rng_.Below(3); part > 0; --part) {
      for (Object* child : Children(0, Pick({Flavor::Mixed, Flavor::Mixed, Flavor::Numbers}))) {
        children.push_back(child);
      }
    }
    return MakeRow(kRow, children);
  }

  Object& Node(int depth);
  Object& Structure(std::int32_t code, int depth);
  Object& OperandRow(int depth, Flavor flavor) {
    // Drawn before the children: the order of two draws in one call's
    // arguments is the compiler's, and a seed must build the same tree with
    // every compiler.
    const std::int32_t kind = rng_.Pick(kRowKinds);
    return MakeRow(kind, Children(depth, flavor));
  }
  Object& OperandRow(int depth) { return OperandRow(depth, RandomFlavor()); }
  Object& MakeRow(std::int32_t kind, const std::vector<Object*>& children) {
    Object& row = tree_.Raw(kind, "row");
    SetChildren(row, children);
    return row;
  }
  // An empty row's `items` is left as no address at all: with no children
  // there is nothing to read through it.
  void SetChildren(Object& row, const std::vector<Object*>& children) {
    if (children.empty()) {
      row.SetInt(off::kRowItemCount, 0);
    } else {
      tree_.SetItems(row, children);
    }
  }
  Object& Grid(int depth, bool table, std::int32_t rows, std::int32_t columns,
               const std::vector<Object*>& cells);
  Object& RandomGrid(int depth, bool table);
  Object& GlyphNode(char16_t character) { return tree_.Glyph(character, rng_.Pick(kReadModes)); }
  Object& Letter();
  Rng& rng() { return rng_; }

 private:
  Flavor Pick(std::initializer_list<Flavor> flavors) {
    return *(flavors.begin() + rng_.Below(static_cast<int>(flavors.size())));
  }
  Flavor RandomFlavor() {
    const int roll = rng_.Below(100);
    if (roll < 45)
      return Flavor::Mixed;
    if (roll < 65)
      return Flavor::Numbers;
    if (roll < 80)
      return Flavor::Digits;
    if (roll < 88)
      return Flavor::Alnum;
    if (roll < 95)
      return Flavor::General;
    return Flavor::Empty;
  }
  bool Exhausted(int depth) const {
    return depth >= limits_.maxDepth ||
           static_cast<int>(tree_.objects().size()) >= limits_.maxObjects;
  }
  char16_t Digit() { return rng_.Chance(35) ? u'0' : static_cast<char16_t>(u'0' + rng_.Below(10)); }
  char16_t OtherCharacter() { return rng_.Pick(kOtherCharacters); }

  std::vector<Object*> Children(int depth, Flavor flavor);
  void AddDigitRun(std::vector<Object*>& children, int length);
  void AddAfterRun(std::vector<Object*>& children, int depth);
  Object& FractionOperand(int depth);
  Object& DigitFraction();
  Object& ExponentRow(int depth);
  Object& IndexRow(int depth);
  Object& Argument(int depth);
  Object& PowerLayout(int depth);
  Object& BracketLayout(int depth);
  Object& RowListLayout(int depth);
  Object& WithPointers(Object& node,
                       std::initializer_list<std::pair<std::size_t, Object*>> fields) {
    for (const auto& [offset, target] : fields)
      node.SetPointer(offset, target->address());
    return node;
  }

  Rng rng_;
  Limits limits_;
  Formula& formula_;
  host::Tree& tree_;
};

std::vector<Object*> Builder::Children(int depth, Flavor flavor) {
  std::vector<Object*> children;
  switch (flavor) {
    case Flavor::Empty:
      break;
    case Flavor::Digits: {
      const int count = rng_.Chance(85) ? 1 + rng_.Below(4) : 1 + rng_.Below(14);
      for (int i = 0; i < count; ++i)
        children.push_back(&GlyphNode(Digit()));
      break;
    }
    case Flavor::Alnum: {
      const int count = 1 + rng_.Below(4);
      for (int i = 0; i < count; ++i) {
        children.push_back(&GlyphNode(rng_.Chance(50) ? Digit() : rng_.Pick(kLetters)));
      }
      Object& letter = GlyphNode(rng_.Pick(kLetters));
      children[rng_.Below(count)] = &letter;
      break;
    }
    case Flavor::General: {
      children = Children(depth, Flavor::Alnum);
      Object& odd = rng_.Chance(50) || Exhausted(depth) ? GlyphNode(OtherCharacter()) : Node(depth);
      children.insert(children.begin() + rng_.Below(static_cast<int>(children.size()) + 1), &odd);
      break;
    }
    case Flavor::Numbers: {
      const int runs = 1 + rng_.Below(3);
      for (int r = 0; r < runs; ++r) {
        if (rng_.Chance(15))
          children.push_back(&GlyphNode(u','));  // a separator before a digit
        AddDigitRun(children, rng_.Pick(kRunLengths));
        AddAfterRun(children, depth);
      }
      break;
    }
    case Flavor::Mixed: {
      const int count = rng_.Below(7);
      for (int i = 0; i < count; ++i) {
        const int roll = rng_.Below(100);
        if (roll < 35) {
          children.push_back(&GlyphNode(OtherCharacter()));
        } else if (roll < 55) {
          AddDigitRun(children, rng_.Pick(kRunLengths));
        } else {
          children.push_back(&Node(depth));
        }
      }
      break;
    }
  }
  return children;
}

// Digits with separators among them (none, one, two in a row, one at the
// end); the last glyph often asks for a list reading.
void Builder::AddDigitRun(std::vector<Object*>& children, int length) {
  std::u16string run;
  for (int i = 0; i < length; ++i)
    run.push_back(Digit());
  if (rng_.Chance(35))
    run.insert(run.begin() + 1 + rng_.Below(length), u',');
  if (rng_.Chance(10))
    run.insert(run.begin() + 1 + rng_.Below(static_cast<int>(run.size())), u',');
  if (rng_.Chance(8))
    run.push_back(u',');
  for (std::size_t i = 0; i < run.size(); ++i) {
    const bool last = i + 1 == run.size();
    const std::int32_t readMode = last && rng_.Chance(35) ? 2 : rng_.Pick(kReadModes);
    children.push_back(&tree_.Glyph(run[i], readMode));
  }
}

void Builder::AddAfterRun(std::vector<Object*>& children, int depth) {
  const int roll = rng_.Below(100);
  if (roll < 30) {
    children.push_back(&GlyphNode(OtherCharacter()));
  } else if (roll < 55 && !Exhausted(depth)) {
    children.push_back(rng_.Chance(60) ? &DigitFraction()
                                       : &Structure(CodeOf(Kind::Fraction), depth));
  } else if (roll < 65 && !Exhausted(depth)) {
    children.push_back(&Node(depth));
  }
}

Object& Builder::DigitFraction() {
  Object& numerator = OperandRow(0, Flavor::Digits);
  Object& denominator = OperandRow(0, Flavor::Digits);
  return tree_.Fraction(numerator, denominator);
}

Object& Builder::FractionOperand(int depth) {
  const int roll = rng_.Below(100);
  if (roll < 35)
    return OperandRow(depth, Flavor::Digits);
  if (roll < 43)
    return OperandRow(depth, Flavor::Empty);
  if (roll < 65)
    return OperandRow(depth, Flavor::Alnum);
  if (roll < 90)
    return OperandRow(depth, Flavor::General);
  return OperandRow(depth, Flavor::Mixed);
}

Object& Builder::ExponentRow(int depth) {
  const int roll = rng_.Below(100);
  if (roll < 35)
    return OperandRow(depth, Flavor::Digits);
  if (roll < 45)
    return OperandRow(depth, Flavor::Empty);
  if (roll < 75)
    return OperandRow(depth, Flavor::Numbers);
  return OperandRow(depth, Flavor::Mixed);
}

Object& Builder::IndexRow(int depth) {
  const int roll = rng_.Below(100);
  if (roll < 40)
    return OperandRow(depth, Flavor::Digits);
  if (roll < 50)
    return OperandRow(depth, Flavor::Empty);
  if (roll < 70)
    return OperandRow(depth, Flavor::Alnum);
  if (roll < 80)
    return OperandRow(depth, Flavor::Numbers);
  return OperandRow(depth, Flavor::Mixed);
}

Object& Builder::Letter() {
  const char16_t character = rng_.Chance(70) ? rng_.Pick(kLetters) : OtherCharacter();
  const std::int32_t kind = rng_.Pick(kLetterKinds);
  if (kind == kGlyph)
    return GlyphNode(character);
  Object& letter = tree_.Raw(kind, "letter");
  letter.SetWord16(off::kGlyph, character);
  letter.SetInt(off::kReadMode, 0);
  return letter;
}

// One host object read two ways: as a row (speech) and with the bracket
// layout (ordering); the two views touch different bytes.
Object& Builder::Argument(int depth) {
  Object& argument = OperandRow(depth);
  Object& content = OperandRow(depth);
  argument.SetPointer(off::kBracketContent, content.address());
  return argument;
}

Object& Builder::PowerLayout(int depth) {
  Object& exponent = OperandRow(depth);
  return WithPointers(tree_.Raw(rng_.Pick(kPowerKinds), "power-operand"),
                      {{off::kPowerExponent, &exponent}});
}

Object& Builder::BracketLayout(int depth) {
  Object& content = OperandRow(depth);
  return WithPointers(tree_.Raw(rng_.Pick(kBracketKinds), "bracket-operand"),
                      {{off::kBracketContent, &content}});
}

Object& Builder::RowListLayout(int depth) {
  std::vector<Object*> rows;
  const int count = rng_.Below(4);
  for (int i = 0; i < count; ++i)
    rows.push_back(&OperandRow(depth));
  Object& list = tree_.Raw(rng_.Pick(kRowListKinds), "rowlist-operand");
  SetChildren(list, rows);
  return list;
}

Object& Builder::Grid(int depth, bool table, std::int32_t rows, std::int32_t columns,
                      const std::vector<Object*>& cells) {
  (void)depth;
  const host::GridFields& fields = table ? host::kTableGrid : host::kCellGrid;
  Object& grid = tree_.Grid(table ? rng_.Pick(kTableKinds) : host::CodeOf(host::Kind::CellGrid),
                            fields, table ? "table" : "grid", rows, columns, cells);
  for (std::size_t field : {fields.cells, fields.rowEdgeOrders, fields.columnEdgeOrders}) {
    const void* array = grid.Pointer(field);
    formula_.arrayLabelAt[array] = tree_.LabelAt(array);
  }
  return grid;
}

Object& Builder::RandomGrid(int depth, bool table) {
  const std::int32_t rows = rng_.Pick(kGridSizes);
  const std::int32_t columns = rng_.Pick(kGridSizes);
  std::vector<Object*> cells;
  for (int i = 0; i < std::max(rows, 0) * std::max(columns, 0); ++i) {
    cells.push_back(rng_.Chance(25) ? nullptr : &Node(depth));
  }
  return Grid(depth, table, rows, columns, cells);
}

Object& Builder::Node(int depth) {
  if (Exhausted(depth) || rng_.Chance(25))
    return GlyphNode(OtherCharacter());
  if (rng_.Chance(6))
    return tree_.Raw(rng_.Pick(kOutsideCodes));
  const std::int32_t code =
      rng_.Chance(50) ? CodeOf(rng_.Pick(kSpeechKinds)) : rng_.Below(host::kLastKnownKindCode + 1);
  return Structure(code, depth);
}

// Operands first, each in a statement of its own, then the structure that
// holds them: the order in which one call's arguments are evaluated is the
// compiler's, and a seed must build the same tree with every compiler.
Object& Builder::Structure(std::int32_t code, int depth) {
  const host::KindCodes* known = host::KindOfCode(code);
  if (known == nullptr)
    return tree_.Raw(code);  // a gap of the table: no fields
  const int inner = depth + 1;
  switch (known->kind) {
    case Kind::Bracket:
      return tree_.Bracket(OperandRow(inner));
    case Kind::Fraction: {
      Object& numerator = FractionOperand(inner);
      Object& denominator = FractionOperand(inner);
      return tree_.Fraction(numerator, denominator);
    }
    case Kind::Container:
      return tree_.Container(OperandRow(inner));
    case Kind::RowList: {
      std::vector<Object*> rows;
      for (int i = rng_.Below(4); i > 0; --i)
        rows.push_back(&OperandRow(inner));
      Object& rowList = tree_.Raw(Kind::RowList, "rowlist");
      SetChildren(rowList, rows);
      return rowList;
    }
    case Kind::Root: {
      Object& radicand = OperandRow(inner);
      Object& index = IndexRow(inner);
      return tree_.Root(radicand, index);
    }
    case Kind::Power:
      return tree_.Power(ExponentRow(inner));
    case Kind::SquareRoot:
      return tree_.SquareRoot(OperandRow(inner));
    case Kind::Row:
      return MakeRow(kRow, Children(inner, RandomFlavor()));
    case Kind::Glyph:
      return GlyphNode(OtherCharacter());
    case Kind::RowListHolder: {
      Object& rowList = RowListLayout(inner);
      return WithPointers(tree_.Raw(code), {{off::kRowListHolderRowList, &rowList}});
    }
    case Kind::CompactRowListHolder: {
      Object& rowList = RowListLayout(inner);
      return WithPointers(tree_.Raw(code), {{off::kCompactRowListHolderRowList, &rowList}});
    }
    case Kind::PrimedApplication: {
      Object& letter = Letter();
      std::vector<Object*> marks;
      for (int i = rng_.Below(4); i > 0; --i)
        marks.push_back(&GlyphNode(u'\''));
      Object& primes = MakeRow(rng_.Pick(kRowKinds), marks);
      Object& argument = Argument(inner);
      return tree_.PrimedApplication(letter, primes, argument);
    }
    case Kind::Application: {
      Object& letter = Letter();
      Object& argument = Argument(inner);
      return tree_.Application(letter, argument);
    }
    case Kind::OperandPair: {
      Object& first = Node(inner);
      Object& second = Node(inner);
      return WithPointers(tree_.Raw(code),
                          {{off::kOperandPairFirst, &first}, {off::kOperandPairSecond, &second}});
    }
    case Kind::RowWrapper: {
      Object& row = OperandRow(inner);
      return WithPointers(tree_.Raw(code), {{off::kRowWrapperRow, &row}});
    }
    case Kind::SilentBracket: {
      Object& content = OperandRow(inner);
      return WithPointers(tree_.Raw(code), {{off::kSilentBracketContent, &content}});
    }
    case Kind::PowerRowBracket: {
      Object& power = PowerLayout(inner);
      Object& row = OperandRow(inner);
      Object& bracket = BracketLayout(inner);
      return WithPointers(tree_.Raw(code), {{off::kPowerRowBracketPower, &power},
                                            {off::kPowerRowBracketRow, &row},
                                            {off::kPowerRowBracketBracket, &bracket}});
    }
    case Kind::PowerBracket: {
      Object& power = PowerLayout(inner);
      Object& bracket = BracketLayout(inner);
      return WithPointers(tree_.Raw(code), {{off::kPowerBracketPower, &power},
                                            {off::kPowerBracketBracket, &bracket}});
    }
    case Kind::PowerRow: {
      Object& power = PowerLayout(inner);
      Object& row = OperandRow(inner);
      return WithPointers(tree_.Raw(code),
                          {{off::kPowerRowPower, &power}, {off::kPowerRowRow, &row}});
    }
    case Kind::HighRowPair: {
      Object& first = OperandRow(inner);
      Object& second = OperandRow(inner);
      return WithPointers(tree_.Raw(code),
                          {{off::kHighRowPairFirst, &first}, {off::kHighRowPairSecond, &second}});
    }
    case Kind::CellGrid:
      return RandomGrid(inner, false);
    case Kind::RowTriple: {
      Object& first = OperandRow(inner);
      Object& second = OperandRow(inner);
      Object& third = OperandRow(inner);
      return WithPointers(tree_.Raw(code), {{off::kRowTripleFirst, &first},
                                            {off::kRowTripleSecond, &second},
                                            {off::kRowTripleThird, &third}});
    }
    case Kind::RowPair: {
      Object& first = OperandRow(inner);
      Object& second = OperandRow(inner);
      return WithPointers(tree_.Raw(code),
                          {{off::kRowPairFirst, &first}, {off::kRowPairSecond, &second}});
    }
  }
  throw std::logic_error("no builder for kind " + std::to_string(code));
}

void IndexObjects(Formula& formula) {
  for (const auto& object : formula.tree.objects()) {
    formula.objectAt[object->address()] = object.get();
  }
}

// One level of a deep chain around `row` (a row holding `children`). As in
// Builder::Structure, the operands are made before their structure, one
// statement each.
Object& WrapDeep(Builder& builder, host::Tree& tree, std::int32_t code, Object& row,
                 const std::vector<Object*>& children) {
  auto small = [&]() -> Object& { return builder.MakeRow(kRow, {&builder.GlyphNode(u'2')}); };
  auto with = [&](Object& node,
                  std::initializer_list<std::pair<std::size_t, Object*>> fields) -> Object& {
    for (const auto& [offset, target] : fields)
      node.SetPointer(offset, target->address());
    return node;
  };
  auto power = [&](Object& exponent) -> Object& {
    return with(tree.Raw(Kind::Power, "power-operand"), {{off::kPowerExponent, &exponent}});
  };
  auto bracket = [&](Object& content) -> Object& {
    return with(tree.Raw(Kind::Bracket, "bracket-operand"), {{off::kBracketContent, &content}});
  };
  const host::KindCodes* known = host::KindOfCode(code);
  if (known == nullptr)
    throw std::logic_error("no deep chain through code " + std::to_string(code));
  switch (known->kind) {
    case Kind::Fraction:  // a structure in the numerator: the general reading walks it
      return tree.Fraction(row, small());
    case Kind::Root:
      return tree.Root(row, small());
    case Kind::Power:
      return tree.Power(row);
    case Kind::Bracket:
      return tree.Bracket(row);
    case Kind::SquareRoot:
      return tree.SquareRoot(row);
    case Kind::Container:
      return tree.Container(row);
    case Kind::RowList: {
      Object& list = tree.Raw(Kind::RowList, "rowlist");
      tree.SetItems(list, {&small(), &row});
      return list;
    }
    case Kind::PrimedApplication:
    case Kind::Application: {
      // The argument's row view holds the chain for speech; its bracket view
      // leads to the same children for ordering.
      Object& argument = builder.MakeRow(kFarAbove, children);
      argument.SetPointer(off::kBracketContent, row.address());
      Object& letter = builder.GlyphNode(u'f');
      if (known->kind == Kind::Application)
        return tree.Application(letter, argument);
      Object& primes = builder.MakeRow(kRow, {&builder.GlyphNode(u'\'')});
      return tree.PrimedApplication(letter, primes, argument);
    }
    case Kind::OperandPair: {
      Object& second = small();
      return with(tree.Raw(code),
                  {{off::kOperandPairFirst, &row}, {off::kOperandPairSecond, &second}});
    }
    case Kind::RowWrapper:
      return with(tree.Raw(code), {{off::kRowWrapperRow, &row}});
    case Kind::SilentBracket:
      return with(tree.Raw(code), {{off::kSilentBracketContent, &row}});
    case Kind::PowerRowBracket: {
      Object& powerOperand = power(row);
      Object& second = small();
      Object& content = small();
      Object& bracketOperand = bracket(content);
      return with(tree.Raw(code), {{off::kPowerRowBracketPower, &powerOperand},
                                   {off::kPowerRowBracketRow, &second},
                                   {off::kPowerRowBracketBracket, &bracketOperand}});
    }
    case Kind::PowerBracket: {
      Object& powerOperand = power(row);
      Object& content = small();
      Object& bracketOperand = bracket(content);
      return with(tree.Raw(code), {{off::kPowerBracketPower, &powerOperand},
                                   {off::kPowerBracketBracket, &bracketOperand}});
    }
    case Kind::PowerRow: {
      Object& powerOperand = power(row);
      Object& second = small();
      return with(tree.Raw(code),
                  {{off::kPowerRowPower, &powerOperand}, {off::kPowerRowRow, &second}});
    }
    case Kind::HighRowPair: {
      Object& second = small();
      return with(tree.Raw(code),
                  {{off::kHighRowPairFirst, &row}, {off::kHighRowPairSecond, &second}});
    }
    case Kind::CellGrid:
      return builder.Grid(0, false, 1, 1, {&row});
    case Kind::RowTriple: {
      Object& first = small();
      Object& third = small();
      return with(tree.Raw(code), {{off::kRowTripleFirst, &first},
                                   {off::kRowTripleSecond, &row},
                                   {off::kRowTripleThird, &third}});
    }
    case Kind::RowPair: {
      Object& first = small();
      return with(tree.Raw(code), {{off::kRowPairFirst, &first}, {off::kRowPairSecond, &row}});
    }
    case Kind::RowListHolder:
    case Kind::CompactRowListHolder: {  // a row list at 60
      Object& list = tree.Raw(Kind::RowList, "rowlist-operand");
      tree.SetItems(list, {&row});
      const std::size_t field = known->kind == Kind::RowListHolder
                                    ? off::kRowListHolderRowList
                                    : off::kCompactRowListHolderRowList;
      return with(tree.Raw(code), {{field, &list}});
    }
    case Kind::Row:
    case Kind::Glyph:
      break;
  }
  throw std::logic_error("no deep chain through kind " + std::to_string(code));
}

}  // namespace

std::uint64_t Rng::Next() {
  // SplitMix64.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Rng::Below(int bound) {
  return static_cast<int>(Next() % static_cast<std::uint64_t>(bound));
}

std::string Formula::LabelAt(const void* address) const {
  auto object = objectAt.find(address);
  if (object != objectAt.end())
    return object->second->label();
  auto array = arrayLabelAt.find(address);
  if (array != arrayLabelAt.end())
    return array->second;
  throw std::logic_error("no test object at this address");
}

const host::Object& Formula::At(const void* address) const {
  auto object = objectAt.find(address);
  if (object == objectAt.end())
    throw std::logic_error("no test object at this address");
  return *object->second;
}

std::size_t Formula::Bytes() const {
  std::size_t bytes = 0;
  for (const auto& [label, memory] : tree.Take().memory)
    bytes += memory.size();
  return bytes;
}

std::vector<const host::Object*> ItemsOf(const Formula& formula, const host::Object& row) {
  std::vector<const host::Object*> items;
  const std::int32_t count = row.Int(off::kRowItemCount);
  const auto* pointers = static_cast<const std::uint8_t*>(row.Pointer(off::kRowItems));
  for (std::int32_t i = 0; i < count; ++i) {
    const void* child;
    std::memcpy(&child, pointers + 4 * i, sizeof child);
    items.push_back(&formula.At(child));
  }
  return items;
}

void Generate(std::uint64_t seed, const Limits& limits, Formula& formula) {
  Builder builder(seed, limits, formula);
  formula.top = &builder.TopRow();
  IndexObjects(formula);
}

void GenerateDeep(std::uint64_t seed, int depth, const std::vector<std::int32_t>& kinds,
                  Formula& formula) {
  Builder builder(seed, Limits{}, formula);
  Rng& rng = builder.rng();
  std::vector<Object*> children{&builder.GlyphNode(u'x')};
  Object* row = &builder.MakeRow(kRow, children);
  for (int level = 0; level < depth; ++level) {
    const std::int32_t code = kinds[rng.Below(static_cast<int>(kinds.size()))];
    Object& structure = WrapDeep(builder, formula.tree, code, *row, children);
    children = {&builder.GlyphNode(u'a'), &structure, &builder.GlyphNode(u'+')};
    row = &builder.MakeRow(kRow, children);
  }
  formula.top = row;
  IndexObjects(formula);
}

void GenerateTableRow(std::uint64_t seed, Formula& formula) {
  Builder builder(seed, Limits{}, formula);
  std::vector<Object*> items{&builder.RandomGrid(1, true)};
  for (int i = builder.rng().Below(3); i > 0; --i)
    items.push_back(&builder.Node(1));
  formula.top = &builder.MakeRow(builder.rng().Pick(kRowKinds), items);
  IndexObjects(formula);
}

void GenerateGraphRow(std::uint64_t seed, Formula& formula) {
  Builder builder(seed, Limits{}, formula);
  std::vector<Object*> items;
  for (int i = 1 + builder.rng().Below(3); i > 0; --i)
    items.push_back(&builder.Node(1));
  formula.top = &builder.MakeRow(builder.rng().Pick(kRowKinds), items);
  IndexObjects(formula);
}

void GenerateCommentEntries(std::uint64_t seed, Formula& formula, std::vector<void*>& entries) {
  constexpr std::int32_t kWholeMarks[] = {5, 1, -3, 100, host::kCanaryWord};
  Builder builder(seed, Limits{}, formula);
  Rng& rng = builder.rng();
  std::vector<Object*> rows;  // entries with the row layout
  for (int i = rng.Below(7); i > 0; --i) {
    // Now and then an entry comes again: the test reads the order that the
    // entry holds when it is reached, which this call may have written.
    if (!rows.empty() && rng.Chance(20)) {
      entries.push_back(rows[rng.Below(static_cast<int>(rows.size()))]->address());
      continue;
    }
    const bool whole = rng.Chance(50);
    const bool row = !whole || rng.Chance(30);
    Object& entry = row ? builder.OperandRow(1) : builder.Node(1);
    entry.SetInt(off::kOrder, whole ? rng.Pick(kWholeMarks) : 0);
    if (row)
      rows.push_back(&entry);
    entries.push_back(entry.address());
  }
  IndexObjects(formula);
}

}  // namespace reliability
