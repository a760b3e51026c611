// The export boundary when memory runs out, through a test-only build of the
// module whose allocations fail on demand: for every allocation that a
// speech pass makes, a run in which exactly that one fails and a run in which
// it and all later ones fail. No exception may reach the host, the host's
// objects must hold nothing but what a normal pass writes (the slots written
// before the failure), and the next call must read a fresh tree normally.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "formula_oracle.h"
#include "host/module.h"
#include "random_formulas.h"
#include "reliability_support.h"

namespace reliability {
namespace {

constexpr int kDefaultTrees = 40;
// Failure points tried per pass and tree: every allocation up to this many,
// evenly spread beyond.
constexpr int kMaxFailurePoints = 48;

struct FailingModule {
  host::TutorLang module{host::ProgramFolder() + L"\\tutorlang_failalloc.dll"};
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

using SlotTexts = std::map<std::string, std::u16string>;

std::int32_t WordAt(const host::Tree::Snapshot& snapshot, const host::Change& field) {
  std::int32_t value;
  std::memcpy(&value, snapshot.memory.at(field.label).data() + field.offset, sizeof value);
  return value;
}

SlotTexts TextsByLabel(const host::SpeechResult& result) {
  SlotTexts texts;
  for (const auto& [key, text] : result.texts)
    texts[SlotLabel(key)] = text;
  return texts;
}

// A normal reading of one tree through the failing build, allocations on.
struct Baseline {
  SlotTexts texts;
  FieldValues measureWrites;  // every field PrepareSound writes, with its value
  int measureAllocations = 0;
  int fillAllocations = 0;
};

Baseline Normal(std::uint64_t seed) {
  FailingModule& failing = Failing();
  Baseline baseline;
  Formula spoken;
  Generate(seed, Limits{}, spoken);
  const int start = failing.AllocationCount();
  int between = 0;
  const host::SpeechResult result = host::Speak(failing.module, spoken.tree, *spoken.top,
                                                [&] { between = failing.AllocationCount(); });
  baseline.measureAllocations = between - start;
  baseline.fillAllocations = failing.AllocationCount() - between;
  EXPECT_THAT(SpeechProblems(spoken, result, PredictSpeech(spoken, *spoken.top)),
              ::testing::IsEmpty())
      << "seed " << seed;
  baseline.texts = TextsByLabel(result);

  Formula measured;
  Generate(seed, Limits{}, measured);
  const host::Tree::Snapshot fresh = measured.tree.Take();
  failing.module.PrepareSound(measured.top->address());
  const host::Tree::Snapshot now = measured.tree.Take();
  for (const host::Change& change : measured.tree.ChangesSince(fresh)) {
    baseline.measureWrites[change] = WordAt(now, change);
  }
  return baseline;
}

std::vector<int> FailurePoints(int allocations) {
  std::vector<int> points;
  const int step = std::max(1, allocations / kMaxFailurePoints);
  for (int n = 1; n <= allocations; n += step)
    points.push_back(n);
  if (!points.empty() && points.back() != allocations)
    points.push_back(allocations);
  return points;
}

// After a failure: a fresh tree is read exactly as normal.
std::vector<std::string> NextCallProblems(std::uint64_t seed, const Baseline& baseline) {
  Formula fresh;
  Generate(seed, Limits{}, fresh);
  const host::SpeechResult result = host::Speak(Failing().module, fresh.tree, *fresh.top);
  std::vector<std::string> problems = result.failures;
  if (TextsByLabel(result) != baseline.texts) {
    problems.push_back("the next reading differs from the normal one");
  }
  return problems;
}

struct Outcome {
  int runs = 0;
  int interrupted = 0;  // runs in which the failure left slots unwritten
};

std::vector<std::string> MeasuringFailureProblems(std::uint64_t seed, const Baseline& baseline,
                                                  int point, bool persistent) {
  std::vector<std::string> problems;
  Formula formula;
  Generate(seed, Limits{}, formula);
  const host::Tree::Snapshot fresh = formula.tree.Take();
  Failing().Fail(point, persistent);
  Failing().module.PrepareSound(formula.top->address());
  Failing().Recover();
  // Whatever was written is what the normal pass writes there.
  const host::Tree::Snapshot now = formula.tree.Take();
  for (const host::Change& change : formula.tree.ChangesSince(fresh)) {
    auto normal = baseline.measureWrites.find(change);
    if (normal == baseline.measureWrites.end() || normal->second != WordAt(now, change)) {
      problems.push_back("wrote " + change.label + "@" + std::to_string(change.offset));
    }
  }
  for (const std::string& problem : NextCallProblems(seed, baseline)) {
    problems.push_back("next call: " + problem);
  }
  return problems;
}

std::vector<std::string> FillingFailureProblems(std::uint64_t seed, const Baseline& baseline,
                                                int point, bool persistent, Outcome& outcome) {
  std::vector<std::string> problems;
  Formula formula;
  Generate(seed, Limits{}, formula);
  const host::SpeechResult result = host::Speak(Failing().module, formula.tree, *formula.top,
                                                [&] { Failing().Fail(point, persistent); });
  Failing().Recover();
  // Every slot holds its normal text or was never touched: an interrupted
  // reading leaves no half-written buffer and writes nowhere else.
  for (const auto& [key, text] : result.texts) {
    if (result.unwritten.count(key) != 0)
      continue;
    auto normal = baseline.texts.find(SlotLabel(key));
    if (normal == baseline.texts.end() || normal->second != text) {
      problems.push_back(SlotLabel(key) + " holds " + host::Narrow(text));
    }
  }
  if (result.failures.size() != result.unwritten.size()) {
    problems.push_back("a buffer was written partly or past its end");
  }
  for (const host::Change& change : result.fillChanges) {
    problems.push_back("the filling pass wrote " + change.label + "@" +
                       std::to_string(change.offset));
  }
  for (const std::string& problem : NextCallProblems(seed, baseline)) {
    problems.push_back("next call: " + problem);
  }
  ++outcome.runs;
  if (!result.unwritten.empty())
    ++outcome.interrupted;
  return problems;
}

TEST(FailingAllocations, NoSpeechPassLetsAFailureThroughOrLeavesATrace) {
  const Settings settings = SettingsFromEnvironment(kDefaultTrees);
  Outcome measuring, filling;
  long allocations = 0;
  for (int i = 0; i < settings.iterations; ++i) {
    const std::uint64_t seed = settings.seed + i;
    const Baseline baseline = Normal(seed);
    allocations += baseline.measureAllocations + baseline.fillAllocations;
    for (const bool persistent : {false, true}) {
      const std::string mode = persistent ? " and every later one" : " alone";
      for (const int point : FailurePoints(baseline.measureAllocations)) {
        CrashContext context("seed " + std::to_string(seed) + ", measuring pass, allocation " +
                             std::to_string(point) + mode);
        const auto problems = MeasuringFailureProblems(seed, baseline, point, persistent);
        ASSERT_TRUE(problems.empty())
            << "seed " << seed << ", measuring pass, allocation " << point << mode << " failed:\n"
            << Report(problems);
        ++measuring.runs;
      }
      for (const int point : FailurePoints(baseline.fillAllocations)) {
        CrashContext context("seed " + std::to_string(seed) + ", filling pass, allocation " +
                             std::to_string(point) + mode);
        const auto problems = FillingFailureProblems(seed, baseline, point, persistent, filling);
        ASSERT_TRUE(problems.empty())
            << "seed " << seed << ", filling pass, allocation " << point << mode << " failed:\n"
            << Report(problems);
      }
    }
  }
  // The failures must really have cut readings short, or nothing was shown.
  EXPECT_GT(filling.interrupted, filling.runs / 2);
  EXPECT_EQ(host::ForbiddenEntryCalls(), 0);
  std::cout << "[ reliability ] " << settings.iterations << " trees, " << allocations
            << " allocations in normal readings; " << measuring.runs << " failed measuring passes, "
            << filling.runs << " failed filling passes (" << filling.interrupted << " cut short)"
            << std::endl;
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
