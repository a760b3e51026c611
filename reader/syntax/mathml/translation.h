// What the parts of the MathML translation share: the state of one <math>
// element's translation, and the pieces its rows are put together from.
// Internal to the MathML front end.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"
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
  DecimalMark decimal;  // Point or Comma: the document's decimal mark
  bool decimalGuessed;  // `decimal` is a guess, and the numbers read under it are listed
  std::vector<GuessedNumber>& guessed;
  NestingDepth depth;

  std::size_t OffsetOf(const char* text) const { return static_cast<std::size_t>(text - base); }

  // A construct without a host element, written at `offset`: refused with
  // the fault `refusal` (and its details), or under `lenient` left out and
  // listed as `name`.
  void LeaveOut(std::string name, std::size_t offset, FaultCode refusal,
                std::initializer_list<std::string_view> details = {});
};

// What a MathML element gives to the row it stands in, before the row is
// put together: elements, the function-application and invisible-times
// marks, and the stretchy parentheses that pair into a bracket.
struct Piece {
  enum class Type { Element, ApplyMark, TimesMark, OpenFence, CloseFence };
  Type type = Type::Element;
  Element element;            // Element; the fences keep their glyph here
  bool wholeLetter = false;   // a glyph that is an <mi> of one letter
  std::size_t primes = 0;     // a letter with primes (msup of the letter)
  std::size_t offset = 0;     // where it was written
  bool isPrimeGlyph = false;  // a prime written as an operator of its own
  bool decimalMark = false;   // the decimal comma of an <mn>
};

using Pieces = std::vector<Piece>;

Piece ElementPiece(Element element, std::size_t offset);

// A row being put together from its pieces: its items, and for each whether
// it is the decimal comma of an <mn> (any other comma glyph separates
// numbers) and where it was written.
struct AssembledRow {
  Element row;
  std::vector<bool> decimalMarks;
  std::vector<std::size_t> offsets;
  bool enclosed = false;  // the content of a bracket or of a function's argument

  void Add(Element element, bool decimalMark = false, std::size_t offset = 0) {
    row.items.push_back(std::move(element));
    decimalMarks.push_back(decimalMark);
    offsets.push_back(offset);
  }
};

// The elements.cpp part: the <math> element's XML walked into pieces, and
// each row put together.
Element TranslateMath(const pugi::xml_node& math, Translation& translation);

// The tokens.cpp part: token text and attributes.

// Characters a token drops: XML white space and the spaces that typesetting
// puts between digit groups or words, and the invisible operators (U+2061
// function application and U+2062 invisible times are kept as marks, see
// Piece).
bool IsDroppedInToken(char16_t c);
// A glyph as written, appended to `out`: refused for a character no formula
// holds; mapped through the host's signs; a character the module has no
// words for is refused, or left out under `lenient` (false: nothing
// appended).
bool AppendGlyph(char16_t c, std::size_t offset, Pieces& out, Translation& translation);
// An attribute's value with its references resolved, or `fallback`.
std::u16string AttributeText(const pugi::xml_node& node, const char* name, const char16_t* fallback,
                             const Translation& translation);
// A token's pieces: a glyph per character, U+2061 and U+2062 as marks,
// stretchy parentheses of an <mo> as fences, the marks of an <mn> by what
// they are (numbers.cpp); an <mi> of one letter is whole.
void TokenPieces(const pugi::xml_node& token, std::string_view name, Pieces& out,
                 Translation& translation);
// The text of an <mn> without the characters a token drops, through the
// host's signs; empty when a reference in it is faulty (the translation
// reports that).
std::u16string NumberText(const pugi::xml_node& number);

// The numbers.cpp part: the marks in numbers, and the numbers of a row.

// What a "," or "." in an <mn> is.
enum class MarkRole {
  Decimal,    // the decimal point: the host's decimal comma
  Grouping,   // between digit groups: dropped
  Separator,  // between numbers (1,2,3 in one <mn>): a comma glyph
  Literal,    // a point kept as written (1.2.3)
};

struct NumberMarks {
  std::vector<MarkRole> roles;  // one per code unit of the text; only marks have a role
  bool ambiguous = false;       // one mark with three digits after it: the document's mark decides
};

// The roles of the marks of an <mn>'s text under the document's decimal
// mark (Point or Comma).
NumberMarks ReadMarks(std::u16string_view text, DecimalMark decimal);

// Counts into `guess` what the <mn> elements of one <math> show of the
// document's decimal mark, and takes the mark that the counts so far show:
// the one more numbers show, the point when they show none or as many of
// each.
void CountDecimalMarks(const pugi::xml_node& math, DecimalGuess& guess);

// The runs of digit and comma glyphs of a row, which the module reads each
// as one number: where commas separate whole numbers, the run is the host's
// list of whole numbers; where a separated number has decimals, the
// separators become ";" as in a list of decimals written with the decimal
// comma. Thousands written as tokens of their own (<mn>10</mn><mo>,</mo>
// <mn>000</mn>) are one number in a document that writes its decimals with
// a point, unless the run is all a bracket holds, as a pair or an interval
// is. Returns the row.
Element ReadNumberRuns(AssembledRow& row, Translation& translation);

// The fences.cpp part: a row from pieces[begin, end): stretchy parentheses
// that pair become brackets, a letter and a parenthesised argument a
// function (TakeApplication), and its numbers are read (ReadNumberRuns).
// `enclosed`: the row is a bracket's content or a function's argument.
Element AssembleRow(Pieces& pieces, std::size_t begin, std::size_t end, Translation& translation,
                    bool enclosed = false);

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
// A letter of its own at `i`: a function when an argument in parentheses
// follows it (after its primes), and U+2061 is written, or the letter is f,
// g or h, or it has primes; otherwise a glyph. Appends it to `out` and
// returns the index after what it took.
std::size_t TakeApplication(RowPieces& row, std::size_t i, AssembledRow& out,
                            Translation& translation);
// Primes that belong to no function: the host has no element for them.
void LeavePrimesOut(const Piece& piece, Translation& translation);

}  // namespace speak
