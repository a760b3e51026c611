// The module's allocations, through a test-only build of it whose
// allocations fail on demand and are counted: no speech pass, ordering or
// settings export allocates at all, so that no failure of memory can touch
// them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "host/module.h"
#include "tests/tutorlang/property/formula_oracle.h"
#include "tests/tutorlang/property/random_formulas.h"
#include "tests/tutorlang/property/reliability_support.h"

namespace reliability {
namespace {

constexpr int kDefaultTrees = 40;

struct FailingModule {
  host::TutorLang module{host::ProgramFolder() + (kProposedBankUnderTest
                                                      ? L"\\tutorlang_failalloc_extended.dll"
                                                      : L"\\tutorlang_failalloc.dll")};
  void(__cdecl* FailAllocations)(std::int32_t first, std::int32_t count) =
      module.library.Bind<decltype(FailAllocations)>("FailAllocations");
  std::int32_t(__cdecl* AllocationCount)() =
      module.library.Bind<decltype(AllocationCount)>("AllocationCount");

  void Fail(std::int32_t first, bool persistent) { FailAllocations(first, persistent ? -1 : 1); }
  void Recover() { FailAllocations(1, 0); }
};

FailingModule& Failing() {
  static FailingModule failing;
  return failing;
}

// Long readings of every kind that speaks, in one row: numbers, lists, a
// mixed number, numeric and general fractions, powers, roots with every
// reading of their index, letters, functions and brackets.
host::Object& LongReadings(host::Tree& tree) {
  std::u16string digits;
  for (int i = 0; i < 3000; ++i)
    digits.push_back(static_cast<char16_t>(u'0' + (i * 7 + 3) % 10));
  std::u16string list;
  for (int i = 0; i < 3000; ++i)
    list += i % 4 == 3 ? u',' : digits[i];
  const std::u16string decimal = digits.substr(0, 1500) + u"," + digits.substr(1500);

  std::vector<host::Object*> row;
  const auto glyphs = [&](const std::u16string& text) {
    for (const char16_t c : text)
      row.push_back(&tree.Glyph(c));
  };
  glyphs(digits);
  glyphs(u"+");
  glyphs(decimal);
  glyphs(u"=");
  glyphs(list);
  row.back()->SetInt(host::offsets::kReadMode, 2);
  glyphs(u"-");
  glyphs(digits.substr(0, 2000));  // a mixed number's whole part
  row.push_back(
      &tree.Fraction(tree.GlyphRow(digits), tree.GlyphRow(digits.substr(0, 2000) + u"25")));
  row.push_back(&tree.Fraction(tree.GlyphRow(u"1"), tree.GlyphRow(u"21000")));
  row.push_back(&tree.Fraction(tree.GlyphRow(u"ab"), tree.GlyphRow(u"c2")));
  row.push_back(&tree.Fraction(tree.GlyphRow(u"x+1"), tree.GlyphRow(u"x-1")));
  row.push_back(&tree.Power(tree.GlyphRow(digits)));
  row.push_back(&tree.Power(tree.GlyphRow(u"-1")));
  row.push_back(&tree.Root(tree.GlyphRow(u"x"), tree.GlyphRow(digits.substr(0, 2000) + u"3")));
  row.push_back(&tree.Root(tree.GlyphRow(u"y"), tree.GlyphRow(u"n")));
  row.push_back(&tree.Root(tree.GlyphRow(u"8"), tree.GlyphRow(u"1000")));
  row.push_back(&tree.Root(tree.GlyphRow(u"8"), tree.GlyphRow(decimal)));
  row.push_back(&tree.Root(tree.GlyphRow(u"8"), tree.GlyphRow(u"n+1")));
  row.push_back(&tree.SquareRoot(tree.GlyphRow(u"16")));
  row.push_back(&tree.Bracket(tree.GlyphRow(u"a+b")));
  row.push_back(&tree.Application(tree.Glyph(u'f'), tree.GlyphRow(u"x")));
  row.push_back(
      &tree.PrimedApplication(tree.Glyph(u'g'), tree.GlyphRow(u"''"), tree.GlyphRow(u"t")));
  glyphs(u"xyz\u2264\u00e9!,");
  if (kProposedBankUnderTest) {
    // the readings of several items and the ends of rows
    glyphs(u"+|x+1|+sin");
    row.push_back(&tree.Application(tree.Glyph(u'f'), tree.GlyphRow(u"x+1")));
    glyphs(u"+A+a+1\u00b0+2000000\u20ac+f");
    row.push_back(&tree.Power(tree.GlyphRow(u"-1")));
    glyphs(u"(x)+x");
    row.push_back(&tree.Power(tree.GlyphRow(u"n+1")));
    row.push_back(&tree.SquareRoot(tree.GlyphRow(u"x+1")));
    row.push_back(&tree.Fraction(tree.GlyphRow(u"a"), tree.GlyphRow(u"bc")));
    glyphs(u"1");
    row.push_back(&tree.Fraction(tree.GlyphRow(u"1"), tree.GlyphRow(u"2")));
  }
  return tree.Row(row);
}

// No speech pass allocates, for any tree: with every allocation of the
// module failing, both passes still give exactly the normal texts, and the
// module's count of allocations does not move.
TEST(FailingAllocations, NoSpeechPassAllocates) {
  FailingModule& failing = Failing();
  const Settings settings = SettingsFromEnvironment(kDefaultTrees);
  for (int i = 0; i < settings.iterations; ++i) {
    const std::uint64_t seed = settings.seed + i;
    Formula formula;
    Generate(seed, Limits{}, formula);
    CrashContext context("seed " + std::to_string(seed));
    const int before = failing.AllocationCount();
    failing.Fail(1, true);
    const host::SpeechResult result = host::Speak(failing.module, formula.tree, *formula.top);
    failing.Recover();
    EXPECT_EQ(failing.AllocationCount(), before) << "seed " << seed;
    EXPECT_THAT(
        SpeechProblemsOfModuleUnderTest(formula, result, PredictSpeech(formula, *formula.top)),
        ::testing::IsEmpty())
        << "seed " << seed;
  }

  host::Tree normalTree, failingTree;
  const host::SpeechResult normal =
      host::Speak(host::Module(), normalTree, LongReadings(normalTree));
  host::Object& top = LongReadings(failingTree);
  const int before = failing.AllocationCount();
  failing.Fail(1, true);
  const host::SpeechResult result = host::Speak(failing.module, failingTree, top);
  failing.Recover();
  EXPECT_EQ(failing.AllocationCount(), before);
  EXPECT_THAT(result.failures, ::testing::IsEmpty());
  EXPECT_EQ(result.All(), normal.All());
  EXPECT_GT(normal.texts.size(), 30u);
  EXPECT_EQ(host::ForbiddenEntryCalls(), 0);
}

// Ordering and the settings exports allocate nothing, so no failure of
// memory can touch them: with every allocation failing they still write
// exactly their positions and values.
TEST(FailingAllocations, OrderingAndSettingsNeverAllocate) {
  FailingModule& failing = Failing();
  const Settings settings = SettingsFromEnvironment(kDefaultTrees);
  for (int i = 0; i < settings.iterations; ++i) {
    Formula formula;
    Generate(settings.seed + i, Limits{}, formula);
    const FieldValues expected = PredictOrderFormula(formula, *formula.top);
    const host::Tree::Snapshot fresh = formula.tree.Take();
    const int before = failing.AllocationCount();
    failing.Fail(1, true);
    failing.module.OrderFormula(formula.top->address());
    failing.Recover();
    EXPECT_EQ(failing.AllocationCount(), before);
    EXPECT_THAT(WriteProblems(formula, fresh, expected), ::testing::IsEmpty());
  }

  const int before = failing.AllocationCount();
  failing.Fail(1, true);
  LOGFONTW record;
  failing.module.SetLogFont(&record);
  failing.module.SetFormulaLogFont(&record);
  failing.module.SetCommLogFont(&record);
  wchar_t name[12];
  const std::int32_t needed = failing.module.GetFontFile(name, 12);
  const LANGID language = failing.module.GetLangID();
  const wchar_t separator = failing.module.GetFloatDelimiter();
  failing.Recover();
  EXPECT_EQ(failing.AllocationCount(), before);
  EXPECT_EQ(needed, 12);
  EXPECT_STREQ(name, L"timesbi.ttf");
  EXPECT_EQ(language, 1034);
  EXPECT_EQ(separator, L',');
  EXPECT_STREQ(record.lfFaceName, L"Arial");
}

}  // namespace
}  // namespace reliability
