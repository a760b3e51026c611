#include "reader/syntax/batch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"

namespace speak {

namespace {

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t')
      return false;
  }
  return true;
}

bool IsSpaceOrLineBreak(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The offset of the first byte that is not UTF-8, or npos.
std::size_t FirstNonUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    char32_t c = 0;
    if (!DecodeUtf8(text, i, c))
      return at;
  }
  return std::string_view::npos;
}

// The column (from 1, in characters) of a code unit of a line.
std::size_t ColumnOf(std::u16string_view line, std::size_t offset) {
  return DisplayWidth(line.substr(0, offset)) + 1;
}

// `inputByte`: where the line starts among the input's bytes. A fault is
// placed in the line's text, and so is a character left out under `lenient`.
BatchFormula LineFormula(std::string_view line, std::size_t number, std::size_t inputByte,
                         bool lenient) {
  BatchFormula formula;
  formula.number = number;
  formula.where = "line " + std::to_string(number);
  formula.place = {number, 1};
  formula.text = Utf16(line);
  const std::size_t bad = FirstNonUtf8(line);
  if (bad != std::string_view::npos) {
    formula.fault = MakeFault(FaultCode::NotUtf8, {Utf16(line.substr(0, bad)).size(), {}, true},
                              {std::to_string(inputByte + bad + 1)});
  } else {
    ParseResult parsed = ParseFormula(formula.text, lenient);
    formula.ok = parsed.ok;
    if (parsed.ok)
      formula.formula = std::move(parsed.formula);
    else
      formula.fault = std::move(parsed.fault);
    for (const LeftOutCharacter& left : parsed.leftOut)
      formula.dropped.push_back({left.name, {number, ColumnOf(formula.text, left.offset)}});
  }
  if (!formula.ok) {
    const auto offset = static_cast<std::size_t>(formula.fault.place.offset);
    formula.fault.place.at = {number, ColumnOf(formula.text, offset)};
  }
  return formula;
}

// A fault of the formula as a whole rather than at a place inside it.
bool OfWholeFormula(FaultCode code) {
  return code == FaultCode::EmptyFormula || code == FaultCode::ProtocolBroken;
}

Fault DecodingFaultOf(const DecodingFault& decoding) {
  const FaultPlace place{decoding.byte, {}, false};
  const std::string byte = std::to_string(decoding.byte + 1);
  switch (decoding.kind) {
    case DecodingFault::Kind::Utf16WithoutMark:
      return MakeFault(FaultCode::Utf16WithoutMark, place);
    case DecodingFault::Kind::CutOff:
      return MakeFault(FaultCode::Utf16CutOff, place, {byte});
    case DecodingFault::Kind::LoneHighSurrogate:
      return MakeFault(FaultCode::LoneHighSurrogate, place, {byte});
    case DecodingFault::Kind::LoneLowSurrogate:
    default:  // a refused input has a kind
      return MakeFault(FaultCode::LoneLowSurrogate, place, {byte});
  }
}

std::string MarkName(DecimalMark mark) {
  return mark == DecimalMark::Comma ? "comma" : "point";
}

// "read 1,378 (line 5, column 20) as 1378 under a guess: ...".
std::string GuessNote(const GuessedNumber& number, const DecimalGuess& guess) {
  const bool comma = guess.mark == DecimalMark::Comma;
  const std::size_t shown = comma ? guess.commaNumbers : guess.pointNumbers;
  const std::size_t against = comma ? guess.pointNumbers : guess.commaNumbers;
  const std::string basis =
      shown + against == 0 ? "no number shows either"
                           : "numbers that can only mean it: " + std::to_string(shown) + ", the " +
                                 MarkName(comma ? DecimalMark::Point : DecimalMark::Comma) + ": " +
                                 std::to_string(against);
  return "read " + number.written + " (" + PlaceText(number.place) + ") as " + number.read +
         " under a guess: the document's decimal mark is taken to be the " + MarkName(guess.mark) +
         " (" + basis + "); --decimal point or --decimal comma says which";
}

BatchFormula MathFormula(MathmlFormula& math) {
  BatchFormula formula;
  formula.number = math.number;
  formula.where = "formula " + std::to_string(math.number) + " (" + PlaceText(math.place) + ")";
  formula.place = math.place;
  formula.ok = math.ok;
  formula.formula = std::move(math.formula);
  formula.text = std::move(math.text);
  formula.fault = std::move(math.fault);
  formula.dropped = std::move(math.dropped);
  for (const GuessedNumber& number : math.guessed)
    formula.notes.push_back(GuessNote(number, math.decimal));
  return formula;
}

// A place in a line of a line batch, from the place in the line's own text.
TextPlace InLine(TextPlace place, std::size_t line) {
  return place.line == 0 ? place : TextPlace{line, place.column};
}

}  // namespace

std::string FaultWhere(const BatchFormula& formula) {
  if (formula.fault.place.inText || OfWholeFormula(formula.fault.code))
    return formula.where;
  if (formula.ofLine)
    return PlaceText(formula.fault.place.at);
  return "formula " + std::to_string(formula.number) + ", " + PlaceText(formula.fault.place.at);
}

BatchFormula RefusedWhole(const BatchFormula& formula, FaultCode code) {
  BatchFormula refused;
  refused.number = formula.number;
  refused.where = formula.where;
  refused.place = formula.place;
  refused.ofLine = formula.ofLine;
  refused.text = formula.text;
  refused.fault = MakeFault(code, {0, formula.place, false});
  return refused;
}

BatchStream::BatchStream(InputSyntax syntax, const MathmlOptions& options, FormulaSink formulaRead)
    : syntax_(syntax), options_(options), formulaRead_(std::move(formulaRead)) {}

BatchStream::~BatchStream() = default;

bool BatchStream::Feed(std::string_view bytes) {
  if (!ok())
    return false;
  if (!decoder_.Decode(bytes, text_))
    return RefuseEncoding();
  return Take(false);
}

bool BatchStream::Finish() {
  if (!ok())
    return false;
  if (!decoder_.Finish(text_))
    return RefuseEncoding();
  return Take(true);
}

bool BatchStream::Take(bool atEnd) {
  if (form_ == Form::Undecided)
    Decide(atEnd);
  if (form_ == Form::Lines)
    TakeLines(atEnd);
  if (form_ == Form::Mathml)
    return TakeMathml(atEnd);
  return true;
}

// The form is told by the first character that is not white space: "<"
// starts XML.
void BatchStream::Decide(bool atEnd) {
  std::size_t i = 0;
  while (i < text_.size() && IsSpaceOrLineBreak(text_[i]))
    ++i;
  if (i == text_.size() && !atEnd)
    return;
  const bool xml = i < text_.size() && text_[i] == '<';
  form_ = syntax_ == InputSyntax::Mathml || xml ? Form::Mathml : Form::Lines;
  if (form_ != Form::Mathml)
    return;
  mathml_ = std::make_unique<MathmlStream>(
      options_,
      [this](MathmlFormula& math) {
        BatchFormula formula = MathFormula(math);
        formulaRead_(formula);
      },
      decoder_.markLength());
}

void BatchStream::TakeLines(bool atEnd) {
  std::size_t start = 0;
  while (true) {
    std::size_t end = text_.find('\n', start);
    if (end == std::string::npos) {
      if (!atEnd || start == text_.size())
        break;
      end = text_.size();
    }
    std::string_view line(text_.data() + start, end - start);
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!IsBlank(line))
      TakeLine(line, decoder_.markLength() + textOffset_ + start);
    start = end + 1;
    if (start > text_.size())
      break;
  }
  start = std::min(start, text_.size());
  text_.erase(0, start);
  textOffset_ += start;
}

void BatchStream::TakeLine(std::string_view line, std::size_t inputByte) {
  if (LooksLikeXml(line)) {
    TakeMathmlLine(line, inputByte);
    return;
  }
  BatchFormula formula = LineFormula(line, lineNumber_, inputByte, options_.lenient);
  formulaRead_(formula);
}

// A line that starts with "<" is read as a MathML text of its own, as the
// command line reads one: each of its formulas is the line's (numbered
// within it when there are several), and a line refused as a whole (not
// XML, no <math>) is refused as the line's formula.
void BatchStream::TakeMathmlLine(std::string_view line, std::size_t inputByte) {
  std::vector<MathmlFormula> read;
  MathmlStream stream(
      options_, [&read](MathmlFormula& math) { read.push_back(std::move(math)); }, inputByte);
  const bool ok = stream.Feed(line) && stream.Finish();
  const std::string where = "line " + std::to_string(lineNumber_);
  for (MathmlFormula& math : read) {
    BatchFormula formula = MathFormula(math);
    formula.number = lineNumber_;
    formula.ofLine = true;
    formula.where = read.size() == 1 ? where : where + ", formula " + std::to_string(math.number);
    formula.place = InLine(formula.place, lineNumber_);
    formula.fault.place.at = InLine(formula.fault.place.at, lineNumber_);
    for (DroppedConstruct& dropped : formula.dropped)
      dropped.place = InLine(dropped.place, lineNumber_);
    formulaRead_(formula);
  }
  if (ok)
    return;
  BatchFormula refused;
  refused.number = lineNumber_;
  refused.ofLine = true;
  refused.where = where;
  refused.place = {lineNumber_, 1};
  refused.text = Utf16(line);
  refused.fault = stream.fault();
  refused.fault.place.at = InLine(refused.fault.place.at, lineNumber_);
  if (!stream.sawElement())
    AddLessThanNote(refused.fault);
  formulaRead_(refused);
}

bool BatchStream::TakeMathml(bool atEnd) {
  std::string text;
  text.swap(text_);
  textOffset_ += text.size();
  if (!mathml_->Feed(text) || (atEnd && !mathml_->Finish()))
    return RefuseDocument();
  return true;
}

bool BatchStream::RefuseDocument() {
  refused_ = true;
  fault_ = mathml_->fault();
  // A formula typed with "<" first (x < 3 written as < 3) is taken for XML.
  if (!mathml_->sawElement() && syntax_ == InputSyntax::Detect)
    AddLessThanNote(fault_);
  return false;
}

bool BatchStream::RefuseEncoding() {
  refused_ = true;
  fault_ = DecodingFaultOf(decoder_.fault());
  return false;
}

Batch ReadBatch(std::string_view text, InputSyntax syntax, const MathmlOptions& options) {
  Batch batch;
  BatchStream stream(syntax, options, [&batch](BatchFormula& formula) {
    batch.formulas.push_back(std::move(formula));
  });
  batch.ok = stream.Feed(text) && stream.Finish();
  batch.mathml = stream.mathml();
  batch.fault = stream.fault();
  return batch;
}

}  // namespace speak
