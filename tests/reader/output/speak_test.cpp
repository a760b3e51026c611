// The reader as the host: formulas spoken through the real module and read
// back in reading order, and the reader's own checks of the protocol.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader/bank/clip_names.h"
#include "reader/bank/inventory.h"
#include "reader/module/module_loader.h"
#include "reader/module/speech.h"
#include "reader/output/renderers.h"
#include "reader/syntax/element.h"
#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"

namespace {

using namespace speak;
using testing::ElementsAre;
using testing::IsEmpty;

const LoadedModule& Module() {
  static const LoadedModule module(DefaultModulePath());
  return module;
}

struct Spoken {
  Speech speech;
  std::u16string input;
};

Spoken Speak(const std::string& input) {
  const std::u16string text = Utf16(input);
  static std::vector<std::unique_ptr<ParseResult>> keep;  // the elements outlive the speech
  keep.push_back(std::make_unique<ParseResult>(ParseFormula(text)));
  EXPECT_TRUE(keep.back()->ok) << input << ": " << keep.back()->error.message;
  return {SpeakFormula(Module().calls(), keep.back()->formula), text};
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

TEST(ClipNames, SplitsListsAndKeepsTheCommaLetter) {
  EXPECT_THAT(ClipNames(u"Znaki\\st,M_MN_C\\002_p"), ElementsAre(u"Znaki\\st", u"M_MN_C\\002_p"));
  EXPECT_THAT(ClipNames(u"M_MN_C\\001_p,,M_MN_C\\005_p,"),
              ElementsAre(u"M_MN_C\\001_p", u"M_MN_C\\005_p"));
  EXPECT_THAT(ClipNames(u"Bukvi\\,_b"), ElementsAre(u"Bukvi\\,_b"));
  EXPECT_THAT(ClipNames(u""), IsEmpty());
}

// A module that leaves the protocol, written against the host's offsets.
namespace misbehaving {

using host::offsets::kOrder;
using host::offsets::kRowOwnOrder;
using host::offsets::kSpeechLength;
using host::offsets::kSpeechText;

void Put(void* object, std::size_t offset, std::int32_t value) {
  std::memcpy(static_cast<char*>(object) + offset, &value, sizeof value);
}
void* FirstItem(void* row) {
  void** items;
  std::memcpy(&items, static_cast<char*>(row) + host::offsets::kRowItems, sizeof items);
  return items[0];
}

void __cdecl Order(void* row) {
  Put(row, kRowOwnOrder, 0);
  Put(FirstItem(row), kOrder, 1);
}
void __cdecl OrderNothing(void*) {}
void __cdecl MeasureFive(void* row) {
  Put(FirstItem(row), kSpeechLength, 5);
}
void __cdecl FillTwo(void* row) {
  char16_t* text;
  std::memcpy(&text, static_cast<char*>(FirstItem(row)) + kSpeechText, sizeof text);
  text[0] = u'a';
  text[1] = u'\0';
}
void __cdecl FillPastTheEnd(void* row) {
  char16_t* text;
  std::memcpy(&text, static_cast<char*>(FirstItem(row)) + kSpeechText, sizeof text);
  for (int i = 0; i < 5; ++i)
    text[i] = u'a';
  text[5] = u'\0';
}

}  // namespace misbehaving

TEST(ProtocolChecks, ReportFillsThatDifferFromTheMeasure) {
  const Element formula = GlyphRowOf(u"x");
  ModuleCalls calls{misbehaving::Order, misbehaving::MeasureFive, misbehaving::FillTwo};
  EXPECT_THAT(SpeakFormula(calls, formula).problems,
              ElementsAre(testing::HasSubstr("did not write exactly the 4 measured characters")));

  calls.sound = misbehaving::FillPastTheEnd;
  EXPECT_THAT(SpeakFormula(calls, formula).problems,
              testing::Contains(testing::HasSubstr("past the measured length")));
}

TEST(ProtocolChecks, ReportPartsWithoutPosition) {
  const Element formula = GlyphRowOf(u"x");
  const ModuleCalls calls{misbehaving::OrderNothing, misbehaving::MeasureFive,
                          misbehaving::FillPastTheEnd};
  EXPECT_THAT(SpeakFormula(calls, formula).problems,
              testing::IsSupersetOf({testing::HasSubstr("no position to the own clip list"),
                                     testing::HasSubstr("no position to the glyph")}));
}

TEST(Inventory, CoversEveryReadingAndNothingTwice) {
  InventoryOptions options;
  options.letters = std::u16string(u"x");
  options.magnitudes = 2;
  const ClipInventory inventory = CollectInventory(options, [](const Element& probe) {
    const Speech speech = SpeakFormula(Module().calls(), probe);
    EXPECT_THAT(speech.problems, IsEmpty());
    std::vector<std::u16string> lists;
    for (const ReadPart* part : SpokenParts(speech.reading))
      lists.push_back(part->speech->list);
    return lists;
  });
  // The letter, and every glyph that the syntaxes write with words but for
  // the other Latin letters: 12 punctuation marks and signs (, . ; [ ] ' @ %
  // ° € ≈ …), | / ? " (which no bank can file, and which are reported as
  // such), ± and ∞, the 8 Spanish letters and their capitals, 25 small and
  // 24 capital Greek letters.
  EXPECT_THAT(
      inventory.at(u"Bukvi"),
      testing::IsSupersetOf({u"Bukvi\\,_b", u"Bukvi\\._b", u"Bukvi\\x_b", u"Bukvi\\\u00B1_b",
                             u"Bukvi\\\u221E_b", u"Bukvi\\\u03B1_b", u"Bukvi\\\u03A9_b",
                             u"Bukvi\\\u2248_b", u"Bukvi\\\u00D1_b", u"Bukvi\\@_b",
                             u"Bukvi\\\u20AC_b", u"Bukvi\\/_b", u"Bukvi\\?_b"}));
  EXPECT_EQ(inventory.at(u"Bukvi").size(), 84u);
  EXPECT_THAT(inventory.at(u"M_GN_P"),
              ElementsAre(u"M_GN_P\\2_b", u"M_GN_P\\2_p", u"M_GN_P\\3_b", u"M_GN_P\\3_p"));
  EXPECT_EQ(inventory.at(u"M_MN_C").size(), 55u);  // 000_b, 000_p to 009_p, teens, tens, hundreds
  // 37 ordinal stems, and the letter index of a root read as it stands
  EXPECT_EQ(inventory.at(u"M_MN_O").size(), 38u);
  EXPECT_EQ(inventory.at(u"M_MN_O").count(u"M_MN_O\\00x_1"), 1u);
  EXPECT_THAT(inventory.at(u"M_P_GN"), ElementsAre(u"M_P_GN\\celoe"));
  EXPECT_THAT(
      inventory.at(u"Znaki"),
      ElementsAre(u"Znaki\\bol", u"Znaki\\bolr", u"Znaki\\chisl", u"Znaki\\di", u"Znaki\\drob",
                  u"Znaki\\equal", u"Znaki\\iz", u"Znaki\\koren2", u"Znaki\\korenn", u"Znaki\\men",
                  u"Znaki\\menr", u"Znaki\\mi", u"Znaki\\mu", u"Znaki\\nr", u"Znaki\\ot",
                  u"Znaki\\pl", u"Znaki\\skobk1", u"Znaki\\skobk3", u"Znaki\\st", u"Znaki\\strih",
                  u"Znaki\\strih2", u"Znaki\\znamen"));
  EXPECT_EQ(inventory.size(), 6u);
}

TEST(LetterSet, RangesAndSingleCharacters) {
  std::u16string letters;
  std::string error;
  ASSERT_TRUE(ParseLetterSet(u"a-cXx-", letters, error));
  EXPECT_EQ(letters, u"abcXx-");
  ASSERT_TRUE(ParseLetterSet(u"\u03B1-\u03B3a", letters, error));
  EXPECT_EQ(letters, u"\u03B1\u03B2\u03B3a");
  EXPECT_FALSE(ParseLetterSet(u"z-a", letters, error));
  EXPECT_FALSE(ParseLetterSet(u"a-z0", letters, error));
  EXPECT_THAT(error, testing::HasSubstr("digits"));
}

struct PlaceCase {
  const char16_t* name;
  const char16_t* path;  // nullptr when refused
};

class RecordingPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(RecordingPlaces, StayInsideTheFolder) {
  const RecordingPlace place = PlaceOf(GetParam().name);
  if (GetParam().path == nullptr) {
    EXPECT_FALSE(place.safe) << Utf8(GetParam().name);
    EXPECT_FALSE(place.refusal.empty());
  } else {
    EXPECT_TRUE(place.safe) << place.refusal;
    EXPECT_EQ(place.relativePath, GetParam().path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RecordingPlaces,
    testing::Values(PlaceCase{u"Znaki\\st", u"Znaki\\st.wav"},
                    PlaceCase{u"Bukvi\\,_b", u"Bukvi\\,_b.wav"},
                    PlaceCase{u"Bukvi\\._b", u"Bukvi\\._b.wav"},
                    PlaceCase{u"Bukvi\\\u2264_b", u"Bukvi\\\u2264_b.wav"},
                    PlaceCase{u"..\\x", nullptr}, PlaceCase{u"Znaki\\..", nullptr},
                    PlaceCase{u"Znaki\\a..b", nullptr}, PlaceCase{u"Znaki\\..\\..\\x", nullptr},
                    PlaceCase{u"C:\\x", nullptr}, PlaceCase{u"Znaki\\C:x", nullptr},
                    PlaceCase{u"\\x", nullptr}, PlaceCase{u"Znaki\\", nullptr},
                    PlaceCase{u"Znaki\\a/b", nullptr}, PlaceCase{u"/etc\\x", nullptr},
                    PlaceCase{u"Bukvi\\?_b", nullptr}, PlaceCase{u"Bukvi\\\x01_b", nullptr},
                    PlaceCase{u"Znaki\\nul", nullptr}, PlaceCase{u"CON\\x", nullptr},
                    PlaceCase{u"Znaki.\\x", nullptr}, PlaceCase{u"st", nullptr}));

TEST(RecordingPath, JoinsWithOneSeparator) {
  EXPECT_EQ(RecordingPath(u"clips", u"Znaki\\st.wav"), u"clips\\Znaki\\st.wav");
  EXPECT_EQ(RecordingPath(u"clips\\", u"Znaki\\st.wav"), u"clips\\Znaki\\st.wav");
  EXPECT_EQ(RecordingPath(u"/tmp/clips/", u"Znaki\\st.wav"), u"/tmp/clips/Znaki\\st.wav");
}

}  // namespace
