// Presentation MathML onto the host's element tree, the same tree that the
// LaTeX-like syntax builds (see docs/mathml.md for the mapping).
//
// A document is read as a stream (document.cpp): a tolerant scan of its
// bytes finds its <math> elements (extents.h), expat checks the text
// outside them as XML, with each formula standing in it as an empty
// element, and each formula is checked by expat and read on its own as
// soon as it is in, so that memory holds one formula at a time and a
// malformed formula costs only itself. A document type declaration is
// taken only when it names its DTD by an identifier, which is never
// fetched; one with an internal subset (entity declarations) is refused.
// Each <math> element is parsed by pugixml, in place: character references
// are resolved here (references.h, from the complete HTML/MathML list of
// names in entities.h) and never expanded further, and nothing outside the
// text given is ever read. A <math> element becomes a tree in three steps:
// its XML is walked into pieces (elements.cpp), the pieces of each row are
// put together, pairing fences into brackets (fences.cpp) and letters with
// their arguments into functions (applications.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"

namespace speak {

// A construct that has no host element, left out under MathmlOptions::lenient.
struct DroppedConstruct {
  std::string name;  // "msub", "mtable", ...
  TextPlace place;
};

// Which mark is the decimal point of an <mn> that holds one "," or "." with
// three digits after it (1,378 or 1.378), which could also group digits.
// Every other shape can be read one way only (docs/mathml.md, "Numbers").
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
  Element formula;  // the top row; its spans point into `text`
  // The formula written in the LaTeX-like syntax; when not ok, its source
  // as the document writes it.
  std::u16string text;
  Fault fault;                            // when not ok, placed in the document
  std::vector<DroppedConstruct> dropped;  // lenient only
  std::vector<GuessedNumber> guessed;     // when the decimal mark is guessed
  DecimalGuess decimal;                   // the guess `guessed` was read under
};

struct MathmlDocument {
  bool ok = false;  // well-formed, no internal DTD subset, and one or more <math> elements
  Fault fault;      // when not ok
  std::vector<MathmlFormula> formulas;  // those read before a fault too
  DecimalGuess decimal;                 // when the options leave the decimal mark to a guess
};

struct MathmlOptions {
  // Leaves out the constructs that have no host element (and lists them)
  // instead of refusing the formula.
  bool lenient = false;
  DecimalMark decimal = DecimalMark::Guess;
};

// Without a decimal mark given, it is guessed once, when the first number
// that needs it is read: from the numbers that show it in the formulas
// before, in that formula, and in those that end within this many bytes
// after it (or before the document ends). That formula and the ones after
// it wait for those bytes; the input is read once.
constexpr std::uint64_t kDecimalLookAhead = 1 << 20;

// True when the text, after a byte order mark and XML white space, starts
// with "<": markup of any kind is read as XML.
bool LooksLikeXml(std::string_view utf8);

// A UTF-8 document read as a stream: any element that holds <math>
// elements, or several elements one after another (each <math> anywhere in
// them is a formula; nothing else of the document is looked at). Each
// formula is handed to `formulaRead` as soon as it is read, a malformed one
// refused with its place; a fault of the document outside its formulas
// ends the reading.
class MathmlStream {
 public:
  using FormulaSink = std::function<void(MathmlFormula& formula)>;

  // `firstByte`: the input's byte where the text starts (after a byte
  // order mark), for the byte that a message names.
  MathmlStream(const MathmlOptions& options, FormulaSink formulaRead, std::size_t firstByte = 0);
  ~MathmlStream();
  MathmlStream(const MathmlStream&) = delete;
  MathmlStream& operator=(const MathmlStream&) = delete;

  // The next bytes of the document. False once it is refused.
  bool Feed(std::string_view utf8);
  // The end of the document. False when it is refused.
  bool Finish();

  bool ok() const;
  const Fault& fault() const;  // with ok() false, placed in the document
  // True once an element has started: a text refused before that only
  // began with "<".
  bool sawElement() const;
  // The bytes of the document held now: the formula being read and the
  // text not yet parsed (and, while the decimal mark waits for its guess,
  // the formulas read since), however much has gone before.
  std::size_t heldBytes() const;
  // The guess of the decimal mark so far (when the options leave it to one).
  const DecimalGuess& decimal() const;

 private:
  class Document;
  std::unique_ptr<Document> document_;
};

// The whole of a document at once.
MathmlDocument ReadMathml(std::string_view utf8, const MathmlOptions& options = {});

}  // namespace speak
