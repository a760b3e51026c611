// The host library's objects as the module meets them: the virtual table at
// offset 0 with the kind query at entry 1, fields at the layout's offsets,
// the two ways of preparing an object, and the snapshot that names every
// changed field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "host/objects.h"

namespace {

using host::Object;
using host::Tree;
namespace offsets = host::offsets;

// Entry 0 of the object's table, called as the module would call it by
// mistake.
void CallHostEntry(Object& object) {
  void* table;
  std::memcpy(&table, object.address(), sizeof table);
  using Entry = void(HOST_MEMBER_CALL*)(void* HOST_UNUSED_EDX);
  Entry entry;
  std::memcpy(&entry, static_cast<std::uint8_t*>(table) + host::kHostEntry * sizeof(void*),
              sizeof entry);
  entry(object.address() HOST_NO_EDX);
}

TEST(HostObjects, AnswerTheirKindThroughEntryOneAndCountCallsToEntryZero) {
  Tree tree;
  for (std::int32_t kind : {host::CodeOf(host::Kind::Glyph), host::CodeOf(host::Kind::Row),
                            host::kCodeAboveTable, host::kCodeBelowTable, INT32_MIN}) {
    Object& object = tree.Raw(kind);
    EXPECT_EQ(host::KindOf(object.address()), kind);
    EXPECT_EQ(object.kind(), kind);
  }
  const int before = host::ForbiddenEntryCalls();
  CallHostEntry(tree.Glyph(u'x'));
  EXPECT_EQ(host::ForbiddenEntryCalls(), before + 1);
}

TEST(HostObjects, BuildersPutOperandsAtTheLayoutsOffsets) {
  Tree tree;
  Object& numerator = tree.GlyphRow(u"1");
  Object& denominator = tree.GlyphRow(u"23");
  Object& fraction = tree.Fraction(numerator, denominator);
  EXPECT_EQ(fraction.Pointer(offsets::kFractionNumerator), numerator.address());
  EXPECT_EQ(fraction.Pointer(offsets::kFractionDenominator), denominator.address());
  EXPECT_EQ(denominator.Int(offsets::kRowItemCount), 2);
  void* items[2];
  std::memcpy(items, denominator.Pointer(offsets::kRowItems), sizeof items);
  EXPECT_EQ(host::KindOf(items[1]), host::CodeOf(host::Kind::Glyph));
  EXPECT_EQ(static_cast<std::uint8_t*>(items[1])[offsets::kGlyph], '3');

  Object& grid = tree.Grid(1, 2, {&numerator, nullptr}, true);
  EXPECT_EQ(grid.Int(host::kTableGrid.rowCount), 1);
  EXPECT_EQ(grid.Int(host::kTableGrid.columnCount), 2);
  EXPECT_THROW(tree.Structure(host::Kind::Fraction, {&numerator}), std::logic_error);
}

TEST(HostObjects, CanaryAndClearPreparations) {
  Tree canary;
  Object& glyph = canary.Glyph(u'x');
  EXPECT_EQ(glyph.Int(offsets::kSpeechLength), host::kCanaryWord);
  EXPECT_EQ(glyph.Int(offsets::kOrder), host::kCanaryWord);
  EXPECT_EQ(canary.UnmeasuredLength(), host::kCanaryWord);

  Tree clear(host::Fill::Clear);
  Object& bracket = clear.Bracket(clear.Row({}));
  EXPECT_EQ(bracket.Int(offsets::kSpeechLength), 0);
  EXPECT_EQ(bracket.Int(offsets::kOpenSpeechLength), 0);
  for (std::size_t position : {offsets::kOrder, offsets::kBracketOwnOrder,
                               offsets::kBracketOpenOrder, offsets::kBracketCloseOrder}) {
    EXPECT_EQ(bracket.Int(position), host::kUnnumbered) << position;
  }
  EXPECT_EQ(clear.Row({}).Int(offsets::kRowOwnOrder), host::kUnnumbered);
  EXPECT_EQ(clear.UnmeasuredLength(), 0);
}

TEST(HostObjects, SnapshotsNameEveryChangedField) {
  Tree tree;
  Object& row = tree.GlyphRow(u"ab");
  const Tree::Snapshot before = tree.Take();
  row.SetInt(offsets::kRowOwnOrder, 0);
  row.SetWord16(offsets::kReadMode + 2, 7);
  EXPECT_EQ(host::Describe(tree.ChangesSince(before)),
            row.label() + "@80 " + row.label() + "@264 ");
}

}  // namespace
