// The host's layout (host/layout.h) against the module's (tutorlang/node.h),
// field by field. This is the one place where the two statements of the
// layout meet on purpose: each is written from the host's layout tables on
// its own, and a field whose offset or width differs is named here.
//
// One entry per field: the kind and field as the host library names them,
// and the module's constant for the same bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/layout.h"
#include "tutorlang/node.h"

namespace {

namespace module = tutorlang::layout;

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
    {"Bracket", "content", MODULE_FIELD(bracketContent)},
    {"Bracket", "openSpeechText", MODULE_FIELD(openSpeechText)},
    {"Bracket", "closeSpeechText", MODULE_FIELD(closeSpeechText)},
    {"Bracket", "openSpeechLength", MODULE_FIELD(openSpeechLength)},
    {"Bracket", "closeSpeechLength", MODULE_FIELD(closeSpeechLength)},
    {"Bracket", "ownOrder", MODULE_FIELD(bracketOwnOrder)},
    {"Bracket", "openOrder", MODULE_FIELD(bracketOpenOrder)},
    {"Bracket", "closeOrder", MODULE_FIELD(bracketCloseOrder)},
    {"Fraction", "numerator", MODULE_FIELD(numerator)},
    {"Fraction", "denominator", MODULE_FIELD(denominator)},
    {"Fraction", "ownOrder", MODULE_FIELD(fractionOwnOrder)},
    {"Container", "body", MODULE_FIELD(containerBody)},
    {"Container", "ownOrder", MODULE_FIELD(containerOwnOrder)},
    {"RowList", "ownOrder", MODULE_FIELD(rowListOwnOrder)},
    {"Root", "radicand", MODULE_FIELD(rootRadicand)},
    {"Root", "rootIndex", MODULE_FIELD(rootIndex)},
    {"Root", "ownOrder", MODULE_FIELD(rootOwnOrder)},
    {"Power", "exponent", MODULE_FIELD(powerExponent)},
    {"Power", "ownOrder", MODULE_FIELD(powerOwnOrder)},
    {"SquareRoot", "radicand", MODULE_FIELD(squareRootRadicand)},
    {"SquareRoot", "ownOrder", MODULE_FIELD(squareRootOwnOrder)},
    {"RowListHolder", "rowList", MODULE_FIELD(rowListHolderRowList)},
    {"RowListHolder", "ownOrder", MODULE_FIELD(rowListHolderOwnOrder)},
    {"CompactRowListHolder", "rowList", MODULE_FIELD(compactRowListHolderRowList)},
    {"CompactRowListHolder", "ownOrder", MODULE_FIELD(compactRowListHolderOwnOrder)},
    {"PrimedApplication", "letter", MODULE_FIELD(primedApplicationLetter)},
    {"PrimedApplication", "primes", MODULE_FIELD(primedApplicationPrimes)},
    {"PrimedApplication", "argument", MODULE_FIELD(primedApplicationArgument)},
    {"PrimedApplication", "ownOrder", MODULE_FIELD(primedApplicationOwnOrder)},
    {"Application", "letter", MODULE_FIELD(applicationLetter)},
    {"Application", "argument", MODULE_FIELD(applicationArgument)},
    {"Application", "ownOrder", MODULE_FIELD(applicationOwnOrder)},
    {"OperandPair", "first", MODULE_FIELD(operandPairFirst)},
    {"OperandPair", "second", MODULE_FIELD(operandPairSecond)},
    {"OperandPair", "ownOrder", MODULE_FIELD(operandPairOwnOrder)},
    {"RowWrapper", "row", MODULE_FIELD(rowWrapperRow)},
    {"SilentBracket", "content", MODULE_FIELD(silentBracketContent)},
    {"SilentBracket", "ownOrder", MODULE_FIELD(silentBracketOwnOrder)},
    {"SilentBracket", "openOrder", MODULE_FIELD(silentBracketOpenOrder)},
    {"SilentBracket", "closeOrder", MODULE_FIELD(silentBracketCloseOrder)},
    {"PowerRowBracket", "power", MODULE_FIELD(powerRowBracketPower)},
    {"PowerRowBracket", "row", MODULE_FIELD(powerRowBracketRow)},
    {"PowerRowBracket", "bracket", MODULE_FIELD(powerRowBracketBracket)},
    {"PowerRowBracket", "ownOrder", MODULE_FIELD(powerRowBracketOwnOrder)},
    {"PowerBracket", "power", MODULE_FIELD(powerBracketPower)},
    {"PowerBracket", "bracket", MODULE_FIELD(powerBracketBracket)},
    {"PowerBracket", "ownOrder", MODULE_FIELD(powerBracketOwnOrder)},
    {"PowerRow", "power", MODULE_FIELD(powerRowPower)},
    {"PowerRow", "row", MODULE_FIELD(powerRowRow)},
    {"PowerRow", "ownOrder", MODULE_FIELD(powerRowOwnOrder)},
    {"HighRowPair", "first", MODULE_FIELD(highRowPairFirst)},
    {"HighRowPair", "second", MODULE_FIELD(highRowPairSecond)},
    {"HighRowPair", "ownOrder", MODULE_FIELD(highRowPairOwnOrder)},
    {"RowTriple", "first", MODULE_FIELD(rowTripleFirst)},
    {"RowTriple", "second", MODULE_FIELD(rowTripleSecond)},
    {"RowTriple", "third", MODULE_FIELD(rowTripleThird)},
    {"RowTriple", "ownOrder", MODULE_FIELD(rowTripleOwnOrder)},
    {"RowPair", "first", MODULE_FIELD(rowPairFirst)},
    {"RowPair", "second", MODULE_FIELD(rowPairSecond)},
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
  std::set<std::string> compared;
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
