// Fractions through the loaded module: the numeric, letter and general
// readings, the positions the letter reading moves, and mixed numbers.
#include <functional>
#include <string>
#include <vector>

#include "tests/tutorlang/module_checks.h"

namespace {

using checks::ModuleTest;
using checks::Spoken;
using checks::Write;
using host::Object;
using host::Tree;
namespace offsets = host::offsets;

// A row of glyphs and, by character, the glyph objects in it.
struct GlyphRow {
  Object* row;
  std::vector<Object*> glyphs;
};

GlyphRow MakeRow(Tree& tree, const std::u16string& characters) {
  GlyphRow made;
  for (char16_t character : characters)
    made.glyphs.push_back(&tree.Glyph(character));
  made.row = &tree.Row(made.glyphs);
  return made;
}

struct Expectation {
  Object* row;  // the row that is spoken
  std::vector<Spoken> spoken;
  std::vector<Write> positions;  // moved in the measuring pass
};

struct FractionCase {
  std::string name;
  std::function<Expectation(Tree&)> build;
};

class Fractions : public ModuleTest, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(Fractions, SpeakTheirReading) {
  const Expectation expectation = GetParam().build(tree);
  ExpectSpeech(*expectation.row, expectation.spoken, expectation.positions);
}

// Both rows digits: cardinal numerator, ordinal denominator, stored on the
// rows; the fraction's own slot and the digit glyphs stay silent.
FractionCase Numeric(const std::string& name, const std::u16string& top,
                     const std::u16string& bottom, const std::u16string& topClips,
                     const std::u16string& bottomClips) {
  return {name, [=](Tree& tree) {
            Object& numerator = *MakeRow(tree, top).row;
            Object& denominator = *MakeRow(tree, bottom).row;
            Object& fraction = tree.Fraction(numerator, denominator);
            return Expectation{
                &tree.Row({&fraction}), {{&numerator, topClips}, {&denominator, bottomClips}}, {}};
          }};
}

// What the walked operand rows say: `clips` for each glyph, numerator then
// denominator (empty: silent).
void AddGlyphClips(std::vector<Spoken>& spoken, const GlyphRow& numerator,
                   const GlyphRow& denominator, const std::vector<std::u16string>& clips) {
  std::vector<Object*> glyphs = numerator.glyphs;
  glyphs.insert(glyphs.end(), denominator.glyphs.begin(), denominator.glyphs.end());
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    if (!clips[k].empty())
      spoken.push_back({glyphs[k], clips[k]});
  }
}

// Digits and Latin letters with a letter somewhere: both rows walked, "Znaki\di"
// on the fraction, which is now read between numerator (0) and denominator.
// `clips` lists what each glyph says, numerator then denominator (empty: silent).
FractionCase Letter(const std::string& name, const std::u16string& top,
                    const std::u16string& bottom, const std::vector<std::u16string>& clips) {
  return {name, [=](Tree& tree) {
            GlyphRow numerator = MakeRow(tree, top);
            GlyphRow denominator = MakeRow(tree, bottom);
            Object& fraction = tree.Fraction(*numerator.row, *denominator.row);
            std::vector<Spoken> spoken = {{&fraction, u"Znaki\\di"}};
            AddGlyphClips(spoken, numerator, denominator, clips);
            return Expectation{&tree.Row({&fraction}),
                               spoken,
                               {{numerator.row->raw(), offsets::kOrder, 0},
                                {fraction.raw(), offsets::kFractionOwnOrder, 1}}};
          }};
}

// Anything else: "Znaki\drob" on the fraction, "Znaki\chisl" and
// "Znaki\znamen" on the rows, both rows walked, no position moved.
FractionCase General(const std::string& name, const std::u16string& top,
                     const std::u16string& bottom, const std::vector<std::u16string>& clips) {
  return {name, [=](Tree& tree) {
            GlyphRow numerator = MakeRow(tree, top);
            GlyphRow denominator = MakeRow(tree, bottom);
            Object& fraction = tree.Fraction(*numerator.row, *denominator.row);
            std::vector<Spoken> spoken = {{&fraction, u"Znaki\\drob"},
                                          {numerator.row, u"Znaki\\chisl"},
                                          {denominator.row, u"Znaki\\znamen"}};
            AddGlyphClips(spoken, numerator, denominator, clips);
            return Expectation{&tree.Row({&fraction}), spoken, {}};
          }};
}

INSTANTIATE_TEST_SUITE_P(
    Speech, Fractions,
    ::testing::Values(
        Numeric("ThreeFifths", u"3", u"5", u"M_MN_C\\003_p", u"M_MN_O\\005_1"),
        Numeric("OneHalf", u"1", u"2", u"M_MN_C\\001_p", u"M_MN_O\\002_2"),
        Numeric("SevenHalves", u"7", u"2", u"M_MN_C\\007_p", u"M_MN_O\\002_2"),
        Numeric("OneTwelfth", u"1", u"12", u"M_MN_C\\001_p", u"M_MN_O\\012_1"),
        Numeric("OneTwentySecond", u"1", u"22", u"M_MN_C\\001_p", u"M_MN_C\\020_p,M_MN_O\\002_2"),
        Numeric("TwentyOneHundredths", u"21", u"100", u"M_MN_C\\020_b,M_MN_C\\001_p",
                u"M_MN_O\\100_1"),
        Numeric("LeadingZerosStaySilent", u"007", u"05", u"M_MN_C\\007_p", u"M_MN_O\\005_1"),
        // The widest tail that has an ordinal clip.
        Numeric("OneThirteenHundredth", u"1", u"1300", u"M_MN_C\\001_p",
                u"M_MN_C\\001_p,M_GN_P\\2_b,M_MN_O\\300_1"),
        // Two empty rows read numerically: an empty numerator list, and an
        // empty denominator row gets no ordinal clip at all.
        Numeric("TwoEmptyRows", u"", u"", u"", u""),
        Numeric("EmptyNumerator", u"", u"4", u"", u"M_MN_O\\004_1"),
        Letter("AOverB", u"a", u"b", {u"Bukvi\\a_b", u"Bukvi\\b_b"}),
        Letter("TwoOverX", u"2", u"x", {u"M_MN_C\\002_p", u"Bukvi\\x_b"}),
        Letter("XOverTwo", u"x", u"2", {u"Bukvi\\x_b", u"M_MN_C\\002_p"}),
        Letter("DigitsAndCapitals", u"12Z", u"A",
               {u"", u"M_MN_C\\012_p", u"Bukvi\\Z_b", u"Bukvi\\A_b"}),
        Letter("EmptyOverALetter", u"", u"x", {u"Bukvi\\x_b"}),
        // A denominator whose tail has no ordinal clip (three zeros or more
        // behind its last non-zero digit, or four zeros) is read in full as a
        // general fraction.
        General("ThreeThousandths", u"3", u"1000",
                {u"M_MN_C\\003_p", u"", u"", u"", u"M_MN_C\\001_p,M_GN_P\\2_b"}),
        General("SevenOverTwentyOneThousand", u"7", u"21000",
                {u"M_MN_C\\007_p", u"", u"", u"", u"", u"M_MN_C\\020_b,M_MN_C\\001_p,M_GN_P\\2_b"}),
        General("FourZerosDenominator", u"1", u"0000",
                {u"M_MN_C\\001_p", u"", u"", u"", u"M_MN_C\\000_b"}),
        General("EmptyOverAThousand", u"", u"1000", {u"", u"", u"", u"M_MN_C\\001_p,M_GN_P\\2_b"}),
        General("XPlusOne", u"x+1", u"2",
                {u"Bukvi\\x_b", u"Znaki\\pl", u"M_MN_C\\001_p", u"M_MN_C\\002_p"}),
        General("Greek", u"\u03B1", u"2", {u"Bukvi\\\u03B1_b", u"M_MN_C\\002_p"}),
        General("Accented", u"\u00E1", u"b", {u"Bukvi\\\u00E1_b", u"Bukvi\\b_b"}),
        General("DecimalSeparator", u"3,5", u"2",
                {u"", u"", u"M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\005_p", u"M_MN_C\\002_p"}),
        // The characters next to the Latin letters and the digits.
        General("At", u"@", u"2", {u"Bukvi\\@_b", u"M_MN_C\\002_p"}),
        General("OpeningSquareBracket", u"[", u"2", {u"Bukvi\\[_b", u"M_MN_C\\002_p"}),
        General("Backtick", u"`", u"2", {u"Bukvi\\`_b", u"M_MN_C\\002_p"}),
        General("OpeningBrace", u"2", u"{", {u"M_MN_C\\002_p", u"Bukvi\\{_b"}),
        General("Slash", u"/", u"2", {u"Bukvi\\/_b", u"M_MN_C\\002_p"}),
        General("OtherPlatformDigit", u"\u0663", u"2", {u"Bukvi\\\u0663_b", u"M_MN_C\\002_p"})),
    [](const auto& info) { return info.param.name; });

using FractionTest = ModuleTest;

TEST_F(FractionTest, AStructuredChildMakesTheGeneralReading) {
  Object& innerTop = tree.GlyphRow(u"1");
  Object& innerBottom = tree.GlyphRow(u"2");
  Object& inner = tree.Fraction(innerTop, innerBottom);
  Object& numerator = tree.Row({&inner});
  Object& b = tree.Glyph(u'b');
  Object& denominator = tree.Row({&b});
  Object& outer = tree.Fraction(numerator, denominator);
  ExpectSpeech(tree.Row({&outer}), {{&outer, u"Znaki\\drob"},
                                    {&numerator, u"Znaki\\chisl"},
                                    {&denominator, u"Znaki\\znamen"},
                                    {&innerTop, u"M_MN_C\\001_p"},
                                    {&innerBottom, u"M_MN_O\\002_2"},
                                    {&b, u"Bukvi\\b_b"}});
}

TEST_F(FractionTest, AChildOfAnotherKindIsNoDigitEvenWithADigitInItsGlyphField) {
  Object& impostor = tree.Raw(1000, "digit-shaped");
  impostor.SetWord16(offsets::kGlyph, u'1');
  Object& numerator = tree.Row({&impostor});
  Object& two = tree.Glyph(u'2');
  Object& denominator = tree.Row({&two});
  Object& fraction = tree.Fraction(numerator, denominator);
  ExpectSpeech(tree.Row({&fraction}), {{&fraction, u"Znaki\\drob"},
                                       {&numerator, u"Znaki\\chisl"},
                                       {&denominator, u"Znaki\\znamen"},
                                       {&two, u"M_MN_C\\002_p"}});
}

// The letter reading sets its two positions in the filling pass too: with
// the ordering run again between the passes (positions back to 0 and 1),
// the filling pass moves them once more and touches nothing else.
TEST_F(FractionTest, LetterReadingMovesItsPositionsInTheFillingPassToo) {
  Object& a = tree.Glyph(u'a');
  Object& b = tree.Glyph(u'b');
  Object& numerator = tree.Row({&a});
  Object& denominator = tree.Row({&b});
  Object& fraction = tree.Fraction(numerator, denominator);
  Object& row = tree.Row({&fraction});
  module().OrderFormula(row.address());
  const host::SpeechResult result = ExpectSpeech(
      row, {{&fraction, u"Znaki\\di"}, {&a, u"Bukvi\\a_b"}, {&b, u"Bukvi\\b_b"}},
      {{numerator.raw(), offsets::kOrder, 0}, {fraction.raw(), offsets::kFractionOwnOrder, 1}},
      [&] { module().OrderFormula(row.address()); });
  EXPECT_EQ(host::Describe(result.fillChanges),
            host::Describe({{fraction.label(), offsets::kFractionOwnOrder},
                            {numerator.label(), offsets::kOrder}}));
  EXPECT_EQ(numerator.order(), 0);
  EXPECT_EQ(fraction.Int(offsets::kFractionOwnOrder), 1);
  EXPECT_EQ(denominator.order(), 2);
}

// A digit run directly followed by a fraction: a mixed number only when both
// rows of the fraction are non-empty digit rows. The readings of 0000 and of
// list mode tell the cardinal whole part from an ordinary number.
struct MixedCase {
  std::string name;
  std::vector<std::pair<char16_t, std::int32_t>> whole;  // glyph, read mode
  std::u16string between;                                // glyphs between run and fraction
  std::u16string top, bottom;
  std::u16string wholeClips;             // on the run's last glyph
  std::u16string topClips, bottomClips;  // numeric reading of the fraction
};

class MixedNumbers : public ModuleTest, public ::testing::WithParamInterface<MixedCase> {};

TEST_P(MixedNumbers, ReadTheWholePartThenTheFraction) {
  const MixedCase& mixed = GetParam();
  std::vector<Object*> children;
  for (const auto& [character, readMode] : mixed.whole) {
    children.push_back(&tree.Glyph(character, readMode));
  }
  Object* last = children.back();
  std::vector<Spoken> spoken = {{last, mixed.wholeClips}};
  for (char16_t character : mixed.between) {
    children.push_back(&tree.Glyph(character));
    spoken.push_back({children.back(), u"Znaki\\pl"});
  }
  Object& numerator = tree.GlyphRow(mixed.top);
  Object& denominator = tree.GlyphRow(mixed.bottom);
  children.push_back(&tree.Fraction(numerator, denominator));
  spoken.push_back({&numerator, mixed.topClips});
  spoken.push_back({&denominator, mixed.bottomClips});
  ExpectSpeech(tree.Row(children), spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Speech, MixedNumbers,
    ::testing::Values(MixedCase{"TwoAndThreeQuarters",
                                {{u'2', 0}},
                                u"",
                                u"3",
                                u"4",
                                u"M_MN_C\\002_p",
                                u"M_MN_C\\003_p",
                                u"M_MN_O\\004_1"},
                      // The cardinal of 0000 is nothing: an empty list of length 1.
                      MixedCase{"FourZerosAsWholePart",
                                {{u'0', 0}, {u'0', 0}, {u'0', 0}, {u'0', 0}},
                                u"",
                                u"3",
                                u"4",
                                u"",
                                u"M_MN_C\\003_p",
                                u"M_MN_O\\004_1"},
                      MixedCase{"EmptyNumeratorIsNoDigitFraction",
                                {{u'0', 0}, {u'0', 0}, {u'0', 0}, {u'0', 0}},
                                u"",
                                u"",
                                u"4",
                                u"M_MN_C\\000_b",
                                u"",
                                u"M_MN_O\\004_1"},
                      MixedCase{"EmptyDenominatorIsNoDigitFraction",
                                {{u'0', 0}, {u'0', 0}, {u'0', 0}, {u'0', 0}},
                                u"",
                                u"3",
                                u"",
                                u"M_MN_C\\000_b",
                                u"M_MN_C\\003_p",
                                u""},
                      MixedCase{"NotDirectlyFollowed",
                                {{u'0', 0}, {u'0', 0}, {u'0', 0}, {u'0', 0}},
                                u"+",
                                u"3",
                                u"4",
                                u"M_MN_C\\000_b",
                                u"M_MN_C\\003_p",
                                u"M_MN_O\\004_1"},
                      // A mixed number's whole part is a cardinal even in list mode.
                      MixedCase{"ListModeWholePart",
                                {{u'1', 2}},
                                u"",
                                u"3",
                                u"4",
                                u"M_MN_C\\001_p",
                                u"M_MN_C\\003_p",
                                u"M_MN_O\\004_1"},
                      // A run with a decimal separator is no whole part: it is
                      // read as its number (or list), the fraction on its own.
                      MixedCase{"DecimalBeforeAFraction",
                                {{u'2', 0}, {u',', 0}, {u'5', 0}},
                                u"",
                                u"1",
                                u"2",
                                u"M_MN_C\\002_p,M_P_GN\\celoe,M_MN_C\\005_p",
                                u"M_MN_C\\001_p",
                                u"M_MN_O\\002_2"},
                      MixedCase{"TrailingSeparatorBeforeAFraction",
                                {{u'2', 0}, {u',', 0}},
                                u"",
                                u"1",
                                u"2",
                                u"M_MN_C\\002_p,M_P_GN\\celoe",
                                u"M_MN_C\\001_p",
                                u"M_MN_O\\002_2"},
                      MixedCase{"ListBeforeAFraction",
                                {{u'1', 0}, {u',', 0}, {u'5', 2}},
                                u"",
                                u"1",
                                u"2",
                                u"M_MN_C\\001_p,M_MN_C\\005_p,",
                                u"M_MN_C\\001_p",
                                u"M_MN_O\\002_2"},
                      MixedCase{"ListModeBeforeNoDigitFraction",
                                {{u'1', 2}},
                                u"",
                                u"",
                                u"4",
                                u"M_MN_C\\001_p,",
                                u"",
                                u"M_MN_O\\004_1"}),
    [](const auto& info) { return info.param.name; });

// The whole part stays a cardinal when the fraction takes the general
// reading for a denominator without an ordinal tail clip.
TEST_F(FractionTest, MixedNumberKeepsItsWholePartBeforeAGeneralFraction) {
  Object& two = tree.Glyph(u'2');
  Object& one = tree.Glyph(u'1');
  Object& numerator = tree.Row({&one});
  std::vector<Object*> thousand;
  for (char16_t character : std::u16string(u"1000"))
    thousand.push_back(&tree.Glyph(character));
  Object& denominator = tree.Row(thousand);
  Object& fraction = tree.Fraction(numerator, denominator);
  ExpectSpeech(tree.Row({&two, &fraction}), {{&two, u"M_MN_C\\002_p"},
                                             {&fraction, u"Znaki\\drob"},
                                             {&numerator, u"Znaki\\chisl"},
                                             {&denominator, u"Znaki\\znamen"},
                                             {&one, u"M_MN_C\\001_p"},
                                             {thousand.back(), u"M_MN_C\\001_p,M_GN_P\\2_b"}});
}

TEST_F(FractionTest, DigitsBeforeALetterFractionAreAnOrdinaryNumber) {
  std::vector<Object*> zeros;
  for (int k = 0; k < 4; ++k)
    zeros.push_back(&tree.Glyph(u'0'));
  Object& three = tree.Glyph(u'3');
  Object& x = tree.Glyph(u'x');
  Object& numerator = tree.Row({&three});
  Object& fraction = tree.Fraction(numerator, tree.Row({&x}));
  std::vector<Object*> children = zeros;
  children.push_back(&fraction);
  ExpectSpeech(
      tree.Row(children),
      {{zeros.back(), u"M_MN_C\\000_b"},
       {&fraction, u"Znaki\\di"},
       {&three, u"M_MN_C\\003_p"},
       {&x, u"Bukvi\\x_b"}},
      {{numerator.raw(), offsets::kOrder, 0}, {fraction.raw(), offsets::kFractionOwnOrder, 1}});
}

}  // namespace
