// Many formulas from one input: one LaTeX-like formula per line, or a MathML
// document with one or more <math> elements. The input is read as a stream,
// formula by formula: each is parsed on its own and handed on as soon as it
// is read, so that a bad one is reported with its place, the rest are read,
// and memory holds one formula at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reader/syntax/element.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/text/input_decoding.h"

namespace speak {

struct BatchFormula {
  std::size_t number = 0;  // the line (LaTeX-like), or the <math> element's number
  std::string where;       // "line 12", "formula 3 (line 40, column 1)"
  TextPlace place;         // where it starts in the input
  bool ok = false;
  Element formula;      // the top row when ok; its spans point into `text`
  std::u16string text;  // the formula as shown: the line, or MathML written LaTeX-like
  // When not ok: placed at a line and column of the input; in a line, in
  // `text` too (a caret can show it).
  Fault fault;
  std::vector<DroppedConstruct> dropped;  // left out of a lenient reading
  std::vector<std::string> notes;         // MathML numbers read under a guessed decimal mark
};

// Where a formula's fault is: "line 4", "formula 2, line 4, column 7"; a
// fault of the formula as a whole (an empty one) is where the formula is.
std::string FaultWhere(const BatchFormula& formula);

// A formula refused as a whole, by `code`, at its start.
BatchFormula RefusedWhole(const BatchFormula& formula, FaultCode code);

enum class InputSyntax {
  Detect,  // MathML when the text starts with "<" (after a byte order mark and white space)
  Mathml,
};

// An input read as a stream. A byte order mark says its encoding (UTF-8 or
// UTF-16); in the LaTeX-like form, blank lines are skipped and a line may
// end in "\r\n".
class BatchStream {
 public:
  using FormulaSink = std::function<void(BatchFormula& formula)>;

  // A reading. MathML whose decimal mark is left to a guess needs a survey
  // of the same input first, unless `options.guess` holds one: the reading
  // stops before its first formula with surveyNeeded().
  BatchStream(InputSyntax syntax, const MathmlOptions& options, FormulaSink formulaRead);
  // A survey: the input's MathML numbers that show its decimal mark counted
  // into `survey` (MathmlStream), no formula handed on; a LaTeX-like input
  // is only decoded.
  BatchStream(InputSyntax syntax, DecimalGuess& survey);
  ~BatchStream();
  BatchStream(const BatchStream&) = delete;
  BatchStream& operator=(const BatchStream&) = delete;

  // The input's next bytes. False once the input as a whole is refused
  // (fault()): malformed MathML, or bytes that are not what they claim; or
  // once a survey is needed.
  bool Feed(std::string_view bytes);
  // The end of the input. False when it is refused.
  bool Finish();

  bool ok() const { return !refused_; }
  bool surveyNeeded() const { return surveyNeeded_; }
  // True once the stream knows the input's form.
  bool decided() const { return form_ != Form::Undecided; }
  bool mathml() const { return form_ == Form::Mathml; }
  const Fault& fault() const { return fault_; }  // with ok() false

 private:
  enum class Form { Undecided, Lines, Mathml };

  bool Take(bool atEnd);
  void Decide(bool atEnd);
  void TakeLines(bool atEnd);
  bool TakeMathml(bool atEnd);
  bool RefuseDocument();
  bool RefuseEncoding();

  InputSyntax syntax_;
  MathmlOptions options_;
  FormulaSink formulaRead_;
  InputDecoder decoder_;
  Form form_ = Form::Undecided;
  std::string text_;            // decoded text not taken yet
  std::size_t textOffset_ = 0;  // where text_ starts in the decoded text
  std::size_t lineNumber_ = 0;  // lines taken
  std::unique_ptr<MathmlStream> mathml_;
  DecimalGuess* survey_ = nullptr;  // a survey's counts
  bool surveyNeeded_ = false;
  bool refused_ = false;
  Fault fault_;
};

// A whole text at once: every formula, and the fault that refused the text
// as a whole (with the formulas read before it).
struct Batch {
  bool ok = false;
  bool mathml = false;
  Fault fault;  // when not ok
  std::vector<BatchFormula> formulas;
};
Batch ReadBatch(std::string_view text, InputSyntax syntax, const MathmlOptions& options);

}  // namespace speak
