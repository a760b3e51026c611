// The kind codes the host's objects answer through entry 1 of their virtual
// table, stated once for the host's side: the layouts, the field table, the
// reader's element kinds, the random formulas, the tree fuzzer and the
// reference model all take their codes from this list, by name.
//
// Portable: it holds no pointer and compiles for any target, so the reader's
// portable core and the native test builds use it as they are.
#pragma once

#include <cstdint>

// X(Name, first code, last code): the codes first..last share one layout and
// one reading; most kinds have one code.
#define HOST_KIND_LIST(X)         \
  X(Bracket, 0, 0)                \
  X(Fraction, 1, 1)               \
  X(Container, 2, 2)              \
  X(RowList, 3, 3)                \
  X(Root, 5, 5)                   \
  X(Power, 7, 7)                  \
  X(SquareRoot, 8, 8)             \
  X(Row, 9, 9)                    \
  X(Glyph, 10, 10)                \
  X(RowListHolder, 11, 11)        \
  X(CompactRowListHolder, 12, 12) \
  X(PrimedApplication, 13, 13)    \
  X(Application, 14, 14)          \
  X(OperandPair, 18, 18)          \
  X(RowWrapper, 20, 20)           \
  X(SilentBracket, 25, 25)        \
  X(PowerRowBracket, 27, 27)      \
  X(PowerBracket, 28, 29)         \
  X(PowerRow, 30, 41)             \
  X(HighRowPair, 42, 42)          \
  X(CellGrid, 43, 43)             \
  X(RowTriple, 44, 44)            \
  X(RowPair, 45, 45)

namespace host {

// Each kind by name; its value is the first code of its range.
enum class Kind : std::int32_t {
#define HOST_KIND_ENUMERATOR(name, first, last) name = first,
  HOST_KIND_LIST(HOST_KIND_ENUMERATOR)
#undef HOST_KIND_ENUMERATOR
};

struct KindCodes {
  Kind kind;
  std::int32_t first;
  std::int32_t last;
  const char* name;
};

inline constexpr KindCodes kKindCodes[] = {
#define HOST_KIND_CODES(name, first, last) {Kind::name, first, last, #name},
    HOST_KIND_LIST(HOST_KIND_CODES)
#undef HOST_KIND_CODES
};

// The highest code the module knows; codes above it (and the gaps: 4, 6,
// 15 to 17, 19, 21 to 24, 26) are skipped.
inline constexpr std::int32_t kLastKnownKindCode = 45;

// The table element's kind is never asked; any code outside 0..45 serves.
inline constexpr std::int32_t kTableElementKindCode = 1000;

// Codes that no kind answers, for the tests that feed them to the module,
// which must skip each: below the table, in a gap of it, just above it, far
// above it.
inline constexpr std::int32_t kCodeBelowTable = -1;
inline constexpr std::int32_t kCodeInGap = 4;
inline constexpr std::int32_t kCodeAboveTable = kLastKnownKindCode + 1;
inline constexpr std::int32_t kCodeFarAbove = 1000;

constexpr std::int32_t CodeOf(Kind kind) {
  return static_cast<std::int32_t>(kind);
}

constexpr const KindCodes* CodesOf(Kind kind) {
  for (const KindCodes& codes : kKindCodes) {
    if (codes.kind == kind)
      return &codes;
  }
  return nullptr;
}

// The kind that answers a code, or nullptr for a code the module skips.
constexpr const KindCodes* KindOfCode(std::int32_t code) {
  for (const KindCodes& codes : kKindCodes) {
    if (code >= codes.first && code <= codes.last)
      return &codes;
  }
  return nullptr;
}

// A code inside the module's table (0 to kLastKnownKindCode, its gaps
// included): both dispatchers take it as unsigned, so negative codes fall
// outside.
constexpr bool InKindTable(std::int32_t code) {
  return static_cast<std::uint32_t>(code) <= static_cast<std::uint32_t>(kLastKnownKindCode);
}

// The list is in rising code order, its ranges do not overlap, and it ends
// at the last code the module knows: a code answers at most one kind.
constexpr bool KindCodesRiseWithoutOverlap() {
  std::int32_t next = 0;
  for (const KindCodes& codes : kKindCodes) {
    if (codes.first < next || codes.last < codes.first)
      return false;
    next = codes.last + 1;
  }
  return next == kLastKnownKindCode + 1;
}
static_assert(KindCodesRiseWithoutOverlap(),
              "HOST_KIND_LIST: ranges out of order, overlapping, or not ending at "
              "kLastKnownKindCode");
static_assert(!InKindTable(kTableElementKindCode) && KindOfCode(kTableElementKindCode) == nullptr,
              "the table element's code must lie outside the module's table");
static_assert(InKindTable(kCodeInGap) && KindOfCode(kCodeInGap) == nullptr,
              "kCodeInGap must be a gap of the table");

}  // namespace host
