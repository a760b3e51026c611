// The MathML front end: which element tree each construct builds, where each
// fault is reported, and what the lenient reading leaves out. Linked
// without the module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/syntax/batch.h"
#include "reader/syntax/characters.h"
#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"
#include "reader/syntax/latex_parser.h"
#include "reader/syntax/mathml/entities.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/syntax/nesting.h"
#include "reader/text/text.h"

namespace {

using speak::FaultCode;
using speak::MathmlDocument;
using speak::ReadMathml;
using speak::Utf8;

MathmlDocument ReadWith(const std::string& document, bool lenient = false,
                        speak::DecimalMark decimal = speak::DecimalMark::Guess) {
  speak::MathmlOptions options;
  options.lenient = lenient;
  options.decimal = decimal;
  return ReadMathml(document, options);
}

// "L:C: code".
std::string Placed(const speak::Fault& fault) {
  return std::to_string(fault.place.at.line) + ":" + std::to_string(fault.place.at.column) + ": " +
         std::string(speak::FaultName(fault.code));
}

// The outline of the only formula of `document`, or its fault by place and
// code: "document L:C: code" (the document's), "error L:C: code" (the
// formula's).
std::string Read(const std::string& document, bool lenient = false,
                 speak::DecimalMark decimal = speak::DecimalMark::Guess) {
  const MathmlDocument read = ReadWith(document, lenient, decimal);
  if (!read.ok)
    return "document " + Placed(read.fault);
  if (read.formulas.size() != 1)
    return std::to_string(read.formulas.size()) + " formulas";
  const speak::MathmlFormula& formula = read.formulas[0];
  if (!formula.ok)
    return "error " + Placed(formula.fault);
  std::string out = Utf8(speak::Outline(formula.formula));
  for (const speak::DroppedConstruct& dropped : formula.dropped) {
    out += " -" + dropped.name + "@" + std::to_string(dropped.place.line) + ":" +
           std::to_string(dropped.place.column);
  }
  for (const speak::GuessedNumber& guessed : formula.guessed)
    out += " guessed " + guessed.written + "=" + guessed.read;
  return out;
}

std::string InMath(const std::string& content) {
  return "<math>" + content + "</math>";
}

struct MappingCase {
  const char* content;  // inside <math>
  const char* outline;
};

class MapsOntoTheTree : public testing::TestWithParam<MappingCase> {};

TEST_P(MapsOntoTheTree, AsTheLatexLikeSyntaxWould) {
  EXPECT_EQ(Read(InMath(GetParam().content)), GetParam().outline) << GetParam().content;
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, MapsOntoTheTree,
    testing::Values(
        // tokens: a glyph per character; grouping elements join the row
        MappingCase{"<mi>x</mi><mo>=</mo><mn>12</mn>", "[x = 1 2]"},
        MappingCase{"<mrow><mrow><mi>a</mi></mrow><mstyle><mo>+</mo></mstyle>"
                    "<mpadded><mi>b</mi></mpadded></mrow>",
                    "[a + b]"},
        MappingCase{"<mtext> si </mtext><mi>sin</mi>", "[s i s i n]"}, MappingCase{"", "[]"},
        // the decimal point as the host types it, digit groups closed up
        MappingCase{"<mn>3.5</mn><mo>+</mo><mn>2,25</mn>", "[3 , 5 + 2 , 2 5]"},
        MappingCase{"<mn>1&#x2009;000&nbsp;000</mn>", "[1 0 0 0 0 0 0]"},
        // signs through the host's table
        MappingCase{"<mo>&minus;</mo><mo>&times;</mo><mo>&middot;</mo><mo>&sdot;</mo>"
                    "<mo>&divide;</mo><mo>&le;</mo><mo>&geqslant;</mo><mo>&ne;</mo>",
                    "[- * * * : \u2264 \u2265 \u2260]"},
        MappingCase{"<mo>&#x2212;</mo><mo>&#8722;</mo><mo>\xE2\x88\x92</mo>", "[- - -]"},
        // invisible operators and spaces are dropped
        MappingCase{"<mn>2</mn><mo>&InvisibleTimes;</mo><mi>x</mi><mo>&it;</mo><mi>y</mi>"
                    "<mo>&InvisibleComma;</mo><mo>&#x2064;</mo><mspace width=\"1em\"/>",
                    "[2 x y]"},
        // structures
        MappingCase{"<mfrac><mn>1</mn><mn>2</mn></mfrac>", "[frac([1] [2])]"},
        MappingCase{"<mn>2</mn><mfrac><mn>3</mn><mn>4</mn></mfrac>", "[2 frac([3] [4])]"},
        MappingCase{"<mfrac><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow><mi>c</mi></mfrac>",
                    "[frac([a + b] [c])]"},
        MappingCase{"<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>", "[sqrt([x + 1])]"},
        MappingCase{"<mroot><mi>x</mi><mn>3</mn></mroot>", "[root([x] [3])]"},
        MappingCase{"<msup><mi>x</mi><mn>2</mn></msup>", "[x power([2])]"},
        MappingCase{"<msup><mrow><mi>a</mi><mi>b</mi></mrow><mrow><mo>-</mo><mn>1</mn></mrow>"
                    "</msup>",
                    "[a b power([- 1])]"},
        MappingCase{"<msup><msup><mi>x</mi><mn>2</mn></msup><mn>3</mn></msup>",
                    "[x power([2]) power([3])]"},
        // semantics: the first child only
        MappingCase{"<semantics><mrow><mi>x</mi></mrow><annotation encoding=\"TeX\">x</annotation>"
                    "<annotation-xml encoding=\"MathML-Content\"><ci>x</ci></annotation-xml>"
                    "</semantics>",
                    "[x]"},
        // fences: round mfenced and paired stretchy parentheses are brackets
        MappingCase{"<mfenced><mi>a</mi></mfenced>", "[bracket([a])]"},
        MappingCase{"<mfenced><mi>a</mi><mi>b</mi><mi>c</mi></mfenced>", "[bracket([a , b , c])]"},
        MappingCase{"<mfenced open=\"[\" close=\"]\" separators=\";,\"><mi>a</mi><mi>b</mi>"
                    "<mi>c</mi><mi>d</mi></mfenced>",
                    "[[ a ; b , c , d ]]"},
        MappingCase{"<mfenced open=\"|\" close=\"|\"><mi>x</mi></mfenced>", "[| x |]"},
        MappingCase{"<mrow><mo>(</mo><mi>a</mi><mo>+</mo><mi>b</mi><mo>)</mo></mrow>",
                    "[bracket([a + b])]"},
        MappingCase{"<mo>(</mo><mo>(</mo><mi>a</mi><mo>)</mo><mo>)</mo>",
                    "[bracket([bracket([a])])]"},
        MappingCase{"<mo stretchy=\"false\">(</mo><mi>a</mi><mo stretchy=\"false\">)</mo>",
                    "[( a )]"},
        MappingCase{"<mo>(</mo><mi>a</mi>", "[( a]"},
        MappingCase{"<mo>[</mo><mi>a</mi><mo>]</mo>", "[[ a ]]"},
        // functions: a letter, U+2061, an argument in parentheses
        MappingCase{"<mi>f</mi><mo>&ApplyFunction;</mo><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
                    "[apply(f bracket([x]))]"},
        MappingCase{"<mi>f</mi><mo>&af;</mo><mfenced><mi>x</mi><mi>y</mi></mfenced>",
                    "[apply(f bracket([x , y]))]"},
        MappingCase{"<mi>g</mi><mo>&#x2061;</mo><mo stretchy=\"false\">(</mo><mi>t</mi>"
                    "<mo stretchy=\"false\">(</mo><mn>1</mn><mo stretchy=\"false\">)</mo>"
                    "<mo stretchy=\"false\">)</mo>",
                    "[apply(g bracket([t ( 1 )]))]"},
        MappingCase{"<mi>&phi;</mi><mo>&af;</mo><mfenced><mi>t</mi></mfenced>",
                    "[apply(\u03C6 bracket([t]))]"},
        MappingCase{"<mi>f</mi><mo>&af;</mo><mfenced><mrow><mi>f</mi><mo>&af;</mo>"
                    "<mfenced><mi>x</mi></mfenced></mrow></mfenced>",
                    "[apply(f bracket([apply(f bracket([x]))]))]"},
        // without U+2061 a letter other than f, g, h before parentheses is a factor
        MappingCase{"<mi>a</mi><mfenced><mi>b</mi></mfenced>", "[a bracket([b])]"},
        // a name of several letters, or no parenthesised argument: glyphs
        MappingCase{"<mi>sin</mi><mo>&af;</mo><mfenced><mi>x</mi></mfenced>",
                    "[s i n bracket([x])]"},
        MappingCase{"<mi>f</mi><mo>&af;</mo><mi>x</mi>", "[f x]"},
        // primes: msup of the letter and primes, or primes written after it
        MappingCase{"<msup><mi>f</mi><mo>&prime;</mo></msup><mo>&af;</mo>"
                    "<mfenced><mi>x</mi></mfenced>",
                    "[primed(f ['] bracket([x]))]"},
        MappingCase{"<msup><mi>f</mi><mo>&Prime;</mo></msup><mo>&af;</mo>"
                    "<mfenced><mi>x</mi></mfenced>",
                    "[primed(f [' '] bracket([x]))]"},
        MappingCase{"<msup><mi>f</mi><mrow><mo>'</mo><mo>'</mo><mo>'</mo></mrow></msup>"
                    "<mo>&af;</mo><mfenced><mi>x</mi></mfenced>",
                    "[primed(f [' ' '] bracket([x]))]"},
        MappingCase{"<mi>y</mi><mo>&#x2032;</mo><mo>&af;</mo><mfenced><mi>x</mi></mfenced>",
                    "[primed(y ['] bracket([x]))]"},
        // CDATA is text; comments and processing instructions are not read
        MappingCase{"<mi><![CDATA[x]]></mi><!-- a comment --><?editor data?><mo>&lt;</mo>"
                    "<mn>1</mn>",
                    "[x < 1]"}));

// MathML as equation editors (stretchy="false" on typed parentheses, an
// <mrow> around everything), TeX converters (<mrow> fences, mfenced,
// named references) and word processors (mfenced with separators="|",
// <mpadded>) write it, read as its authors mean it.
struct AuthorCase {
  const char* style;    // editor, converter or word processor
  const char* content;  // inside <math>
  const char* outline;
};

class ReadsAsItsAuthorMeans : public testing::TestWithParam<AuthorCase> {};

TEST_P(ReadsAsItsAuthorMeans, InEachStyle) {
  EXPECT_EQ(Read(InMath(GetParam().content)), GetParam().outline)
      << GetParam().style << ": " << GetParam().content;
}

INSTANTIATE_TEST_SUITE_P(
    RealStyles, ReadsAsItsAuthorMeans,
    testing::Values(
        // f, g, h before a parenthesised argument apply without U+2061 ...
        AuthorCase{"editor",
                   "<mrow><mi>f</mi><mo stretchy=\"false\">(</mo><mi>x</mi>"
                   "<mo stretchy=\"false\">)</mo></mrow>",
                   "[apply(f bracket([x]))]"},
        AuthorCase{"converter", "<mi>f</mi><mrow><mo>(</mo><mi>x</mi><mo>)</mo></mrow>",
                   "[apply(f bracket([x]))]"},
        AuthorCase{"word processor",
                   "<mpadded><mi>f</mi><mfenced separators=\"|\"><mrow><mi>x</mi></mrow>"
                   "</mfenced></mpadded>",
                   "[apply(f bracket([x]))]"},
        AuthorCase{"editor",
                   "<mi>g</mi><mo stretchy=\"false\">(</mo><mn>1</mn><mo stretchy=\"false\">)</mo>",
                   "[apply(g bracket([1]))]"},
        AuthorCase{"converter", "<mi>H</mi><mo>(</mo><mi>t</mi><mo>)</mo>",
                   "[apply(H bracket([t]))]"},
        // ... with several arguments in one row, commas as glyphs ...
        AuthorCase{"converter",
                   "<mi>f</mi><mo>(</mo><mn>2</mn><mi>x</mi><mo>,</mo><mi>x</mi><mo>+</mo>"
                   "<mn>1</mn><mo>)</mo>",
                   "[apply(f bracket([2 x , x + 1]))]"},
        // ... and with primes, any letter: primes before an argument make a function
        AuthorCase{"editor",
                   "<msup><mi>f</mi><mo>&#x2032;</mo></msup><mo>(</mo><mi>x</mi><mo>)</mo>",
                   "[primed(f ['] bracket([x]))]"},
        AuthorCase{"converter",
                   "<msup><mi>y</mi><mo>&Prime;</mo></msup><mfenced><mi>t</mi></mfenced>",
                   "[primed(y [' '] bracket([t]))]"},
        AuthorCase{"word processor",
                   "<msup><mi>f</mi><mo>'</mo></msup><mfenced separators=\"|\"><mi>x</mi>"
                   "</mfenced>",
                   "[primed(f ['] bracket([x]))]"},
        // other letters before parentheses are factors; invisible times says so too
        AuthorCase{"editor",
                   "<mi>a</mi><mo stretchy=\"false\">(</mo><mi>b</mi><mo>+</mo><mi>c</mi>"
                   "<mo stretchy=\"false\">)</mo>",
                   "[a ( b + c )]"},
        AuthorCase{"converter",
                   "<mi>x</mi><mrow><mo>(</mo><mi>x</mi><mo>+</mo><mn>1</mn><mo>)</mo></mrow>",
                   "[x bracket([x + 1])]"},
        AuthorCase{"word processor",
                   "<mi>f</mi><mo>&#8290;</mo><mfenced separators=\"|\"><mi>x</mi></mfenced>",
                   "[f bracket([x])]"},
        // numbers separated by commas are numbers: the host's list of whole numbers
        AuthorCase{"editor", "<mrow><mn>3</mn><mo>,</mo><mn>76</mn></mrow>", "[3 , 7 6~]"},
        AuthorCase{"converter", "<mrow><mo>(</mo><mn>1</mn><mo>,</mo><mn>2</mn><mo>)</mo></mrow>",
                   "[bracket([1 , 2~])]"},
        AuthorCase{"word processor", "<mfenced><mn>1</mn><mn>2</mn></mfenced>",
                   "[bracket([1 , 2~])]"},
        AuthorCase{"converter", "<mo>[</mo><mn>0</mn><mo>,</mo><mn>10</mn><mo>)</mo>",
                   "[[ 0 , 1 0~ )]"},
        AuthorCase{"editor", "<mfenced open=\"{\" close=\"\"><mn>1</mn></mfenced>", "[{ 1]"},
        // a number, a comma and no number: the comma stays the number's; after
        // a list it ends the list
        AuthorCase{"editor", "<mn>3</mn><mo>,</mo><mi>x</mi>", "[3 , x]"},
        AuthorCase{"converter", "<mn>1</mn><mo>,</mo><mn>2</mn><mo>,</mo><mi>x</mi>",
                   "[1 , 2 ,~ x]"},
        // a separated number with decimals: ";" between, as with the decimal comma
        AuthorCase{"editor",
                   "<mo stretchy=\"false\">(</mo><mn>1.5</mn><mo>,</mo><mn>2</mn>"
                   "<mo stretchy=\"false\">)</mo>",
                   "[( 1 , 5 ; 2 )]"},
        AuthorCase{"word processor", "<mfenced><mn>3</mn><mn>0.25</mn><mi>x</mi></mfenced>",
                   "[bracket([3 ; 0 , 2 5 ; x])]"},
        // digit grouping inside mn: both marks, the last is the decimal point
        AuthorCase{"editor", "<mn>1,000.5</mn>", "[1 0 0 0 , 5]"},
        AuthorCase{"converter", "<mn>1.000,5</mn>", "[1 0 0 0 , 5]"},
        AuthorCase{"word processor", "<mn>12&#x202F;345.6</mn>", "[1 2 3 4 5 , 6]"},
        // one mark repeated in groups of three groups digits; else separates or stays
        AuthorCase{"editor", "<mn>1,000,000</mn>", "[1 0 0 0 0 0 0]"},
        AuthorCase{"converter", "<mn>1.000.000</mn>", "[1 0 0 0 0 0 0]"},
        AuthorCase{"word processor", "<mn>1,2,3</mn>", "[1 , 2 , 3~]"},
        AuthorCase{"editor", "<mn>1.2.3</mn>", "[1 . 2 . 3]"},
        // one mark that cannot group: the decimal point, whatever the document
        AuthorCase{"converter", "<mn>3,5</mn><mo>+</mo><mn>0.375</mn><mo>+</mo><mn>1234,567</mn>",
                   "[3 , 5 + 0 , 3 7 5 + 1 2 3 4 , 5 6 7]"},
        // one mark before three digits: the document's mark, here a guess
        AuthorCase{"editor", "<mn>1,378</mn>", "[1 3 7 8] guessed 1,378=1378"},
        AuthorCase{"converter", "<mn>1,378</mn><mo>+</mo><mn>2.5</mn>",
                   "[1 3 7 8 + 2 , 5] guessed 1,378=1378"},
        AuthorCase{"word processor", "<mn>1.378</mn><mo>+</mo><mn>2,5</mn>",
                   "[1 3 7 8 + 2 , 5] guessed 1.378=1378"},
        // a fraction without a line in any unit is a binomial: refused
        AuthorCase{"editor", "<mfrac linethickness=\"0mm\"><mi>n</mi><mi>k</mi></mfrac>",
                   "error 1:7: binomial"},
        AuthorCase{"converter", "<mfrac linethickness=\"0.0em\"><mi>n</mi><mi>k</mi></mfrac>",
                   "error 1:7: binomial"},
        AuthorCase{"word processor", "<mfrac linethickness=\" 0ex \"><mi>n</mi><mi>k</mi></mfrac>",
                   "error 1:7: binomial"},
        AuthorCase{"editor", "<mfrac linethickness=\"-.0%\"><mi>n</mi><mi>k</mi></mfrac>",
                   "error 1:7: binomial"},
        AuthorCase{"converter", "<mfrac linethickness=\"0.5px\"><mi>a</mi><mi>b</mi></mfrac>",
                   "[frac([a] [b])]"},
        AuthorCase{"word processor", "<mfrac linethickness=\"thin\"><mi>a</mi><mi>b</mi></mfrac>",
                   "[frac([a] [b])]"},
        // blank fences and mphantom are silent
        AuthorCase{"word processor", "<mfenced open=\" \" close=\" \"><mi>x</mi></mfenced>", "[x]"},
        AuthorCase{"converter", "<mfenced open=\"&#x2009;(\" close=\")\"><mi>x</mi></mfenced>",
                   "[bracket([x])]"},
        AuthorCase{"editor",
                   "<mi>x</mi><mphantom><mo>+</mo><msub><mi>a</mi><mn>0</mn></msub></mphantom>",
                   "[x]"},
        // semantics: the presentation child, never an annotation
        AuthorCase{"converter",
                   "<semantics><annotation encoding=\"application/x-tex\">x</annotation>"
                   "</semantics>",
                   "error 1:7: annotations-only"},
        AuthorCase{"converter",
                   "<semantics><annotation encoding=\"application/x-tex\">y</annotation>"
                   "<mi>x</mi></semantics>",
                   "[x]"},
        AuthorCase{"converter",
                   "<semantics><annotation-xml encoding=\"MathML-Content\"><ci>y</ci>"
                   "</annotation-xml><annotation-xml encoding=\"MathML-Presentation\"><mi>x</mi>"
                   "</annotation-xml></semantics>",
                   "[x]"},
        // look-alikes as the host's characters
        AuthorCase{"editor", "<mo>&#xFF5C;</mo><mi>x</mi><mo>&#xFF5C;</mo>", "[| x |]"},
        AuthorCase{"word processor",
                   "<msup><mi>f</mi><mo>&#x2B9;</mo></msup><mo>(</mo><mi>x</mi><mo>)</mo>",
                   "[primed(f ['] bracket([x]))]"},
        AuthorCase{"word processor", "<mi>f</mi><mo>&#x2019;</mo><mo>(</mo><mi>x</mi><mo>)</mo>",
                   "[primed(f ['] bracket([x]))]"},
        AuthorCase{"editor", "<mn>&#xFF11;&#xFF12;</mn><mo>&#x2013;</mo><mi>&#x3D5;</mi>",
                   "[1 2 - \xCF\x86]"},
        // the signs of school formulas, and a glyph without words in the
        // recording script, which is refused
        AuthorCase{"converter", "<mi>x</mi><mo>&rarr;</mo><mn>0</mn>", "[x \u2192 0]"},
        AuthorCase{"editor", "<mi>&#x211D;</mi>", "[\u211D]"},
        AuthorCase{"converter", "<mi mathvariant=\"double-struck\">R</mi>", "[\u211D]"},
        AuthorCase{"converter", "<mo>&bigstar;</mo>", "error 1:11: no-words"},
        AuthorCase{"word processor", "<mn>&#x663;</mn>", "error 1:11: no-words"}));

struct FaultCase {
  std::string document;
  const char* place;  // "error L:C" (the formula's) or "document L:C" (the document's)
  FaultCode code;
  std::vector<std::string> details;  // that the message names
};

class ReportsMathmlFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ReportsMathmlFault, WithItsPlace) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(Read(c.document), std::string(c.place) + ": " + std::string(speak::FaultName(c.code)))
      << c.document;
  const MathmlDocument read = ReadWith(c.document);
  const speak::Fault& fault = read.ok ? read.formulas.at(0).fault : read.fault;
  EXPECT_EQ(fault.message, speak::FaultMessage(c.code, c.details)) << c.document;
  EXPECT_FALSE(fault.place.inText) << c.document;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportsMathmlFault,
    testing::Values(
        // constructs the host has no element for, by name and place
        FaultCase{"<math><mi>a</mi><msub><mi>a</mi><mn>1</mn></msub></math>",
                  "error 1:17",
                  FaultCode::UnsupportedElement,
                  {"msub"}},
        FaultCase{"<math>\n  <msubsup><mi>a</mi><mn>1</mn><mn>2</mn></msubsup></math>",
                  "error 2:3",
                  FaultCode::UnsupportedElement,
                  {"msubsup"}},
        FaultCase{"<math><munder><mo>lim</mo><mi>x</mi></munder></math>",
                  "error 1:7",
                  FaultCode::UnsupportedElement,
                  {"munder"}},
        FaultCase{"<math><mover><mi>x</mi><mo>&#xAF;</mo></mover></math>",
                  "error 1:7",
                  FaultCode::UnsupportedElement,
                  {"mover"}},
        FaultCase{"<math><munderover><mo>&sum;</mo><mn>1</mn><mi>n</mi></munderover></math>",
                  "error 1:7",
                  FaultCode::UnsupportedElement,
                  {"munderover"}},
        FaultCase{"<math><mtable><mtr><mtd><mn>1</mn></mtd></mtr></mtable></math>",
                  "error 1:7",
                  FaultCode::UnsupportedElement,
                  {"mtable"}},
        FaultCase{"<math><mmultiscripts><mi>F</mi><mn>1</mn><none/></mmultiscripts></math>",
                  "error 1:7",
                  FaultCode::UnsupportedElement,
                  {"mmultiscripts"}},
        FaultCase{"<math><menclose notation=\"box\"><mi>x</mi></menclose></math>",
                  "error 1:7",
                  FaultCode::UnsupportedElement,
                  {"menclose"}},
        FaultCase{"<math><mfrac linethickness=\"0\"><mi>n</mi><mi>k</mi></mfrac></math>",
                  "error 1:7",
                  FaultCode::Binomial,
                  {}},
        FaultCase{
            "<math><mi>x</mi><svg/></math>", "error 1:17", FaultCode::UnknownElement, {"svg"}},
        FaultCase{
            "<math><mi>x<mi>y</mi></mi></math>", "error 1:12", FaultCode::ElementInToken, {"mi"}},
        FaultCase{
            "<math><mi>y</mi><mo>&prime;</mo></math>", "error 1:21", FaultCode::UnappliedPrime, {}},
        FaultCase{"<math><msup><mi>y</mi><mo>&prime;</mo></msup><mo>=</mo></math>",
                  "error 1:17",
                  FaultCode::UnappliedPrime,
                  {}},
        // operands counted, text only in tokens
        FaultCase{"<math><mfrac><mn>1</mn></mfrac></math>",
                  "error 1:7",
                  FaultCode::WrongChildCount,
                  {"mfrac", "2", "1"}},
        FaultCase{"<math><msup><mi>x</mi><mn>2</mn><mn>3</mn></msup></math>",
                  "error 1:7",
                  FaultCode::WrongChildCount,
                  {"msup", "2", "3"}},
        FaultCase{"<math><mrow>x</mrow></math>", "error 1:13", FaultCode::TextOutsideToken, {}},
        FaultCase{"<math><math/></math>", "error 1:7", FaultCode::MathInsideMath, {}},
        // references: the complete list, nothing else
        FaultCase{
            "<math><mi>&nosuch;</mi></math>", "error 1:11", FaultCode::UnknownEntity, {"nosuch"}},
        FaultCase{"<math><mi>&" + std::string(65, 'a') + ";</mi></math>",
                  "error 1:11",
                  FaultCode::StrayAmpersand,
                  {}},
        // a reference that XML itself refuses is the formula's fault, where it stands
        FaultCase{"<math><mi>AT&T</mi></math>",
                  "error 1:15",
                  FaultCode::MalformedXml,
                  {"not well-formed (invalid token)"}},
        FaultCase{"<math><mi>&#0;</mi></math>",
                  "error 1:11",
                  FaultCode::MalformedXml,
                  {"reference to invalid character number"}},
        FaultCase{"<math><mi>&#x110000;</mi></math>",
                  "error 1:11",
                  FaultCode::MalformedXml,
                  {"reference to invalid character number"}},
        FaultCase{"<math><mi>&#xZZ;</mi></math>",
                  "error 1:14",
                  FaultCode::MalformedXml,
                  {"not well-formed (invalid token)"}},
        FaultCase{"<math><mi>&#x1F600;</mi></math>",
                  "error 1:11",
                  FaultCode::RefusedCharacter,
                  {speak::CharacterRefusal(0xD83D)}},
        // characters no formula holds, found after references are resolved
        FaultCase{"<math><mi>&#xE000;</mi></math>",
                  "error 1:11",
                  FaultCode::RefusedCharacter,
                  {speak::CharacterRefusal(0xE000)}},
        FaultCase{"<math><mi>&ZeroWidthSpace;</mi></math>",
                  "error 1:11",
                  FaultCode::RefusedCharacter,
                  {speak::CharacterRefusal(0x200B)}},
        FaultCase{"<math><mi>&#x85;</mi></math>",
                  "error 1:11",
                  FaultCode::RefusedCharacter,
                  {speak::CharacterRefusal(0x85)}},
        FaultCase{"<math><mi>\xEF\xBB\xBF</mi></math>",
                  "error 1:11",
                  FaultCode::RefusedCharacter,
                  {speak::CharacterRefusal(0xFEFF)}},
        FaultCase{"<math><mi>\xC3</mi></math>", "error 1:11", FaultCode::NotUtf8, {"11"}},
        FaultCase{"<math/>\xC3", "document 1:8", FaultCode::Utf8CutOff, {"8"}},
        FaultCase{"<math xmlns=\"http://www.w3.org/2000/svg\"><mi>x</mi></math>",
                  "error 1:1",
                  FaultCode::ForeignMath,
                  {}},
        // malformed XML inside a formula is the formula's fault
        FaultCase{
            "<math><mi>x</mo></math>", "error 1:14", FaultCode::MalformedXml, {"mismatched tag"}},
        FaultCase{"<math><mi a=1>x</mi></math>",
                  "error 1:13",
                  FaultCode::MalformedXml,
                  {"not well-formed (invalid token)"}},
        FaultCase{
            "<math><mi>x</mi>", "error 1:17", FaultCode::UnclosedMath, {"the end of the input"}},
        FaultCase{"<p><math><mi>x</mi></p>", "error 1:20", FaultCode::UnclosedMath, {"</p>"}},
        // the document as a whole
        FaultCase{"", "document 1:1", FaultCode::MalformedXml, {"no element found"}},
        FaultCase{"<math/> x", "document 1:9", FaultCode::TextAfterDocument, {}},
        FaultCase{"<svg><g/></svg>", "document 1:1", FaultCode::NotMathml, {"svg"}},
        // billion laughs: refused before any entity is looked at
        FaultCase{"<!DOCTYPE m [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                  "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><math><mi>&c;</mi></math>",
                  "document 1:13",
                  FaultCode::InternalSubset,
                  {}},
        FaultCase{"<!DOCTYPE math [ ]><math><mi>x</mi></math>",
                  "document 1:16",
                  FaultCode::InternalSubset,
                  {}}));

TEST(Mathml, NamedReferencesComeFromTheCompleteList) {
  EXPECT_EQ(speak::NamedCharacters("InvisibleTimes"), std::u16string_view(u"\u2062"));
  EXPECT_EQ(speak::NamedCharacters("ApplyFunction"), std::u16string_view(u"\u2061"));
  EXPECT_EQ(speak::NamedCharacters("minus"), std::u16string_view(u"\u2212"));
  EXPECT_EQ(speak::NamedCharacters("Afr"), std::u16string_view(u"\U0001D504"));
  EXPECT_EQ(speak::NamedCharacters("NotEqualTilde"), std::u16string_view(u"\u2242\u0338"));
  EXPECT_EQ(speak::NamedCharacters("amp"), std::u16string_view(u"&"));
  // names are case-sensitive and written without the semicolon
  EXPECT_FALSE(speak::NamedCharacters("Minus"));
  EXPECT_FALSE(speak::NamedCharacters("minus;"));
  EXPECT_FALSE(speak::NamedCharacters(""));
  // the last names of the list, which a partial table would lack
  EXPECT_EQ(speak::NamedCharacters("zwnj"), std::u16string_view(u"\u200C"));
  EXPECT_EQ(speak::NamedCharacters("zopf"), std::u16string_view(u"\U0001D56B"));
}

TEST(Mathml, LenientReadingListsWhatItLeavesOut) {
  EXPECT_EQ(Read("<math><mi>x</mi>\n<msub><mi>x</mi><mn>1</mn></msub><mo>+</mo>"
                 "<mtable><mtr><mtd><msub/></mtd></mtr></mtable><mi>y</mi><mo>&prime;</mo></math>",
                 true),
            "[x + y] -msub@2:1 -mtable@2:44 -prime@2:104");
}

// The document's decimal mark decides only a lone mark before three
// digits; given, nothing is listed as a guess.
TEST(Mathml, DecimalMarkGivenDecidesOnlyWhatReadsTwoWays) {
  struct Case {
    const char* content;
    const char* point;
    const char* comma;
  };
  for (const Case& c : {
           Case{"<mn>1,378</mn>", "[1 3 7 8]", "[1 , 3 7 8]"},
           Case{"<mn>1.378</mn>", "[1 , 3 7 8]", "[1 3 7 8]"},
           Case{"<mn>3,5</mn><mn>2.25</mn>", "[3 , 5 2 , 2 5]", "[3 , 5 2 , 2 5]"},
           Case{"<mn>1.000,5</mn>", "[1 0 0 0 , 5]", "[1 0 0 0 , 5]"},
           Case{"<mo>(</mo><mn>3</mn><mo>,</mo><mn>5</mn><mo>)</mo>", "[bracket([3 , 5~])]",
                "[bracket([3 , 5~])]"},
       }) {
    EXPECT_EQ(Read(InMath(c.content), false, speak::DecimalMark::Point), c.point) << c.content;
    EXPECT_EQ(Read(InMath(c.content), false, speak::DecimalMark::Comma), c.comma) << c.content;
  }
}

// One guess for the whole document, from every number that reads one way:
// the comma of 2,5 in the first formula makes 1.378 in the second 1378.
TEST(Mathml, DecimalMarkIsGuessedFromTheWholeDocument) {
  const MathmlDocument document = ReadMathml(
      "<doc><math><mn>2,5</mn><mn>0,75</mn></math>\n<math><mn>1.378</mn><mn>1,000</mn></math>"
      "<math><mn>1.000.000</mn></math></doc>");
  ASSERT_TRUE(document.ok) << document.fault.message;
  EXPECT_EQ(document.decimal.mark, speak::DecimalMark::Comma);
  EXPECT_EQ(document.decimal.commaNumbers, 3u);  // 2,5 0,75 and the points of 1.000.000
  EXPECT_EQ(document.decimal.pointNumbers, 0u);
  EXPECT_EQ(Utf8(speak::Outline(document.formulas[1].formula)), "[1 3 7 8 1 , 0 0 0]");
  ASSERT_EQ(document.formulas[1].guessed.size(), 2u);
  EXPECT_EQ(document.formulas[1].guessed[0].written, "1.378");
  EXPECT_EQ(document.formulas[1].guessed[0].read, "1378");
  EXPECT_EQ(document.formulas[1].guessed[0].place.line, 2u);
  EXPECT_EQ(document.formulas[1].guessed[0].place.column, 7u);
  EXPECT_EQ(document.formulas[1].guessed[1].read, "1,000");

  // no number that shows its mark: the point, and each number told on its own
  const speak::Batch batch =
      speak::ReadBatch("<math><mn>1,378</mn></math>", speak::InputSyntax::Detect, {});
  ASSERT_EQ(batch.formulas.size(), 1u);
  EXPECT_THAT(batch.formulas[0].notes,
              testing::ElementsAre("read 1,378 (line 1, column 7) as 1378 under a guess: the "
                                   "document's decimal mark is taken to be the point (no number "
                                   "shows either); --decimal point or --decimal comma says which"));
}

TEST(Mathml, LenientReadingLeavesOutWhatHasNoWordsOrNoElement) {
  EXPECT_EQ(Read(InMath("<mi>x</mi><mo>&#x2605;</mo><mn>0</mn>"
                        "<mfrac linethickness=\"0pt\"><mi>n</mi><mi>k</mi></mfrac>"
                        "<semantics><annotation>y</annotation></semantics>"),
                 true),
            "[x 0] -U+2605@1:21 -mfrac@1:44 -semantics@1:99");
}

// Lists and functions found without U+2061 are written so that the text
// reads as the same tree.
TEST(Mathml, ListsAndFunctionsAreShownAsTheSyntaxWritesThem) {
  const MathmlDocument document = ReadMathml(
      InMath("<mi>f</mi><mo>(</mo><mn>1</mn><mo>,</mo><mn>2</mn><mo>)</mo><mo>=</mo><mn>3</mn>"
             "<mo>,</mo><mi>x</mi><mo>+</mo><mfenced><mn>1</mn><mn>5</mn><mi>y</mi></mfenced>"
             "<msup><mn>2</mn><mn>3</mn></msup><mn>4</mn><mo>,</mo><mn>6</mn>"));
  ASSERT_TRUE(document.ok && document.formulas[0].ok) << document.formulas[0].fault.message;
  const speak::MathmlFormula& formula = document.formulas[0];
  EXPECT_EQ(Utf8(formula.text),
            "f(\\list{1,2}) = 3,x + \\left(\\list{1,5,}y\\right) 2^3 \\list{4,6}");
  EXPECT_EQ(speak::ParseFormula(formula.text).formula, formula.formula);
}

TEST(Mathml, DocumentWithManyFormulas) {
  const MathmlDocument document = ReadMathml(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<book><p>Text <math><mi>a</mi></math></p>\n"
      "<m:math xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><m:mn>1</m:mn></m:math>\n"
      "<math><msub/></math></book>");
  ASSERT_TRUE(document.ok) << document.fault.message;
  ASSERT_EQ(document.formulas.size(), 3u);
  EXPECT_EQ(Utf8(speak::Outline(document.formulas[0].formula)), "[a]");
  EXPECT_EQ(document.formulas[0].place.line, 2u);
  EXPECT_EQ(document.formulas[0].place.column, 15u);
  EXPECT_EQ(Utf8(speak::Outline(document.formulas[1].formula)), "[1]");
  EXPECT_EQ(document.formulas[2].number, 3u);
  EXPECT_FALSE(document.formulas[2].ok);
}

TEST(Mathml, NestingStopsAtTheLimit) {
  auto nested = [](std::size_t depth) {
    std::string document = "<math>";
    for (std::size_t i = 0; i < depth; ++i)
      document += "<mrow>";
    document += "<mi>x</mi>";
    for (std::size_t i = 0; i < depth; ++i)
      document += "</mrow>";
    return document + "</math>";
  };
  EXPECT_EQ(Read(nested(speak::kMaxNesting - 1)), "[x]");
  // at the element past the limit
  EXPECT_EQ(Read(nested(speak::kMaxNesting)), "error 1:12007: nesting-too-deep");
  EXPECT_EQ(Read(nested(10000)), "error 1:12007: nesting-too-deep");
  // fences pair into brackets, each a level
  std::string fences = "<math>";
  for (int i = 0; i < 2500; ++i)
    fences += "<mo>(</mo>";
  fences += "<mi>x</mi>";
  for (int i = 0; i < 2500; ++i)
    fences += "<mo>)</mo>";
  EXPECT_THAT(Read(fences + "</math>"), testing::EndsWith(": nesting-too-deep"));
}

// A formula read from MathML is shown as the LaTeX-like syntax writes it,
// and that text reads as the same tree.
TEST(Mathml, ShownAsTheSyntaxWritesIt) {
  const MathmlDocument document = ReadMathml(
      "<math><msup><mi>f</mi><mo>&prime;</mo></msup><mo>&af;</mo><mfenced><mi>x</mi></mfenced>"
      "<mo>=</mo><mn>2</mn><mfrac><mn>3</mn><mn>4</mn></mfrac><mo>&minus;</mo><mroot><mn>8</mn>"
      "<mn>3</mn></mroot><mo>+</mo><mrow><mo>(</mo><mi>a</mi><mo>)</mo></mrow>"
      "<msup><mi>x</mi><mrow><mn>1</mn><mn>0</mn></mrow></msup><mi>a</mi>"
      "<mo stretchy=\"false\">(</mo><mi>b</mi><mo stretchy=\"false\">)</mo></math>");
  ASSERT_TRUE(document.ok && document.formulas[0].ok);
  const speak::MathmlFormula& formula = document.formulas[0];
  EXPECT_EQ(Utf8(formula.text),
            "f'(x) = 2 \\frac{3}{4} - \\sqrt[3]{8} + \\left(a\\right) x^{10} a{}( b )");
  EXPECT_EQ(speak::ParseFormula(formula.text).formula, formula.formula);
  const speak::Element& fraction = formula.formula.items[3];
  EXPECT_EQ(formula.text.substr(fraction.source.begin, fraction.source.end - fraction.source.begin),
            u"\\frac{3}{4}");
}

// Input that starts with "<", after a byte order mark and XML white space,
// is XML, whatever element it starts with: a document without <math> is
// refused as not MathML instead of being spoken letter by letter.
TEST(Mathml, LooksLikeXml) {
  EXPECT_TRUE(speak::LooksLikeXml("<math><mi>x</mi></math>"));
  EXPECT_TRUE(speak::LooksLikeXml("\xEF\xBB\xBF  \n<?xml version=\"1.0\"?><math/>"));
  EXPECT_TRUE(speak::LooksLikeXml("<mml:math xmlns:mml=\"...\">"));
  EXPECT_TRUE(speak::LooksLikeXml("<math display=\"block\">"));
  EXPECT_TRUE(speak::LooksLikeXml("<mathematics>"));
  EXPECT_TRUE(speak::LooksLikeXml("<r><math><mi>x</mi></math></r>"));
  EXPECT_TRUE(speak::LooksLikeXml("\r\n\t<!-- a comment -->"));
  EXPECT_TRUE(
      speak::LooksLikeXml("<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"m.dtd\">"));
  EXPECT_TRUE(speak::LooksLikeXml("<html>"));
  EXPECT_FALSE(speak::LooksLikeXml("x < math"));
  EXPECT_FALSE(speak::LooksLikeXml("\\frac{1}{2}"));
  EXPECT_FALSE(speak::LooksLikeXml("\xC2\xA0<math/>"));  // a no-break space is no XML space
}

TEST(Batch, OneFormulaPerLine) {
  const speak::Batch batch = speak::ReadBatch(
      "\xEF\xBB\xBFx^2\n\n  \t\n\\frac{1}{2}\r\n\\fracc\nf(x)", speak::InputSyntax::Detect, {});
  ASSERT_TRUE(batch.ok);
  EXPECT_FALSE(batch.mathml);
  ASSERT_EQ(batch.formulas.size(), 4u);
  EXPECT_EQ(batch.formulas[0].where, "line 1");
  EXPECT_EQ(batch.formulas[0].text, u"x^2");
  EXPECT_EQ(batch.formulas[1].number, 4u);
  EXPECT_EQ(batch.formulas[1].text, u"\\frac{1}{2}");
  EXPECT_TRUE(batch.formulas[1].ok);
  EXPECT_FALSE(batch.formulas[2].ok);
  const speak::Fault& fault = batch.formulas[2].fault;
  EXPECT_EQ(fault.code, FaultCode::UnknownCommand);
  EXPECT_EQ(fault.place.at, (speak::TextPlace{5, 1}));
  EXPECT_TRUE(fault.place.inText);
  EXPECT_EQ(speak::FaultWhere(batch.formulas[2]), "line 5");
  EXPECT_EQ(batch.formulas[3].number, 6u);
  EXPECT_TRUE(batch.formulas[3].ok);
}

TEST(Batch, LineThatIsNotUtf8) {
  const speak::Batch batch = speak::ReadBatch("x + \xFF", speak::InputSyntax::Detect, {});
  ASSERT_EQ(batch.formulas.size(), 1u);
  const speak::Fault& fault = batch.formulas[0].fault;
  EXPECT_EQ(fault.code, FaultCode::NotUtf8);
  EXPECT_EQ(fault.message, speak::FaultMessage(FaultCode::NotUtf8, {"5"}));  // from 1
  // the caret under the U+FFFD that stands for the byte
  EXPECT_EQ(fault.place.offset, 4u);
  EXPECT_TRUE(fault.place.inText);
  EXPECT_EQ(fault.place.at, (speak::TextPlace{1, 5}));
}

TEST(Batch, MathmlDocumentByDetectionOrByRequest) {
  const speak::Batch detected = speak::ReadBatch(
      "<?xml version=\"1.0\"?><doc>\n<math><mi>x</mi></math>\n<math><msub/></math></doc>",
      speak::InputSyntax::Detect, {});
  ASSERT_TRUE(detected.ok);
  EXPECT_TRUE(detected.mathml);
  ASSERT_EQ(detected.formulas.size(), 2u);
  EXPECT_EQ(detected.formulas[0].where, "formula 1 (line 2, column 1)");
  EXPECT_EQ(detected.formulas[1].fault.code, FaultCode::UnsupportedElement);
  EXPECT_FALSE(detected.formulas[1].fault.place.inText);
  EXPECT_EQ(speak::FaultWhere(detected.formulas[1]), "formula 2, line 3, column 7");

  // any element first is XML, detected or asked for; MathML when asked,
  // whatever the text
  EXPECT_TRUE(speak::ReadBatch("<doc><math/></doc>", speak::InputSyntax::Detect, {}).mathml);
  EXPECT_TRUE(speak::ReadBatch("<doc><math/></doc>", speak::InputSyntax::Mathml, {}).mathml);
  EXPECT_TRUE(speak::ReadBatch("x", speak::InputSyntax::Mathml, {}).mathml);
  const speak::Batch requested = speak::ReadBatch(" x", speak::InputSyntax::Mathml, {});
  EXPECT_FALSE(requested.ok);
  EXPECT_EQ(requested.fault.code, FaultCode::MalformedXml);
  EXPECT_EQ(requested.fault.place.at, (speak::TextPlace{1, 2}));
  EXPECT_EQ(requested.fault.place.offset, 1u);
}

}  // namespace
