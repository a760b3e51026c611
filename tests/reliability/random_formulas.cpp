#include "random_formulas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace reliability {

namespace {

using host::Object;
namespace off = host::offsets;

// Codes the host may answer that no table of the module knows.
constexpr std::int32_t kOutsideCodes[] = {-1, 46, 1000, INT32_MIN, INT32_MAX, 255, -46};
// Kinds that an operand used through a fixed layout answers: mostly its own,
// sometimes a misleading one, since the module must not ask.
constexpr std::int32_t kRowKinds[] = {9, 9, 9, 9, 9, 1000, 4, -1, 10, 46};
constexpr std::int32_t kPowerKinds[] = {7, 7, 1000, 4, -1, 10};
constexpr std::int32_t kBracketKinds[] = {0, 0, 1000, 4, -1, 10};
constexpr std::int32_t kRowListKinds[] = {3, 3, 1000, 4, -1, 9};
constexpr std::int32_t kLetterKinds[] = {10, 10, 10, 1000};
constexpr std::int32_t kTableKinds[] = {1000, 43, -1, 4};
// The kinds that speak or lead to speech, drawn more often.
constexpr int kSpeechKinds[] = {0, 1, 1, 2, 3, 5, 7, 7, 8, 13, 14};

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
    return MakeRow(host::CodeOf(host::Kind::Row), children);
  }

  Object& Node(int depth);
  Object& Structure(int code, int depth);
  Object& OperandRow(int depth, Flavor flavor) {
    return MakeRow(rng_.Pick(kRowKinds), Children(depth, flavor));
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
      children[rng_.Below(count)] = &GlyphNode(rng_.Pick(kLetters));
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
    children.push_back(rng_.Chance(60) ? &DigitFraction() : &Structure(1, depth));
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
  if (kind == host::CodeOf(host::Kind::Glyph))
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
  const int code = rng_.Chance(50) ? rng_.Pick(kSpeechKinds) : rng_.Below(46);
  return Structure(code, depth);
}

Object& Builder::Structure(int code, int depth) {
  const int inner = depth + 1;
  switch (code) {
    case 0:
      return tree_.Bracket(OperandRow(inner));
    case 1: {
      Object& numerator = FractionOperand(inner);
      Object& denominator = FractionOperand(inner);
      return tree_.Fraction(numerator, denominator);
    }
    case 2:
      return tree_.Container(OperandRow(inner));
    case 3: {
      std::vector<Object*> rows;
      for (int i = rng_.Below(4); i > 0; --i)
        rows.push_back(&OperandRow(inner));
      Object& rowList = tree_.Raw(3, "rowlist");
      SetChildren(rowList, rows);
      return rowList;
    }
    case 5: {
      Object& radicand = OperandRow(inner);
      Object& index = IndexRow(inner);
      return tree_.Root(radicand, index);
    }
    case 7:
      return tree_.Power(ExponentRow(inner));
    case 8:
      return tree_.SquareRoot(OperandRow(inner));
    case 9:
      return MakeRow(host::CodeOf(host::Kind::Row), Children(inner, RandomFlavor()));
    case 10:
      return GlyphNode(OtherCharacter());
    case 11:
    case 12:
      return WithPointers(tree_.Raw(code), {{off::kRowListHolderRowList, &RowListLayout(inner)}});
    case 13: {
      Object& letter = Letter();
      std::vector<Object*> marks;
      for (int i = rng_.Below(4); i > 0; --i)
        marks.push_back(&GlyphNode(u'\''));
      Object& primes = MakeRow(rng_.Pick(kRowKinds), marks);
      Object& argument = Argument(inner);
      return tree_.PrimedApplication(letter, primes, argument);
    }
    case 14: {
      Object& letter = Letter();
      Object& argument = Argument(inner);
      return tree_.Application(letter, argument);
    }
    case 18: {
      Object& first = Node(inner);
      Object& second = Node(inner);
      return WithPointers(tree_.Raw(18),
                          {{off::kOperandPairFirst, &first}, {off::kOperandPairSecond, &second}});
    }
    case 20:
      return WithPointers(tree_.Raw(20), {{off::kRowWrapperRow, &OperandRow(inner)}});
    case 25:
      return WithPointers(tree_.Raw(25), {{off::kSilentBracketContent, &OperandRow(inner)}});
    case 27: {
      Object& power = PowerLayout(inner);
      Object& row = OperandRow(inner);
      Object& bracket = BracketLayout(inner);
      return WithPointers(tree_.Raw(27), {{off::kPowerRowBracketPower, &power},
                                          {off::kPowerRowBracketRow, &row},
                                          {off::kPowerRowBracketBracket, &bracket}});
    }
    case 28:
    case 29: {
      Object& power = PowerLayout(inner);
      Object& bracket = BracketLayout(inner);
      return WithPointers(tree_.Raw(code), {{off::kPowerBracketPower, &power},
                                            {off::kPowerBracketBracket, &bracket}});
    }
    case 42: {
      Object& first = OperandRow(inner);
      Object& second = OperandRow(inner);
      return WithPointers(tree_.Raw(42),
                          {{off::kHighRowPairFirst, &first}, {off::kHighRowPairSecond, &second}});
    }
    case 43:
      return RandomGrid(inner, false);
    case 44: {
      Object& first = OperandRow(inner);
      Object& second = OperandRow(inner);
      Object& third = OperandRow(inner);
      return WithPointers(tree_.Raw(44), {{off::kRowTripleFirst, &first},
                                          {off::kRowTripleSecond, &second},
                                          {off::kRowTripleThird, &third}});
    }
    case 45: {
      Object& first = OperandRow(inner);
      Object& second = OperandRow(inner);
      return WithPointers(tree_.Raw(45),
                          {{off::kRowPairFirst, &first}, {off::kRowPairSecond, &second}});
    }
    default:
      if (code >= 30 && code <= 41) {
        Object& power = PowerLayout(inner);
        Object& row = OperandRow(inner);
        return WithPointers(tree_.Raw(code),
                            {{off::kPowerRowPower, &power}, {off::kPowerRowRow, &row}});
      }
      return tree_.Raw(code);  // 4, 6, 15 to 17, 19, 21 to 24, 26: no fields
  }
}

void IndexObjects(Formula& formula) {
  for (const auto& object : formula.tree.objects()) {
    formula.objectAt[object->address()] = object.get();
  }
}

// One level of a deep chain around `row` (a kind-9 row holding `children`).
Object& WrapDeep(Builder& builder, host::Tree& tree, int code, Object& row,
                 const std::vector<Object*>& children) {
  auto small = [&]() -> Object& { return builder.MakeRow(9, {&builder.GlyphNode(u'2')}); };
  auto with = [&](Object& node,
                  std::initializer_list<std::pair<std::size_t, Object*>> fields) -> Object& {
    for (const auto& [offset, target] : fields)
      node.SetPointer(offset, target->address());
    return node;
  };
  auto power = [&](Object& exponent) -> Object& {
    return with(tree.Raw(7, "power-operand"), {{off::kPowerExponent, &exponent}});
  };
  auto bracket = [&](Object& content) -> Object& {
    return with(tree.Raw(0, "bracket-operand"), {{off::kBracketContent, &content}});
  };
  switch (code) {
    case 1:  // a structure in the numerator: the general reading walks it
      return tree.Fraction(row, small());
    case 5:
      return tree.Root(row, small());
    case 7:
      return tree.Power(row);
    case 0:
      return tree.Bracket(row);
    case 8:
      return tree.SquareRoot(row);
    case 2:
      return tree.Container(row);
    case 3: {
      Object& list = tree.Raw(3, "rowlist");
      tree.SetItems(list, {&small(), &row});
      return list;
    }
    case 13:
    case 14: {
      // The argument's row view holds the chain for speech; its bracket view
      // leads to the same children for ordering.
      Object& argument = builder.MakeRow(1000, children);
      argument.SetPointer(off::kBracketContent, row.address());
      Object& letter = builder.GlyphNode(u'f');
      if (code == 14)
        return tree.Application(letter, argument);
      return tree.PrimedApplication(letter, builder.MakeRow(9, {&builder.GlyphNode(u'\'')}),
                                    argument);
    }
    case 18:
      return with(tree.Raw(18),
                  {{off::kOperandPairFirst, &row}, {off::kOperandPairSecond, &small()}});
    case 20:
      return with(tree.Raw(20), {{off::kRowWrapperRow, &row}});
    case 25:
      return with(tree.Raw(25), {{off::kSilentBracketContent, &row}});
    case 27:
      return with(tree.Raw(27), {{off::kPowerRowBracketPower, &power(row)},
                                 {off::kPowerRowBracketRow, &small()},
                                 {off::kPowerRowBracketBracket, &bracket(small())}});
    case 28:
      return with(tree.Raw(28), {{off::kPowerBracketPower, &power(row)},
                                 {off::kPowerBracketBracket, &bracket(small())}});
    case 33:
      return with(tree.Raw(33),
                  {{off::kPowerRowPower, &power(row)}, {off::kPowerRowRow, &small()}});
    case 42:
      return with(tree.Raw(42),
                  {{off::kHighRowPairFirst, &row}, {off::kHighRowPairSecond, &small()}});
    case 43:
      return builder.Grid(0, false, 1, 1, {&row});
    case 44:
      return with(tree.Raw(44), {{off::kRowTripleFirst, &small()},
                                 {off::kRowTripleSecond, &row},
                                 {off::kRowTripleThird, &small()}});
    case 45:
      return with(tree.Raw(45), {{off::kRowPairFirst, &small()}, {off::kRowPairSecond, &row}});
    default: {  // 11: a row list at 60
      Object& list = tree.Raw(3, "rowlist-operand");
      tree.SetItems(list, {&row});
      return with(tree.Raw(code), {{off::kRowListHolderRowList, &list}});
    }
  }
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

void GenerateDeep(std::uint64_t seed, int depth, const std::vector<int>& kinds, Formula& formula) {
  Builder builder(seed, Limits{}, formula);
  Rng& rng = builder.rng();
  std::vector<Object*> children{&builder.GlyphNode(u'x')};
  Object* row = &builder.MakeRow(9, children);
  for (int level = 0; level < depth; ++level) {
    const int code = kinds[rng.Below(static_cast<int>(kinds.size()))];
    Object& structure = WrapDeep(builder, formula.tree, code, *row, children);
    children = {&builder.GlyphNode(u'a'), &structure, &builder.GlyphNode(u'+')};
    row = &builder.MakeRow(9, children);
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
