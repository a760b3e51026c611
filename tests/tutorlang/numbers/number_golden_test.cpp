// ReadNumber and ReadNumberList: digit runs and the exact clip lists they
// append; counted as the measuring pass counts them and written as the
// filling pass writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tutorlang/numbers/golden/golden_file.h"
#include "tests/tutorlang/numbers/reader_test_support.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace {

using reader_test::NumberLength;
using reader_test::NumberListLength;
using reader_test::ReadNumber;
using reader_test::ReadNumberList;
using reader_test::TextSink;
using reader_test::Utf8;
using reader_test::WriteNumber;
using reader_test::WriteNumberList;
using tutorlang::clipAccumulator;

const std::vector<golden::Case>& Numbers() {
  return golden::Cases("numbers");
}

const std::vector<golden::Case>& Lists() {
  return golden::Cases("number_lists");
}

TEST(NumberGolden, ReadNumberGivesExactlyTheClipList) {
  for (const golden::Case& line : Numbers()) {
    SCOPED_TRACE(golden::Where("numbers", line) + "run \"" + Utf8(line.input) + "\"");
    EXPECT_EQ(Utf8(ReadNumber(line.input)), Utf8(line.expected));
  }
  EXPECT_TRUE(clipAccumulator.IsEmpty()) << "a reader uses only the sink it is given";
}

TEST(NumberGolden, SeveralSeparatorsNeverPutACommaInsideAClipName) {
  const std::u16string list = ReadNumber(u"10,0,3,,70,");
  EXPECT_EQ(Utf8(list),
            "M_MN_C\\010_p,M_P_GN\\celoe,M_MN_C\\000_p,M_P_GN\\celoe,M_MN_C\\003_p,"
            "M_P_GN\\celoe,M_P_GN\\celoe,M_MN_C\\007_p,M_MN_C\\000_p,M_P_GN\\celoe");
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(u',', start), list.size());
    const std::u16string_view name = std::u16string_view(list).substr(start, end - start);
    EXPECT_TRUE(name == u"M_P_GN\\celoe" || (name.size() == 12 && name.substr(0, 7) == u"M_MN_C\\"))
        << Utf8(name);
    start = end + 1;
  }
}

TEST(NumberGolden, ReadNumberFollowsWhatTheCallerAppendedFirst) {
  {
    TextSink sink;
    sink.Append(u"Znaki\\st");
    ReadNumber(sink, u"2");
    EXPECT_EQ(Utf8(sink.Text()), "Znaki\\st,M_MN_C\\002_p");
  }
  {
    TextSink sink;
    sink.Append(u"Znaki\\st");
    ReadNumber(sink, u"");
    EXPECT_EQ(Utf8(sink.Text()), "Znaki\\st");
  }
  {
    // A fixed list in front continues the list.
    static constexpr tutorlang::FixedClip kTwice = tutorlang::MakeFixedClip(u"Znaki\\st,Znaki\\st");
    TextSink sink;
    sink.AppendFixed(kTwice);
    ReadNumber(sink, u"0,5");
    EXPECT_EQ(Utf8(sink.Text()), "Znaki\\st,Znaki\\st,M_MN_C\\000_b,M_P_GN\\celoe,M_MN_C\\005_p");
  }
}

TEST(NumberGolden, ReadNumberListGivesEveryPartWithItsComma) {
  for (const golden::Case& line : Lists()) {
    SCOPED_TRACE(golden::Where("number_lists", line) + "run \"" + Utf8(line.input) + "\"");
    EXPECT_EQ(Utf8(ReadNumberList(line.input)), Utf8(line.expected));
  }
}

// Each part of a list is what ReadNumber returns for it, then ",".
TEST(NumberGolden, ListPartsMatchReadNumberOfEachPart) {
  const std::u16string parts[] = {u"0", u"", u"100", u"000", u"1000001", u"19", u"", u"7"};
  std::u16string run;
  std::u16string expected;
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    if (i != 0)
      run += u',';
    run += parts[i];
    expected += ReadNumber(parts[i]) + u",";
  }
  EXPECT_EQ(Utf8(ReadNumberList(run)), Utf8(expected));
}

// Readings one after another share nothing.
TEST(NumberGolden, ConsecutiveReadingsAreIndependent) {
  const std::u16string first = ReadNumberList(u"12,5");
  const std::u16string second = ReadNumber(u"3,14");
  const std::u16string third = ReadNumberList(u"12,5");
  EXPECT_EQ(Utf8(first), Utf8(third));
  EXPECT_EQ(Utf8(second), "M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\001_p,M_MN_C\\004_p");
}

// The measuring lengths come from the same reading as the texts.
TEST(NumberGolden, LengthsAreThoseOfTheTexts) {
  for (const golden::Case& line : Numbers()) {
    EXPECT_EQ(NumberLength(line.input), line.expected.size()) << Utf8(line.input);
  }
  for (const golden::Case& line : Lists()) {
    EXPECT_EQ(NumberListLength(line.input), line.expected.size()) << Utf8(line.input);
  }

  // Runs of every shape: digits, separators and other characters mixed.
  const std::u16string alphabet = u"0000123456789,,;x";
  std::uint32_t state = 7;
  for (int run = 0; run < 2000; ++run) {
    std::u16string text;
    const std::size_t size = run % 40;
    for (std::size_t i = 0; i < size; ++i) {
      state = state * 1103515245u + 12345u;
      text.push_back(alphabet[(state >> 16) % alphabet.size()]);
    }
    ASSERT_EQ(NumberLength(text), ReadNumber(text).size()) << Utf8(text);
    ASSERT_EQ(NumberListLength(text), ReadNumberList(text).size()) << Utf8(text);
  }
}

// Written in place, a clip list is the same text, cut short at the room
// given and never a character past it.
TEST(NumberGolden, WritesAreTheTextsCutShortAtTheirRoom) {
  auto check = [](const golden::Case& line, auto write) {
    const std::size_t size = line.expected.size();
    for (std::size_t room = 0; room <= size + 2; ++room) {
      std::u16string buffer(size + 8, u'#');
      const std::size_t written = write(line.input, buffer.data(), room);
      const std::size_t kept = std::min(room, size);
      ASSERT_EQ(written, kept) << Utf8(line.input) << " room " << room;
      EXPECT_EQ(Utf8(buffer.substr(0, kept)), Utf8(line.expected.substr(0, kept)));
      EXPECT_EQ(buffer.substr(room), std::u16string(size + 8 - room, u'#'))
          << Utf8(line.input) << " room " << room;
    }
  };
  for (const golden::Case& line : Numbers())
    check(line, WriteNumber);
  for (const golden::Case& line : Lists())
    check(line, WriteNumberList);
}

}  // namespace
