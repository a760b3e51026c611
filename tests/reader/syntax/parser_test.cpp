// The reader's input syntax: which element tree each input builds, and
// where each fault is reported. Linked without the module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "reader/syntax/element.h"
#include "reader/syntax/latex_parser.h"
#include "reader/syntax/linear_writer.h"
#include "reader/syntax/nesting.h"
#include "reader/text/text.h"

namespace {

using speak::Element;
using speak::Kind;
using speak::Outline;
using speak::ParseFormula;
using speak::Utf16;
using speak::Utf8;

std::string OutlineOf(const std::string& input) {
  const speak::ParseResult result = ParseFormula(Utf16(input));
  if (!result.ok)
    return "error at " + std::to_string(result.error.offset) + ": " + result.error.message;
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
        TreeCase{"f()", "[apply(f bracket([]))]"},
        TreeCase{"\\varphi", "error at 0: unknown command \\varphi"},
        TreeCase{"\\phi(t)", "[apply(\u03C6 bracket([t]))]"}));

struct ErrorCase {
  const char* input;
  std::size_t offset;  // UTF-16 code units
  const char* message;
};

class ReportsFault : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReportsFault, AtItsPosition) {
  const speak::ParseResult result = ParseFormula(Utf16(GetParam().input));
  ASSERT_FALSE(result.ok) << GetParam().input;
  EXPECT_EQ(result.error.offset, GetParam().offset) << GetParam().input;
  EXPECT_THAT(result.error.message, testing::HasSubstr(GetParam().message)) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportsFault,
    testing::Values(
        ErrorCase{"x^2 = \\fracc{1}{2}", 6, "unknown command \\fracc"},
        ErrorCase{"\\frac{1}{2", 8, "never closed"}, ErrorCase{"\\frac{1}", 8, "denominator"},
        ErrorCase{"x}", 1, "closes nothing"}, ErrorCase{"x^", 2, "exponent"},
        ErrorCase{"x^2^3", 3, "double exponent"}, ErrorCase{"x^}", 2, "exponent"},
        ErrorCase{"x^\\frac{1}{2}", 2, "braces"}, ErrorCase{"\\sqrt[3{x}", 5, "never closed"},
        ErrorCase{"\\sqrt", 5, "radicand"}, ErrorCase{"\\left( x", 0, "no \\right)"},
        ErrorCase{"x \\right)", 2, "without"}, ErrorCase{"\\left x", 6, "followed by ("},
        ErrorCase{"\\left(x\\right]", 13, "followed by )"}, ErrorCase{"f(x", 1, "never closed"},
        ErrorCase{"f' + 1", 2, "argument"}, ErrorCase{"'x", 0, "prime"},
        ErrorCase{"a_1", 1, "subscripts"}, ErrorCase{"50%", 2, "%"}, ErrorCase{"x\\", 1, "lone \\"},
        ErrorCase{"\\list{}", 5, "empty"}, ErrorCase{"\\list{,5}", 6, "starts with a digit"},
        ErrorCase{"\\list{1;2}", 7, "only digits"}, ErrorCase{"\\list 1", 6, "followed by {"},
        // a list is a run of its own: no digit or comma may touch it
        ErrorCase{"\\list{1,5}7", 10, "join the \\list"},
        ErrorCase{"7\\list{1,5}", 0, "join the \\list"},
        ErrorCase{"\\list{1}\\list{2}", 14, "join the \\list"},
        ErrorCase{"\\list{1,5}{,7}", 11, "join the \\list"},
        ErrorCase{"x \u2264 \U0001D465", 4, "one glyph"}));

// Characters that cannot be checked by eye: controls, invisible ones,
// spaces that are not plain, private use. Space and tab separate.
INSTANTIATE_TEST_SUITE_P(
    Characters, ReportsFault,
    testing::Values(
        ErrorCase{"x\ny", 1, "a formula is one line"},
        ErrorCase{"x\ry", 1, "a formula is one line"}, ErrorCase{"x\x01", 1, "control characters"},
        ErrorCase{"x\x7F", 1, "DEL"}, ErrorCase{"x\u0085", 1, "control characters"},
        ErrorCase{"x\u00A0y", 1, "no-break space"}, ErrorCase{"x\u2009y", 1, "typographic space"},
        ErrorCase{"x\u200By", 1, "zero-width"}, ErrorCase{"x\u200Dy", 1, "zero-width"},
        ErrorCase{"x\u2062y", 1, "invisible operators"}, ErrorCase{"\uFEFFx", 0, "byte order mark"},
        ErrorCase{"x\uE000", 1, "private-use"}, ErrorCase{"\\frac{\u00AD}{2}", 6, "soft hyphen"},
        ErrorCase{"x^\u2028", 2, "one line"}));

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
      EXPECT_EQ(deep.error.message, "nested deeper than 2000 levels");
      // at the level past the limit
      EXPECT_GE(deep.error.offset, speak::kMaxNesting * open.size()) << open;
      EXPECT_LT(deep.error.offset, (speak::kMaxNesting + 1) * open.size()) << open;
    }
  }
}

// Other editors' signs become the host's, as \cdot and \div do.
TEST(Parser, SignsAsTheHostTypesThem) {
  EXPECT_EQ(OutlineOf("a \u00D7 b \u00F7 c \u2212 d \u22C5 e \u2A7D f"),
            "[a * b : c - d * e \u2264 f]");
  // look-alikes too, but for those whose sign means something to the syntax
  EXPECT_EQ(OutlineOf("\uFF5C x \uFF5C \u2013 \uFF11 \u03D5 \uFF3C \uFF5B \u2019 \u02B9"),
            "[| x | - 1 \u03C6 \uFF3C \uFF5B \u2019 \u02B9]");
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
  ASSERT_TRUE(typed.ok) << typed.error.message;
  Element copy = typed.formula;
  const std::u16string text = speak::WriteLinear(copy);
  const speak::ParseResult again = ParseFormula(text);
  ASSERT_TRUE(again.ok) << Utf8(text) << ": " << again.error.message;
  EXPECT_EQ(Utf8(Outline(again.formula)), Utf8(Outline(typed.formula))) << Utf8(text);
}

INSTANTIATE_TEST_SUITE_P(Writer, WrittenBack,
                         testing::Values("x^2 = \\frac{1}{2}", "\\sqrt[3]{8}", "\\sqrt[2{]}]{x}",
                                         "\\sqrt[{]]}n]{x}", "f({)}) + g({(})", "{x^2}^3 + a{}(b)",
                                         "\\list{1,5,} x",
                                         "x\uFF3Cy \uFF5E a\u2019 f\u02B9(x) \uFF3F"));

}  // namespace
