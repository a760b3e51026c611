// Random formulas through the loaded module: every byte a call may not
// write stays as it was, what it writes is what the reading rules give, both
// speech passes agree, and nothing leaks from one call into the next.
//
// Fixed seeds in the normal run; RELIABILITY_SEED and RELIABILITY_ITERATIONS
// give longer runs, and a failure names the seed that rebuilds its tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "host/module.h"
#include "tests/tutorlang/numbers/golden/golden_file.h"
#include "tests/tutorlang/property/formula_oracle.h"
#include "tests/tutorlang/property/random_formulas.h"
#include "tests/tutorlang/property/reference_numbers.h"
#include "tests/tutorlang/property/reliability_support.h"

namespace reliability {
namespace {

constexpr int kDefaultIterations = 300;

struct Totals {
  long trees = 0;
  long objects = 0;
  long long bytes = 0;  // bytes compared with a snapshot, summed over every comparison

  void Count(const Formula& formula, int comparisons) {
    ++trees;
    objects += static_cast<long>(formula.tree.objects().size());
    bytes += static_cast<long long>(formula.Bytes()) * comparisons;
  }
  void Print(const char* what) const {
    std::cout << "[ reliability ] " << what << ": " << trees << " trees, " << objects
              << " objects, " << bytes << " bytes compared" << std::endl;
  }
};

std::string Rebuild(std::uint64_t seed) {
  return "seed " + std::to_string(seed) + " (again with RELIABILITY_SEED=" + std::to_string(seed) +
         " RELIABILITY_ITERATIONS=1)";
}

void Append(std::vector<std::string>& all, const std::string& step,
            const std::vector<std::string>& problems) {
  for (const std::string& problem : problems)
    all.push_back(step + ": " + problem);
}

// "abre paréntesis" less "cierra paréntesis" over every slot's list.
long OpenBracketsLeft(const std::map<host::SlotKey, std::u16string>& texts) {
  long left = 0;
  for (const auto& [key, text] : texts) {
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find(u',', at);
      if (end == std::u16string::npos)
        end = text.size();
      const std::u16string_view name(text.data() + at, end - at);
      left += name == u"Znaki\\skobk1" ? 1 : name == u"Znaki\\skobk3" ? -1 : 0;
      at = end + 1;
    }
  }
  return left;
}

// Speech of one tree against the expected slots, then again after another
// tree was spoken: the second reading must be the first. The extended
// module, whose texts the oracle does not predict, opens and closes the
// rows it encloses in pairs: as many brackets are left open as in the
// standard reading that the oracle predicts.
std::vector<std::string> CheckSpeech(std::uint64_t seed, Totals& totals) {
  host::TutorLang& module = host::Module();
  std::vector<std::string> problems;
  Formula formula, other;
  Generate(seed, Limits{}, formula);
  Generate(OtherTreeSeed(seed), Limits{}, other);
  const PredictedSpeech expected = PredictSpeech(formula, *formula.top);

  const host::SpeechResult first = host::Speak(module, formula.tree, *formula.top);
  Append(problems, "speech", SpeechProblemsOfModuleUnderTest(formula, first, expected));
  Append(problems, "clip names", BrokenClipNames(first));
  if (kProposedBankUnderTest && OpenBracketsLeft(first.texts) != OpenBracketsLeft(expected.texts)) {
    problems.push_back("speech: a row enclosed without its close, or a close without its row:");
    for (const std::string& line : first.All()) {
      if (line.find("skobk") != std::string::npos)
        problems.push_back("  " + line);
    }
  }

  const host::SpeechResult between = host::Speak(module, other.tree, *other.top);
  Append(problems, "speech of another tree", between.failures);

  const host::SpeechResult again = host::Speak(module, formula.tree, *formula.top);
  Append(problems, "speech again", again.failures);
  if (again.All() != first.All())
    problems.push_back("speech again: the texts differ");
  for (const host::Change& change : again.measureChanges) {
    problems.push_back("speech again: the measuring pass changed " + change.label);
  }
  totals.Count(formula, 4);
  totals.Count(other, 2);
  return problems;
}

// OrderFormula on a fresh tree: exactly the expected positions; a second
// call changes nothing; after speech moved positions, ordering puts them back.
std::vector<std::string> CheckOrdering(std::uint64_t seed, Totals& totals) {
  host::TutorLang& module = host::Module();
  std::vector<std::string> problems;
  Formula formula;
  Generate(seed, Limits{}, formula);
  const FieldValues expected = PredictOrderFormula(formula, *formula.top);

  const host::Tree::Snapshot fresh = formula.tree.Take();
  module.OrderFormula(formula.top->address());
  Append(problems, "ordering", WriteProblems(formula, fresh, expected));

  const host::Tree::Snapshot ordered = formula.tree.Take();
  module.OrderFormula(formula.top->address());
  Append(problems, "ordering again", WriteProblems(formula, ordered, expected));

  Append(problems, "speech after ordering",
         host::Speak(module, formula.tree, *formula.top).failures);
  module.OrderFormula(formula.top->address());
  Append(problems, "ordering after speech", ValueProblems(formula, expected));
  totals.Count(formula, 5);
  return problems;
}

// OrderFormula handed any one object of a tree (a glyph, an operand row, a
// code outside the table, a structure): only that object's subtree.
std::vector<std::string> CheckOrderingFromInside(std::uint64_t seed, Totals& totals) {
  std::vector<std::string> problems;
  Formula formula;
  Generate(seed, Limits{}, formula);
  Rng rng(seed);
  const auto& objects = formula.tree.objects();
  host::Object& node = *objects[rng.Below(static_cast<int>(objects.size()))];
  const FieldValues expected = PredictOrderFormula(formula, node);
  const host::Tree::Snapshot fresh = formula.tree.Take();
  host::Module().OrderFormula(node.address());
  Append(problems, "ordering from " + node.label(), WriteProblems(formula, fresh, expected));
  totals.Count(formula, 1);
  return problems;
}

TEST(RandomFormulas, SpeechWritesExactlyItsSlotsAndRepeats) {
  const Settings settings = SettingsFromEnvironment(kDefaultIterations);
  Totals totals;
  for (int i = 0; i < settings.iterations; ++i) {
    const std::uint64_t seed = settings.seed + i;
    CrashContext context("speech of random formula, " + Rebuild(seed));
    const std::vector<std::string> problems = CheckSpeech(seed, totals);
    ASSERT_TRUE(problems.empty()) << Rebuild(seed) << "\n" << Report(problems);
  }
  EXPECT_EQ(host::ForbiddenEntryCalls(), 0);
  totals.Print("speech");
}

TEST(RandomFormulas, OrderingWritesExactlyItsPositionsAndRepeats) {
  const Settings settings = SettingsFromEnvironment(kDefaultIterations);
  Totals totals;
  for (int i = 0; i < settings.iterations; ++i) {
    const std::uint64_t seed = settings.seed + i;
    CrashContext context("ordering of random formula, " + Rebuild(seed));
    std::vector<std::string> problems = CheckOrdering(seed, totals);
    Append(problems, "inside", CheckOrderingFromInside(seed, totals));
    ASSERT_TRUE(problems.empty()) << Rebuild(seed) << "\n" << Report(problems);
  }
  EXPECT_EQ(host::ForbiddenEntryCalls(), 0);
  totals.Print("ordering");
}

// The one-level exports, over random rows, entry arrays, tables and graphs.
TEST(RandomFormulas, CommentTableAndGraphOrderingWriteExactlyTheirPositions) {
  host::TutorLang& module = host::Module();
  const Settings settings = SettingsFromEnvironment(kDefaultIterations);
  Totals totals;
  for (int i = 0; i < settings.iterations; ++i) {
    const std::uint64_t seed = settings.seed + i;
    CrashContext context("comment, table and graph ordering, " + Rebuild(seed));
    std::vector<std::string> problems;
    Rng rng(seed);

    for (auto order : {module.OrderComments, module.OrderAxis}) {
      Formula comments;
      Generate(seed, Limits{}, comments);
      const host::Tree::Snapshot fresh = comments.tree.Take();
      order(comments.top->address());
      Append(problems, "comments",
             WriteProblems(comments, fresh, PredictOrderComments(comments, *comments.top)));
      totals.Count(comments, 1);
    }

    Formula entries;
    std::vector<void*> addresses;
    GenerateCommentEntries(seed, entries, addresses);
    const std::int32_t counts[] = {static_cast<std::int32_t>(addresses.size()), 0, -1};
    const std::int32_t count = rng.Chance(85) ? counts[0] : counts[1 + rng.Below(2)];
    const FieldValues expectedEntries = PredictOrderCommentsArray(entries, addresses, count);
    const host::Tree::Snapshot freshEntries = entries.tree.Take();
    module.OrderCommentsArray(addresses.data(), count);
    Append(problems, "comment array (" + std::to_string(count) + ")",
           WriteProblems(entries, freshEntries, expectedEntries));
    totals.Count(entries, 1);

    Formula table;
    GenerateTableRow(seed, table);
    const host::Tree::Snapshot freshTable = table.tree.Take();
    module.OrderTable(table.top->address());
    Append(problems, "table",
           WriteProblems(table, freshTable, PredictOrderTable(table, *table.top)));
    totals.Count(table, 1);

    Formula graph;
    GenerateGraphRow(seed, graph);
    const host::Tree::Snapshot freshGraph = graph.tree.Take();
    module.OrderGraph2D(graph.top->address());
    Append(problems, "graph",
           WriteProblems(graph, freshGraph, PredictOrderGraph(graph, *graph.top)));
    totals.Count(graph, 1);

    ASSERT_TRUE(problems.empty()) << Rebuild(seed) << "\n" << Report(problems);
  }
  EXPECT_EQ(host::ForbiddenEntryCalls(), 0);
  totals.Print("comments, tables, graphs");
}

// Digit runs longer than any formula's, beyond what the walker gathers into
// one piece (64K characters): read where their glyphs stand, they must say
// what the reference reader says, as a number, a list and a mixed number's
// whole part (the standard module), and keep the protocol (both).
TEST(LongRuns, RunsBeyondTheGatheringAreReadWhereTheyStand) {
  constexpr std::size_t kLength = 70000;
  std::u16string digits;
  for (std::size_t i = 0; i < kLength; ++i)
    digits.push_back(i % 11 < 3 ? u'0' : static_cast<char16_t>(u'1' + i * 7 % 9));
  std::u16string decimal = digits, list = digits;
  decimal[kLength / 2] = u',';
  for (std::size_t i = 3; i < kLength; i += 4)
    list[i] = u',';

  struct Case {
    const char* what;
    std::u16string run;
    bool asList;
    bool mixed;
    std::u16string expected;
  };
  const Case cases[] = {
      {"number", digits, false, false, reference::Number(digits)},
      {"decimal", decimal, false, false, reference::Number(decimal)},
      {"list", list, true, false, reference::NumberList(list)},
      {"whole part", digits, false, true, reference::Join(reference::Cardinal(digits))},
  };
  for (const Case& c : cases) {
    host::Tree tree;
    std::vector<host::Object*> row;
    for (const char16_t character : c.run)
      row.push_back(&tree.Glyph(character));
    host::Object& last = *row.back();
    if (c.asList)
      last.SetInt(host::offsets::kReadMode, 2);
    host::Object* numerator = nullptr;
    host::Object* denominator = nullptr;
    if (c.mixed) {
      numerator = &tree.GlyphRow(u"3");
      denominator = &tree.GlyphRow(u"4");
      row.push_back(&tree.Fraction(*numerator, *denominator));
    }
    const host::SpeechResult result = host::Speak(host::Module(), tree, tree.Row(row));
    EXPECT_THAT(result.failures, ::testing::IsEmpty()) << c.what;
    // the reference reader reads numbers as the standard module does
    if (!kProposedBankUnderTest) {
      EXPECT_TRUE(result.Text(last) == c.expected) << c.what;
    }
    EXPECT_EQ(result.texts.size(), c.mixed ? 3u : 1u)
        << c.what;  // the run's, and the fraction's rows
    if (c.mixed) {
      EXPECT_EQ(host::Narrow(result.Text(*numerator)), "M_MN_C\\003_p");
      EXPECT_EQ(host::Narrow(result.Text(*denominator)), "M_MN_O\\004_1");
    }
  }
}

// The golden readings of the number readers: the reference reader that the
// checks above rely on reads every line as written.
struct GoldenFile {
  const char* name;
  std::u16string (*read)(const std::u16string& input);
};

TEST(ReferenceReader, ReadsEveryGoldenReading) {
  const GoldenFile files[] = {
      {"cardinals",
       [](const std::u16string& input) { return reference::Join(reference::Cardinal(input)); }},
      {"numbers", reference::Number},
      {"number_lists", reference::NumberList},
      {"ordinals",
       [](const std::u16string& input) { return reference::Join(reference::Ordinal(input)); }},
  };
  for (const GoldenFile& file : files) {
    for (const golden::Case& line : golden::Cases(file.name)) {
      EXPECT_EQ(host::Narrow(file.read(line.input)), host::Narrow(line.expected))
          << golden::Where(file.name, line);
    }
  }
}

}  // namespace
}  // namespace reliability
