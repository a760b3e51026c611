// A formula as the host's formula editor holds it: a tree of elements, each
// with the host's kind code, before it is laid out in the host's bytes.
//
// The linear input syntax (LaTeX-like) is parsed into this tree; see the
// README's "Reading formulas aloud" for the grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace speak {

// The host's kind codes of the elements that the reader builds.
enum class Kind : std::int32_t {
  Bracket = 0,
  Fraction = 1,
  Root = 5,
  Power = 7,
  SquareRoot = 8,
  Row = 9,
  Glyph = 10,
  PrimedApplication = 13,
  Application = 14,
};

// The glyph setting that marks the last glyph of a run as a list of numbers.
constexpr std::int32_t kListReadMode = 2;

// A stretch of the input in UTF-16 code units, [begin, end).
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Indexes into Element::operands, by kind.
namespace operand {
constexpr std::size_t kNumerator = 0, kDenominator = 1;  // Fraction
constexpr std::size_t kRadicand = 0, kIndex = 1;         // Root; SquareRoot has only the radicand
constexpr std::size_t kExponent = 0;                     // Power
constexpr std::size_t kContent = 0;                      // Bracket
constexpr std::size_t kLetter = 0;                       // Application, PrimedApplication
constexpr std::size_t kArgument = 1;                     // Application
constexpr std::size_t kPrimes = 1, kPrimedArgument = 2;  // PrimedApplication
}  // namespace operand

// One element. Rows hold `items`; structured kinds hold `operands` in the
// order of the indexes above. The argument of a function application is a
// Bracket whose content is the argument row (the host's argument object
// answers both to the row view and to the bracket layout).
struct Element {
  Kind kind = Kind::Row;
  char16_t glyph = 0;         // Glyph only
  std::int32_t readMode = 0;  // Glyph only
  std::vector<Element> items;
  std::vector<Element> operands;
  Span source;       // where the element was written
  Span open, close;  // Bracket: the opening and the closing token

  bool operator==(const Element& other) const;
  bool operator!=(const Element& other) const { return !(*this == other); }
};

// Builders for elements written by program (probes, tests). Spans stay empty.
Element GlyphOf(char16_t character, std::int32_t readMode = 0);
Element RowOf(std::vector<Element> items);
Element GlyphRowOf(std::u16string_view characters);
Element FractionOf(Element numerator, Element denominator);
Element RootOf(Element radicand, Element index);
Element SquareRootOf(Element radicand);
Element PowerOf(Element exponent);
Element BracketOf(Element content);
Element ApplicationOf(char16_t letter, Element argument);
Element PrimedApplicationOf(char16_t letter, std::size_t primes, Element argument);

// A fault in the input: where it is (UTF-16 code units) and what it is.
struct ParseError {
  std::size_t offset = 0;
  std::string message;  // UTF-8
};

struct ParseResult {
  bool ok = false;
  Element formula;  // the top row when ok
  ParseError error;
};

ParseResult ParseFormula(std::u16string_view input);

// The deepest nesting the reader builds: rows inside structures, braces and
// function arguments (in MathML, elements inside elements). The module
// recurses once per level on the host's thread; on a host's 1 MiB stack it
// reads about 4,000 levels of its dearest kind (tests/reliability's deep
// formulas) and is checked at three quarters of that, so the reader stops
// well below, and its own recursion stays small on its own stack.
constexpr std::size_t kMaxNesting = 2000;

// Letters that may name a function: Latin (with accents) and Greek.
bool IsFunctionLetter(char16_t c);

// Why a character can stand in no formula (a control character, an
// invisible one, a private-use one, ...), or nullptr when it may. Both
// input syntaxes use it; spaces and syntax characters are their own rules.
const char* CharacterRefusal(char16_t c);

// The structure of a tree in a compact text form, for messages and tests:
// glyphs as their character (readMode 2 adds "~"), rows as [..], structures
// as name(operand,operand).
std::u16string Outline(const Element& element);

}  // namespace speak
