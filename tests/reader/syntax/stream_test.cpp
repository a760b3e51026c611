// Inputs read as streams: whatever pieces the bytes come in, the same
// formulas with the same places, each handed on as soon as it is read, and
// the memory held stays that of one formula however long the document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/syntax/batch.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/text/input_decoding.h"
#include "reader/text/text.h"

namespace {

using speak::BatchFormula;
using speak::BatchStream;
using speak::InputSyntax;
using speak::MathmlFormula;
using speak::MathmlStream;

// Feeds `input` to `stream` in pieces of `piece` bytes.
void FeedInPieces(BatchStream& stream, const std::string& input, std::size_t piece) {
  bool ok = true;
  for (std::size_t at = 0; ok && at < input.size(); at += piece)
    ok = stream.Feed(input.substr(at, piece));
  if (ok)
    stream.Finish();
}

// Each formula as "where: outline" or "where: fault's where: code", then the
// input's fault by code and offset, from bytes fed in pieces of `piece`
// bytes, read once as the program reads them.
std::vector<std::string> ReadInPieces(const std::string& input, std::size_t piece) {
  std::vector<std::string> read;
  BatchStream stream(InputSyntax::Detect, {}, [&read](BatchFormula& formula) {
    read.push_back(formula.where + ": " +
                   (formula.ok ? speak::Utf8(speak::Outline(formula.formula))
                               : speak::FaultWhere(formula) + ": " +
                                     std::string(speak::FaultName(formula.fault.code))));
    for (const std::string& note : formula.notes)
      read.push_back(note);
  });
  FeedInPieces(stream, input, piece);
  if (!stream.ok()) {
    read.push_back("refused: " + std::string(speak::FaultName(stream.fault().code)) + " at byte " +
                   std::to_string(stream.fault().place.offset));
  }
  return read;
}

const std::string kDocument =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"\n"
    "  \"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n"
    "<book xmlns:m=\"http://www.w3.org/1998/Math/MathML\"><!-- \xE2\x88\x9A -->\n"
    "<p>\xC3\xA1 <m:math><m:mi>\xCE\xB1</m:mi><m:mo>&minus;</m:mo><m:mn>1</m:mn></m:math></p>\n"
    "<p><m:math><m:msub/></m:math> <![CDATA[<math>]]> <math><mfrac><mn>1</mn><mn>2</mn></mfrac>"
    "</math></p></book>\n"
    "<math xmlns:m=\"urn:other\"><mi>y</mi></math>"
    "<m:math xmlns:m=\"urn:other\"><m:mi>z</m:mi></m:math>\n";

TEST(Streams, TheSameFormulasWhateverThePieces) {
  const std::vector<std::string> whole = ReadInPieces(kDocument, kDocument.size());
  EXPECT_THAT(whole,
              testing::ElementsAre("formula 1 (line 5, column 6): [\xCE\xB1 - 1]",
                                   "formula 2 (line 6, column 4): formula 2, line 6, column 12: "
                                   "unsupported-element",
                                   "formula 3 (line 6, column 50): [frac([1] [2])]",
                                   "formula 4 (line 7, column 1): [y]",
                                   "formula 5 (line 7, column 44): formula 5, line 7, column 44: "
                                   "foreign-math"));
  for (std::size_t piece : {1u, 2u, 3u, 7u, 64u})
    EXPECT_EQ(ReadInPieces(kDocument, piece), whole) << "pieces of " << piece;
}

// The decimal mark is guessed from the whole document, numbers after the
// one it decides included, whatever the pieces.
TEST(Streams, TheDecimalMarkIsTheWholeDocumentsInPieces) {
  const std::string document =
      "<d><math><mn>1,378</mn></math>\n<math><mn>2,5</mn></math><math><mn>0,75</mn></math></d>";
  const std::vector<std::string> whole = ReadInPieces(document, document.size());
  EXPECT_THAT(
      whole,
      testing::ElementsAre(
          "formula 1 (line 1, column 4): [1 , 3 7 8]",
          "read 1,378 (line 1, column 10) as 1,378 under a guess: the document's decimal "
          "mark is taken to be the comma (numbers that can only mean it: 2, the point: 0); "
          "--decimal point or --decimal comma says which",
          "formula 2 (line 2, column 1): [2 , 5]", "formula 3 (line 2, column 26): [0 , 7 5]"));
  for (std::size_t piece : {1u, 5u, 16u})
    EXPECT_EQ(ReadInPieces(document, piece), whole) << "pieces of " << piece;
  // Thousands written as tokens are read by the guess too, and wait for it:
  // the numbers after them say the comma, so they stay a list.
  const std::string tokens =
      "<d><math><mn>10</mn><mo>,</mo><mn>000</mn></math>\n<math><mn>2,5</mn></math>"
      "<math><mn>0,75</mn></math></d>";
  EXPECT_THAT(ReadInPieces(tokens, tokens.size()),
              testing::ElementsAre("formula 1 (line 1, column 4): [1 0 , 0 0 0~]",
                                   "formula 2 (line 2, column 1): [2 , 5]",
                                   "formula 3 (line 2, column 26): [0 , 7 5]"));
  for (std::size_t piece : {1u, 7u})
    EXPECT_EQ(ReadInPieces(tokens, piece), ReadInPieces(tokens, tokens.size()));
}

TEST(Streams, LinesAndUtf16InPieces) {
  const std::u16string lines = u"x^2\r\n\n\u03B1 + \U0001D465\n\\fracc\ny";
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : lines) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  const std::vector<std::string> utf8 = ReadInPieces(speak::Utf8(lines), 1000);
  EXPECT_THAT(utf8, testing::ElementsAre("line 1: [x power([2])]", "line 3: [\xCE\xB1 + x]",
                                         "line 4: line 4: unknown-command", "line 5: [y]"));
  for (std::size_t piece : {1u, 3u, 5u})
    EXPECT_EQ(ReadInPieces(utf16, piece), utf8) << "pieces of " << piece;
  // the input's bytes from 0, its byte order mark too
  EXPECT_THAT(ReadInPieces(std::string("\xFF\xFEx\x00\x00\xD8y\x00", 8), 2),
              testing::ElementsAre("refused: lone-high-surrogate at byte 4"));
  EXPECT_THAT(ReadInPieces(std::string("\xFF\xFEx\x00\x00\xDCy\x00", 8), 3),
              testing::ElementsAre("refused: lone-low-surrogate at byte 4"));
  EXPECT_THAT(ReadInPieces(std::string("\xFE\xFF\x00x\x00", 5), 1),
              testing::ElementsAre("refused: utf16-cut-off at byte 4"));
  EXPECT_THAT(ReadInPieces(std::string("x\x00^\x00", 4), 1),
              testing::ElementsAre("refused: utf16-without-mark at byte 0"));
}

TEST(Streams, EachFormulaIsHandedOnAsSoonAsItIsRead) {
  std::vector<std::string> handed;
  MathmlStream stream({}, [&handed](MathmlFormula& math) {
    handed.push_back(math.ok ? speak::Utf8(speak::Outline(math.formula))
                             : std::string(speak::FaultName(math.fault.code)));
  });
  ASSERT_TRUE(stream.Feed("<doc><math><mi>x</mi></math><math><mi>"));
  EXPECT_THAT(handed, testing::ElementsAre("[x]"));
  ASSERT_TRUE(stream.Feed("y</mi></math>"));
  EXPECT_THAT(handed, testing::ElementsAre("[x]", "[y]"));
  // a malformed formula is refused once its end tag is in, and the reading
  // goes on
  ASSERT_TRUE(stream.Feed("<math><mi>z</mo>"));
  EXPECT_EQ(handed.size(), 2u);
  ASSERT_TRUE(stream.Feed("</math>"));
  EXPECT_THAT(handed, testing::ElementsAre("[x]", "[y]", "malformed-xml"));
  // a fault of the document outside its formulas ends it, what was read
  // before it handed on
  EXPECT_FALSE(stream.Feed("<math><mi>w</mi></math><p>&</p><math><mi>v</mi></math>"));
  EXPECT_THAT(handed, testing::ElementsAre("[x]", "[y]", "malformed-xml", "[w]"));
  EXPECT_EQ(stream.fault().code, speak::FaultCode::MalformedXml);
  EXPECT_EQ(stream.fault().place.at, (speak::TextPlace{1, 102}));
  EXPECT_EQ(stream.fault().place.offset, 101u);
}

// Where a malformed formula ends, and what the reading does after it, as
// the scan of the document finds each formula's extent (extents.h); the
// same in pieces of every size.
struct RecoveryCase {
  const char* what;
  std::string document;
  std::vector<std::string> read;
};

class Recovers : public testing::TestWithParam<RecoveryCase> {};

TEST_P(Recovers, AtTheNextFormula) {
  const RecoveryCase& c = GetParam();
  const std::vector<std::string> whole = ReadInPieces(c.document, c.document.size());
  EXPECT_EQ(whole, c.read) << c.what;
  for (std::size_t piece : {1u, 2u, 5u, 13u})
    EXPECT_EQ(ReadInPieces(c.document, piece), whole) << c.what << ", pieces of " << piece;
}

INSTANTIATE_TEST_SUITE_P(
    Extents, Recovers,
    testing::Values(
        RecoveryCase{"malformed formulas at the start, in the middle and at the end",
                     "<doc><math><mi>a</mo></math>\n<math><mi>b</mi></math>\n"
                     "<math><mi>a & b</mi></math>\n<math><mi>c</mi></math>\n"
                     "<math><mi>d</mi></doc>",
                     {"formula 1 (line 1, column 6): formula 1, line 1, column 19: malformed-xml",
                      "formula 2 (line 2, column 1): [b]",
                      "formula 3 (line 3, column 1): formula 3, line 3, column 14: malformed-xml",
                      "formula 4 (line 4, column 1): [c]",
                      "formula 5 (line 5, column 1): formula 5, line 5, column 17: "
                      "unclosed-math"}},
        RecoveryCase{"an end tag in a comment, a CDATA section or a processing instruction "
                     "ends no formula",
                     "<doc><math><!-- </math> --><mi>x</mi><?pi </math>?><mtext><![CDATA[</math>"
                     "]]></mtext></math><math><mn>1</mn></math></doc>",
                     {"formula 1 (line 1, column 6): [x < / m a t h >]",
                      "formula 2 (line 1, column 93): [1]"}},
        RecoveryCase{"a <math> in a comment or a CDATA section starts no formula",
                     "<doc><!-- <math><mi>q</mi></math> --><![CDATA[<math>]]>"
                     "<math><mi>x</mi></math></doc>",
                     {"formula 1 (line 1, column 56): [x]"}},
        RecoveryCase{"an attribute's value that holds <math> and </math> neither starts nor ends "
                     "one (nor may it hold <: the formula is refused whole)",
                     "<doc><math alttext='</math><math>'><mi>x</mi></math>"
                     "<math><mi>y</mi></math></doc>",
                     {"formula 1 (line 1, column 6): formula 1, line 1, column 21: malformed-xml",
                      "formula 2 (line 1, column 53): [y]"}},
        RecoveryCase{"a <math> inside a formula ends it; the rest of it is skipped",
                     "<doc><math><mrow><math><mi>x</mi></math><mo>+</mo></mrow></math>"
                     "<math><mi>y</mi></math></doc>",
                     {"formula 1 (line 1, column 6): formula 1, line 1, column 18: "
                      "math-inside-math",
                      "formula 2 (line 1, column 18): [x]", "formula 3 (line 1, column 65): [y]"}},
        RecoveryCase{"a formula without its end tag before the next one",
                     "<doc><math><mi>a</mi>\n<math><mi>b</mi></math><math><mi>c</mi></math></doc>",
                     {"formula 1 (line 1, column 6): formula 1, line 2, column 1: "
                      "math-inside-math",
                      "formula 2 (line 2, column 1): [b]", "formula 3 (line 2, column 24): [c]"}},
        RecoveryCase{"a formula without its end tag before its parent's",
                     "<doc><p><math><mi>a</mi></p><p><math><mi>b</mi></math></p></doc>",
                     {"formula 1 (line 1, column 9): formula 1, line 1, column 25: unclosed-math",
                      "formula 2 (line 1, column 32): [b]"}},
        RecoveryCase{"a formula without its end tag at the end of the input, outside a root "
                     "and inside one",
                     "<math><mi>a</mi></math><math><mi>b</mi>",
                     {"formula 1 (line 1, column 1): [a]",
                      "formula 2 (line 1, column 24): formula 2, line 1, column 40: "
                      "unclosed-math"}},
        RecoveryCase{"the document's own element left open ends it at the end",
                     "<doc><math><mi>a</mi>",
                     {"formula 1 (line 1, column 6): formula 1, line 1, column 22: unclosed-math",
                      "refused: malformed-xml at byte 21"}},
        RecoveryCase{"bytes that are not UTF-8: a formula's, or the document's",
                     "<doc><math><mi>\xC3</mi></math><math><mi>x</mi></math>\xC3</doc>",
                     {"formula 1 (line 1, column 6): formula 1, line 1, column 16: not-utf8",
                      "formula 2 (line 1, column 29): [x]", "refused: not-utf8 at byte 51"}},
        RecoveryCase{"<math/> is a formula of its own, and part of the one it is in",
                     "<doc><math/><math><mi>x</mi><math/></math></doc>",
                     {"formula 1 (line 1, column 6): []",
                      "formula 2 (line 1, column 13): formula 2, line 1, column 29: "
                      "math-inside-math"}}));

// A document of many formulas holds no more than one of them, and one that
// ends within a formula holds that formula.
TEST(Streams, MemoryHeldIsOneFormulaWhateverTheLength) {
  const std::string formula = "<math><mfrac><mi>x</mi><mn>2</mn></mfrac></math>\n";
  std::size_t read = 0;
  std::size_t mostHeld = 0;
  MathmlStream stream({}, [&read](MathmlFormula& math) { read += math.ok ? 1 : 0; });
  ASSERT_TRUE(stream.Feed("<doc>"));
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(stream.Feed(formula));
    mostHeld = std::max(mostHeld, stream.heldBytes());
  }
  ASSERT_TRUE(stream.Feed("</doc>"));
  ASSERT_TRUE(stream.Finish());
  EXPECT_EQ(read, 20000u);
  EXPECT_LE(mostHeld, formula.size());

  ASSERT_FALSE(MathmlStream({}, [](MathmlFormula&) {}).Feed(std::string(1, '\xC0')));
  MathmlStream open({}, [](MathmlFormula&) {});
  ASSERT_TRUE(open.Feed("<math>" + std::string(100000, ' ')));
  EXPECT_GE(open.heldBytes(), 100000u);
}

}  // namespace
