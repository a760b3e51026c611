// Random formula trees in the host's layout, over every kind code the host
// can send (every kind of host/kinds.h with its operand layout, the gaps of
// the table and codes outside it),
// built from a seed so that any failing tree can be built again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/objects.h"

namespace reliability {

// A small generator with a fixed algorithm: the same seed gives the same tree
// with every compiler.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  int Below(int bound);  // 0 .. bound - 1
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, std::size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[Below(static_cast<int>(N))];
  }

 private:
  std::uint64_t state_;
};

// One generated formula: the host's objects, and what the checks need to
// read them back (which test object or host array sits at an address).
struct Formula {
  host::Tree tree;
  host::Object* top = nullptr;
  std::map<const void*, const host::Object*> objectAt;
  std::map<const void*, std::string> arrayLabelAt;

  std::string LabelAt(const void* address) const;
  const host::Object& At(const void* address) const;
  std::size_t Bytes() const;  // every byte that a snapshot compares
};

struct Limits {
  int maxDepth = 7;
  int maxObjects = 400;
};

// A random top row: a Row of any children.
void Generate(std::uint64_t seed, const Limits& limits, Formula& formula);

// The seed of the tree that the speech test reads between two readings of
// the tree of `seed`.
constexpr std::uint64_t OtherTreeSeed(std::uint64_t seed) {
  return seed ^ 0x9E3779B97F4A7C15ull;
}

// The structures of a deep chain that the speech walker descends into, and
// those that only the ordering descends into, by the codes they answer (a
// PowerRow answers one from inside its range).
inline const std::vector<std::int32_t> kDeepSpeechKinds{
    host::CodeOf(host::Kind::Fraction),
    host::CodeOf(host::Kind::Root),
    host::CodeOf(host::Kind::Power),
    host::CodeOf(host::Kind::Bracket),
    host::CodeOf(host::Kind::SquareRoot),
    host::CodeOf(host::Kind::Container),
    host::CodeOf(host::Kind::RowList),
    host::CodeOf(host::Kind::Application),
    host::CodeOf(host::Kind::PrimedApplication)};
inline const std::vector<std::int32_t> kDeepOrderingKinds{
    host::CodeOf(host::Kind::OperandPair),   host::CodeOf(host::Kind::RowWrapper),
    host::CodeOf(host::Kind::SilentBracket), host::CodeOf(host::Kind::PowerRowBracket),
    host::CodeOf(host::Kind::PowerBracket),  host::CodeOf(host::Kind::PowerRow) + 3,
    host::CodeOf(host::Kind::HighRowPair),   host::CodeOf(host::Kind::CellGrid),
    host::CodeOf(host::Kind::RowTriple),     host::CodeOf(host::Kind::RowPair),
    host::CodeOf(host::Kind::RowListHolder)};

// A chain of `depth` nested structures, each drawn from `kinds` and inside an
// operand row of the one above, with glyphs around it.
void GenerateDeep(std::uint64_t seed, int depth, const std::vector<std::int32_t>& kinds,
                  Formula& formula);

// A row whose first item is a table element (the grid 8 bytes lower than in
// CellGrid) or a graph element, followed by random items.
void GenerateTableRow(std::uint64_t seed, Formula& formula);
void GenerateGraphRow(std::uint64_t seed, Formula& formula);

// Entries for OrderCommentsArray: single elements with a non-zero `order`
// and rows with `order` 0. Fills `entries` with their addresses.
void GenerateCommentEntries(std::uint64_t seed, Formula& formula, std::vector<void*>& entries);

// Row items and grid cells as the host stores them.
std::vector<const host::Object*> ItemsOf(const Formula& formula, const host::Object& row);

}  // namespace reliability
