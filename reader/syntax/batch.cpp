#include "reader/syntax/batch.h"

#include <utility>

#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t')
      return false;
  }
  return true;
}

bool IsUtf8(std::string_view text, std::size_t& bad) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    char32_t c = 0;
    if (!DecodeUtf8(text, i, c)) {
      bad = at;
      return false;
    }
  }
  return true;
}

BatchFormula LineFormula(std::string_view line, std::size_t number) {
  BatchFormula formula;
  formula.number = number;
  formula.where = "line " + std::to_string(number);
  formula.text = Utf16(line);
  formula.errorWhere = formula.where;
  std::size_t bad = 0;
  if (!IsUtf8(line, bad)) {
    formula.error = "the line is not UTF-8";
    formula.errorInText = true;
    formula.errorOffset = Utf16(line.substr(0, bad)).size();
    return formula;
  }
  ParseResult parsed = ParseFormula(formula.text);
  formula.ok = parsed.ok;
  if (parsed.ok) {
    formula.formula = std::move(parsed.formula);
  } else {
    formula.error = std::move(parsed.error.message);
    formula.errorInText = true;
    formula.errorOffset = parsed.error.offset;
  }
  return formula;
}

Batch LinesBatch(std::string_view text) {
  Batch batch;
  batch.ok = true;
  std::size_t number = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (!IsBlank(line))
      batch.formulas.push_back(LineFormula(line, number));
    if (last)
      break;
    start = end + 1;
  }
  return batch;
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

Batch MathmlBatch(std::string_view text, const MathmlOptions& options) {
  Batch batch;
  batch.mathml = true;
  MathmlDocument document = ReadMathml(text, options);
  if (!document.ok) {
    batch.error = PlaceText(document.errorPlace) + ": " + document.error;
    return batch;
  }
  batch.ok = true;
  for (MathmlFormula& math : document.formulas) {
    BatchFormula formula;
    formula.number = math.number;
    formula.where = "formula " + std::to_string(math.number) + " (" + PlaceText(math.place) + ")";
    formula.ok = math.ok;
    formula.formula = std::move(math.formula);
    formula.text = std::move(math.text);
    formula.error = std::move(math.error);
    formula.errorWhere =
        "formula " + std::to_string(math.number) + ", " + PlaceText(math.errorPlace);
    formula.dropped = std::move(math.dropped);
    for (const GuessedNumber& number : math.guessed)
      formula.notes.push_back(GuessNote(number, document.decimal));
    batch.formulas.push_back(std::move(formula));
  }
  return batch;
}

}  // namespace

std::string PlaceText(const TextPlace& place) {
  return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

Batch ReadBatch(std::string_view utf8, InputSyntax syntax, const MathmlOptions& options) {
  if (syntax == InputSyntax::Mathml || LooksLikeMathml(utf8))
    return MathmlBatch(utf8, options);
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    utf8.remove_prefix(kByteOrderMark.size());
  return LinesBatch(utf8);
}

}  // namespace speak
