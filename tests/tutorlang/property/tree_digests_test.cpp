// One seed builds the same trees with every compiler: the builder draws and
// makes its objects in a fixed order, never inside the arguments of one
// call, so a seed that fails under wine rebuilds its tree natively and the
// other way round. For a few seeds of each random test, the trees that test
// builds are digested and compared with tree_digests.txt, which is compiled
// into the gcc, clang and native test programs alike.
//
// A digest covers every object and host array in the order they were made:
// each object's kind, label and every word of its bytes, each array's label
// and words, then the places of the top row and of the comment entries. A
// word that holds the address of an object or array of the tree, or of the
// host's virtual table, counts as that object's or array's place in the
// order: the digest depends on what the builder drew, never on where memory
// lies.
//
// After a deliberate change to the builder, write the file afresh: with
// TREE_DIGESTS_WRITE set to its path, the test writes the digests it builds
// there instead of comparing them (any of the three programs writes the same
// file; a relative path is taken from the current folder, under wine too).
// From the repository's root, natively:
//   file=tests/tutorlang/property/tree_digests.txt
//   TREE_DIGESTS_WRITE=$file build/native/bin/native_property_tests --gtest_filter=TreeDigests.*
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tests/tutorlang/property/random_formulas.h"

// The golden file, compiled in (cmake/EmbedText.cmake).
namespace speak {
extern const std::string_view kTreeDigests;
}  // namespace speak

namespace reliability {
namespace {

static_assert(sizeof(void*) == 4, "the host's objects hold 4-byte addresses");

constexpr char kWriteVariable[] = "TREE_DIGESTS_WRITE";
constexpr char kHeader[] =
    "# Digests of the trees that the random-formula tests build, for a few seeds\n"
    "# of each (tree_digests_test.cpp says what a digest covers and how to write\n"
    "# this file afresh). One tree a line:\n"
    "# test seed tree objects arrays digest\n";

// FNV-1a, 64 bits.
class Fnv {
 public:
  void Word(std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
      Byte(static_cast<std::uint8_t>(word >> shift));
  }
  void Text(const std::string& text) {
    Word(static_cast<std::uint32_t>(text.size()));
    for (const char c : text)
      Byte(static_cast<std::uint8_t>(c));
  }
  std::uint64_t value() const { return hash_; }

 private:
  void Byte(std::uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001B3ull; }
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// What a word of the tree stands for in a digest.
enum class Tag : std::uint32_t { Value, Object, Array, VirtualTable };

class Digester {
 public:
  explicit Digester(const host::Tree& tree) : tree_(tree) {
    const auto& objects = tree.objects();
    for (std::size_t i = 0; i < objects.size(); ++i)
      places_[AddressWord(objects[i]->raw())] = {Tag::Object, static_cast<std::uint32_t>(i)};
    const auto& arrays = tree.arrays();
    for (std::size_t i = 0; i < arrays.size(); ++i)
      places_[AddressWord(arrays[i]->data())] = {Tag::Array, static_cast<std::uint32_t>(i)};
    if (!objects.empty())
      places_[Word(objects.front()->raw() + host::offsets::kVtable)] = {Tag::VirtualTable, 0};
  }

  // Every object, then every host array, in the order they were made.
  void Tree() {
    for (const auto& object : tree_.objects()) {
      hash_.Word(static_cast<std::uint32_t>(object->kind()));
      hash_.Text(object->label());
      for (std::size_t offset = 0; offset < host::kObjectSize; offset += 4)
        Token(Word(object->raw() + offset));
    }
    for (const auto& array : tree_.arrays()) {
      hash_.Text(array->label);
      hash_.Word(static_cast<std::uint32_t>(array->entries));
      for (const std::uint32_t word : array->words)
        Token(word);
    }
  }
  void Place(const void* address) { Token(AddressWord(address)); }
  std::uint64_t value() const { return hash_.value(); }

 private:
  static std::uint32_t AddressWord(const void* address) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
  }
  static std::uint32_t Word(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
  }
  void Token(std::uint32_t word) {
    const auto place = places_.find(word);
    if (place == places_.end()) {
      hash_.Word(static_cast<std::uint32_t>(Tag::Value));
      hash_.Word(word);
    } else {
      hash_.Word(static_cast<std::uint32_t>(place->second.first));
      hash_.Word(place->second.second);
    }
  }

  const host::Tree& tree_;
  std::unordered_map<std::uint32_t, std::pair<Tag, std::uint32_t>> places_;
  Fnv hash_;
};

// "objects arrays digest", as a line of the file gives them.
std::string DigestOf(const Formula& formula, const std::vector<void*>& entries = {}) {
  Digester digester(formula.tree);
  digester.Tree();
  if (formula.top != nullptr)  // comment entries have none
    digester.Place(formula.top->address());
  for (const void* entry : entries)
    digester.Place(entry);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digester.value()));
  return std::to_string(formula.tree.objects().size()) + " " +
         std::to_string(formula.tree.arrays().size()) + " " + hex;
}

std::vector<std::int32_t> AllDeepKinds() {
  std::vector<std::int32_t> kinds = kDeepSpeechKinds;
  kinds.insert(kinds.end(), kDeepOrderingKinds.begin(), kDeepOrderingKinds.end());
  return kinds;
}

// A tree that one random test builds from a seed, built as that test
// builds it.
struct TreeOfTest {
  const char* test;
  const char* tree;
  std::string (*digest)(std::uint64_t seed);
};
const TreeOfTest kTrees[] = {
    {"speech", "formula",
     [](std::uint64_t seed) {
       Formula formula;
       Generate(seed, Limits{}, formula);
       return DigestOf(formula);
     }},
    {"speech", "other",
     [](std::uint64_t seed) {
       Formula formula;
       Generate(OtherTreeSeed(seed), Limits{}, formula);
       return DigestOf(formula);
     }},
    {"ordering", "formula",
     [](std::uint64_t seed) {
       Formula formula;
       Generate(seed, Limits{}, formula);
       return DigestOf(formula);
     }},
    {"comments", "formula",
     [](std::uint64_t seed) {
       Formula formula;
       Generate(seed, Limits{}, formula);
       return DigestOf(formula);
     }},
    {"comments", "entries",
     [](std::uint64_t seed) {
       Formula formula;
       std::vector<void*> entries;
       GenerateCommentEntries(seed, formula, entries);
       return DigestOf(formula, entries);
     }},
    {"comments", "table",
     [](std::uint64_t seed) {
       Formula formula;
       GenerateTableRow(seed, formula);
       return DigestOf(formula);
     }},
    {"comments", "graph",
     [](std::uint64_t seed) {
       Formula formula;
       GenerateGraphRow(seed, formula);
       return DigestOf(formula);
     }},
    {"deep", "speech-kinds",
     [](std::uint64_t seed) {
       Formula formula;
       GenerateDeep(seed, 200, kDeepSpeechKinds, formula);
       return DigestOf(formula);
     }},
    {"deep", "all-kinds",
     [](std::uint64_t seed) {
       Formula formula;
       GenerateDeep(seed, 200, AllDeepKinds(), formula);
       return DigestOf(formula);
     }},
};

// The first seeds of the normal runs (RELIABILITY_SEED's default) and a few
// others, 27182987 among them (a table whose holders clang once made before
// their operands, gcc after); the deep chains of depth 200 as
// DeepFormulas.ReadAndNumberedCorrectlyAtDepth200 builds them.
struct SeedsOfTest {
  const char* test;
  std::vector<std::uint64_t> seeds;
};
const SeedsOfTest kSeeds[] = {
    {"speech", {20261224, 20261225, 20261226, 31415926, 4000000007}},
    {"ordering", {20261224, 20261227, 20261228, 16180339, 99}},
    {"comments", {20261224, 20261229, 20261230, 27182987, 7}},
    {"deep", {1, 2, 3, 4}},
};

// "test seed tree" and "objects arrays digest" for every tree of kTrees,
// test by test, seed by seed.
std::vector<std::pair<std::string, std::string>> Built() {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const SeedsOfTest& test : kSeeds) {
    for (const std::uint64_t seed : test.seeds) {
      for (const TreeOfTest& tree : kTrees) {
        if (std::string(tree.test) == test.test) {
          lines.emplace_back(std::string(test.test) + " " + std::to_string(seed) + " " + tree.tree,
                             tree.digest(seed));
        }
      }
    }
  }
  return lines;
}

std::map<std::string, std::string> Golden() {
  std::map<std::string, std::string> lines;
  std::istringstream file{std::string(speak::kTreeDigests)};
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    std::string test, seed, tree, objects, arrays, digest;
    if (!(fields >> test >> seed >> tree >> objects >> arrays >> digest))
      throw std::runtime_error("tree_digests.txt: not a digest: " + line);
    lines[test + " " + seed + " " + tree] = objects + " " + arrays + " " + digest;
  }
  return lines;
}

void Write(const char* path, const std::vector<std::pair<std::string, std::string>>& built) {
  std::ofstream out(path, std::ios::binary);
  out << kHeader;
  for (const auto& [key, digest] : built)
    out << key << " " << digest << "\n";
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

TEST(TreeDigests, EverySeedBuildsTheGoldenTrees) {
  const std::vector<std::pair<std::string, std::string>> built = Built();
  if (const char* path = std::getenv(kWriteVariable)) {
    Write(path, built);
    GTEST_SKIP() << "wrote " << built.size() << " digests to " << path;
  }
  const std::map<std::string, std::string> golden = Golden();
  for (const auto& [key, digest] : built) {
    const auto line = golden.find(key);
    if (line == golden.end()) {
      ADD_FAILURE() << key << ": not in tree_digests.txt (" << kWriteVariable
                    << " writes it afresh)";
      continue;
    }
    const std::string& inGoldenFile = line->second;
    EXPECT_EQ(digest, inGoldenFile) << key << " (objects, arrays, digest)";
  }
  for (const auto& [key, digest] : golden) {
    const bool listed = std::any_of(built.begin(), built.end(),
                                    [&key = key](const auto& line) { return line.first == key; });
    EXPECT_TRUE(listed) << key << ": in tree_digests.txt, but no test builds it";
  }
}

}  // namespace
}  // namespace reliability
