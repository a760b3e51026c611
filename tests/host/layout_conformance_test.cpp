// The host's layout (host/layout.h) against the module's (tutorlang/node.h),
// field by field. This is the one place where the two statements of the
// layout meet on purpose: each is written from the host's layout tables on
// its own, and a field whose offset or width differs is named here.
//
// The operands of every kind are compared at compile time, both ways, one
// check per field: each row of the module's operand list
// (TUTORLANG_OPERAND_FIELDS) against the host's row of its kind, and each
// operand of each host row against the module's list, so that a build with
// an operand that one side lacks or places elsewhere stops with the kind
// and field named. The other fields: one entry per field, the kind and
// field as the host library names them and the module's constant for the
// same bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/layout.h"
#include "tutorlang/node.h"

namespace {

namespace module = tutorlang::layout;

// ---------------------------------------------------------------- operands

// One row of the module's operand list, under the host's kind of the same
// name (a kind that the host does not name stops the build here).
struct ModuleOperand {
  host::Kind kind;
  const char* name;
  const char* constant;
  tutorlang::Field<void*> field;
};

#define MODULE_OPERAND(kindName, fieldName, constantName, fieldOffset) \
  ModuleOperand{host::Kind::kindName, #fieldName, #constantName, module::constantName},
constexpr ModuleOperand kModuleOperands[] = {TUTORLANG_OPERAND_FIELDS(MODULE_OPERAND)};
#undef MODULE_OPERAND

constexpr bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

constexpr std::size_t kNoOperand = static_cast<std::size_t>(-1);

// The offset of operand `field` in the host's row of `kind`, or kNoOperand.
constexpr std::size_t HostOperandOffset(host::Kind kind, const char* field) {
  const host::KindLayout& layout = *host::LayoutOf(kind);
  for (std::size_t k = 0; k < layout.operandCount; ++k) {
    if (SameName(layout.operands[k].name, field))
      return layout.operands[k].offset;
  }
  return kNoOperand;
}

// Operand `index` of the host's row of `kind` is in the module's list under
// its name and at its offset; true too when the row has fewer operands.
constexpr bool ModuleKnowsHostOperand(host::Kind kind, std::size_t index) {
  const host::KindLayout& layout = *host::LayoutOf(kind);
  if (index >= layout.operandCount)
    return true;
  for (const ModuleOperand& operand : kModuleOperands) {
    if (operand.kind == kind && SameName(operand.name, layout.operands[index].name))
      return operand.field.offset == layout.operands[index].offset;
  }
  return false;
}

// The host's row of `kind` has operand `field` at `offset`, or has no such
// operand at all (which the check beside it names).
constexpr bool HostOffsetAgrees(host::Kind kind, const char* field, std::size_t offset) {
  const std::size_t hostOffset = HostOperandOffset(kind, field);
  return hostOffset == kNoOperand || hostOffset == offset;
}

// Every operand that the module reads for a kind is an operand of that kind
// in the host's layout, at the same offset.
#define CHECK_MODULE_OPERAND(kindName, fieldName, constantName, fieldOffset)                     \
  static_assert(HostOperandOffset(host::Kind::kindName, #fieldName) != kNoOperand,               \
                #kindName "." #fieldName ": tutorlang/node.h reads it (" #constantName           \
                          "), host/layout.h has no such operand of " #kindName);                 \
  static_assert(HostOffsetAgrees(host::Kind::kindName, #fieldName, module::constantName.offset), \
                #kindName "." #fieldName                                                         \
                          ": host/layout.h places it elsewhere than "                            \
                          "tutorlang/node.h's " #constantName);
TUTORLANG_OPERAND_FIELDS(CHECK_MODULE_OPERAND)
#undef CHECK_MODULE_OPERAND

// Every operand of the host's layout is one that the module knows, at the
// same offset: the first, second and third of every kind's row.
static_assert(host::KindLayout::kMaxOperands == 3, "CHECK_HOST_OPERANDS checks three per kind");
#define CHECK_HOST_OPERANDS(kindName, firstCode, lastCode)                 \
  static_assert(ModuleKnowsHostOperand(host::Kind::kindName, 0), #kindName \
                ": the first operand of host/layout.h's row is not in "    \
                "tutorlang/node.h's operand list at that offset");         \
  static_assert(ModuleKnowsHostOperand(host::Kind::kindName, 1), #kindName \
                ": the second operand of host/layout.h's row is not in "   \
                "tutorlang/node.h's operand list at that offset");         \
  static_assert(ModuleKnowsHostOperand(host::Kind::kindName, 2), #kindName \
                ": the third operand of host/layout.h's row is not in "    \
                "tutorlang/node.h's operand list at that offset");
HOST_KIND_LIST(CHECK_HOST_OPERANDS)
#undef CHECK_HOST_OPERANDS

// ------------------------------------------------------------ other fields

struct ModuleField {
  const char* name;
  std::size_t offset;
  std::size_t width;
};

template <class T>
constexpr ModuleField Of(const char* name, tutorlang::Field<T> field) {
  return {name, field.offset, sizeof(T)};
}
#define MODULE_FIELD(name) Of(#name, module::name)
#define MODULE_GRID_FIELD(grid, name) Of(#grid "." #name, module::grid.name)

struct Entry {
  const char* kind;
  const char* field;
  ModuleField module;
};

const Entry kEntries[] = {
    {"Object", "vtable", MODULE_FIELD(vtable)},
    {"Object", "speechText", MODULE_FIELD(speechText)},
    {"Object", "speechLength", MODULE_FIELD(speechLength)},
    {"Object", "order", MODULE_FIELD(order)},
    {"Row", "items", MODULE_FIELD(rowItems)},
    {"Row", "itemCount", MODULE_FIELD(rowItemCount)},
    {"Row", "ownOrder", MODULE_FIELD(rowOwnOrder)},
    {"Glyph", "glyph", MODULE_FIELD(glyph)},
    {"Glyph", "readMode", MODULE_FIELD(readMode)},
    {"Bracket", "openSpeechText", MODULE_FIELD(openSpeechText)},
    {"Bracket", "closeSpeechText", MODULE_FIELD(closeSpeechText)},
    {"Bracket", "openSpeechLength", MODULE_FIELD(openSpeechLength)},
    {"Bracket", "closeSpeechLength", MODULE_FIELD(closeSpeechLength)},
    {"Bracket", "ownOrder", MODULE_FIELD(bracketOwnOrder)},
    {"Bracket", "openOrder", MODULE_FIELD(bracketOpenOrder)},
    {"Bracket", "closeOrder", MODULE_FIELD(bracketCloseOrder)},
    {"Fraction", "ownOrder", MODULE_FIELD(fractionOwnOrder)},
    {"Container", "ownOrder", MODULE_FIELD(containerOwnOrder)},
    {"RowList", "ownOrder", MODULE_FIELD(rowListOwnOrder)},
    {"Root", "ownOrder", MODULE_FIELD(rootOwnOrder)},
    {"Power", "ownOrder", MODULE_FIELD(powerOwnOrder)},
    {"SquareRoot", "ownOrder", MODULE_FIELD(squareRootOwnOrder)},
    {"RowListHolder", "ownOrder", MODULE_FIELD(rowListHolderOwnOrder)},
    {"CompactRowListHolder", "ownOrder", MODULE_FIELD(compactRowListHolderOwnOrder)},
    {"PrimedApplication", "ownOrder", MODULE_FIELD(primedApplicationOwnOrder)},
    {"Application", "ownOrder", MODULE_FIELD(applicationOwnOrder)},
    {"OperandPair", "ownOrder", MODULE_FIELD(operandPairOwnOrder)},
    {"SilentBracket", "ownOrder", MODULE_FIELD(silentBracketOwnOrder)},
    {"SilentBracket", "openOrder", MODULE_FIELD(silentBracketOpenOrder)},
    {"SilentBracket", "closeOrder", MODULE_FIELD(silentBracketCloseOrder)},
    {"PowerRowBracket", "ownOrder", MODULE_FIELD(powerRowBracketOwnOrder)},
    {"PowerBracket", "ownOrder", MODULE_FIELD(powerBracketOwnOrder)},
    {"PowerRow", "ownOrder", MODULE_FIELD(powerRowOwnOrder)},
    {"HighRowPair", "ownOrder", MODULE_FIELD(highRowPairOwnOrder)},
    {"RowTriple", "ownOrder", MODULE_FIELD(rowTripleOwnOrder)},
    {"RowPair", "ownOrder", MODULE_FIELD(rowPairOwnOrder)},
    {"CellGrid", "rowCount", MODULE_GRID_FIELD(cellGrid, rowCount)},
    {"CellGrid", "columnCount", MODULE_GRID_FIELD(cellGrid, columnCount)},
    {"CellGrid", "cells", MODULE_GRID_FIELD(cellGrid, cells)},
    {"CellGrid", "ownOrder", MODULE_GRID_FIELD(cellGrid, ownOrder)},
    {"CellGrid", "rowEdgeOrders", MODULE_GRID_FIELD(cellGrid, rowEdgeOrders)},
    {"CellGrid", "columnEdgeOrders", MODULE_GRID_FIELD(cellGrid, columnEdgeOrders)},
    {"TableElement", "rowCount", MODULE_GRID_FIELD(tableElement, rowCount)},
    {"TableElement", "columnCount", MODULE_GRID_FIELD(tableElement, columnCount)},
    {"TableElement", "cells", MODULE_GRID_FIELD(tableElement, cells)},
    {"TableElement", "ownOrder", MODULE_GRID_FIELD(tableElement, ownOrder)},
    {"TableElement", "rowEdgeOrders", MODULE_GRID_FIELD(tableElement, rowEdgeOrders)},
    {"TableElement", "columnEdgeOrders", MODULE_GRID_FIELD(tableElement, columnEdgeOrders)},
};

const host::FieldEntry* HostField(const char* owner, const char* field) {
  for (const host::FieldEntry& entry : host::kFieldTable) {
    if (std::strcmp(entry.owner, owner) == 0 && std::strcmp(entry.field, field) == 0)
      return &entry;
  }
  return nullptr;
}

std::string Name(const char* kind, const char* field) {
  return std::string(kind) + "." + field;
}

TEST(LayoutConformance, EveryFieldHasTheSameOffsetAndWidthOnBothSides) {
  for (const Entry& entry : kEntries) {
    const std::string name = Name(entry.kind, entry.field);
    const host::FieldEntry* host = HostField(entry.kind, entry.field);
    ASSERT_NE(host, nullptr) << name << " is not in the host's layout table";
    EXPECT_EQ(host->offset, entry.module.offset)
        << name << ": the host has it at " << host->offset << ", the module's " << entry.module.name
        << " at " << entry.module.offset;
    EXPECT_EQ(host->width, entry.module.width)
        << name << ": the host reads " << host->width << " bytes, the module's "
        << entry.module.name << " " << entry.module.width;
  }
}

TEST(LayoutConformance, EveryFieldOfTheHostTableIsCompared) {
  // The operands are compared above, at compile time.
  std::set<std::string> compared;
  for (const ModuleOperand& operand : kModuleOperands)
    compared.insert(Name(host::CodesOf(operand.kind)->name, operand.name));
  for (const Entry& entry : kEntries)
    EXPECT_TRUE(compared.insert(Name(entry.kind, entry.field)).second)
        << Name(entry.kind, entry.field) << " is compared twice";
  for (const host::FieldEntry& field : host::kFieldTable) {
    EXPECT_EQ(compared.count(Name(field.owner, field.field)), 1u)
        << Name(field.owner, field.field) << " has no counterpart in the module's layout";
  }
}

// A host kind's first or last code against the module's code of the same
// name.
struct KindEntry {
  host::Kind host;
  std::int32_t hostCode;
  tutorlang::NodeKind module;
};
constexpr KindEntry FirstCode(host::Kind kind, tutorlang::NodeKind module) {
  return {kind, host::CodesOf(kind)->first, module};
}
constexpr KindEntry LastCode(host::Kind kind, tutorlang::NodeKind module) {
  return {kind, host::CodesOf(kind)->last, module};
}

TEST(LayoutConformance, KindCodesAgree) {
  using host::Kind;
  using tutorlang::NodeKind;
  const KindEntry kinds[] = {
      FirstCode(Kind::Bracket, NodeKind::Bracket),
      FirstCode(Kind::Fraction, NodeKind::Fraction),
      FirstCode(Kind::Container, NodeKind::Container),
      FirstCode(Kind::RowList, NodeKind::RowList),
      FirstCode(Kind::Root, NodeKind::Root),
      FirstCode(Kind::Power, NodeKind::Power),
      FirstCode(Kind::SquareRoot, NodeKind::SquareRoot),
      FirstCode(Kind::Row, NodeKind::Row),
      FirstCode(Kind::Glyph, NodeKind::Glyph),
      FirstCode(Kind::RowListHolder, NodeKind::RowListHolder),
      FirstCode(Kind::CompactRowListHolder, NodeKind::CompactRowListHolder),
      FirstCode(Kind::PrimedApplication, NodeKind::PrimedApplication),
      FirstCode(Kind::Application, NodeKind::Application),
      FirstCode(Kind::OperandPair, NodeKind::OperandPair),
      FirstCode(Kind::RowWrapper, NodeKind::RowWrapper),
      FirstCode(Kind::SilentBracket, NodeKind::SilentBracket),
      FirstCode(Kind::PowerRowBracket, NodeKind::PowerRowBracket),
      FirstCode(Kind::PowerBracket, NodeKind::PowerBracket),
      LastCode(Kind::PowerBracket, NodeKind::PowerBracketLast),
      FirstCode(Kind::PowerRow, NodeKind::PowerRow),
      LastCode(Kind::PowerRow, NodeKind::PowerRowLast),
      FirstCode(Kind::HighRowPair, NodeKind::HighRowPair),
      FirstCode(Kind::CellGrid, NodeKind::CellGrid),
      FirstCode(Kind::RowTriple, NodeKind::RowTriple),
      FirstCode(Kind::RowPair, NodeKind::RowPair),
  };
  std::set<std::int32_t> compared;
  for (const KindEntry& kind : kinds) {
    EXPECT_EQ(kind.hostCode, static_cast<std::int32_t>(kind.module))
        << host::CodesOf(kind.host)->name << " " << kind.hostCode;
    compared.insert(kind.hostCode);
  }
  // Both ends of every host kind's range, so that a kind added to the
  // host's list is compared too.
  for (const host::KindCodes& codes : host::kKindCodes) {
    EXPECT_EQ(compared.count(codes.first) + compared.count(codes.last), 2u)
        << codes.name << ": codes " << codes.first << " to " << codes.last
        << " have no counterpart in the module";
  }
  EXPECT_EQ(static_cast<std::uint32_t>(host::kLastKnownKindCode), tutorlang::kLastKnownKind);
}

}  // namespace
