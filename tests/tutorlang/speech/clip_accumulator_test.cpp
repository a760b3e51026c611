// The clip accumulator's join: "," between neighbours only, entries that are
// lists continue the list, and a list of numbers closes each with ",".
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "reader_test_support.h"

namespace {

using numbers_test::ReaderTest;
using numbers_test::Utf8;
using namespace std::string_view_literals;

class ClipAccumulatorJoin : public ReaderTest {};

TEST_F(ClipAccumulatorJoin, JoinsEntriesWithCommasBetweenNeighboursOnly) {
  EXPECT_TRUE(accumulator().IsEmpty());
  EXPECT_EQ(Utf8(accumulator().Joined()), "");

  accumulator().Append(u"Znaki\\st");
  EXPECT_EQ(Utf8(accumulator().Joined()), "Znaki\\st");
  accumulator().AppendParts(u"M_MN_C\\"sv, u'0', u"0"sv, u'7', u"_p"sv);
  accumulator().Append(u"Znaki\\pl,Znaki\\mi");
  EXPECT_EQ(Utf8(accumulator().Joined()), "Znaki\\st,M_MN_C\\007_p,Znaki\\pl,Znaki\\mi");
  EXPECT_EQ(accumulator().EntryCount(), 3u);
  EXPECT_FALSE(accumulator().IsEmpty());
}

TEST_F(ClipAccumulatorJoin, EmptyEntriesStillTakeTheirPlace) {
  accumulator().Append(u"");
  accumulator().Append(u"a");
  accumulator().Append(u"");
  EXPECT_EQ(Utf8(accumulator().Joined()), ",a,");
}

TEST_F(ClipAccumulatorJoin, LongEntriesFromPartsAreWhole) {
  const std::u16string longPart(100, u'x');
  accumulator().Append(u"first");
  accumulator().AppendParts(u"<"sv, std::u16string_view(longPart), u'>');
  EXPECT_EQ(Utf8(accumulator().Joined()), "first,<" + std::string(100, 'x') + ">");
}

TEST_F(ClipAccumulatorJoin, TakeJoinedAndEmptyLeaveNothingBehind) {
  accumulator().Append(u"a");
  accumulator().Append(u"b");
  EXPECT_EQ(Utf8(accumulator().TakeJoined()), "a,b");
  EXPECT_TRUE(accumulator().IsEmpty());
  accumulator().Append(u"c");
  EXPECT_EQ(Utf8(accumulator().Joined()), "c") << "no separator left over from the last reading";

  accumulator().Empty();
  EXPECT_TRUE(accumulator().IsEmpty());
  accumulator().Append(u"d");
  EXPECT_EQ(Utf8(accumulator().TakeJoined()), "d");
}

TEST_F(ClipAccumulatorJoin, TerminatorEndsANumberAndTheNextFollowsDirectly) {
  accumulator().AppendTerminator();  // an empty first number
  accumulator().Append(u"a");
  accumulator().Append(u"b");
  accumulator().AppendTerminator();
  accumulator().AppendTerminator();  // an empty number in between
  accumulator().Append(u"c");
  accumulator().AppendTerminator();
  EXPECT_EQ(Utf8(accumulator().TakeJoined()), ",a,b,,c,");
  EXPECT_TRUE(accumulator().IsEmpty());
}

}  // namespace
