// What the parts of the MathML translation share: the state of one <math>
// element's translation, and the pieces its rows are put together from.
// Internal to the MathML front end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "reader/syntax/element.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/syntax/mathml/places.h"
#include "reader/syntax/nesting.h"

namespace speak {

// XML's white space: space, tab, line feed, carriage return.
constexpr bool IsXmlSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// An element's name without its namespace prefix: "math" for <m:math>.
std::string_view LocalName(const pugi::xml_node& node);

// Where a node was written: an element's "<", a text's first byte.
std::size_t NodeOffset(const pugi::xml_node& node);

// One <math> element being translated.
struct Translation {
  const char* base;  // the document, parsed in place: a pointer into it is an offset
  bool lenient;
  std::vector<DroppedConstruct>& dropped;
  const DocumentPlaces& places;
  NestingDepth depth;

  std::size_t OffsetOf(const char* text) const { return static_cast<std::size_t>(text - base); }

  // A construct without a host element, written at `offset`: refused with
  // `refusal`, or under `lenient` left out and listed as `name`.
  void LeaveOut(std::string name, std::size_t offset, const std::string& refusal);
};

// What a MathML element gives to the row it stands in, before the row is
// put together: elements, the function-application mark, and the stretchy
// parentheses that pair into a bracket.
struct Piece {
  enum class Type { Element, ApplyMark, OpenFence, CloseFence };
  Type type = Type::Element;
  Element element;            // Element; the fences keep their glyph here
  bool wholeLetter = false;   // a glyph that is an <mi> of one letter
  std::size_t primes = 0;     // a letter with primes (msup of the letter)
  std::size_t offset = 0;     // where it was written
  bool isPrimeGlyph = false;  // a prime written as an operator of its own
};

using Pieces = std::vector<Piece>;

Piece ElementPiece(Element element, std::size_t offset);

// The elements.cpp part: the <math> element's XML walked into pieces, and
// each row put together.
Element TranslateMath(const pugi::xml_node& math, Translation& translation);

// The tokens.cpp part: token text and attributes.

// Characters a token drops: XML white space and the spaces that typesetting
// puts between digit groups or words, and the invisible operators (U+2061
// function application is kept as a mark, see Piece).
bool IsDroppedInToken(char16_t c);
// A glyph as written: refused for a character no formula holds, mapped
// through the host's signs.
Piece GlyphPiece(char16_t c, std::size_t offset);
// An attribute's value with its references resolved, or `fallback`.
std::u16string AttributeText(const pugi::xml_node& node, const char* name, const char16_t* fallback,
                             const Translation& translation);
// A token's pieces: a glyph per character, U+2061 as a mark, stretchy
// parentheses of an <mo> as fences; an <mi> of one letter is whole.
void TokenPieces(const pugi::xml_node& token, std::string_view name, Pieces& out,
                 Translation& translation);

// The fences.cpp part: a row from pieces[begin, end): stretchy parentheses
// that pair become brackets, a letter, U+2061 and a parenthesised argument a
// function (TakeApplication).
Element AssembleRow(Pieces& pieces, std::size_t begin, std::size_t end, Translation& translation);

constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

// The pieces of a row being put together, [begin, end), and for each
// opening fence among them the index of its closing one (else kNoMatch).
struct RowPieces {
  Pieces& pieces;
  std::size_t begin;
  std::size_t end;
  std::vector<std::size_t> matches;

  std::size_t MatchOf(std::size_t i) const { return matches[i - begin]; }
};

// The applications.cpp part: primes and function applications.

// How many primes a character writes (0 when it is no prime).
std::size_t PrimeCount(char16_t c);
// How many primes an exponent writes when it is nothing but primes, else 0.
std::size_t PrimesOf(const Pieces& exponent);
// A letter of its own at `i`: with primes, U+2061 and an argument in
// parentheses it is a function; otherwise a glyph. Appends it to `row` and
// returns the index after what it took.
std::size_t TakeApplication(RowPieces& row, std::size_t i, Element& out, Translation& translation);
// Primes that belong to no function: the host has no element for them.
void LeavePrimesOut(const Piece& piece, Translation& translation);

}  // namespace speak
