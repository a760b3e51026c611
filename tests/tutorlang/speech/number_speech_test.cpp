// Numbers spoken through the loaded module: digit runs on glyphs, lists by
// the last glyph's read mode, mixed numbers, and readings that leave nothing
// behind for the next one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/objects.h"
#include "host/module.h"
#include "host/speech.h"

namespace {

using host::Object;
using host::SpeechResult;
using host::Tree;

constexpr std::int32_t kListMode = 2;

// Speaks `row` as the host does and checks the protocol: every measured slot
// filled with exactly its measured text, no other field of any object
// touched in either pass, the host's own virtual entry never called.
SpeechResult SpeakChecked(Tree& tree, Object& row) {
  const int forbiddenBefore = host::ForbiddenEntryCalls();
  SpeechResult result = host::Speak(host::Module(), tree, row);
  EXPECT_THAT(result.failures, ::testing::IsEmpty());
  EXPECT_TRUE(result.measureChanges.empty()) << host::Describe(result.measureChanges);
  EXPECT_TRUE(result.fillChanges.empty()) << host::Describe(result.fillChanges);
  EXPECT_EQ(host::ForbiddenEntryCalls(), forbiddenBefore);
  return result;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A row of glyphs; `readModes` gives the read mode of each glyph (0 where
// it runs out).
Object& GlyphRow(Tree& tree, const std::u16string& characters,
                 const std::vector<std::int32_t>& readModes = {}) {
  std::vector<Object*> glyphs;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    glyphs.push_back(&tree.Glyph(characters[i], i < readModes.size() ? readModes[i] : 0));
  }
  return tree.Row(glyphs);
}

struct RunCase {
  std::u16string glyphs;
  std::vector<std::int32_t> readModes;
  std::vector<std::string> speech;  // every measured slot, "label=text"
};

TEST(NumberSpeech, DigitRunsSpeakOnTheirLastGlyphOnly) {
  const RunCase cases[] = {
      {u"12+", {}, {"glyph '2'#1=M_MN_C\\012_p", "glyph '+'#2=Znaki\\pl"}},
      {u"3,5", {}, {"glyph '5'#2=M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\005_p"}},
      {u"1234",
       {},
       {"glyph '4'#3=M_MN_C\\001_p,M_GN_P\\2_p,M_MN_C\\200_b,M_MN_C\\030_b,M_MN_C\\004_p"}},
      {u"0000", {}, {"glyph '0'#3=M_MN_C\\000_b"}},
      {u"1000000000000000", {}, {"glyph '0'#15=M_MN_C\\001_p,M_GN_P\\6_b"}},
      // A run ending in its separator keeps it; a separator in front of a
      // digit is a character of its own.
      {u"5,x", {}, {"glyph ','#1=M_MN_C\\005_p,M_P_GN\\celoe", "glyph 'x'#2=Bukvi\\x_b"}},
      {u",5", {}, {"glyph ','#0=Bukvi\\,_b", "glyph '5'#1=M_MN_C\\005_p"}},
      {u"2,05=7",
       {},
       {"glyph '5'#3=M_MN_C\\002_p,M_P_GN\\celoe,M_MN_C\\000_p,M_MN_C\\005_p",
        "glyph '='#4=Znaki\\equal", "glyph '7'#5=M_MN_C\\007_p"}},
      // Several separators: the separator clip again for each further one.
      {u"1,2,30",
       {},
       {"glyph '0'#5=M_MN_C\\001_p,M_P_GN\\celoe,M_MN_C\\002_p,M_P_GN\\celoe,M_MN_C\\003_p"}},
      // Read mode 2 on the last glyph makes the run a list of whole numbers;
      // on any other glyph, or another mode, it changes nothing.
      {u"1,5", {0, 0, kListMode}, {"glyph '5'#2=M_MN_C\\001_p,M_MN_C\\005_p,"}},
      {u"1,5",
       {kListMode, kListMode, 0},
       {"glyph '5'#2=M_MN_C\\001_p,M_P_GN\\celoe,M_MN_C\\005_p"}},
      {u"1,5", {0, 0, 3}, {"glyph '5'#2=M_MN_C\\001_p,M_P_GN\\celoe,M_MN_C\\005_p"}},
      {u"12,345,6",
       {0, 0, 0, 0, 0, 0, 0, kListMode},
       {"glyph '6'#7=M_MN_C\\012_p,M_MN_C\\300_b,M_MN_C\\040_b,M_MN_C\\005_p,M_MN_C\\006_p,"}},
      {u"5,x", {0, kListMode}, {"glyph ','#1=M_MN_C\\005_p,", "glyph 'x'#2=Bukvi\\x_b"}},
      {u"1,,5", {0, 0, 0, kListMode}, {"glyph '5'#3=M_MN_C\\001_p,,M_MN_C\\005_p,"}},
  };
  for (const RunCase& run : cases) {
    SCOPED_TRACE("glyphs \"" + host::Narrow(run.glyphs) + "\"");
    Tree tree;
    Object& row = GlyphRow(tree, run.glyphs, run.readModes);
    EXPECT_EQ(SpeakChecked(tree, row).All(), Sorted(run.speech));
  }
}

struct MixedNumber {
  Object* row;
  Object* whole;  // the last glyph of the whole part
  Object* numerator;
  Object* denominator;
};

MixedNumber BuildMixed(Tree& tree, const std::u16string& whole, const std::u16string& top,
                       const std::u16string& bottom) {
  std::vector<Object*> children;
  for (char16_t digit : whole)
    children.push_back(&tree.Glyph(digit));
  Object& numerator = tree.GlyphRow(top);
  Object& denominator = tree.GlyphRow(bottom);
  children.push_back(&tree.Fraction(numerator, denominator));
  return {&tree.Row(children), children[whole.size() - 1], &numerator, &denominator};
}

TEST(NumberSpeech, MixedNumberWholePartIsACardinalAndTheFractionReadsNext) {
  Tree tree;
  const MixedNumber mixed = BuildMixed(tree, u"2", u"3", u"4");
  const SpeechResult result = SpeakChecked(tree, *mixed.row);
  EXPECT_EQ(host::Narrow(result.Text(*mixed.whole)), "M_MN_C\\002_p");
  EXPECT_EQ(host::Narrow(result.Text(*mixed.numerator)), "M_MN_C\\003_p");
  EXPECT_EQ(host::Narrow(result.Text(*mixed.denominator)), "M_MN_O\\004_1");
  EXPECT_EQ(result.texts.size(), 3u);
}

TEST(NumberSpeech, MixedNumberWholePartsAreReadWithoutDroppingZeros) {
  struct Case {
    std::u16string whole;
    std::string speech;
  };
  const Case cases[] = {
      {u"0000", ""},  // four zeros name no clip at all
      {u"0", "M_MN_C\\000_b"},
      {u"1000", "M_MN_C\\001_p,M_GN_P\\2_b"},
      {u"0021", "M_MN_C\\020_b,M_MN_C\\001_p"},
  };
  for (const Case& line : cases) {
    SCOPED_TRACE("whole part \"" + host::Narrow(line.whole) + "\"");
    Tree tree;
    const MixedNumber mixed = BuildMixed(tree, line.whole, u"1", u"2");
    const SpeechResult result = SpeakChecked(tree, *mixed.row);
    ASSERT_TRUE(result.Has(*mixed.whole));
    EXPECT_EQ(host::Narrow(result.Text(*mixed.whole)), line.speech);
    EXPECT_EQ(mixed.whole->Int(host::offsets::kSpeechLength),
              static_cast<std::int32_t>(line.speech.size() + 1));
    EXPECT_EQ(host::Narrow(result.Text(*mixed.denominator)), "M_MN_O\\002_2");
  }
}

TEST(NumberSpeech, RunBeforeAFractionThatIsNotOfDigitsIsAnOrdinaryNumber) {
  const std::pair<std::u16string, std::u16string> fractions[] = {
      {u"-", u"4"}, {u"", u"4"}, {u"3", u""}, {u"3", u"4+"}};
  for (const auto& [top, bottom] : fractions) {
    SCOPED_TRACE("fraction \"" + host::Narrow(top) + "\" over \"" + host::Narrow(bottom) + "\"");
    Tree tree;
    const MixedNumber mixed = BuildMixed(tree, u"0000", top, bottom);
    EXPECT_EQ(host::Narrow(SpeakChecked(tree, *mixed.row).Text(*mixed.whole)), "M_MN_C\\000_b");
  }
}

// One formula with every kind of number reading in it, and each of its
// numbers alone: a reading that left anything in the accumulator would show
// up in the element read after it, in the same formula or the next.
using Builder = std::function<Object&(Tree&)>;

const std::vector<Builder>& NumberElements() {
  static const std::vector<Builder> elements = {
      [](Tree& tree) -> Object& { return *BuildMixed(tree, u"2", u"3", u"22").row; },
      [](Tree& tree) -> Object& {
        return GlyphRow(tree, u"1,5", {0, 0, kListMode});
      },
      [](Tree& tree) -> Object& { return tree.Row({&tree.Power(tree.GlyphRow(u"2"))}); },
      [](Tree& tree) -> Object& { return GlyphRow(tree, u"3,14"); },
      [](Tree& tree) -> Object& { return GlyphRow(tree, u"0000"); },
  };
  return elements;
}

// The texts of every measured slot, in the order of the tree's objects.
std::vector<std::string> TextsInTreeOrder(const Tree& tree, const SpeechResult& result) {
  std::vector<std::string> texts;
  for (const auto& object : tree.objects()) {
    if (result.Has(*object))
      texts.push_back(host::Narrow(result.Text(*object)));
  }
  return texts;
}

TEST(NumberSpeech, EveryReadingLeavesTheAccumulatorEmpty) {
  std::vector<std::string> alone;
  for (const Builder& build : NumberElements()) {
    Tree tree;
    Object& row = build(tree);
    for (const std::string& text : TextsInTreeOrder(tree, SpeakChecked(tree, row))) {
      alone.push_back(text);
    }
  }
  ASSERT_THAT(
      alone, ::testing::ElementsAre("M_MN_C\\002_p", "M_MN_C\\003_p", "M_MN_C\\020_p,M_MN_O\\002_2",
                                    "M_MN_C\\001_p,M_MN_C\\005_p,", "Znaki\\st,M_MN_C\\002_p",
                                    "M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\001_p,M_MN_C\\004_p",
                                    "M_MN_C\\000_b"));

  // All of them in one formula, twice over: the same texts each time.
  Tree tree;
  std::vector<Object*> children;
  for (int round = 0; round < 2; ++round) {
    for (const Builder& build : NumberElements()) {
      children.push_back(&tree.Container(build(tree)));
    }
  }
  Object& formula = tree.Row(children);
  std::vector<std::string> twice = alone;
  twice.insert(twice.end(), alone.begin(), alone.end());
  EXPECT_EQ(TextsInTreeOrder(tree, SpeakChecked(tree, formula)), twice);

  // And a formula spoken after them reads as it does alone.
  Tree after;
  Object& number = GlyphRow(after, u"7,25");
  EXPECT_EQ(SpeakChecked(after, number).All(),
            std::vector<std::string>{"glyph '5'#3=M_MN_C\\007_p,M_P_GN\\celoe,M_MN_C\\002_p,"
                                     "M_MN_C\\005_p"});
}

}  // namespace
