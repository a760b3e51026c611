// The reader's one fault type: what kind of fault (a code), where it is (a
// place) and what it says (a message). The LaTeX-like parser, the MathML
// reader, the decoding of an input and batches all report in it, so that a
// program tells faults apart by their codes and a person reads the message.
// The wording of every code is written once, in fault.cpp's table; the
// details of a fault (a command's name, a byte, an element) fill in its
// template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace speak {

// A place in a text: line and column from 1, columns in characters; line 0
// where there is none to show.
struct TextPlace {
  std::size_t line = 0;
  std::size_t column = 0;
};

inline bool operator==(const TextPlace& a, const TextPlace& b) {
  return a.line == b.line && a.column == b.column;
}
inline bool operator!=(const TextPlace& a, const TextPlace& b) {
  return !(a == b);
}

// Every kind of fault the input syntaxes and batches report. Each has a
// stable name (FaultName) that the JSON Lines output carries; a new kind
// goes at the end of its group and in fault.cpp's table at the same place.
enum class FaultCode : std::uint8_t {
  // The LaTeX-like syntax: groups and brackets.
  UnclosedBrace,
  UnclosedBracket,
  UnclosedLeft,
  UnclosedArgument,
  UnopenedBrace,
  UnopenedRight,
  LeftWithoutParenthesis,
  RightWithoutParenthesis,
  // Commands and their operands.
  UnknownCommand,
  LoneBackslash,
  MissingExponent,
  MissingNumerator,
  MissingDenominator,
  MissingRadicand,
  UnbracedExponent,
  UnbracedNumerator,
  UnbracedDenominator,
  UnbracedRadicand,
  DoubleExponent,
  Subscript,
  PrimeWithoutFunction,
  PrimesWithoutArgument,
  SpecialCharacter,
  NegationWithoutSign,
  MissingStyleArgument,
  UnbracedStyleArgument,
  // \list.
  ListWithoutBraces,
  EmptyList,
  ListStartsWithComma,
  NonDigitInList,
  JoinsList,
  // Both syntaxes.
  RefusedCharacter,
  NestingTooDeep,
  NoWords,
  // A MathML document as a whole.
  MalformedXml,
  TextAfterDocument,
  InternalSubset,
  EntityDeclaration,
  NotMathml,
  // One <math> element.
  ForeignMath,
  MathInsideMath,
  UnclosedMath,
  UnknownElement,
  UnsupportedElement,
  ElementInToken,
  Binomial,
  AnnotationsOnly,
  WrongChildCount,
  TextOutsideToken,
  UnappliedPrime,
  // Character references in MathML.
  UnknownEntity,
  StrayAmpersand,
  ReferenceWithoutDigits,
  MalformedReference,
  ReferenceTooLarge,
  ReferenceToNoCharacter,
  TextNotUtf8,
  // The input's encoding.
  NotUtf8,
  Utf8CutOff,
  Utf16WithoutMark,
  Utf16CutOff,
  LoneHighSurrogate,
  LoneLowSurrogate,
  // A formula of a batch.
  EmptyFormula,
  ProtocolBroken,
};

constexpr FaultCode kLastFaultCode = FaultCode::ProtocolBroken;

struct FaultPlace {
  // In the input's own units: UTF-16 code units of a formula's text, bytes
  // of a MathML document's UTF-8 text (after its byte order mark), or bytes
  // of the input (its encoding). 64 bits, for documents of any size.
  std::uint64_t offset = 0;
  TextPlace at;         // where it shows in the input, when known
  bool inText = false;  // `offset` is into the formula's text: a caret can show it
};

// Where a result holds no fault (its `ok`), its Fault is this default and
// means nothing.
struct Fault {
  FaultCode code = FaultCode::UnclosedBrace;
  FaultPlace place;
  std::string message;  // UTF-8, the code's template with the details filled in
};

// The code's name, stable for scripts: "unknown-command".
std::string_view FaultName(FaultCode code);

// The code's message with `details` in its template's places, in order.
// Throws std::logic_error when they do not match the template's count.
std::string FaultMessage(FaultCode code, std::initializer_list<std::string_view> details = {});
std::string FaultMessage(FaultCode code, const std::vector<std::string>& details);

Fault MakeFault(FaultCode code, FaultPlace place,
                std::initializer_list<std::string_view> details = {});

// The note that a text refused before its first element only began with
// "<": a formula typed with "<" first is taken for XML.
void AddLessThanNote(Fault& fault);

// "line 3, column 7".
std::string PlaceText(const TextPlace& place);

// The message after its place, "line 1, column 14: malformed XML: ...", or
// the message alone where the input has no line to show.
std::string PlacedMessage(const Fault& fault);

}  // namespace speak
