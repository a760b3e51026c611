// The clips of the bank: clip lists split into names, the inventory of every
// clip the module produces for the probes, the letter sets of the probes,
// and the file each clip name is kept in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/bank/clip_names.h"
#include "reader/bank/inventory.h"
#include "reader/module/speech.h"
#include "reader/syntax/element.h"
#include "reader/text/text.h"
#include "tests/reader/module/module_under_test.h"

namespace {

using namespace speak;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(ClipNames, SplitsListsAndKeepsTheCommaLetter) {
  EXPECT_THAT(ClipNames(u"Znaki\\st,M_MN_C\\002_p"), ElementsAre(u"Znaki\\st", u"M_MN_C\\002_p"));
  EXPECT_THAT(ClipNames(u"M_MN_C\\001_p,,M_MN_C\\005_p,"),
              ElementsAre(u"M_MN_C\\001_p", u"M_MN_C\\005_p"));
  EXPECT_THAT(ClipNames(u"Bukvi\\,_b"), ElementsAre(u"Bukvi\\,_b"));
  EXPECT_THAT(ClipNames(u""), IsEmpty());
}

TEST(Inventory, CoversEveryReadingAndNothingTwice) {
  InventoryOptions options;
  options.letters = std::u16string(u"x");
  options.magnitudes = 2;
  const ClipInventory inventory = CollectInventory(options, [](const Element& probe) {
    const Speech speech = SpeakFormula(speak_test::ModuleUnderTest(), probe);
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
  // 24 capital Greek letters; the 74 signs of school and university formulas
  // (kSpokenSymbols: ∈, ℝ, ∑, {, ...), and l, which \ell writes.
  EXPECT_THAT(inventory.at(u"Bukvi"),
              testing::IsSupersetOf(
                  {u"Bukvi\\,_b",      u"Bukvi\\._b",      u"Bukvi\\x_b",      u"Bukvi\\\u00B1_b",
                   u"Bukvi\\\u221E_b", u"Bukvi\\\u03B1_b", u"Bukvi\\\u03A9_b", u"Bukvi\\\u2248_b",
                   u"Bukvi\\\u00D1_b", u"Bukvi\\@_b",      u"Bukvi\\\u20AC_b", u"Bukvi\\/_b",
                   u"Bukvi\\?_b",      u"Bukvi\\{_b",      u"Bukvi\\\u2208_b", u"Bukvi\\\u211D_b",
                   u"Bukvi\\\u2211_b", u"Bukvi\\\u2030_b", u"Bukvi\\\u2284_b", u"Bukvi\\l_b"}));
  EXPECT_EQ(inventory.at(u"Bukvi").size(), 159u);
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
