#include "reader/syntax/latex_parser.h"

#include <optional>
#include <utility>

#include "common/characters.h"
#include "reader/syntax/characters.h"
#include "reader/syntax/glyph_table.h"
#include "reader/syntax/nesting.h"
#include "reader/syntax/syntax_fault.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// Plain space and tab separate; "~" is LaTeX's space. A line break ends a
// formula, so it is refused inside one (see CharacterRefusal).
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'~';
}
bool IsPrime(char16_t c) {
  return c == u'\'' || c == u'\u2032';
}

// A character typed as the host's sign it stands for, unless that sign has
// a meaning of its own in this syntax (a command, a group, an exponent, a
// space, a prime, a refused character): the look-alike stays as written,
// so that the formula written back reads the same.
char16_t TypedSign(char16_t c) {
  constexpr std::u16string_view kSyntaxCharacters = u"\\{}^_~'\u2032%#$&";
  const char16_t sign = HostSign(c);
  return kSyntaxCharacters.find(sign) == std::u16string_view::npos ? sign : c;
}

bool IsDigitGlyph(const Element& element) {
  return element.kind == Kind::Glyph && langmod::IsAsciiDigit(element.glyph);
}

bool IsDigitOrComma(const Element& element) {
  return element.kind == Kind::Glyph &&
         (langmod::IsAsciiDigit(element.glyph) || element.glyph == u',');
}

// Calls visit(start, end) for each run of digit and comma glyphs of a row
// that starts with a digit, as the module collects a number.
template <class Visit>
void ForEachDigitRun(const std::vector<Element>& items, Visit visit) {
  for (std::size_t start = 0; start < items.size(); ++start) {
    if (!IsDigitGlyph(items[start]))
      continue;
    std::size_t end = start + 1;
    while (end < items.size() && IsDigitOrComma(items[end]))
      ++end;
    visit(start, end);
    start = end - 1;
  }
}

// The faults of an operand of ^, \frac or \sqrt: none written, or a
// command that makes more than one glyph without braces.
struct OperandFaults {
  FaultCode missing;
  FaultCode unbraced;
};
constexpr OperandFaults kExponent{FaultCode::MissingExponent, FaultCode::UnbracedExponent};
constexpr OperandFaults kNumerator{FaultCode::MissingNumerator, FaultCode::UnbracedNumerator};
constexpr OperandFaults kDenominator{FaultCode::MissingDenominator, FaultCode::UnbracedDenominator};
constexpr OperandFaults kRadicand{FaultCode::MissingRadicand, FaultCode::UnbracedRadicand};
constexpr OperandFaults kStyleArgument{FaultCode::MissingStyleArgument,
                                       FaultCode::UnbracedStyleArgument};

// What ends the row being parsed.
enum class RowEnd {
  Input,     // the end of the input
  Brace,     // "}"
  Bracket,   // "]" (a root's index)
  Right,     // "\right)"
  Argument,  // the ")" that matches a function argument's "("
};

class Parser {
 public:
  Parser(std::u16string_view input, bool lenient, std::vector<LeftOutCharacter>& leftOut)
      : input_(input), lenient_(lenient), leftOut_(leftOut) {}

  // The top row is level 0 of the nesting; every row inside it is a level.
  Element Formula() {
    Element row = RowUntil(RowEnd::Input, 0);
    row.source = {0, input_.size()};
    return row;
  }

 private:
  // A row inside a structure, a group or an argument, opened at `opened`.
  Element Row(RowEnd end, std::size_t opened) {
    const NestingLevel level(depth_, opened);
    return RowUntil(end, opened);
  }

  // Parses a row up to its end; the end token itself is left for the caller.
  Element RowUntil(RowEnd end, std::size_t opened) {
    Element row;
    row.source.begin = position_;
    RowState state;
    while (true) {
      SkipSpaces();
      if (AtEnd()) {
        if (end != RowEnd::Input)
          Fail(opened, MissingEnd(end));
        break;
      }
      if (EndsRow(end, state))
        break;
      ParseElement(row, state);
    }
    row.source.end = position_;
    PairsTypedWithASpace(row);
    CheckListRuns(row);
    return row;
  }

  struct RowState {
    int openParentheses = 0;  // plain "(" glyphs still open in this row
    bool powerLast = false;   // the last element written was an exponent
  };

  // The fault of a row whose end never comes (the input's end always does).
  static FaultCode MissingEnd(RowEnd end) {
    switch (end) {
      case RowEnd::Bracket:
        return FaultCode::UnclosedBracket;
      case RowEnd::Right:
        return FaultCode::UnclosedLeft;
      case RowEnd::Argument:
        return FaultCode::UnclosedArgument;
      default:
        return FaultCode::UnclosedBrace;
    }
  }

  bool EndsRow(RowEnd end, const RowState& state) {
    const char16_t c = Peek();
    if (c == u'}') {
      if (end == RowEnd::Brace)
        return true;
      Fail(position_, FaultCode::UnopenedBrace);
    }
    if (c == u']' && end == RowEnd::Bracket)
      return true;
    if (c == u')' && end == RowEnd::Argument && state.openParentheses == 0)
      return true;
    if (PeekCommand() == u"right") {
      if (end == RowEnd::Right)
        return true;
      Fail(position_, FaultCode::UnopenedRight);
    }
    return false;
  }

  void ParseElement(Element& row, RowState& state) {
    const std::size_t start = position_;
    const char16_t c = Peek();
    if (c == u'{') {
      Group(row, state);
    } else if (c == u'^') {
      Append(row, state, Power(state));
    } else if (c == u'\\') {
      Command(row, state);
    } else if (IsPrime(c)) {
      Fail(start, FaultCode::PrimeWithoutFunction);
    } else if (SuperscriptOf(c) != 0) {
      Append(row, state, SuperscriptPower(state));
    } else {
      const std::optional<char16_t> typed = TakeCharacter();
      if (!typed)
        return;
      Element glyph = GlyphAt(*typed, start);
      if (c == u'(')
        ++state.openParentheses;
      if (c == u')' && state.openParentheses > 0)
        --state.openParentheses;
      AppendGlyphOrApplication(row, state, std::move(glyph));
    }
  }

  // The character at the current place, taken: the glyph it writes (a
  // styled letter or digit as the letter or digit, any other through the
  // host's signs), or nothing for one without words left out.
  std::optional<char16_t> TakeCharacter() {
    const std::size_t start = position_;
    if (const char16_t styled = StyledCharacterAt(input_, position_)) {
      position_ += 2;
      return WithWords(TypedSign(styled), start);
    }
    const char16_t c = Peek();
    CheckPlainCharacter(start, c);
    ++position_;
    return WithWords(TypedSign(c), start);
  }

  // A glyph that no recording says is refused, or left out under lenient.
  std::optional<char16_t> WithWords(char16_t glyph, std::size_t at) {
    if (HasWords(glyph))
      return glyph;
    const std::string codePoint = CodePointName(glyph);
    if (!lenient_)
      Fail(at, FaultCode::NoWords, {Utf8(std::u16string(1, glyph)), codePoint});
    leftOut_.push_back({codePoint, at});
    return std::nullopt;
  }

  // x², 10⁻³: superscript characters typed for an exponent, the power of
  // the characters they stand for.
  Element SuperscriptPower(const RowState& state) {
    const std::size_t start = position_;
    if (state.powerLast)
      Fail(start, FaultCode::DoubleExponent);
    Element exponent;
    exponent.source.begin = start;
    while (!AtEnd() && SuperscriptOf(Peek()) != 0) {
      const std::size_t at = position_++;
      exponent.items.push_back(GlyphAt(SuperscriptOf(input_[at]), at));
    }
    exponent.source.end = position_;
    Element power = PowerOf(std::move(exponent));
    power.source = {start, position_};
    return power;
  }

  static void CheckPlainCharacter(std::size_t at, char16_t c) {
    if (c == u'_')
      Fail(at, FaultCode::Subscript);
    if (c == u'#' || c == u'$' || c == u'%' || c == u'&')
      Fail(at, FaultCode::SpecialCharacter, {std::string(1, static_cast<char>(c))});
    if (const char* refusal = CharacterRefusal(c))
      Fail(at, FaultCode::RefusedCharacter, {refusal});
  }

  Element GlyphAt(char16_t c, std::size_t start) {
    Element glyph = GlyphOf(c);
    glyph.source = {start, position_};
    return glyph;
  }

  // A letter written directly before "(" (or before primes and "(") names a
  // function applied to an argument.
  void AppendGlyphOrApplication(Element& row, RowState& state, Element glyph) {
    if (IsFunctionLetter(glyph.glyph) && !AtEnd() && (Peek() == u'(' || IsPrime(Peek()))) {
      Append(row, state, Application(std::move(glyph)));
    } else {
      Append(row, state, std::move(glyph));
    }
  }

  Element Application(Element letter) {
    const std::size_t start = letter.source.begin;
    Element primes;
    primes.source.begin = position_;
    while (!AtEnd() && IsPrime(Peek())) {
      const std::size_t at = position_;
      const char16_t c = Peek();
      ++position_;
      primes.items.push_back(GlyphAt(c, at));
    }
    primes.source.end = position_;
    if (AtEnd() || Peek() != u'(') {
      Fail(position_, FaultCode::PrimesWithoutArgument);
    }
    Element argument = Argument();

    Element application;
    application.kind = primes.items.empty() ? Kind::Application : Kind::PrimedApplication;
    application.operands.push_back(std::move(letter));
    if (!primes.items.empty())
      application.operands.push_back(std::move(primes));
    application.operands.push_back(std::move(argument));
    application.source = {start, position_};
    return application;
  }

  // "(" row ")" as the host's argument object: a bracket of its content row.
  Element Argument() {
    const std::size_t opened = position_;
    ++position_;
    Element content = Row(RowEnd::Argument, opened);
    Element argument = BracketOf(std::move(content));
    argument.open = {opened, opened + 1};
    argument.close = {position_, position_ + 1};
    ++position_;
    argument.source = {opened, position_};
    return argument;
  }

  // Braces group without making an element: their content joins the row.
  void Group(Element& row, RowState& state) {
    const std::size_t opened = position_;
    ++position_;
    Element inner = Row(RowEnd::Brace, opened);
    ++position_;
    for (Element& item : inner.items)
      row.items.push_back(std::move(item));
    state.powerLast = false;  // {x^2}^3 is the power of a group
  }

  // "^2", or "^\circ" for the degree sign after its base.
  Element Power(const RowState& state) {
    const std::size_t start = position_;
    if (state.powerLast)
      Fail(start, FaultCode::DoubleExponent);
    ++position_;
    Element exponent = Operand(kExponent);
    if (exponent.items.size() == 1 && exponent.items[0].kind == Kind::Glyph &&
        IsDegreeExponent(exponent.items[0].glyph)) {
      return GlyphAt(kDegreeSign, start);
    }
    Element power = PowerOf(std::move(exponent));
    power.source = {start, position_};
    return power;
  }

  // An operand of ^, \frac or \sqrt: a {group} or a single character or
  // command that makes one glyph.
  Element Operand(const OperandFaults& faults) {
    SkipSpaces();
    if (AtEnd())
      Fail(position_, faults.missing);
    const std::size_t start = position_;
    if (Peek() == u'{') {
      ++position_;
      Element row = Row(RowEnd::Brace, start);
      ++position_;
      row.source = {start + 1, position_ - 1};
      return row;
    }
    if (Peek() == u'\\') {
      const std::u16string name = PeekCommand();
      const std::optional<char16_t> glyph = GlyphCommand(name);
      if (!glyph)
        Fail(start, faults.unbraced);
      position_ += 1 + name.size();
      Element row = RowOf({GlyphAt(*glyph, start)});
      row.source = {start, position_};
      return row;
    }
    const char16_t c = Peek();
    if (c == u'}' || c == u'^' || IsPrime(c))
      Fail(start, faults.missing);
    const std::optional<char16_t> typed = TakeCharacter();
    Element row = typed ? RowOf({GlyphAt(*typed, start)}) : RowOf({});
    row.source = {start, position_};
    return row;
  }

  void Command(Element& row, RowState& state) {
    const std::size_t start = position_;
    const std::u16string name = PeekCommand();
    if (name.empty())
      Fail(start, FaultCode::LoneBackslash);
    position_ += 1 + name.size();
    if (IsSpacingCommand(name))
      return;
    if (const std::optional<char16_t> glyph = GlyphCommand(name)) {
      Element element = GlyphOf(*glyph);
      element.source = {start, position_};
      AppendGlyphOrApplication(row, state, std::move(element));
      return;
    }
    if (name == u"not") {
      AppendGlyphOrApplication(row, state, Negated(start));
    } else if (const StyleCommandEntry* style = StyleCommand(name)) {
      Styled(row, state, *style);
    } else if (IsOperatorName(name)) {
      OperatorName(row, state, name, start);
    } else if (name == u"frac" || name == u"dfrac" || name == u"tfrac") {
      Append(row, state, Fraction(start));
    } else if (name == u"sqrt") {
      Append(row, state, SquareRootOrRoot(start));
    } else if (name == u"left") {
      Append(row, state, Bracket(start));
    } else if (name == u"list") {
      List(row, state, start);
    } else {
      Fail(start, FaultCode::UnknownCommand, {Utf8(name)});
    }
  }

  // "\not\in", "\not=": the negated sign.
  Element Negated(std::size_t start) {
    SkipSpaces();
    std::optional<char16_t> sign;
    std::size_t end = position_;
    if (!AtEnd() && Peek() == u'\\') {
      const std::u16string name = PeekCommand();
      sign = GlyphCommand(name);
      end += 1 + name.size();
    } else if (!AtEnd()) {
      sign = TypedSign(Peek());
      end += 1;
    }
    const std::optional<char16_t> negated = sign ? Negation(*sign) : std::nullopt;
    if (!negated)
      Fail(position_, FaultCode::NegationWithoutSign);
    position_ = end;
    return GlyphAt(*negated, start);
  }

  // "\sin": the letters of the name, as typed; the last, like a typed
  // letter, names a function when "(" or primes follow directly.
  void OperatorName(Element& row, RowState& state, std::u16string_view name, std::size_t start) {
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
      Append(row, state, GlyphAt(name[i], start));
    AppendGlyphOrApplication(row, state, GlyphAt(name.back(), start));
  }

  // "\mathbb{R}", "\mathrm{d}": what is styled joins the row as a group
  // does, a double-struck capital of a number set as that set's sign.
  void Styled(Element& row, RowState& state, const StyleCommandEntry& style) {
    Element styled = Operand(kStyleArgument);
    for (Element& item : styled.items) {
      if (style.doubleStruck && item.kind == Kind::Glyph)
        item.glyph = DoubleStruck(item.glyph);
      row.items.push_back(std::move(item));
    }
    state.powerLast = false;
  }

  Element Fraction(std::size_t start) {
    Element numerator = Operand(kNumerator);
    Element denominator = Operand(kDenominator);
    Element fraction = FractionOf(std::move(numerator), std::move(denominator));
    fraction.source = {start, position_};
    return fraction;
  }

  Element SquareRootOrRoot(std::size_t start) {
    SkipSpaces();
    if (!AtEnd() && Peek() == u'[') {
      const std::size_t opened = position_;
      ++position_;
      Element index = Row(RowEnd::Bracket, opened);
      ++position_;
      Element radicand = Operand(kRadicand);
      Element root = RootOf(std::move(radicand), std::move(index));
      root.source = {start, position_};
      return root;
    }
    Element root = SquareRootOf(Operand(kRadicand));
    root.source = {start, position_};
    return root;
  }

  Element Bracket(std::size_t start) {
    SkipSpaces();
    if (AtEnd() || Peek() != u'(')
      Fail(position_, FaultCode::LeftWithoutParenthesis);
    ++position_;
    const std::size_t openEnd = position_;
    Element content = Row(RowEnd::Right, start);
    const std::size_t closeStart = position_;
    position_ += 1 + std::u16string_view(u"right").size();
    SkipSpaces();
    if (AtEnd() || Peek() != u')')
      Fail(position_, FaultCode::RightWithoutParenthesis);
    ++position_;
    Element bracket = BracketOf(std::move(content));
    bracket.open = {start, openEnd};
    bracket.close = {closeStart, position_};
    bracket.source = {start, position_};
    return bracket;
  }

  // "\list{1,5,7}": the glyphs join the row; the last one is marked so that
  // the run is read as a list of whole numbers.
  void List(Element& row, RowState& state, std::size_t start) {
    SkipSpaces();
    if (AtEnd() || Peek() != u'{')
      Fail(position_, FaultCode::ListWithoutBraces);
    const std::size_t opened = position_;
    ++position_;
    std::vector<Element> glyphs;
    while (true) {
      SkipSpaces();
      if (AtEnd())
        Fail(opened, FaultCode::UnclosedBrace);
      const char16_t c = Peek();
      if (c == u'}')
        break;
      if (!langmod::IsAsciiDigit(c) && c != u',')
        Fail(position_, FaultCode::NonDigitInList);
      if (glyphs.empty() && c == u',')
        Fail(position_, FaultCode::ListStartsWithComma);
      const std::size_t at = position_++;
      glyphs.push_back(GlyphAt(c, at));
    }
    if (glyphs.empty())
      Fail(opened, FaultCode::EmptyList);
    ++position_;
    glyphs.back().readMode = kListReadMode;
    for (Element& glyph : glyphs)
      Append(row, state, std::move(glyph));
    lists_.push_back({start, position_});
  }

  void Append(Element& row, RowState& state, Element element) {
    state.powerLast = element.kind == Kind::Power;
    row.items.push_back(std::move(element));
  }

  // "(12, 18)", "[2, 5)", "N(0, 1)": two whole numbers that a comma and a
  // space part, as LaTeX sets a pair, are a list: the module would read
  // their run as one decimal (doce coma uno ocho), a decimal comma being
  // written without a space (3,5 or 3{,}5). A run of more commas is no
  // decimal, and the module says its commas, as a set is dictated (uno
  // coma dos coma tres): it is left as it is.
  void PairsTypedWithASpace(Element& row) const {
    std::vector<Element>& items = row.items;
    ForEachDigitRun(items, [&](std::size_t start, std::size_t end) {
      if (IsPairTypedWithASpace(items, start, end))
        items[end - 1].readMode = kListReadMode;
    });
  }

  bool IsPairTypedWithASpace(const std::vector<Element>& items, std::size_t start,
                             std::size_t end) const {
    std::size_t comma = end;
    for (std::size_t i = start + 1; i < end; ++i) {
      if (IsDigitGlyph(items[i]))
        continue;
      if (comma != end)
        return false;
      comma = i;
    }
    if (comma == end || comma + 1 == end || ListAround(items[comma]) != nullptr)
      return false;
    const std::size_t after = items[comma].source.end;
    return after < input_.size() && IsSpace(input_[after]);
  }

  // The module reads a run of digit and comma glyphs as one number, so a
  // \list must be a run of its own: no digit or comma may touch it.
  void CheckListRuns(const Element& row) const {
    ForEachDigitRun(row.items, [&](std::size_t start, std::size_t end) {
      CheckRunIsWhole(row.items, start, end);
    });
  }

  void CheckRunIsWhole(const std::vector<Element>& items, std::size_t start,
                       std::size_t end) const {
    const Span* list = nullptr;
    for (std::size_t i = start; i < end && list == nullptr; ++i)
      list = ListAround(items[i]);
    if (list == nullptr)
      return;
    for (std::size_t i = start; i < end; ++i) {
      if (ListAround(items[i]) != list) {
        Fail(items[i].source.begin, FaultCode::JoinsList);
      }
    }
  }

  const Span* ListAround(const Element& glyph) const {
    for (const Span& list : lists_) {
      if (glyph.source.begin >= list.begin && glyph.source.end <= list.end)
        return &list;
    }
    return nullptr;
  }

  // The name of the command at the current "\": letters, or one other
  // character ("\," "\;" "\ "). Empty at the end of the input.
  std::u16string PeekCommand() const {
    if (AtEnd() || Peek() != u'\\')
      return {};
    std::size_t end = position_ + 1;
    if (end >= input_.size())
      return {};
    if (!langmod::IsAsciiLetter(input_[end]))
      return std::u16string(1, input_[end]);
    while (end < input_.size() && langmod::IsAsciiLetter(input_[end]))
      ++end;
    return std::u16string(input_.substr(position_ + 1, end - position_ - 1));
  }

  void SkipSpaces() {
    while (!AtEnd() && IsSpace(Peek()))
      ++position_;
  }
  bool AtEnd() const { return position_ >= input_.size(); }
  char16_t Peek() const { return input_[position_]; }

  std::u16string_view input_;
  bool lenient_;
  std::vector<LeftOutCharacter>& leftOut_;
  std::size_t position_ = 0;
  NestingDepth depth_;
  std::vector<Span> lists_;  // where each \list was written
};

}  // namespace

ParseResult ParseFormula(std::u16string_view input, bool lenient) {
  ParseResult result;
  try {
    result.formula = Parser(input, lenient, result.leftOut).Formula();
    result.ok = true;
  } catch (Fault& fault) {
    fault.place.inText = true;
    result.fault = std::move(fault);
  }
  return result;
}

}  // namespace speak
