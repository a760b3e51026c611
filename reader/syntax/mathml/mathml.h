// Presentation MathML onto the host's element tree, the same tree that the
// LaTeX-like syntax builds (see the README's "MathML" for the mapping).
//
// The XML is parsed by pugixml, in place, without DTD processing: a document
// with a DTD is refused, character references are resolved here
// (references.h, from the complete HTML/MathML list of names in entities.h)
// and never expanded further, and nothing outside the text given is ever
// read. A <math> element becomes a tree in three steps: its XML is walked
// into pieces (elements.cpp), the pieces of each row are put together,
// pairing fences into brackets (fences.cpp) and letters with their
// arguments into functions (applications.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/syntax/element.h"

namespace speak {

// A place in a document: line and column from 1, columns in characters.
struct TextPlace {
  std::size_t line = 0;
  std::size_t column = 0;
};

// A construct that has no host element, left out under MathmlOptions::lenient.
struct DroppedConstruct {
  std::string name;  // "msub", "mtable", ...
  TextPlace place;
};

// Which mark is the decimal point of an <mn> that holds one "," or "." with
// three digits after it (1,378 or 1.378), which could also group digits.
// Every other shape can be read one way only (README, "MathML").
enum class DecimalMark {
  Guess,  // from the document's other numbers; the point when they show none
  Point,  // 1,378 is 1378, 1.378 a decimal
  Comma,  // 1,378 a decimal, 1.378 is 1378
};

// What a document's numbers show of its decimal mark, and the mark taken.
struct DecimalGuess {
  DecimalMark mark = DecimalMark::Point;
  std::size_t pointNumbers = 0;  // numbers that can only have a decimal point
  std::size_t commaNumbers = 0;  // numbers that can only have a decimal comma
};

// A number that reads two ways, read under the guessed decimal mark.
struct GuessedNumber {
  std::string written;  // UTF-8, as in its <mn>: "1,378"
  std::string read;     // as the host holds it: "1378", or "1,378" with its decimal comma
  TextPlace place;      // its <mn>
};

// One <math> element of a document.
struct MathmlFormula {
  std::size_t number = 0;  // among the document's <math> elements, from 1
  TextPlace place;         // its start tag
  bool ok = false;
  Element formula;      // the top row; its spans point into `text`
  std::u16string text;  // the formula written in the LaTeX-like syntax
  std::string error;    // UTF-8, when not ok
  TextPlace errorPlace;
  std::vector<DroppedConstruct> dropped;  // lenient only
  std::vector<GuessedNumber> guessed;     // when the decimal mark is guessed
};

struct MathmlDocument {
  bool ok = false;  // well-formed, no DTD, and one or more <math> elements
  std::string error;
  TextPlace errorPlace;
  std::vector<MathmlFormula> formulas;
  DecimalGuess decimal;  // when the options leave the decimal mark to a guess
};

struct MathmlOptions {
  // Leaves out the constructs that have no host element (and lists them)
  // instead of refusing the formula.
  bool lenient = false;
  DecimalMark decimal = DecimalMark::Guess;
};

// True when the text, after a byte order mark and white space, starts with
// "<": markup of any kind is read as XML.
bool LooksLikeMathml(std::string_view utf8);

// Reads a UTF-8 document: a <math> element, or any element that holds
// <math> elements (each read as a formula of its own; nothing else of it is
// looked at).
MathmlDocument ReadMathml(std::string_view utf8, const MathmlOptions& options = {});

}  // namespace speak
