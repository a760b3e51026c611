// The clip sink's join: "," between neighbours only, fixed lists continue
// the list, and a list of numbers closes each with ","; the whole text
// counted, and written cut short at any room, never past it; and the
// module-wide accumulator, pointed at one slot per reading and empty again
// afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "tests/tutorlang/numbers/reader_test_support.h"

namespace {

using reader_test::TextSink;
using reader_test::Utf8;
using tutorlang::ClipSink;
using namespace std::string_view_literals;

TEST(ClipSinkJoin, JoinsNamesWithCommasBetweenNeighboursOnly) {
  TextSink sink;
  EXPECT_EQ(Utf8(sink.Text()), "");
  EXPECT_EQ(sink.NameCount(), 0u);

  sink.Append(u"Znaki\\st");
  EXPECT_EQ(Utf8(sink.Text()), "Znaki\\st");
  sink.AppendParts(u"M_MN_C\\"sv, u'0', u"0"sv, u'7', u"_p"sv);
  static constexpr tutorlang::FixedClip kTwoSigns =
      tutorlang::MakeFixedClip(u"Znaki\\pl,Znaki\\mi");
  sink.AppendFixed(kTwoSigns);
  EXPECT_EQ(Utf8(sink.Text()), "Znaki\\st,M_MN_C\\007_p,Znaki\\pl,Znaki\\mi");
  EXPECT_EQ(sink.NameCount(), 4u) << "a fixed list counts every name it holds";
  EXPECT_EQ(sink.Length(), sink.Text().size());
}

TEST(ClipSinkJoin, EmptyNamesStillTakeTheirPlace) {
  TextSink sink;
  sink.Append(u"");
  sink.Append(u"a");
  sink.Append(u"");
  EXPECT_EQ(Utf8(sink.Text()), ",a,");
}

TEST(ClipSinkJoin, LongNamesFromPartsAreWhole) {
  const std::u16string longPart(100, u'x');
  TextSink sink;
  sink.Append(u"first");
  sink.AppendParts(u"<"sv, std::u16string_view(longPart), u'>');
  EXPECT_EQ(Utf8(sink.Text()), "first,<" + std::string(100, 'x') + ">");
}

TEST(ClipSinkJoin, TerminatorEndsANumberAndTheNextFollowsDirectly) {
  TextSink sink;
  sink.AppendTerminator();  // an empty first number
  sink.Append(u"a");
  sink.Append(u"b");
  sink.AppendTerminator();
  sink.AppendTerminator();  // an empty number in between
  sink.Append(u"c");
  sink.AppendTerminator();
  EXPECT_EQ(Utf8(sink.Text()), ",a,b,,c,");
}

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
  EXPECT_EQ(counter.Length(), kEveryKind.size());
  EXPECT_EQ(counter.WrittenLength(), 0u);
  EXPECT_EQ(counter.NameCount(), 7u);

  constexpr char16_t kUntouched = u'#';
  for (std::size_t room = 0; room <= kEveryKind.size() + 40; ++room) {
    std::u16string buffer(kEveryKind.size() + 48, kUntouched);
    ClipSink writer(buffer.data(), room);
    AppendEveryKind(writer);
    const std::size_t kept = std::min(room, kEveryKind.size());
    EXPECT_EQ(writer.Length(), kEveryKind.size()) << "room " << room;
    EXPECT_EQ(writer.WrittenLength(), kept) << "room " << room;
    EXPECT_EQ(Utf8(buffer.substr(0, kept)), Utf8(kEveryKind.substr(0, kept))) << "room " << room;
    // Block copies may write ahead, but never past the room.
    EXPECT_EQ(buffer.substr(room), std::u16string(buffer.size() - room, kUntouched))
        << "room " << room;
  }
}

using tutorlang::clipAccumulator;

TEST(ClipAccumulator, AReadingGoesToItsSlotAndEmptyingLeavesTheSlotAlone) {
  EXPECT_TRUE(clipAccumulator.IsEmpty()) << "empty from the start";
  std::u16string slot(kEveryKind.size(), u'#');
  clipAccumulator.WriteReading(slot.data(), slot.size());
  AppendEveryKind(clipAccumulator);
  EXPECT_EQ(Utf8(clipAccumulator.Written()), Utf8(kEveryKind));
  clipAccumulator.Empty();
  EXPECT_TRUE(clipAccumulator.IsEmpty());
  EXPECT_EQ(Utf8(clipAccumulator.Written()), "") << "the slot is no longer the accumulator's";
  clipAccumulator.Append(u"Znaki\\pl");
  EXPECT_EQ(clipAccumulator.Length(), 8u) << "between readings it only counts";
  clipAccumulator.Empty();
  EXPECT_EQ(Utf8(slot), Utf8(kEveryKind)) << "the slot keeps the reading";

  clipAccumulator.CountReading();
  AppendEveryKind(clipAccumulator);
  EXPECT_EQ(clipAccumulator.Length(), kEveryKind.size());
  EXPECT_EQ(Utf8(clipAccumulator.Written()), "") << "counting writes nothing";
  clipAccumulator.Empty();
  EXPECT_TRUE(clipAccumulator.IsEmpty());
}

TEST(ClipAccumulator, EachReadingStartsWithoutASeparatorLeftOver) {
  std::u16string first(8, u'#');
  std::u16string second(8, u'#');
  clipAccumulator.WriteReading(first.data(), first.size());
  clipAccumulator.Append(u"a");
  clipAccumulator.Append(u"b");
  clipAccumulator.Empty();
  clipAccumulator.WriteReading(second.data(), second.size());
  clipAccumulator.Append(u"c");
  EXPECT_EQ(Utf8(clipAccumulator.Written()), "c");
  EXPECT_EQ(clipAccumulator.NameCount(), 1u);
  clipAccumulator.Empty();
  EXPECT_EQ(Utf8(first.substr(0, 3)), "a,b");
  EXPECT_EQ(Utf8(second.substr(0, 1)), "c");
}

}  // namespace
