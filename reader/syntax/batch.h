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
  std::size_t number = 0;  // the line (a line batch), or the <math> element's number
  std::string where;       // "line 12", "formula 3 (line 40, column 1)"
  TextPlace place;         // where it starts in the input
  bool ok = false;
  bool ofLine = false;  // a formula of a line batch, numbered by its line
  Element formula;      // the top row when ok; its spans point into `text`
  // The formula as shown: the line, or MathML written LaTeX-like; a refused
  // MathML formula as its source.
  std::u16string text;
  // When not ok: placed at a line and column of the input; in a line, in
  // `text` too (a caret can show it).
  Fault fault;
  std::vector<DroppedConstruct> dropped;  // left out of a lenient reading
  std::vector<std::string> notes;         // MathML numbers read under a guessed decimal mark
};

// Where a formula's fault is: "line 4", "formula 2, line 4, column 7",
// "line 4, column 7" (a MathML line of a line batch); a fault of the formula
// as a whole (an empty one) is where the formula is.
std::string FaultWhere(const BatchFormula& formula);

// A formula refused as a whole, by `code`, at its start.
BatchFormula RefusedWhole(const BatchFormula& formula, FaultCode code);

enum class InputSyntax {
  Detect,  // MathML when the text starts with "<" (after a byte order mark and white space)
  Mathml,
};

// An input read as a stream, once, each formula handed on as soon as it is
// complete. A byte order mark says its encoding (UTF-8 or UTF-16). In the
// form of lines, blank lines are skipped, a line may end in "\r\n", and a
// line that starts with "<" is MathML, as on the command line: each <math>
// of it a formula of that line.
class BatchStream {
 public:
  using FormulaSink = std::function<void(BatchFormula& formula)>;

  BatchStream(InputSyntax syntax, const MathmlOptions& options, FormulaSink formulaRead);
  ~BatchStream();
  BatchStream(const BatchStream&) = delete;
  BatchStream& operator=(const BatchStream&) = delete;

  // The input's next bytes. False once the input as a whole is refused
  // (fault()): a MathML document malformed outside its formulas, or bytes
  // that are not what they claim.
  bool Feed(std::string_view bytes);
  // The end of the input. False when it is refused.
  bool Finish();

  bool ok() const { return !refused_; }
  // True once the stream knows the input's form.
  bool decided() const { return form_ != Form::Undecided; }
  bool mathml() const { return form_ == Form::Mathml; }
  const Fault& fault() const { return fault_; }  // with ok() false

 private:
  enum class Form { Undecided, Lines, Mathml };

  bool Take(bool atEnd);
  void Decide(bool atEnd);
  void TakeLines(bool atEnd);
  void TakeLine(std::string_view line, std::size_t inputByte);
  void TakeMathmlLine(std::string_view line, std::size_t inputByte);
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
