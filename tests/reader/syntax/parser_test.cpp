// The reader's input syntax: which element tree each input builds, and
// which fault is reported where; the wording of every fault. Linked without
// the module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "reader/syntax/characters.h"
#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"
#include "reader/syntax/glyph_table.h"
#include "reader/syntax/latex_parser.h"
#include "reader/syntax/linear_writer.h"
#include "reader/syntax/nesting.h"
#include "reader/text/text.h"

namespace {

using speak::Element;
using speak::FaultCode;
using speak::Kind;
using speak::Outline;
using speak::ParseFormula;
using speak::Utf16;
using speak::Utf8;

std::string OutlineOf(const std::string& input) {
  const speak::ParseResult result = ParseFormula(Utf16(input));
  if (!result.ok) {
    return "error at " + std::to_string(result.fault.place.offset) + ": " +
           std::string(speak::FaultName(result.fault.code));
  }
  return Utf8(Outline(result.formula));
}

struct TreeCase {
  const char* input;
  const char* outline;
};

// Outline: glyphs as their character ("~" marks readMode 2), rows as [..],
// structures as name(operands); a function's argument is a bracket of its row.
class BuildsTree : public testing::TestWithParam<TreeCase> {};

TEST_P(BuildsTree, AsTheHostHoldsIt) {
  EXPECT_EQ(OutlineOf(GetParam().input), GetParam().outline) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, BuildsTree,
    testing::Values(
        // the typical request; the power carries only its exponent
        TreeCase{"x^2 = \\frac{1}{2}", "[x power([2]) = frac([1] [2])]"}, TreeCase{"", "[]"},
        TreeCase{"  a \t b\\,c~d\\quad e", "[a b c d e]"},
        // numbers are plain glyphs: the module finds the runs
        TreeCase{"3,5", "[3 , 5]"}, TreeCase{"3{,}5", "[3 , 5]"},
        TreeCase{"2\\frac{3}{4}", "[2 frac([3] [4])]"}, TreeCase{"\\list{1,5,7}", "[1 , 5 , 7~]"},
        TreeCase{"\\list{ 1 , 5 , }", "[1 , 5 ,~]"}, TreeCase{"x + \\list{12}", "[x + 1 2~]"},
        // two whole numbers that a comma and a space part are a list, not
        // a decimal; a decimal comma takes no space, and a run of more
        // commas is left to the module
        TreeCase{"(12, 18)", "[( 1 2 , 1 8~ )]"}, TreeCase{"[2,~5)", "[[ 2 , 5~ )]"},
        TreeCase{"f(0, 1)", "[apply(f bracket([0 , 1~]))]"},
        TreeCase{"\\{1, 2, 3\\}", "[{ 1 , 2 , 3 }]"}, TreeCase{"1, 2,5", "[1 , 2 , 5]"},
        TreeCase{"12 ,18", "[1 2 , 1 8]"}, TreeCase{"1, x", "[1 , x]"},
        TreeCase{"\\list{1, 5}", "[1 , 5~]"},
        // signs by command and by character
        TreeCase{"x \\le y \\ge z \\ne w", "[x \u2264 y \u2265 z \u2260 w]"},
        TreeCase{"x \u2264 y \u2265 z \u2260 w", "[x \u2264 y \u2265 z \u2260 w]"},
        TreeCase{"a \\cdot b \\times c \\div d", "[a * b * c : d]"},
        TreeCase{"\\alpha + \\Omega", "[\u03B1 + \u03A9]"},
        // scripts: one token or a group, as in LaTeX
        TreeCase{"x^{10}", "[x power([1 0])]"}, TreeCase{"x^10", "[x power([1]) 0]"},
        TreeCase{"x^{}", "[x power([])]"}, TreeCase{"x^\\pi", "[x power([\u03C0])]"},
        TreeCase{"{x^2}^3", "[x power([2]) power([3])]"}, TreeCase{"x^{-1}", "[x power([- 1])]"},
        TreeCase{"\\frac12", "[frac([1] [2])]"}, TreeCase{"\\dfrac{a}{b}", "[frac([a] [b])]"},
        TreeCase{"\\frac{\\frac{1}{2}}{3}", "[frac([frac([1] [2])] [3])]"},
        // roots: radicand first, then the index
        TreeCase{"\\sqrt{x}", "[sqrt([x])]"}, TreeCase{"\\sqrt2", "[sqrt([2])]"},
        TreeCase{"\\sqrt[3]{x+1}", "[root([x + 1] [3])]"},
        TreeCase{"\\sqrt[]{2}", "[root([2] [])]"},
        // brackets: \left( \right) make a bracket element, ( and ) are glyphs
        TreeCase{"\\left(a+b\\right)", "[bracket([a + b])]"},
        TreeCase{"\\left ( a \\right )", "[bracket([a])]"}, TreeCase{"(a)", "[( a )]"},
        TreeCase{"2(x+1)", "[2 ( x + 1 )]"},
        // a letter directly before ( is a function; a space or {} keeps glyphs
        TreeCase{"f(x)", "[apply(f bracket([x]))]"},
        TreeCase{"f'(x)", "[primed(f ['] bracket([x]))]"},
        TreeCase{"f''(x)", "[primed(f [' '] bracket([x]))]"},
        TreeCase{"f\u2032(x)", "[primed(f [\u2032] bracket([x]))]"}, TreeCase{"f (x)", "[f ( x )]"},
        TreeCase{"a{}(b)", "[a ( b )]"}, TreeCase{"f((a)b)", "[apply(f bracket([( a ) b]))]"},
        TreeCase{"f(g(x))", "[apply(f bracket([apply(g bracket([x]))]))]"},
        TreeCase{"f()", "[apply(f bracket([]))]"}, TreeCase{"\\varphi", "[\u03C6]"},
        TreeCase{"\\varpii", "error at 0: unknown-command"},
        TreeCase{"\\phi(t)", "[apply(\u03C6 bracket([t]))]"}));

struct ErrorCase {
  const char* input;
  std::size_t offset;  // UTF-16 code units
  FaultCode code;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.input;
}

class ReportsFault : public testing::TestWithParam<ErrorCase> {};

// Placed in the text, where a caret shows it.
TEST_P(ReportsFault, AtItsPosition) {
  const speak::ParseResult result = ParseFormula(Utf16(GetParam().input));
  ASSERT_FALSE(result.ok) << GetParam().input;
  EXPECT_EQ(speak::FaultName(result.fault.code), speak::FaultName(GetParam().code))
      << GetParam().input;
  EXPECT_EQ(result.fault.place.offset, GetParam().offset) << GetParam().input;
  EXPECT_TRUE(result.fault.place.inText) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportsFault,
    testing::Values(ErrorCase{"x^2 = \\fracc{1}{2}", 6, FaultCode::UnknownCommand},
                    ErrorCase{"\\frac{1}{2", 8, FaultCode::UnclosedBrace},
                    ErrorCase{"\\frac", 5, FaultCode::MissingNumerator},
                    ErrorCase{"\\frac{1}", 8, FaultCode::MissingDenominator},
                    ErrorCase{"\\frac\\sqrt{2}{3}", 5, FaultCode::UnbracedNumerator},
                    ErrorCase{"\\frac{1}\\sqrt{2}", 8, FaultCode::UnbracedDenominator},
                    ErrorCase{"x}", 1, FaultCode::UnopenedBrace},
                    ErrorCase{"x^", 2, FaultCode::MissingExponent},
                    ErrorCase{"x^2^3", 3, FaultCode::DoubleExponent},
                    ErrorCase{"x^}", 2, FaultCode::MissingExponent},
                    ErrorCase{"x^\\frac{1}{2}", 2, FaultCode::UnbracedExponent},
                    ErrorCase{"\\sqrt[3{x}", 5, FaultCode::UnclosedBracket},
                    ErrorCase{"\\sqrt", 5, FaultCode::MissingRadicand},
                    ErrorCase{"\\sqrt\\frac12", 5, FaultCode::UnbracedRadicand},
                    ErrorCase{"\\left( x", 0, FaultCode::UnclosedLeft},
                    ErrorCase{"x \\right)", 2, FaultCode::UnopenedRight},
                    ErrorCase{"\\left x", 6, FaultCode::LeftWithoutParenthesis},
                    ErrorCase{"\\left(x\\right]", 13, FaultCode::RightWithoutParenthesis},
                    ErrorCase{"f(x", 1, FaultCode::UnclosedArgument},
                    ErrorCase{"f' + 1", 2, FaultCode::PrimesWithoutArgument},
                    ErrorCase{"'x", 0, FaultCode::PrimeWithoutFunction},
                    ErrorCase{"a_1", 1, FaultCode::Subscript},
                    ErrorCase{"50%", 2, FaultCode::SpecialCharacter},
                    ErrorCase{"x\\", 1, FaultCode::LoneBackslash},
                    ErrorCase{"\\list{}", 5, FaultCode::EmptyList},
                    ErrorCase{"\\list{1,2", 5, FaultCode::UnclosedBrace},
                    ErrorCase{"\\list{,5}", 6, FaultCode::ListStartsWithComma},
                    ErrorCase{"\\list{1;2}", 7, FaultCode::NonDigitInList},
                    ErrorCase{"\\list 1", 6, FaultCode::ListWithoutBraces},
                    // a list is a run of its own: no digit or comma may touch it
                    ErrorCase{"\\list{1,5}7", 10, FaultCode::JoinsList},
                    ErrorCase{"7\\list{1,5}", 0, FaultCode::JoinsList},
                    ErrorCase{"\\list{1}\\list{2}", 14, FaultCode::JoinsList},
                    ErrorCase{"\\list{1,5}{,7}", 11, FaultCode::JoinsList},
                    ErrorCase{"x \u2264 \U0001F600", 4, FaultCode::RefusedCharacter},
                    // a character without words, typed or in an operand
                    ErrorCase{"x \u2605 2", 2, FaultCode::NoWords},
                    ErrorCase{"x^\u2605", 2, FaultCode::NoWords},
                    ErrorCase{"\\frac{1}\u2605", 8, FaultCode::NoWords},
                    // \not negates a sign that has a negation
                    ErrorCase{"a \\not\\sum b", 6, FaultCode::NegationWithoutSign},
                    ErrorCase{"a \\not", 6, FaultCode::NegationWithoutSign},
                    ErrorCase{"\\mathbb", 7, FaultCode::MissingStyleArgument},
                    ErrorCase{"\\mathbb\\frac12", 7, FaultCode::UnbracedStyleArgument}));

// Characters that cannot be checked by eye: controls, invisible ones,
// spaces that are not plain, private use, wherever they stand.
INSTANTIATE_TEST_SUITE_P(
    Characters, ReportsFault,
    testing::Values(ErrorCase{"x\ny", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\ry", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\x01", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\x7F", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\u0085", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\u00A0y", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\u2009y", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\u200By", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\u200Dy", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"x\u2062y", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"\uFEFFx", 0, FaultCode::RefusedCharacter},
                    ErrorCase{"x\uE000", 1, FaultCode::RefusedCharacter},
                    ErrorCase{"\\frac{\u00AD}{2}", 6, FaultCode::RefusedCharacter},
                    ErrorCase{"x^\u2028", 2, FaultCode::RefusedCharacter},
                    ErrorCase{"\\sqrt[\uE000]{2}", 6, FaultCode::RefusedCharacter}));

// Why each kind of character is refused, by its range; space and tab
// separate, and a character next to a range is not in it.
TEST(Characters, RefusalsSayWhyByRange) {
  struct Case {
    char16_t c;
    const char* why;  // part of the refusal, or nullptr for a character a formula may hold
  };
  for (const Case& c : {
           Case{u' ', nullptr},
           Case{u'\t', nullptr},
           Case{u'\n', "a formula is one line"},
           Case{u'\r', "a formula is one line"},
           Case{0x0001, "control characters"},
           Case{0x007F, "DEL"},
           Case{0x0085, "control characters"},
           Case{0x00A0, "no-break space"},
           Case{0x00A1, nullptr},
           Case{0x00AD, "soft hyphen"},
           Case{0x2009, "typographic space"},
           Case{0x200B, "zero-width"},
           Case{0x200D, "zero-width"},
           Case{0x2028, "one line"},
           Case{0x2062, "invisible operators"},
           Case{0x2070, nullptr},
           Case{0xD835, "outside the Basic Multilingual Plane"},
           Case{0xE000, "private-use"},
           Case{0xFEFF, "byte order mark"},
           Case{0xFFFD, "not UTF-8"},
       }) {
    const char* refusal = speak::CharacterRefusal(c.c);
    if (c.why == nullptr) {
      EXPECT_EQ(refusal, nullptr) << static_cast<unsigned>(c.c);
    } else {
      ASSERT_NE(refusal, nullptr) << static_cast<unsigned>(c.c);
      EXPECT_THAT(refusal, testing::HasSubstr(c.why)) << static_cast<unsigned>(c.c);
    }
  }
}

TEST(Parser, NestingStopsAtTheLimit) {
  auto nested = [](const std::string& open, const std::string& close, std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
      text += open;
    text += "x";
    for (std::size_t i = 0; i < depth; ++i)
      text += close;
    return text;
  };
  for (const auto& [open, close] : {std::pair<std::string, std::string>{"\\frac{1}{", "}"},
                                    {"{", "}"},
                                    {"f(", ")"},
                                    {"\\left(", "\\right)"},
                                    {"x^{", "}"}}) {
    EXPECT_TRUE(ParseFormula(Utf16(nested(open, close, speak::kMaxNesting))).ok) << open;
    for (std::size_t depth : {speak::kMaxNesting + 1, std::size_t{2500}, std::size_t{10000}}) {
      const speak::ParseResult deep = ParseFormula(Utf16(nested(open, close, depth)));
      ASSERT_FALSE(deep.ok) << open << depth;
      EXPECT_EQ(deep.fault.code, FaultCode::NestingTooDeep);
      EXPECT_EQ(deep.fault.message, speak::FaultMessage(FaultCode::NestingTooDeep, {"2000"}));
      // at the level past the limit
      EXPECT_GE(deep.fault.place.offset, speak::kMaxNesting * open.size()) << open;
      EXPECT_LT(deep.fault.place.offset, (speak::kMaxNesting + 1) * open.size()) << open;
    }
  }
}

// Other editors' signs become the host's, as \cdot and \div do.
TEST(Parser, SignsAsTheHostTypesThem) {
  EXPECT_EQ(OutlineOf("a \u00D7 b \u00F7 c \u2212 d \u22C5 e \u2A7D f"),
            "[a * b : c - d * e \u2264 f]");
  // look-alikes too, but for those whose sign means something to the syntax:
  // they stay as written, and no recording says them
  EXPECT_EQ(OutlineOf("\uFF5C x \uFF5C \u2013 \uFF11 \u03D5"), "[| x | - 1 \u03C6]");
  for (const char* typed : {"\uFF3C", "\uFF5B", "\u2019", "\u02B9"})
    EXPECT_EQ(OutlineOf(std::string("x ") + typed), "error at 2: no-words") << typed;
}

// The letters and digits of the Mathematical Alphanumeric Symbols: what
// each style styles; the holes that the Letterlike Symbols fill, the
// digammas and the places past the block are none.
TEST(Parser, StyledCharactersAreWhatTheyStyle) {
  for (const auto& [styled, plain] : std::vector<std::pair<char32_t, char16_t>>{
           {0x1D400, u'A'},      {0x1D465, u'x'},      {0x1D4B6, u'a'},      {0x1D56B, u'z'},
           {0x1D6A3, u'z'},      {0x1D6A4, u'i'},      {0x1D6A5, u'j'},      {0x1D6A8, u'\u0391'},
           {0x1D6B9, u'\u03F4'}, {0x1D6C1, u'\u2207'}, {0x1D6C2, u'\u03B1'}, {0x1D6DB, u'\u2202'},
           {0x1D6E1, u'\u03D6'}, {0x1D6E2, u'\u0391'}, {0x1D7C9, u'\u03D6'}, {0x1D7CE, u'0'},
           {0x1D7D8, u'0'},      {0x1D7FF, u'9'},      {0x1D455, 0},         {0x1D549, 0},
           {0x1D7CA, 0},         {0x1D7CD, 0},         {0x1D3FF, 0},         {0x1D800, 0},
       }) {
    EXPECT_EQ(speak::StyledCharacter(styled), plain) << std::hex << styled;
  }
  // as typed: the letter, and a function's letter before its argument
  EXPECT_EQ(OutlineOf("\U0001D453(\U0001D465) + \U0001D7CF"), "[apply(f bracket([x])) + 1]");
  EXPECT_EQ(OutlineOf("\u210E \u2113 \u211B \u212F"), "[h l R e]");
}

// Superscripts typed for an exponent, the degree as an exponent, negations
// and style commands.
TEST(Parser, TypedExponentsDegreesNegationsAndStyles) {
  EXPECT_EQ(OutlineOf("x\u00B2 + 10\u207B\u00B3"), "[x power([2]) + 1 0 power([- 3])]");
  EXPECT_EQ(OutlineOf("x\u00B2^3"), "error at 2: double-exponent");
  EXPECT_EQ(OutlineOf("30^\\circ + \\alpha^{\\circ} + 5^\u00B0 + f \\circ g"),
            "[3 0 \u00B0 + \u03B1 \u00B0 + 5 \u00B0 + f \u2218 g]");
  EXPECT_EQ(OutlineOf("x^{\\circ 2}"), "[x power([\u2218 2])]");
  EXPECT_EQ(OutlineOf("a \\not= b \\not\\in C \\not \\exists"), "[a \u2260 b \u2209 C \u2204]");
  EXPECT_EQ(OutlineOf("\\mathbb{RQ1} + \\mathbb x + \\mathrm{d}x + \\mathbf{v}^2"),
            "[\u211D \u211A 1 + x + d x + v power([2])]");
}

// A named operator writes the letters of its name, as typed: the same tree
// as "sin x", its last letter a function's before "(" or primes.
TEST(Parser, OperatorNamesAreTheLettersOfTheirNames) {
  for (const auto& [command, typed] : std::initializer_list<std::pair<const char*, const char*>>{
           {"\\sin x", "sin x"},
           {"\\log(x+1)", "log(x+1)"},
           {"\\sin^2 \\alpha + \\cos^2\\alpha", "sin^2 \\alpha + cos^2\\alpha"},
           {"\\ln'(x)", "ln'(x)"},
           {"\\sen x \\tg x", "sen x tg x"},
           {"\\sin (x)", "sin (x)"},
       }) {
    EXPECT_EQ(OutlineOf(command), OutlineOf(typed)) << command;
  }
  EXPECT_EQ(OutlineOf("\\log(x)"), "[l o apply(g bracket([x]))]");
  EXPECT_EQ(OutlineOf("\\sine"), "error at 0: unknown-command");
}

// `f(x))`: the argument ends at its own ")", so the last ")" is a glyph.
TEST(Parser, ClosingParenthesisAfterAnArgumentIsAGlyph) {
  EXPECT_EQ(OutlineOf("f(x))"), "[apply(f bracket([x])) )]");
}

TEST(Parser, RecordsWhereEachElementWasWritten) {
  const std::u16string input = u"1 + \\frac{x}{2} + \\left(a\\right)";
  const speak::ParseResult result = ParseFormula(input);
  ASSERT_TRUE(result.ok);
  const Element& fraction = result.formula.items[2];
  ASSERT_EQ(fraction.kind, Kind::Fraction);
  EXPECT_EQ(input.substr(fraction.source.begin, fraction.source.end - fraction.source.begin),
            u"\\frac{x}{2}");
  const Element& numerator = fraction.operands[speak::operand::kNumerator];
  EXPECT_EQ(input.substr(numerator.source.begin, numerator.source.end - numerator.source.begin),
            u"x");

  const Element& bracket = result.formula.items[4];
  ASSERT_EQ(bracket.kind, Kind::Bracket);
  EXPECT_EQ(input.substr(bracket.open.begin, bracket.open.end - bracket.open.begin), u"\\left(");
  EXPECT_EQ(input.substr(bracket.close.begin, bracket.close.end - bracket.close.begin),
            u"\\right)");
}

TEST(Parser, BuildersMakeTheTreesTheSyntaxMakes) {
  EXPECT_EQ(ParseFormula(u"f''(x)").formula,
            speak::RowOf({speak::PrimedApplicationOf(u'f', 2, speak::GlyphRowOf(u"x"))}));
  EXPECT_EQ(ParseFormula(u"\\sqrt[3]{2}").formula,
            speak::RowOf({speak::RootOf(speak::GlyphRowOf(u"2"), speak::GlyphRowOf(u"3"))}));
}

}  // namespace

namespace {

// A formula written back in the syntax (as MathML input is shown) reads as
// the same tree, also where a glyph would end its operand: a "]" in a root's
// index, an unpaired parenthesis in a function's argument.
class WrittenBack : public testing::TestWithParam<const char*> {};

TEST_P(WrittenBack, ReadsAsTheSameTree) {
  const speak::ParseResult typed = ParseFormula(Utf16(GetParam()));
  ASSERT_TRUE(typed.ok) << typed.fault.message;
  Element copy = typed.formula;
  const std::u16string text = speak::WriteLinear(copy);
  const speak::ParseResult again = ParseFormula(text);
  ASSERT_TRUE(again.ok) << Utf8(text) << ": " << again.fault.message;
  EXPECT_EQ(Utf8(Outline(again.formula)), Utf8(Outline(typed.formula))) << Utf8(text);
}

INSTANTIATE_TEST_SUITE_P(Writer, WrittenBack,
                         testing::Values("x^2 = \\frac{1}{2}", "\\sqrt[3]{8}", "\\sqrt[2{]}]{x}",
                                         "\\sqrt[{]]}n]{x}", "f({)}) + g({(})", "{x^2}^3 + a{}(b)",
                                         "\\list{1,5,} x",
                                         "\\{1\\} + \\$5 + 3\\% + \\#A + \\_ + x^\\circ"));

}  // namespace

namespace {

// The wording of every fault, written out once: each code's stable name
// (scripts read it in the JSON Lines output) and its message for a sample
// of its details. Every other test asserts codes and places.
struct WordingCase {
  FaultCode code;
  const char* name;
  std::vector<std::string> details;
  const char* message;
};

const WordingCase kWordings[] = {
    {FaultCode::UnclosedBrace, "unclosed-brace", {}, "this { is never closed"},
    {FaultCode::UnclosedBracket, "unclosed-bracket", {}, "this [ is never closed"},
    {FaultCode::UnclosedLeft, "unclosed-left", {}, "this \\left( has no \\right)"},
    {FaultCode::UnclosedArgument,
     "unclosed-argument",
     {},
     "this ( of a function argument is never closed"},
    {FaultCode::UnopenedBrace, "unopened-brace", {}, "this } closes nothing"},
    {FaultCode::UnopenedRight, "unopened-right", {}, "\\right without a matching \\left"},
    {FaultCode::LeftWithoutParenthesis,
     "left-without-parenthesis",
     {},
     "\\left must be followed by ("},
    {FaultCode::RightWithoutParenthesis,
     "right-without-parenthesis",
     {},
     "\\right must be followed by )"},
    {FaultCode::UnknownCommand, "unknown-command", {"fracc"}, "unknown command \\fracc"},
    {FaultCode::LoneBackslash, "lone-backslash", {}, "a lone \\ at the end"},
    {FaultCode::MissingExponent, "missing-exponent", {}, "expected the exponent after ^"},
    {FaultCode::MissingNumerator, "missing-numerator", {}, "expected the numerator of \\frac"},
    {FaultCode::MissingDenominator,
     "missing-denominator",
     {},
     "expected the denominator of \\frac"},
    {FaultCode::MissingRadicand, "missing-radicand", {}, "expected the radicand of \\sqrt"},
    {FaultCode::UnbracedExponent,
     "unbraced-exponent",
     {},
     "expected the exponent after ^ in braces {...}"},
    {FaultCode::UnbracedNumerator,
     "unbraced-numerator",
     {},
     "expected the numerator of \\frac in braces {...}"},
    {FaultCode::UnbracedDenominator,
     "unbraced-denominator",
     {},
     "expected the denominator of \\frac in braces {...}"},
    {FaultCode::UnbracedRadicand,
     "unbraced-radicand",
     {},
     "expected the radicand of \\sqrt in braces {...}"},
    {FaultCode::DoubleExponent, "double-exponent", {}, "double exponent: write x^{2^3} or {x^2}^3"},
    {FaultCode::Subscript, "subscript", {}, "subscripts have no element in the formula"},
    {FaultCode::PrimeWithoutFunction,
     "prime-without-function",
     {},
     "a prime belongs to a function, as in f'(x)"},
    {FaultCode::PrimesWithoutArgument,
     "primes-without-argument",
     {},
     "primes need the function's argument, as in f'(x)"},
    {FaultCode::SpecialCharacter,
     "special-character",
     {"%"},
     "the character % is not part of a formula"},
    {FaultCode::NegationWithoutSign,
     "negation-without-sign",
     {},
     "\\not negates =, \\in, \\subset, \\exists or \\mid written after it"},
    {FaultCode::MissingStyleArgument,
     "missing-style-argument",
     {},
     "expected what a style command (\\mathbb, \\mathrm, ...) styles"},
    {FaultCode::UnbracedStyleArgument,
     "unbraced-style-argument",
     {},
     "expected what a style command (\\mathbb, \\mathrm, ...) styles in braces {...}"},
    {FaultCode::ListWithoutBraces,
     "list-without-braces",
     {},
     "\\list must be followed by {numbers}"},
    {FaultCode::EmptyList, "empty-list", {}, "an empty \\list"},
    {FaultCode::ListStartsWithComma, "list-starts-with-comma", {}, "a \\list starts with a digit"},
    {FaultCode::NonDigitInList, "non-digit-in-list", {}, "a \\list holds only digits and commas"},
    {FaultCode::JoinsList,
     "joins-list",
     {},
     "this digit or comma would join the \\list next to it"},
    {FaultCode::RefusedCharacter,
     "refused-character",
     {"a soft hyphen is invisible"},
     "a soft hyphen is invisible"},
    {FaultCode::NestingTooDeep, "nesting-too-deep", {"2000"}, "nested deeper than 2000 levels"},
    {FaultCode::MalformedXml, "malformed-xml", {"mismatched tag"}, "malformed XML: mismatched tag"},
    {FaultCode::TextAfterDocument,
     "text-after-document",
     {},
     "malformed XML: text after the document's element"},
    {FaultCode::InternalSubset,
     "internal-subset",
     {},
     "a document type declaration with an internal subset is refused: no entity declaration is "
     "read"},
    {FaultCode::EntityDeclaration, "entity-declaration", {}, "an entity declaration is refused"},
    {FaultCode::NotMathml,
     "not-mathml",
     {"html"},
     "no <math> element: the document is not MathML (its root is <html>)"},
    {FaultCode::ForeignMath, "foreign-math", {}, "this <math> is not in the MathML namespace"},
    {FaultCode::MathInsideMath, "math-inside-math", {}, "a <math> element inside a formula"},
    {FaultCode::UnclosedMath,
     "unclosed-math",
     {"</p>"},
     "this formula has no </math>: </p> comes first"},
    {FaultCode::UnknownElement, "unknown-element", {"svg"}, "<svg> is not a MathML element"},
    {FaultCode::UnsupportedElement,
     "unsupported-element",
     {"msub"},
     "msub has no element in the formula"},
    {FaultCode::ElementInToken, "element-in-token", {"mi"}, "mi inside a token has no element"},
    {FaultCode::Binomial,
     "binomial",
     {},
     "mfrac without a line (a binomial coefficient) has no element"},
    {FaultCode::AnnotationsOnly,
     "annotations-only",
     {},
     "semantics without a presentation child: its annotations are not read"},
    {FaultCode::WrongChildCount,
     "wrong-child-count",
     {"mfrac", "2", "1"},
     "mfrac takes 2 child elements, not 1"},
    {FaultCode::TextOutsideToken,
     "text-outside-token",
     {},
     "text outside a token element (mi, mn, mo, mtext)"},
    {FaultCode::UnappliedPrime,
     "unapplied-prime",
     {},
     "a prime belongs to a function applied to its argument: f, prime, U+2061, (x)"},
    {FaultCode::NoWords,
     "no-words",
     {"\xE2\x86\x92", "U+2192"},
     "the character \xE2\x86\x92 (U+2192) has no words in the recording script: no recording "
     "says it"},
    {FaultCode::UnknownEntity, "unknown-entity", {"nosuch"}, "unknown entity &nosuch;"},
    {FaultCode::StrayAmpersand,
     "stray-ampersand",
     {},
     "an & that starts no character reference (write &amp; for the character)"},
    {FaultCode::ReferenceWithoutDigits,
     "reference-without-digits",
     {},
     "a character reference without digits"},
    {FaultCode::MalformedReference,
     "malformed-reference",
     {"#x2G"},
     "a malformed character reference &#x2G;"},
    {FaultCode::ReferenceTooLarge,
     "reference-too-large",
     {},
     "a character reference past U+10FFFF"},
    {FaultCode::ReferenceToNoCharacter,
     "reference-to-no-character",
     {"#0"},
     "a character reference to no character (&#0;)"},
    {FaultCode::TextNotUtf8, "text-not-utf8", {}, "the text is not UTF-8"},
    {FaultCode::NotUtf8, "not-utf8", {"9"}, "not UTF-8 at byte 9"},
    {FaultCode::Utf8CutOff,
     "utf8-cut-off",
     {"24"},
     "not UTF-8 at byte 24: the text ends within a character"},
    {FaultCode::Utf16WithoutMark,
     "utf16-without-mark",
     {},
     "the input looks like UTF-16 without a byte order mark: save it as UTF-8, or as UTF-16 with "
     "its byte order mark"},
    {FaultCode::Utf16CutOff,
     "utf16-cut-off",
     {"5"},
     "not UTF-16 at byte 5: the input ends within a character"},
    {FaultCode::LoneHighSurrogate,
     "lone-high-surrogate",
     {"5"},
     "not UTF-16 at byte 5: a high surrogate without its low half"},
    {FaultCode::LoneLowSurrogate,
     "lone-low-surrogate",
     {"5"},
     "not UTF-16 at byte 5: a low surrogate without its high half"},
    {FaultCode::EmptyFormula, "empty-formula", {}, "an empty formula: there is nothing to read"},
    {FaultCode::ProtocolBroken, "protocol-broken", {}, "the module broke the speech protocol"},
};

TEST(FaultWording, EachCodeHasItsNameAndMessage) {
  for (const WordingCase& c : kWordings) {
    EXPECT_EQ(speak::FaultName(c.code), c.name);
    EXPECT_EQ(speak::FaultMessage(c.code, c.details), c.message) << c.name;
  }
}

// Every code is worded, under a name of its own that a script can match:
// lower case, digits and hyphens.
TEST(FaultWording, EveryCodeIsWordedOnceUnderItsOwnName) {
  std::set<int> worded;
  for (const WordingCase& c : kWordings)
    EXPECT_TRUE(worded.insert(static_cast<int>(c.code)).second) << c.name;
  std::set<std::string_view> names;
  for (int code = 0; code <= static_cast<int>(speak::kLastFaultCode); ++code) {
    EXPECT_EQ(worded.count(code), 1u) << "code " << code << " has no case above";
    const std::string_view name = speak::FaultName(static_cast<FaultCode>(code));
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
              std::string_view::npos)
        << name;
  }
}

// A template filled with the wrong number of details is the program's own
// fault, never a message with a hole in it.
TEST(FaultWording, DetailsMustFillTheTemplate) {
  EXPECT_THROW(speak::FaultMessage(FaultCode::UnknownCommand), std::logic_error);
  EXPECT_THROW(speak::FaultMessage(FaultCode::EmptyList, {"x"}), std::logic_error);
  EXPECT_THROW(speak::FaultMessage(FaultCode::WrongChildCount, {"mfrac", "2"}), std::logic_error);
  // a detail is taken as it is, braces and all
  EXPECT_EQ(speak::FaultMessage(FaultCode::UnknownEntity, {"{1}"}), "unknown entity &{1};");
}

TEST(FaultWording, PlacedMessageShowsTheLineWhereThereIsOne) {
  speak::Fault fault =
      speak::MakeFault(FaultCode::MalformedXml, {13, {2, 14}, false}, {"mismatched tag"});
  EXPECT_EQ(speak::PlacedMessage(fault), "line 2, column 14: malformed XML: mismatched tag");
  speak::AddLessThanNote(fault);
  EXPECT_EQ(fault.message,
            "malformed XML: mismatched tag (a text that starts with < is read as XML: write the "
            "sign as \\lt)");
  const speak::Fault encoding = speak::MakeFault(FaultCode::Utf16CutOff, {4, {}, false}, {"5"});
  EXPECT_EQ(speak::PlacedMessage(encoding), encoding.message);
}

}  // namespace
