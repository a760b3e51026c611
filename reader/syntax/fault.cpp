#include "reader/syntax/fault.h"

#include <algorithm>
#include <stdexcept>

namespace speak {

namespace {

struct Wording {
  FaultCode code;
  std::string_view name;
  // {1}, {2}, ... stand for the details, in the order given.
  std::string_view text;
};

// The wording of every fault, in the order of FaultCode.
constexpr Wording kWordings[] = {
    {FaultCode::UnclosedBrace, "unclosed-brace", "this { is never closed"},
    {FaultCode::UnclosedBracket, "unclosed-bracket", "this [ is never closed"},
    {FaultCode::UnclosedLeft, "unclosed-left", "this \\left( has no \\right)"},
    {FaultCode::UnclosedArgument, "unclosed-argument",
     "this ( of a function argument is never closed"},
    {FaultCode::UnopenedBrace, "unopened-brace", "this } closes nothing"},
    {FaultCode::UnopenedRight, "unopened-right", "\\right without a matching \\left"},
    {FaultCode::LeftWithoutParenthesis, "left-without-parenthesis", "\\left must be followed by ("},
    {FaultCode::RightWithoutParenthesis, "right-without-parenthesis",
     "\\right must be followed by )"},
    // {1}: the command's name
    {FaultCode::UnknownCommand, "unknown-command", "unknown command \\{1}"},
    {FaultCode::LoneBackslash, "lone-backslash", "a lone \\ at the end"},
    {FaultCode::MissingExponent, "missing-exponent", "expected the exponent after ^"},
    {FaultCode::MissingNumerator, "missing-numerator", "expected the numerator of \\frac"},
    {FaultCode::MissingDenominator, "missing-denominator", "expected the denominator of \\frac"},
    {FaultCode::MissingRadicand, "missing-radicand", "expected the radicand of \\sqrt"},
    {FaultCode::UnbracedExponent, "unbraced-exponent",
     "expected the exponent after ^ in braces {...}"},
    {FaultCode::UnbracedNumerator, "unbraced-numerator",
     "expected the numerator of \\frac in braces {...}"},
    {FaultCode::UnbracedDenominator, "unbraced-denominator",
     "expected the denominator of \\frac in braces {...}"},
    {FaultCode::UnbracedRadicand, "unbraced-radicand",
     "expected the radicand of \\sqrt in braces {...}"},
    {FaultCode::DoubleExponent, "double-exponent", "double exponent: write x^{2^3} or {x^2}^3"},
    {FaultCode::Subscript, "subscript", "subscripts have no element in the formula"},
    {FaultCode::PrimeWithoutFunction, "prime-without-function",
     "a prime belongs to a function, as in f'(x)"},
    {FaultCode::PrimesWithoutArgument, "primes-without-argument",
     "primes need the function's argument, as in f'(x)"},
    // {1}: the character (# $ % &)
    {FaultCode::SpecialCharacter, "special-character",
     "the character {1} is not part of a formula"},
    {FaultCode::NegationWithoutSign, "negation-without-sign",
     "\\not negates =, \\in, \\subset, \\exists or \\mid written after it"},
    {FaultCode::MissingStyleArgument, "missing-style-argument",
     "expected what a style command (\\mathbb, \\mathrm, ...) styles"},
    {FaultCode::UnbracedStyleArgument, "unbraced-style-argument",
     "expected what a style command (\\mathbb, \\mathrm, ...) styles in braces {...}"},
    {FaultCode::ListWithoutBraces, "list-without-braces", "\\list must be followed by {numbers}"},
    {FaultCode::EmptyList, "empty-list", "an empty \\list"},
    {FaultCode::ListStartsWithComma, "list-starts-with-comma", "a \\list starts with a digit"},
    {FaultCode::NonDigitInList, "non-digit-in-list", "a \\list holds only digits and commas"},
    {FaultCode::JoinsList, "joins-list", "this digit or comma would join the \\list next to it"},
    // {1}: why the character can stand in no formula, by its range
    // (CharacterRefusal, characters.cpp)
    {FaultCode::RefusedCharacter, "refused-character", "{1}"},
    // {1}: the limit
    {FaultCode::NestingTooDeep, "nesting-too-deep", "nested deeper than {1} levels"},
    // {1}: the character, {2}: its code point
    {FaultCode::NoWords, "no-words",
     "the character {1} ({2}) has no words in the recording script: no recording says it"},
    // {1}: the XML parser's own description
    {FaultCode::MalformedXml, "malformed-xml", "malformed XML: {1}"},
    {FaultCode::TextAfterDocument, "text-after-document",
     "malformed XML: text after the document's element"},
    {FaultCode::InternalSubset, "internal-subset",
     "a document type declaration with an internal subset is refused: no entity declaration is "
     "read"},
    {FaultCode::EntityDeclaration, "entity-declaration", "an entity declaration is refused"},
    // {1}: the root element's name
    {FaultCode::NotMathml, "not-mathml",
     "no <math> element: the document is not MathML (its root is <{1}>)"},
    {FaultCode::ForeignMath, "foreign-math", "this <math> is not in the MathML namespace"},
    {FaultCode::MathInsideMath, "math-inside-math", "a <math> element inside a formula"},
    // {1}: what comes before the formula's end tag: "</p>", "the end of the input"
    {FaultCode::UnclosedMath, "unclosed-math", "this formula has no </math>: {1} comes first"},
    // {1}: the element's name
    {FaultCode::UnknownElement, "unknown-element", "<{1}> is not a MathML element"},
    {FaultCode::UnsupportedElement, "unsupported-element", "{1} has no element in the formula"},
    {FaultCode::ElementInToken, "element-in-token", "{1} inside a token has no element"},
    {FaultCode::Binomial, "binomial",
     "mfrac without a line (a binomial coefficient) has no element"},
    {FaultCode::AnnotationsOnly, "annotations-only",
     "semantics without a presentation child: its annotations are not read"},
    // {1}: the element's name, {2}: the children it takes, {3}: those it has
    {FaultCode::WrongChildCount, "wrong-child-count", "{1} takes {2} child elements, not {3}"},
    {FaultCode::TextOutsideToken, "text-outside-token",
     "text outside a token element (mi, mn, mo, mtext)"},
    {FaultCode::UnappliedPrime, "unapplied-prime",
     "a prime belongs to a function applied to its argument: f, prime, U+2061, (x)"},
    // {1}: the reference's name, without & and ;
    {FaultCode::UnknownEntity, "unknown-entity", "unknown entity &{1};"},
    {FaultCode::StrayAmpersand, "stray-ampersand",
     "an & that starts no character reference (write &amp; for the character)"},
    {FaultCode::ReferenceWithoutDigits, "reference-without-digits",
     "a character reference without digits"},
    {FaultCode::MalformedReference, "malformed-reference", "a malformed character reference &{1};"},
    {FaultCode::ReferenceTooLarge, "reference-too-large", "a character reference past U+10FFFF"},
    {FaultCode::ReferenceToNoCharacter, "reference-to-no-character",
     "a character reference to no character (&{1};)"},
    {FaultCode::TextNotUtf8, "text-not-utf8", "the text is not UTF-8"},
    // {1}: the byte, from 1 in the input
    {FaultCode::NotUtf8, "not-utf8", "not UTF-8 at byte {1}"},
    {FaultCode::Utf8CutOff, "utf8-cut-off",
     "not UTF-8 at byte {1}: the text ends within a character"},
    {FaultCode::Utf16WithoutMark, "utf16-without-mark",
     "the input looks like UTF-16 without a byte order mark: save it as UTF-8, or as UTF-16 with "
     "its byte order mark"},
    {FaultCode::Utf16CutOff, "utf16-cut-off",
     "not UTF-16 at byte {1}: the input ends within a character"},
    {FaultCode::LoneHighSurrogate, "lone-high-surrogate",
     "not UTF-16 at byte {1}: a high surrogate without its low half"},
    {FaultCode::LoneLowSurrogate, "lone-low-surrogate",
     "not UTF-16 at byte {1}: a low surrogate without its high half"},
    {FaultCode::EmptyFormula, "empty-formula", "an empty formula: there is nothing to read"},
    {FaultCode::ProtocolBroken, "protocol-broken", "the module broke the speech protocol"},
};

constexpr std::string_view kLessThanNote =
    " (a text that starts with < is read as XML: write the sign as \\lt)";

constexpr bool InCodeOrder() {
  std::size_t i = 0;
  for (const Wording& wording : kWordings) {
    if (static_cast<std::size_t>(wording.code) != i++)
      return false;
  }
  return i == static_cast<std::size_t>(kLastFaultCode) + 1;
}
static_assert(InCodeOrder(), "the wordings follow FaultCode, one for each code");

const Wording& WordingOf(FaultCode code) {
  return kWordings[static_cast<std::size_t>(code)];
}

// The number of a place "{n}" at `at` of `text`, or 0 when none starts there.
std::size_t PlaceNumberAt(std::string_view text, std::size_t at) {
  if (at + 2 >= text.size() || text[at] != '{' || text[at + 1] < '1' || text[at + 1] > '9' ||
      text[at + 2] != '}') {
    return 0;
  }
  return static_cast<std::size_t>(text[at + 1] - '0');
}

std::size_t DetailCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    count = std::max(count, PlaceNumberAt(text, i));
  return count;
}

// The template of `code` with its places filled from `details[0, count)`.
template <typename Detail>
std::string Filled(FaultCode code, const Detail* details, std::size_t count) {
  const std::string_view text = WordingOf(code).text;
  if (count != DetailCount(text)) {
    throw std::logic_error("the fault " + std::string(WordingOf(code).name) + " takes " +
                           std::to_string(DetailCount(text)) + " details");
  }
  std::string message;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t number = PlaceNumberAt(text, i)) {
      message += details[number - 1];
      i += 2;
    } else {
      message += text[i];
    }
  }
  return message;
}

}  // namespace

std::string_view FaultName(FaultCode code) {
  return WordingOf(code).name;
}

std::string FaultMessage(FaultCode code, std::initializer_list<std::string_view> details) {
  return Filled(code, details.begin(), details.size());
}

std::string FaultMessage(FaultCode code, const std::vector<std::string>& details) {
  return Filled(code, details.data(), details.size());
}

Fault MakeFault(FaultCode code, FaultPlace place, std::initializer_list<std::string_view> details) {
  return Fault{code, place, FaultMessage(code, details)};
}

void AddLessThanNote(Fault& fault) {
  fault.message += kLessThanNote;
}

std::string PlaceText(const TextPlace& place) {
  return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
}

std::string PlacedMessage(const Fault& fault) {
  if (fault.place.at.line == 0)
    return fault.message;
  return PlaceText(fault.place.at) + ": " + fault.message;
}

}  // namespace speak
