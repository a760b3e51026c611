#include "tests/tutorlang/property/formula_oracle.h"

#include <algorithm>
#include <cstring>

#include "tests/tutorlang/property/reference_numbers.h"

namespace reliability {

namespace {

using host::CodeOf;
using host::Kind;
using host::Object;
using host::SlotName;
namespace off = host::offsets;

struct Sign {
  char16_t character;
  const char16_t* clip;
};
const Sign kSigns[] = {
    {u'=', u"Znaki\\equal"},   {u'>', u"Znaki\\bol"},       {u'<', u"Znaki\\men"},
    {u'\u2260', u"Znaki\\nr"}, {u'\u2265', u"Znaki\\bolr"}, {u'\u2264', u"Znaki\\menr"},
    {u'+', u"Znaki\\pl"},      {u'-', u"Znaki\\mi"},        {u'*', u"Znaki\\mu"},
    {u':', u"Znaki\\di"},      {u'(', u"Znaki\\skobk1"},    {u')', u"Znaki\\skobk3"},
};

constexpr std::int32_t kGlyphKind = CodeOf(Kind::Glyph);
constexpr std::int32_t kFractionKind = CodeOf(Kind::Fraction);

// The kind that answers `object`'s code, or nullptr for a code no kind
// answers (both dispatchers skip such an object).
const host::KindCodes* KnownKind(const Object& object) {
  return host::KindOfCode(object.kind());
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsLatin(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
char16_t GlyphOf(const Object& glyph) {
  return glyph.Word16(off::kGlyph);
}

// A character that a lone glyph speaks by its letter clip, the decimal
// separator excepted.
bool IsLetterGlyph(char16_t c) {
  if (IsDigit(c) || c == u'!' || c == u',')
    return false;
  return std::none_of(std::begin(kSigns), std::end(kSigns),
                      [c](const Sign& sign) { return sign.character == c; });
}

// The length of the last significant piece of a number read as an ordinal:
// the lowest non-zero digit and the zeros behind it, with a "1" in front
// of a last digit; all of it when there is no non-zero digit.
std::size_t OrdinalTailLength(const std::u16string& digits) {
  std::size_t start = digits.size();
  while (start > 0 && digits[start - 1] == u'0')
    --start;
  if (start == 0)
    return digits.size();
  --start;  // the lowest non-zero digit
  if (start == digits.size() - 1 && start > 0 && digits[start - 1] == u'1')
    --start;
  return digits.size() - start;
}

std::u16string LetterClip(char16_t c) {
  return std::u16string(u"Bukvi\\") + c + u"_b";
}

class SpeechModel {
 public:
  explicit SpeechModel(const Formula& formula) : formula_(formula) {}
  PredictedSpeech result;

  void Walk(const Object& row) {
    const std::vector<const Object*> items = ItemsOf(formula_, row);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Object& child = *items[i];
      const host::KindCodes* known = KnownKind(child);
      if (known == nullptr)
        continue;
      switch (known->kind) {
        case Kind::Bracket:
          Store(child, SlotName::Open, u"Znaki\\skobk1");
          Store(child, SlotName::Close, u"Znaki\\skobk3");
          Walk(Operand(child, off::kBracketContent));
          break;
        case Kind::Fraction:
          Fraction(child);
          break;
        case Kind::Container:
          Walk(Operand(child, off::kContainerBody));
          break;
        case Kind::RowList:
          for (const Object* each : ItemsOf(formula_, child))
            Walk(*each);
          break;
        case Kind::Root:
          Root(child);
          break;
        case Kind::Power:
          Power(child);
          break;
        case Kind::SquareRoot:
          Store(child, SlotName::Own, u"Znaki\\koren2,Znaki\\iz");
          Walk(Operand(child, off::kSquareRootRadicand));
          break;
        case Kind::Glyph:
          i = Glyph(items, i);
          break;
        case Kind::PrimedApplication: {
          const Object& primes = Operand(child, off::kPrimedApplicationPrimes);
          Store(Operand(child, off::kPrimedApplicationLetter), SlotName::Own,
                LetterClip(GlyphOf(Operand(child, off::kPrimedApplicationLetter))));
          Store(primes, SlotName::Own,
                primes.Int(off::kRowItemCount) == 1 ? u"Znaki\\strih,Znaki\\ot"
                                                    : u"Znaki\\strih2,Znaki\\ot");
          Walk(Operand(child, off::kPrimedApplicationArgument));
          break;
        }
        case Kind::Application: {
          const Object& letter = Operand(child, off::kApplicationLetter);
          Store(letter, SlotName::Own, LetterClip(GlyphOf(letter)) + u",Znaki\\ot");
          Walk(Operand(child, off::kApplicationArgument));
          break;
        }
        default:  // the other kinds say nothing, and the walk does not enter them
          break;
      }
    }
  }

 private:
  const Object& Operand(const Object& node, std::size_t offset) const {
    return formula_.At(node.Pointer(offset));
  }
  void Store(const Object& node, SlotName slot, const std::u16string& text) {
    result.texts[{&node, slot}] = text;
  }

  // Reads the glyph at `i`, a whole digit run when it is a digit; returns
  // the position of the last child read.
  std::size_t Glyph(const std::vector<const Object*>& items, std::size_t i) {
    const char16_t c = GlyphOf(*items[i]);
    if (IsDigit(c))
      return DigitRun(items, i);
    if (c == u'!')
      return i;
    for (const Sign& sign : kSigns) {
      if (sign.character == c) {
        Store(*items[i], SlotName::Own, sign.clip);
        return i;
      }
    }
    Store(*items[i], SlotName::Own, LetterClip(c));
    return i;
  }

  std::size_t DigitRun(const std::vector<const Object*>& items, std::size_t i) {
    std::u16string run(1, GlyphOf(*items[i]));
    const Object* last = items[i];
    std::size_t j = i + 1;
    while (j < items.size() && items[j]->kind() == kGlyphKind &&
           (IsDigit(GlyphOf(*items[j])) || GlyphOf(*items[j]) == u',')) {
      run.push_back(GlyphOf(*items[j]));
      last = items[j++];
    }
    const bool wholeNumber = run.find(u',') == std::u16string::npos;
    if (wholeNumber && j < items.size() && items[j]->kind() == kFractionKind &&
        IsDigitFraction(*items[j])) {
      Store(*last, SlotName::Own, reference::Join(reference::Cardinal(run)));
    } else if (last->Int(off::kReadMode) == 2) {
      Store(*last, SlotName::Own, reference::NumberList(run));
    } else {
      Store(*last, SlotName::Own, reference::Number(run));
    }
    return j - 1;
  }

  bool IsDigitRow(const Object& row) const {
    const std::vector<const Object*> items = ItemsOf(formula_, row);
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const Object* child) {
      return child->kind() == kGlyphKind && IsDigit(GlyphOf(*child));
    });
  }
  bool IsDigitFraction(const Object& fraction) const {
    return IsDigitRow(Operand(fraction, off::kFractionNumerator)) &&
           IsDigitRow(Operand(fraction, off::kFractionDenominator));
  }
  // Glyph characters of a row, other children passed over.
  std::u16string Characters(const Object& row) const {
    std::u16string text;
    for (const Object* child : ItemsOf(formula_, row)) {
      if (child->kind() == kGlyphKind)
        text.push_back(GlyphOf(*child));
    }
    return text;
  }

  void Fraction(const Object& fraction) {
    const Object& numerator = Operand(fraction, off::kFractionNumerator);
    const Object& denominator = Operand(fraction, off::kFractionDenominator);
    bool digitsOnly = true, alphanumeric = true;
    for (const Object* row : {&numerator, &denominator}) {
      for (const Object* child : ItemsOf(formula_, *row)) {
        const bool glyph = child->kind() == kGlyphKind;
        const char16_t c = glyph ? GlyphOf(*child) : 0;
        digitsOnly = digitsOnly && glyph && IsDigit(c);
        alphanumeric = alphanumeric && glyph && (IsDigit(c) || IsLatin(c));
      }
    }
    const bool longTail = digitsOnly && OrdinalTailLength(Characters(denominator)) > 3;
    if (!alphanumeric || longTail) {
      Walk(numerator);
      Walk(denominator);
      Store(fraction, SlotName::Own, u"Znaki\\drob");
      Store(numerator, SlotName::Own, u"Znaki\\chisl");
      Store(denominator, SlotName::Own, u"Znaki\\znamen");
    } else if (!digitsOnly) {
      Walk(numerator);
      Walk(denominator);
      result.positions[{numerator.label(), off::kOrder}] = 0;
      result.positions[{fraction.label(), off::kFractionOwnOrder}] = 1;
      Store(fraction, SlotName::Own, u"Znaki\\di");
    } else {
      Store(numerator, SlotName::Own, reference::Join(reference::Cardinal(Characters(numerator))));
      Store(denominator, SlotName::Own,
            reference::Join(reference::Ordinal(Characters(denominator))));
    }
  }

  // A digit row or a single letter is read as an ordinal, a number without
  // an ordinal tail clip or with a decimal separator as a number, anything
  // else is walked behind the root clip.
  void Root(const Object& root) {
    const Object& index = Operand(root, off::kRootIndex);
    const Object& radicand = Operand(root, off::kRootRadicand);
    const std::vector<const Object*> items = ItemsOf(formula_, index);
    const std::u16string text = Characters(index);
    const bool allGlyphs = text.size() == items.size();
    const bool digits =
        !items.empty() && allGlyphs && std::all_of(text.begin(), text.end(), IsDigit);
    const bool decimal =
        !items.empty() && allGlyphs && IsDigit(text[0]) &&
        std::all_of(text.begin(), text.end(), [](char16_t c) { return IsDigit(c) || c == u','; });
    const bool letter = items.size() == 1 && allGlyphs && IsLetterGlyph(text[0]);
    reference::Clips clips;
    bool walked = false;
    if ((digits && OrdinalTailLength(text) <= 3) || letter) {
      clips = reference::Ordinal(text);
    } else if (decimal) {
      clips.push_back(reference::Number(text));
    } else {
      walked = true;
    }
    clips.push_back(u"Znaki\\korenn");
    Store(index, SlotName::Own, reference::Join(clips));
    if (walked)
      Walk(index);
    Store(radicand, SlotName::Own, u"Znaki\\iz");
    Walk(radicand);
  }

  void Power(const Object& power) {
    const Object& exponent = Operand(power, off::kPowerExponent);
    if (IsDigitRow(exponent)) {
      Store(power, SlotName::Own, u"Znaki\\st," + reference::Number(Characters(exponent)));
      return;
    }
    Store(power, SlotName::Own, u"Znaki\\st");
    Walk(exponent);
  }

  const Formula& formula_;
};

class OrderingModel {
 public:
  explicit OrderingModel(const Formula& formula) : formula_(formula) {}
  FieldValues writes;

  void Node(const Object& node) {
    const host::KindCodes* known = KnownKind(node);
    if (known == nullptr)
      return;
    switch (known->kind) {
      case Kind::Bracket:
        Bracket(node);
        break;
      case Kind::Fraction:
        Operands(node, off::kFractionOwnOrder,
                 {off::kFractionNumerator, off::kFractionDenominator});
        break;
      case Kind::Container:
        Operands(node, off::kContainerOwnOrder, {off::kContainerBody});
        break;
      case Kind::RowList:
        RowList(node);
        break;
      case Kind::Root:
        Set(node, off::kRootOwnOrder, 1);
        SetOrder(Operand(node, off::kRootIndex), 0);
        SetOrder(Operand(node, off::kRootRadicand), 2);
        Row(Operand(node, off::kRootIndex));
        Row(Operand(node, off::kRootRadicand));
        break;
      case Kind::Power:
        Power(node);
        break;
      case Kind::SquareRoot:
        Operands(node, off::kSquareRootOwnOrder, {off::kSquareRootRadicand});
        break;
      case Kind::Row:
        Row(node);
        break;
      case Kind::Glyph:
        break;
      case Kind::RowListHolder:
        RowListHolder(node, off::kRowListHolderOwnOrder, off::kRowListHolderRowList);
        break;
      case Kind::CompactRowListHolder:
        RowListHolder(node, off::kCompactRowListHolderOwnOrder, off::kCompactRowListHolderRowList);
        break;
      case Kind::PrimedApplication:
        Set(node, off::kPrimedApplicationOwnOrder, 0);
        SetOrder(Operand(node, off::kPrimedApplicationLetter), 1);
        SetOrder(Operand(node, off::kPrimedApplicationPrimes), 2);
        SetOrder(Operand(node, off::kPrimedApplicationArgument), 3);
        Row(Operand(node, off::kPrimedApplicationPrimes));
        Bracket(Operand(node, off::kPrimedApplicationArgument));
        break;
      case Kind::Application:
        Set(node, off::kApplicationOwnOrder, 0);
        SetOrder(Operand(node, off::kApplicationLetter), 1);
        SetOrder(Operand(node, off::kApplicationArgument), 2);
        Bracket(Operand(node, off::kApplicationArgument));
        break;
      case Kind::OperandPair:
        Set(node, off::kOperandPairOwnOrder, 0);
        SetOrder(Operand(node, off::kOperandPairFirst), 1);
        SetOrder(Operand(node, off::kOperandPairSecond), 2);
        Node(Operand(node, off::kOperandPairFirst));
        Node(Operand(node, off::kOperandPairSecond));
        break;
      case Kind::RowWrapper:
        Row(Operand(node, off::kRowWrapperRow));
        break;
      case Kind::SilentBracket: {
        const Object& content = Operand(node, off::kSilentBracketContent);
        Set(node, off::kSilentBracketOwnOrder, 0);
        Set(node, off::kSilentBracketOpenOrder, 1);
        SetOrder(content, 2);
        Set(node, off::kSilentBracketCloseOrder, 3);
        Row(content);
        break;
      }
      case Kind::PowerRowBracket:
        Set(node, off::kPowerRowBracketOwnOrder, 0);
        SetOrder(Operand(node, off::kPowerRowBracketPower), 1);
        SetOrder(Operand(node, off::kPowerRowBracketRow), 2);
        SetOrder(Operand(node, off::kPowerRowBracketBracket), 3);
        Power(Operand(node, off::kPowerRowBracketPower));
        Row(Operand(node, off::kPowerRowBracketRow));
        Bracket(Operand(node, off::kPowerRowBracketBracket));
        break;
      case Kind::PowerBracket:
        Set(node, off::kPowerBracketOwnOrder, 0);
        SetOrder(Operand(node, off::kPowerBracketPower), 1);
        SetOrder(Operand(node, off::kPowerBracketBracket), 2);
        Power(Operand(node, off::kPowerBracketPower));
        Bracket(Operand(node, off::kPowerBracketBracket));
        break;
      case Kind::PowerRow:
        Set(node, off::kPowerRowOwnOrder, 0);
        SetOrder(Operand(node, off::kPowerRowPower), 1);
        SetOrder(Operand(node, off::kPowerRowRow), 2);
        Power(Operand(node, off::kPowerRowPower));
        Row(Operand(node, off::kPowerRowRow));
        break;
      case Kind::HighRowPair:
        Operands(node, off::kHighRowPairOwnOrder,
                 {off::kHighRowPairFirst, off::kHighRowPairSecond});
        break;
      case Kind::CellGrid:
        Grid(node, host::kCellGrid);
        break;
      case Kind::RowTriple:
        Operands(node, off::kRowTripleOwnOrder,
                 {off::kRowTripleFirst, off::kRowTripleSecond, off::kRowTripleThird});
        break;
      case Kind::RowPair:
        Operands(node, off::kRowPairOwnOrder, {off::kRowPairFirst, off::kRowPairSecond});
        break;
    }
  }

  void Row(const Object& row) {
    Set(row, off::kRowOwnOrder, 0);
    std::int32_t position = 1;
    for (const Object* child : ItemsOf(formula_, row)) {
      SetOrder(*child, position++);
      Node(*child);
    }
  }

  void Grid(const Object& grid, const host::GridFields& fields) {
    const std::int32_t rows = grid.Int(fields.rowCount);
    const std::int32_t columns = grid.Int(fields.columnCount);
    Set(grid, fields.ownOrder, 0);
    const std::string columnEdges = formula_.LabelAt(grid.Pointer(fields.columnEdgeOrders));
    for (std::int32_t k = 0; k < columns + 1; ++k)
      writes[{columnEdges, 4u * k}] = k + 1;
    const std::string rowEdges = formula_.LabelAt(grid.Pointer(fields.rowEdgeOrders));
    for (std::int32_t k = 0; k < rows + 1; ++k)
      writes[{rowEdges, 4u * k}] = columns + 2 + k;
    const auto* cells = static_cast<const std::uint8_t*>(grid.Pointer(fields.cells));
    for (std::int32_t i = 0; i < rows; ++i) {
      for (std::int32_t j = 0; j < columns; ++j) {
        const void* cell;
        std::memcpy(&cell, cells + 4 * (i * columns + j), sizeof cell);
        if (cell == nullptr)
          continue;
        SetOrder(formula_.At(cell), (i + 1) * columns + rows + j + 3);
        Node(formula_.At(cell));
      }
    }
  }

  void Set(const Object& node, std::size_t offset, std::int32_t value) {
    writes[{node.label(), offset}] = value;
  }
  void SetOrder(const Object& node, std::int32_t value) { Set(node, off::kOrder, value); }
  const Object& Operand(const Object& node, std::size_t offset) const {
    return formula_.At(node.Pointer(offset));
  }

 private:
  void RowList(const Object& list) {
    Set(list, off::kRowListOwnOrder, 0);
    std::int32_t position = 1;
    for (const Object* row : ItemsOf(formula_, list)) {
      SetOrder(*row, position++);
      Row(*row);
    }
  }
  void Bracket(const Object& bracket) {
    const Object& content = Operand(bracket, off::kBracketContent);
    Set(bracket, off::kBracketOwnOrder, 0);
    Set(bracket, off::kBracketOpenOrder, 1);
    SetOrder(content, 2);
    Set(bracket, off::kBracketCloseOrder, 3);
    Row(content);
  }
  // A RowListHolder or CompactRowListHolder: its own position, then the row
  // list it holds.
  void RowListHolder(const Object& holder, std::size_t ownOrder, std::size_t rowList) {
    Set(holder, ownOrder, 0);
    SetOrder(Operand(holder, rowList), 1);
    RowList(Operand(holder, rowList));
  }
  void Power(const Object& power) {
    Set(power, off::kPowerOwnOrder, 0);
    SetOrder(Operand(power, off::kPowerExponent), 1);
    Row(Operand(power, off::kPowerExponent));
  }
  // The own position 0, the operand rows 1, 2, ..., then each row in turn.
  void Operands(const Object& node, std::size_t ownOrder, std::initializer_list<std::size_t> rows) {
    Set(node, ownOrder, 0);
    std::int32_t position = 1;
    for (const std::size_t offset : rows)
      SetOrder(Operand(node, offset), position++);
    for (const std::size_t offset : rows)
      Row(Operand(node, offset));
  }

  const Formula& formula_;
};

}  // namespace

PredictedSpeech PredictSpeech(const Formula& formula, const host::Object& row) {
  SpeechModel model(formula);
  model.Walk(row);
  return model.result;
}

FieldValues PredictOrderFormula(const Formula& formula, const host::Object& node) {
  OrderingModel model(formula);
  model.Node(node);
  return model.writes;
}

FieldValues PredictOrderComments(const Formula& formula, const host::Object& row) {
  OrderingModel model(formula);
  model.Set(row, off::kRowOwnOrder, 0);
  std::int32_t position = 1;
  for (const Object* child : ItemsOf(formula, row))
    model.SetOrder(*child, position++);
  return model.writes;
}

FieldValues PredictOrderCommentsArray(const Formula& formula, const std::vector<void*>& entries,
                                      std::int32_t count) {
  OrderingModel model(formula);
  std::int32_t counter = 0;
  for (std::int32_t e = 0; e < count; ++e) {
    const Object& entry = formula.At(entries[e]);
    // The order the entry holds when it is reached: an entry met again may
    // have been numbered by this call already.
    auto written = model.writes.find({entry.label(), off::kOrder});
    const std::int32_t order = written != model.writes.end() ? written->second : entry.order();
    if (order != 0) {
      model.SetOrder(entry, counter++);
      continue;
    }
    for (const Object* item : ItemsOf(formula, entry))
      model.SetOrder(*item, counter++);
  }
  return model.writes;
}

FieldValues PredictOrderTable(const Formula& formula, const host::Object& row) {
  OrderingModel model(formula);
  model.Set(row, off::kRowOwnOrder, 0);
  const Object& table = *ItemsOf(formula, row).front();
  model.SetOrder(table, 1);
  model.Grid(table, host::kTableGrid);
  return model.writes;
}

FieldValues PredictOrderGraph(const Formula& formula, const host::Object& row) {
  OrderingModel model(formula);
  model.Set(row, off::kRowOwnOrder, 0);
  model.SetOrder(*ItemsOf(formula, row).front(), 1);
  return model.writes;
}

std::vector<std::string> Lines(const Texts& texts) {
  std::vector<std::string> lines;
  for (const auto& [key, text] : texts) {
    lines.push_back(key.first->label() + host::SlotSuffix(key.second) + "=" + host::Narrow(text));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace reliability
