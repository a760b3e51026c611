// The reader as the host: formulas spoken through the real module and read
// back in reading order, as each output shows the reading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reader/module/speech.h"
#include "reader/output/renderers.h"
#include "reader/syntax/element.h"
#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"
#include "tests/reader/module/module_under_test.h"

namespace {

using namespace speak;
using testing::ElementsAre;
using testing::IsEmpty;

struct Spoken {
  Speech speech;
  std::u16string input;
};

Spoken Speak(const std::string& input) {
  const std::u16string text = Utf16(input);
  static std::vector<std::unique_ptr<ParseResult>> keep;  // the elements outlive the speech
  keep.push_back(std::make_unique<ParseResult>(ParseFormula(text)));
  EXPECT_TRUE(keep.back()->ok) << input << ": " << keep.back()->fault.message;
  return {SpeakFormula(speak_test::ModuleUnderTest(), keep.back()->formula), text};
}

// "label=list" for every part that received speech, in reading order.
std::vector<std::string> Played(const Spoken& spoken) {
  std::vector<std::string> lines;
  std::string text = LinesOutput().Formula(spoken.speech.reading, spoken.input);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    const std::size_t gap = line.find("  ");
    const std::size_t list = line.find_first_not_of(' ', gap);
    lines.push_back(line.substr(0, gap) + "=" + line.substr(list));
    start = end + 1;
  }
  return lines;
}

TEST(SpeakThroughTheModule, TypicalRequestInReadingOrder) {
  const Spoken spoken = Speak("x^2 = \\frac{1}{2}");
  EXPECT_THAT(spoken.speech.problems, IsEmpty());
  EXPECT_THAT(Played(spoken), ElementsAre("glyph x=Bukvi\\x_b", "power ^2=Znaki\\st,M_MN_C\\002_p",
                                          "glyph ==Znaki\\equal", "numerator 1=M_MN_C\\001_p",
                                          "denominator 2=M_MN_O\\002_2"));
  EXPECT_EQ(FlatOutput().Formula(spoken.speech.reading, spoken.input),
            "Bukvi\\x_b,Znaki\\st,M_MN_C\\002_p,Znaki\\equal,M_MN_C\\001_p,M_MN_O\\002_2\n");
}

// The letter reading moves the fraction's own list between its operands by
// rewriting two positions during speech: the reader must walk afterwards.
TEST(SpeakThroughTheModule, LetterFractionReadsItsOwnListBetweenTheOperands) {
  const Spoken spoken = Speak("\\frac{x}{2}");
  EXPECT_THAT(spoken.speech.problems, IsEmpty());
  EXPECT_THAT(Played(spoken), ElementsAre("glyph x=Bukvi\\x_b", "fraction \\frac{x}{2}=Znaki\\di",
                                          "glyph 2=M_MN_C\\002_p"));
  const ReadPart& fraction = spoken.speech.reading.parts.at(1);
  ASSERT_EQ(fraction.node->role, Role::Fraction);
  ASSERT_EQ(fraction.parts.size(), 3u);
  EXPECT_EQ(fraction.parts[0].node->role, Role::Numerator);
  EXPECT_EQ(fraction.parts[0].position, 0);
  EXPECT_EQ(fraction.parts[1].kind, PartKind::OwnList);
  EXPECT_EQ(fraction.parts[1].position, 1);
}

TEST(SpeakThroughTheModule, GeneralFractionReadsItsOwnListFirst) {
  const Spoken spoken = Speak("\\frac{x+1}{2}");
  EXPECT_THAT(Played(spoken),
              ElementsAre("fraction \\frac{x+1}{2}=Znaki\\drob", "numerator x+1=Znaki\\chisl",
                          "glyph x=Bukvi\\x_b", "glyph +=Znaki\\pl", "glyph 1=M_MN_C\\001_p",
                          "denominator 2=Znaki\\znamen", "glyph 2=M_MN_C\\002_p"));
}

TEST(SpeakThroughTheModule, RootReadsIndexThenRadicand) {
  const Spoken spoken = Speak("\\sqrt[3]{x}");
  EXPECT_THAT(spoken.speech.problems, IsEmpty());
  EXPECT_THAT(Played(spoken), ElementsAre("index 3=M_MN_O\\003_1,Znaki\\korenn",
                                          "radicand x=Znaki\\iz", "glyph x=Bukvi\\x_b"));
  EXPECT_THAT(
      Played(Speak("\\sqrt{2}")),
      ElementsAre("square root \\sqrt{2}=Znaki\\koren2,Znaki\\iz", "glyph 2=M_MN_C\\002_p"));
}

TEST(SpeakThroughTheModule, MixedNumber) {
  EXPECT_THAT(Played(Speak("2\\frac{3}{4}")),
              ElementsAre("glyph 2=M_MN_C\\002_p", "numerator 3=M_MN_C\\003_p",
                          "denominator 4=M_MN_O\\004_1"));
}

// A run of digits is labelled by the number it speaks, not by the glyph
// that carries the reading.
TEST(SpeakThroughTheModule, NumbersListsAndSigns) {
  EXPECT_THAT(Played(Speak("3,5 \\le \\list{1,5}")),
              ElementsAre("number 3,5=M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\005_p",
                          "glyph \u2264=Znaki\\menr", "list 1,5=M_MN_C\\001_p,M_MN_C\\005_p,"));
  EXPECT_THAT(Played(Speak("1000000 + 7")),
              ElementsAre("number 1000000=M_MN_C\\001_p,M_GN_P\\3_b", "glyph +=Znaki\\pl",
                          "glyph 7=M_MN_C\\007_p"));
}

// The argument object answers both views: the speech walks it as a row, the
// ordering numbers it as a bracket around its content.
TEST(SpeakThroughTheModule, FunctionsAndPrimes) {
  const Spoken applied = Speak("f(x)");
  EXPECT_THAT(applied.speech.problems, IsEmpty());
  EXPECT_THAT(Played(applied), ElementsAre("letter f=Bukvi\\f_b,Znaki\\ot", "glyph x=Bukvi\\x_b"));
  const ReadPart& argument = applied.speech.reading.parts.at(1).parts.at(2);
  ASSERT_EQ(argument.node->role, Role::Argument);
  std::vector<std::pair<PartKind, std::int32_t>> parts;
  for (const ReadPart& part : argument.parts)
    parts.emplace_back(part.kind, part.position);
  EXPECT_THAT(
      parts,
      ElementsAre(std::make_pair(PartKind::OwnList, 0), std::make_pair(PartKind::OpeningList, 1),
                  std::make_pair(PartKind::Element, 2), std::make_pair(PartKind::ClosingList, 3)));

  EXPECT_THAT(Played(Speak("f''(x)")),
              ElementsAre("letter f=Bukvi\\f_b", "primes ''=Znaki\\strih2,Znaki\\ot",
                          "glyph x=Bukvi\\x_b"));
  EXPECT_THAT(Played(Speak("g'(1)")),
              ElementsAre("letter g=Bukvi\\g_b", "primes '=Znaki\\strih,Znaki\\ot",
                          "glyph 1=M_MN_C\\001_p"));
}

TEST(SpeakThroughTheModule, BracketElementAndBracketGlyphs) {
  EXPECT_THAT(Played(Speak("\\left(1\\right)")),
              ElementsAre("bracket \\left(=Znaki\\skobk1", "glyph 1=M_MN_C\\001_p",
                          "bracket \\right)=Znaki\\skobk3"));
  EXPECT_THAT(Played(Speak("(1)")), ElementsAre("glyph (=Znaki\\skobk1", "glyph 1=M_MN_C\\001_p",
                                                "glyph )=Znaki\\skobk3"));
}

TEST(SpeakThroughTheModule, TreeShowsEveryPartWithItsPosition) {
  const Spoken spoken = Speak("x^2");
  EXPECT_EQ(TreeOutput().Formula(spoken.speech.reading, spoken.input),
            "formula x^2 [kind 9]\n"
            "  0 own: (silent)\n"
            "  1 glyph x [kind 10]: Bukvi\\x_b\n"
            "  2 power ^2 [kind 7]\n"
            "    0 own: Znaki\\st,M_MN_C\\002_p\n"
            "    1 exponent 2 [kind 9]\n"
            "      0 own: (silent)\n"
            "      1 glyph 2 [kind 10]: (silent)\n");
}

TEST(SpeakThroughTheModule, JsonCarriesPathsListsAndNames) {
  const Spoken spoken = Speak("x^2 + \"");
  const std::string json = JsonOutput().Formula(spoken.speech.reading, spoken.input);
  EXPECT_THAT(json, testing::StartsWith("{\"formula\":\"x^2 + \\\"\",\n"));
  EXPECT_THAT(json, testing::HasSubstr(
                        "{\"path\":[2,0],\"element\":\"power\",\"kind\":7,\"source\":\"^2\","
                        "\"slot\":\"own\",\"spoken\":true,\"list\":\"Znaki\\\\st,M_MN_C\\\\002_p\","
                        "\"clips\":[\"Znaki\\\\st\",\"M_MN_C\\\\002_p\"],"
                        "\"words\":[\"elevado a\",\"dos\"],"
                        "\"bank\":[{\"clip\":\"Znaki\\\\st\",\"context\":\"squared\","
                        "\"class\":\"unnatural\","));
  EXPECT_THAT(json, testing::HasSubstr("\"source\":\"\\\"\",\"slot\":\"own\",\"spoken\":true,"
                                       "\"list\":\"Bukvi\\\\\\\"_b\""));
  EXPECT_THAT(json, testing::HasSubstr("\"heard\":\"equis elevado a dos m\xC3\xA1s comillas\""));
}

}  // namespace
