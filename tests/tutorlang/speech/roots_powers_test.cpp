// Roots with an index, square roots and powers through the loaded module.
#include <string>
#include <vector>

#include "tests/tutorlang/module_checks.h"

namespace {

using checks::ModuleTest;
using checks::Spoken;
using host::Object;
using host::Tree;

// A root over the radicand x: the index row speaks its ordinal and
// "Znaki\korenn", the radicand row "Znaki\iz", x its letter; the root itself
// and the index glyphs stay silent.
struct IndexCase {
  std::string name;
  std::u16string index;
  std::u16string clips;
};

class RootIndices : public ModuleTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(RootIndices, AreReadAsOrdinalsOnTheIndexRow) {
  Object& index = tree.GlyphRow(GetParam().index);
  Object& x = tree.Glyph(u'x');
  Object& radicand = tree.Row({&x});
  Object& root = tree.Root(radicand, index);
  ExpectSpeech(tree.Row({&root}),
               {{&index, GetParam().clips}, {&radicand, u"Znaki\\iz"}, {&x, u"Bukvi\\x_b"}});
}

INSTANTIATE_TEST_SUITE_P(
    Speech, RootIndices,
    ::testing::Values(IndexCase{"Three", u"3", u"M_MN_O\\003_1,Znaki\\korenn"},
                      // An index of 2 is not a square root.
                      IndexCase{"Two", u"2", u"M_MN_O\\002_2,Znaki\\korenn"},
                      IndexCase{"Twelve", u"12", u"M_MN_O\\012_1,Znaki\\korenn"},
                      IndexCase{"TwentyTwo", u"22", u"M_MN_C\\020_p,M_MN_O\\002_2,Znaki\\korenn"},
                      // A letter goes to the ordinal reader as it stands.
                      IndexCase{"LetterN", u"n", u"M_MN_O\\00n_1,Znaki\\korenn"},
                      IndexCase{"Empty", u"", u"Znaki\\korenn"},
                      // A tail of three zeros or more has no ordinal clip: the
                      // index is read as the whole number in front of the root.
                      IndexCase{"OneThousand", u"1000", u"M_MN_C\\001_p,M_GN_P\\2_b,Znaki\\korenn"},
                      IndexCase{"TwentyOneThousand", u"21000",
                                u"M_MN_C\\020_b,M_MN_C\\001_p,M_GN_P\\2_b,Znaki\\korenn"},
                      IndexCase{"FourZeros", u"0000", u"M_MN_C\\000_b,Znaki\\korenn"},
                      // The last tail that has one.
                      IndexCase{"ThirteenHundred", u"1300",
                                u"M_MN_C\\001_p,M_GN_P\\2_b,M_MN_O\\300_1,Znaki\\korenn"},
                      // A decimal index is read as the number it is.
                      IndexCase{"Decimal", u"1,5",
                                u"M_MN_C\\001_p,M_P_GN\\celoe,M_MN_C\\005_p,Znaki\\korenn"},
                      IndexCase{"DecimalWithTrailingSeparator", u"5,",
                                u"M_MN_C\\005_p,M_P_GN\\celoe,Znaki\\korenn"}),
    [](const auto& info) { return info.param.name; });

using RootPowerTest = ModuleTest;

// Any other index is walked like any row behind "Znaki\\korenn" on the index
// row: each glyph is heard with the clip it has elsewhere.
struct WalkedIndexCase {
  std::string name;
  std::u16string index;
  std::vector<std::u16string> glyphClips;  // by position; empty: silent
};

class WalkedRootIndices : public ModuleTest,
                          public ::testing::WithParamInterface<WalkedIndexCase> {};

TEST_P(WalkedRootIndices, SpeakEachGlyphBehindTheRootClip) {
  std::vector<Object*> glyphs;
  for (char16_t character : GetParam().index)
    glyphs.push_back(&tree.Glyph(character));
  Object& index = tree.Row(glyphs);
  Object& radicand = tree.Row({});
  Object& root = tree.Root(radicand, index);
  std::vector<Spoken> expected = {{&index, u"Znaki\\korenn"}, {&radicand, u"Znaki\\iz"}};
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    if (!GetParam().glyphClips[k].empty())
      expected.push_back({glyphs[k], GetParam().glyphClips[k]});
  }
  ExpectSpeech(tree.Row({&root}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Speech, WalkedRootIndices,
    ::testing::Values(
        WalkedIndexCase{"NPlusOne", u"n+1", {u"Bukvi\\n_b", u"Znaki\\pl", u"M_MN_C\\001_p"}},
        WalkedIndexCase{"TwoN", u"2n", {u"M_MN_C\\002_p", u"Bukvi\\n_b"}},
        WalkedIndexCase{"TwoLetters", u"ab", {u"Bukvi\\a_b", u"Bukvi\\b_b"}},
        WalkedIndexCase{"OneSign", u"+", {u"Znaki\\pl"}},
        WalkedIndexCase{"Exclamation", u"!", {u""}},
        // The separator alone, or before the digits, is no number: its ordinal
        // stem would put a "," into a clip name.
        WalkedIndexCase{"LoneSeparator", u",", {u"Bukvi\\,_b"}},
        WalkedIndexCase{"SeparatorFirst", u",5", {u"Bukvi\\,_b", u"M_MN_C\\005_p"}},
        WalkedIndexCase{"DigitsThenLetter", u"10x", {u"", u"M_MN_C\\010_p", u"Bukvi\\x_b"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RootPowerTest, AnIndexWithStructuresIsWalked) {
  Object& y = tree.Glyph(u'y');
  Object& container = tree.Container(tree.Row({&y}));
  Object& three = tree.Glyph(u'3');
  Object& top = tree.GlyphRow(u"1");
  Object& bottom = tree.GlyphRow(u"2");
  Object& half = tree.Fraction(top, bottom);
  Object& index = tree.Row({&three, &container, &half});
  Object& radicand = tree.Row({});
  Object& root = tree.Root(radicand, index);
  ExpectSpeech(tree.Row({&root}), {{&index, u"Znaki\\korenn"},
                                   {&three, u"M_MN_C\\003_p"},
                                   {&y, u"Bukvi\\y_b"},
                                   {&top, u"M_MN_C\\001_p"},
                                   {&bottom, u"M_MN_O\\002_2"},
                                   {&radicand, u"Znaki\\iz"}});
}

TEST_F(RootPowerTest, SquareRootSpeaksOnItselfAndWalksItsRadicand) {
  Object& x = tree.Glyph(u'x');
  Object& plus = tree.Glyph(u'+');
  Object& one = tree.Glyph(u'1');
  Object& radicand = tree.Row({&x, &plus, &one});  // its own slot stays silent
  Object& root = tree.SquareRoot(radicand);
  ExpectSpeech(tree.Row({&root}), {{&root, u"Znaki\\koren2,Znaki\\iz"},
                                   {&x, u"Bukvi\\x_b"},
                                   {&plus, u"Znaki\\pl"},
                                   {&one, u"M_MN_C\\001_p"}});
}

// A power speaks on itself; a digit exponent is one number behind
// "Znaki\st" and its glyphs stay silent, any other exponent is walked.
struct ExponentCase {
  std::string name;
  std::u16string exponent;
  std::u16string powerClips;
  std::vector<std::pair<std::size_t, std::u16string>> glyphClips;  // by position
};

class Powers : public ModuleTest, public ::testing::WithParamInterface<ExponentCase> {};

TEST_P(Powers, SpeakTheirExponent) {
  std::vector<Object*> glyphs;
  for (char16_t character : GetParam().exponent)
    glyphs.push_back(&tree.Glyph(character));
  Object& exponent = tree.Row(glyphs);  // its own slot stays silent
  Object& power = tree.Power(exponent);
  std::vector<Spoken> expected = {{&power, GetParam().powerClips}};
  for (const auto& [position, clips] : GetParam().glyphClips) {
    expected.push_back({glyphs[position], clips});
  }
  ExpectSpeech(tree.Row({&power}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Speech, Powers,
    ::testing::Values(
        ExponentCase{"Two", u"2", u"Znaki\\st,M_MN_C\\002_p", {}},
        ExponentCase{"Ten", u"10", u"Znaki\\st,M_MN_C\\010_p", {}},
        ExponentCase{"OneHundredTwentyThree",
                     u"123",
                     u"Znaki\\st,M_MN_C\\100_b,M_MN_C\\020_b,M_MN_C\\003_p",
                     {}},
        ExponentCase{"LeadingZeros", u"007", u"Znaki\\st,M_MN_C\\007_p", {}},
        ExponentCase{"FourZeros", u"0000", u"Znaki\\st,M_MN_C\\000_b", {}},
        ExponentCase{"LetterN", u"n", u"Znaki\\st", {{0, u"Bukvi\\n_b"}}},
        ExponentCase{"MinusOne", u"-1", u"Znaki\\st", {{0, u"Znaki\\mi"}, {1, u"M_MN_C\\001_p"}}},
        ExponentCase{"DecimalZeroFive",
                     u"0,5",
                     u"Znaki\\st",
                     {{2, u"M_MN_C\\000_b,M_P_GN\\celoe,M_MN_C\\005_p"}}},
        ExponentCase{"Empty", u"", u"Znaki\\st", {}},
        ExponentCase{"OtherPlatformDigit", u"\u0662", u"Znaki\\st", {{0, u"Bukvi\\\u0662_b"}}}),
    [](const auto& info) { return info.param.name; });

// Readers inside readers: each finishes with the module's clip list before it
// walks an operand, so no clip of one element shows up in another's list.
TEST_F(RootPowerTest, NestedReadersKeepTheirClipsApart) {
  Object& two = tree.Glyph(u'2');
  Object& radicand = tree.Row({&two});
  Object& index = tree.GlyphRow(u"3");
  Object& root = tree.Root(radicand, index);
  Object& inner = tree.Power(tree.GlyphRow(u"2"));
  Object& x = tree.Glyph(u'x');
  Object& power = tree.Power(tree.Row({&x, &inner, &root}));
  Object& five = tree.Glyph(u'5');
  Object& base = tree.Glyph(u'7');
  ExpectSpeech(tree.Row({&base, &power, &five}), {{&base, u"M_MN_C\\007_p"},
                                                  {&power, u"Znaki\\st"},
                                                  {&x, u"Bukvi\\x_b"},
                                                  {&inner, u"Znaki\\st,M_MN_C\\002_p"},
                                                  {&index, u"M_MN_O\\003_1,Znaki\\korenn"},
                                                  {&radicand, u"Znaki\\iz"},
                                                  {&two, u"M_MN_C\\002_p"},
                                                  {&five, u"M_MN_C\\005_p"}});
}

}  // namespace
