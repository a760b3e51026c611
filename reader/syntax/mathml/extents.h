// Where a document's formulas are, found by a scan of its bytes that reads
// markup as XML does but forgives what is malformed inside a formula, so
// that a malformed formula costs only itself (docs/mathml.md, "How a
// document is parsed"). The scan follows the tags with a stack of open
// elements and skips comments, CDATA sections, processing instructions,
// declarations and quoted attribute values, whatever they hold. A formula
// starts at a <math> start tag (any prefix) and ends:
//
// - after the end tag that closes it, found by name: end tags that close
//   nothing open are passed over, and one that closes an element opened
//   inside the formula closes what was left open inside that element;
// - or, cut short, before a tag that says its end tag is missing: an end
//   tag that closes an element open around the formula, or another <math>
//   start tag (MathML never nests <math>; what is left of the formula
//   after the inner one, up to the end tag that closes it, is skipped);
// - or at the end of the input.
//
// A <math/> outside every formula is a formula of its own; inside one it is
// part of it. What the scan cannot judge (names, attributes, references,
// characters) is left to the XML parsers: the document's own check reads
// the text outside the formulas, each formula its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/syntax/fault.h"

namespace speak {

struct FormulaExtent {
  std::uint64_t begin = 0;  // its start tag's "<"
  std::uint64_t end = 0;    // after its end tag, or where it was cut short
  std::string name;         // the start tag's qualified name: "math", "m:math"
  bool whole = true;        // ended by its own end tag, or a <math/>
  // When cut short: MathInsideMath (another <math> started) or UnclosedMath
  // (`before` names what came first: "</p>", "the end of the input").
  FaultCode cut = FaultCode::UnclosedMath;
  std::string before;
};

// A stretch of the document that its own check reads otherwise than it is
// written, of the same length so that offsets stay the document's: a
// formula as an empty element followed by spaces, what is left of a
// formula cut short as spaces.
struct BlankedStretch {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  bool element = false;  // starts with the empty element that stands for a formula
};

class ExtentScanner {
 public:
  // The document's next bytes.
  void Scan(std::string_view bytes);
  // The end of the document: a formula still open is cut short there.
  void Finish();

  // The formulas found, in document order; the reader takes them from the
  // front.
  std::deque<FormulaExtent>& extents() { return extents_; }
  // The blanked stretches, in document order; the reader drops those it
  // no longer needs from the front.
  std::deque<BlankedStretch>& blanks() { return blanks_; }
  const std::deque<BlankedStretch>& blanks() const { return blanks_; }
  // The bytes before this offset are settled: each is outside every formula
  // or in a blanked stretch, as it will stay.
  std::uint64_t settled() const;
  std::uint64_t scanned() const { return at_; }

 private:
  enum class Lex {
    Text,
    Lt,           // after "<"
    StartName,    // a start tag's name
    StartTag,     // a start tag after its name
    StartSlash,   // after "/" in a start tag
    Quoted,       // an attribute's value
    EndName,      // an end tag's name
    EndTag,       // after an end tag's name
    Bang,         // after "<!"
    BangDash,     // after "<!-"
    Comment,      // `marks_`: the "-" just before
    CdataOpen,    // after "<![", `marks_`: the letters of "CDATA[" matched
    Cdata,        // `marks_`: the "]" just before
    Instruction,  // a processing instruction, `marks_`: 1 after "?"
    Declaration,  // <!DOCTYPE ...> and the like, `marks_`: the "[" open
  };

  struct Frame {
    std::string name;
    std::uint64_t owner;  // 0: outside every formula, else the formula's serial
  };

  // A formula whose start tag is in and whose end tag is not, or the rest
  // of one cut short by a <math> inside it.
  struct OpenFormula {
    std::uint64_t serial;
    std::uint64_t begin;
    std::size_t frame;  // its <math> on the stack
    std::string name;
    bool cut;  // only its rest is left, to be skipped
  };

  void Step(std::string_view bytes, std::size_t& i);
  void EnterDeclaration();
  void StartTag(std::uint64_t end, bool empty);
  void EndTag(std::uint64_t end);
  void Found(const OpenFormula& formula, std::uint64_t end, bool whole, FaultCode cut,
             std::string before);
  void Push(std::string name, std::uint64_t owner);
  void PopTo(std::size_t size);
  std::size_t Topmost(const std::string& name) const;
  bool InRest() const { return !open_.empty() && open_.back().cut; }
  void SkipRestTo(std::uint64_t end);

  std::uint64_t at_ = 0;  // the bytes scanned
  Lex lex_ = Lex::Text;
  std::uint64_t tagBegin_ = 0;  // the "<" of the markup being scanned
  std::string name_;            // the name of the tag being scanned
  bool tagIsMath_ = false;      // the start tag being scanned is a <math>
  char quote_ = 0;
  int marks_ = 0;
  char declarationQuote_ = 0;

  std::vector<Frame> frames_;
  std::unordered_map<std::string, std::size_t> openNames_;  // frames by name
  std::vector<OpenFormula> open_;                           // innermost last
  std::uint64_t serials_ = 0;
  std::uint64_t restFrom_ = 0;  // where the skipped rest being scanned starts
  std::deque<FormulaExtent> extents_;
  std::deque<BlankedStretch> blanks_;
};

}  // namespace speak
