// Deeply nested formulas on a thread with the stack of a host's main thread
// (1 MiB reserved): the module recurses once per nesting level in speech and
// in ordering, so the depth it handles is the stack divided by what one level
// costs. The tests measure that cost and check the results at depth.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "host/module.h"
#include "tests/tutorlang/property/formula_oracle.h"
#include "tests/tutorlang/property/random_formulas.h"
#include "tests/tutorlang/property/reliability_support.h"

namespace reliability {
namespace {

// The sanitizer build (build/native) keeps the locals of every frame apart
// with poisoned redzones, which makes a nesting level about ten times dearer
// (some 2,900 bytes instead of 300): they get a budget of their own, which
// keeps the chains that are checked a few hundred levels deep.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEEP_FORMULAS_UNDER_ASAN 1
#endif
#endif
#if defined(DEEP_FORMULAS_UNDER_ASAN)
constexpr std::size_t kHostStack = 2 << 20;
#else
constexpr std::size_t kHostStack = 1 << 20;
#endif
// The test's own models recurse too; they get room to spare.
constexpr std::size_t kModelStack = 256 << 20;

struct DeepRun {
  std::vector<std::string> problems;
  std::size_t speechStack = 0;
  std::size_t orderingStack = 0;
};

DeepRun RunDeep(std::uint64_t seed, int depth, const std::vector<std::int32_t>& kinds) {
  host::TutorLang& module = host::Module();
  DeepRun run;
  const std::string what = "depth " + std::to_string(depth) + ", seed " + std::to_string(seed);
  CrashContext context("deep formula, " + what);

  Formula spoken, ordered;
  GenerateDeep(seed, depth, kinds, spoken);
  GenerateDeep(seed, depth, kinds, ordered);
  PredictedSpeech speech;
  FieldValues positions;
  RunOnThread(kModelStack, [&] {
    speech = PredictSpeech(spoken, *spoken.top);
    positions = PredictOrderFormula(ordered, *ordered.top);
  });

  host::SpeechResult result;
  run.speechStack =
      RunOnThread(kHostStack, [&] { result = host::Speak(module, spoken.tree, *spoken.top); });
  for (const std::string& problem : SpeechProblemsOfModuleUnderTest(spoken, result, speech)) {
    run.problems.push_back(what + ", speech: " + problem);
  }

  const host::Tree::Snapshot fresh = ordered.tree.Take();
  run.orderingStack = RunOnThread(kHostStack, [&] { module.OrderFormula(ordered.top->address()); });
  for (const std::string& problem : WriteProblems(ordered, fresh, positions)) {
    run.problems.push_back(what + ", ordering: " + problem);
  }
  return run;
}

std::size_t PerLevel(std::size_t shallow, std::size_t deep, int levels) {
  return deep > shallow ? (deep - shallow) / levels : 0;
}

std::vector<std::int32_t> AllDeepKinds() {
  std::vector<std::int32_t> kinds = kDeepSpeechKinds;
  kinds.insert(kinds.end(), kDeepOrderingKinds.begin(), kDeepOrderingKinds.end());
  return kinds;
}

TEST(DeepFormulas, ReadAndNumberedCorrectlyAtDepth200) {
  for (const std::vector<std::int32_t>& kinds : {kDeepSpeechKinds, AllDeepKinds()}) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      const DeepRun run = RunDeep(seed, 200, kinds);
      EXPECT_TRUE(run.problems.empty()) << Report(run.problems);
    }
  }
  EXPECT_EQ(host::ForbiddenEntryCalls(), 0);
}

// The stack one nesting level costs, measured from two depths of a chain of
// one kind, for every kind that either side descends into; the dearest kind
// decides the depth that fits a host-sized stack. A chain of that kind close
// to that depth is then read and numbered.
TEST(DeepFormulas, DepthThatFitsAHostSizedStack) {
  constexpr int kShallow = 100, kDeep = 300;
  std::size_t worst = 0;
  std::int32_t worstKind = -1;  // none yet
  std::ostringstream costs;
  for (const std::int32_t kind : AllDeepKinds()) {
    const DeepRun shallow = RunDeep(1, kShallow, {kind});
    const DeepRun deep = RunDeep(1, kDeep, {kind});
    ASSERT_TRUE(shallow.problems.empty() && deep.problems.empty()) << Report(deep.problems);
    // Speech stops at the first structure that it does not descend into.
    const bool spoken =
        std::find(kDeepSpeechKinds.begin(), kDeepSpeechKinds.end(), kind) != kDeepSpeechKinds.end();
    const std::size_t speech =
        spoken ? PerLevel(shallow.speechStack, deep.speechStack, kDeep - kShallow) : 0;
    const std::size_t ordering =
        PerLevel(shallow.orderingStack, deep.orderingStack, kDeep - kShallow);
    costs << " kind " << kind << ": " << speech << "/" << ordering;
    for (const std::size_t cost : {speech, ordering}) {
      if (cost > worst) {
        worst = cost;
        worstKind = kind;
      }
    }
  }
  ASSERT_GT(worst, 0u);
  const int fits = static_cast<int>(kHostStack / worst);
  std::cout << "[ reliability ] stack bytes per nesting level (speech/ordering):" << costs.str()
            << "\n[ reliability ] dearest: kind " << worstKind << ", " << worst
            << " bytes; a stack of " << (kHostStack >> 10) << " KiB holds about " << fits
            << " levels" << std::endl;
  ::testing::Test::RecordProperty("dearestBytesPerLevel", static_cast<int>(worst));
  ::testing::Test::RecordProperty("levelsOnHostStack", fits);

  // Three quarters of the estimate leaves room for the frames above the
  // module's; much deeper a host's thread overflows.
  const int depth = fits * 3 / 4;
  ASSERT_GE(depth, 200);
  const DeepRun run = RunDeep(7, depth, {worstKind});
  EXPECT_TRUE(run.problems.empty()) << Report(run.problems);
}

}  // namespace
}  // namespace reliability
