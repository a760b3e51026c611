// The clip accumulator's join: "," between neighbours only, entries that are
// lists continue the list, and a list of numbers closes each with ","; the
// sink every reading writes into: the whole text counted, and written cut
// short at any room, never past it.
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

using tutorlang::ClipSink;

// One of each kind of append, near the room's edge and across it.
void AppendEveryKind(ClipSink& sink) {
  static constexpr tutorlang::FixedClip kSquareRoot =
      tutorlang::MakeFixedClip(u"Znaki\\koren2,Znaki\\iz");
  static constexpr char16_t kGroup[38] = u"M_MN_C\\400_b,M_MN_C\\005_p";
  sink.Append(u"Znaki\\st");
  sink.AppendParts(u"Bukvi\\"sv, u'x', u"_b"sv);
  sink.AppendFixed(kSquareRoot);
  sink.AppendListFrom(kGroup, 25, 2);
  sink.AppendTerminator();
  sink.AppendParts(u"M_MN_C\\"sv, u"00"sv, u'7', u"_p"sv);
}

constexpr std::u16string_view kEveryKind =
    u"Znaki\\st,Bukvi\\x_b,Znaki\\koren2,Znaki\\iz,M_MN_C\\400_b,M_MN_C\\005_p,M_MN_C\\007_p";

TEST(ClipSink, CountsTheWholeTextAndWritesItCutShortAtAnyRoom) {
  ClipSink counter;
  AppendEveryKind(counter);
  EXPECT_EQ(counter.length(), kEveryKind.size());
  EXPECT_EQ(counter.written(), 0u);
  EXPECT_EQ(counter.EntryCount(), 7u);

  constexpr char16_t kUntouched = u'#';
  for (std::size_t room = 0; room <= kEveryKind.size() + 40; ++room) {
    std::u16string buffer(kEveryKind.size() + 48, kUntouched);
    ClipSink writer(buffer.data(), room);
    AppendEveryKind(writer);
    const std::size_t kept = std::min(room, kEveryKind.size());
    EXPECT_EQ(writer.length(), kEveryKind.size()) << "room " << room;
    EXPECT_EQ(writer.written(), kept) << "room " << room;
    EXPECT_EQ(Utf8(buffer.substr(0, kept)), Utf8(kEveryKind.substr(0, kept))) << "room " << room;
    // Block copies may write ahead, but never past the room.
    EXPECT_EQ(buffer.substr(room), std::u16string(buffer.size() - room, kUntouched))
        << "room " << room;
  }
}

TEST_F(ClipAccumulatorJoin, AReadingGoesToItsSlotAndEmptyingLeavesTheSlotAlone) {
  std::u16string slot(kEveryKind.size(), u'#');
  accumulator().WriteReading(slot.data(), slot.size());
  AppendEveryKind(accumulator());
  EXPECT_EQ(Utf8(accumulator().Joined()), Utf8(kEveryKind));
  accumulator().Empty();
  EXPECT_TRUE(accumulator().IsEmpty());
  accumulator().Append(u"Znaki\\pl");
  EXPECT_EQ(Utf8(accumulator().Joined()), "Znaki\\pl") << "its own text again";
  EXPECT_EQ(Utf8(slot), Utf8(kEveryKind)) << "the slot keeps the reading";

  accumulator().CountReading();
  AppendEveryKind(accumulator());
  EXPECT_EQ(accumulator().length(), kEveryKind.size());
  EXPECT_EQ(Utf8(accumulator().Joined()), "") << "counting writes nothing";
}

}  // namespace
