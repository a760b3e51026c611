// A formula as the host's formula editor holds it: a tree of elements, each
// of one of the host's kinds, before it is laid out in the host's bytes.
//
// Both input syntaxes build this tree: the LaTeX-like one (latex_parser.h,
// see docs/speak.md, "Syntax") and MathML (mathml/mathml.h, see
// docs/mathml.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/kinds.h"

namespace speak {

// The host's kinds that the reader builds, their codes taken from the host's
// list by name: a switch over them names every one.
enum class Kind : std::int32_t {
  Bracket = host::CodeOf(host::Kind::Bracket),
  Fraction = host::CodeOf(host::Kind::Fraction),
  Root = host::CodeOf(host::Kind::Root),
  Power = host::CodeOf(host::Kind::Power),
  SquareRoot = host::CodeOf(host::Kind::SquareRoot),
  Row = host::CodeOf(host::Kind::Row),
  Glyph = host::CodeOf(host::Kind::Glyph),
  PrimedApplication = host::CodeOf(host::Kind::PrimedApplication),
  Application = host::CodeOf(host::Kind::Application),
};

// The kind's code, as the host's object answers it.
constexpr std::int32_t CodeOf(Kind kind) {
  return static_cast<std::int32_t>(kind);
}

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

// The structure of a tree in a compact text form, for messages and tests:
// glyphs as their character (readMode 2 adds "~"), rows as [..], structures
// as name(operand,operand).
std::u16string Outline(const Element& element);

}  // namespace speak
