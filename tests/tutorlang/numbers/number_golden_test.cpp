// ReadNumber and ReadNumberList: digit runs and the exact clip lists returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "golden/golden_file.h"
#include "reader_test_support.h"
#include "speech/digit_runs.h"

namespace {

using numbers_test::ReaderTest;
using numbers_test::Utf8;
using tutorlang::NumberLength;
using tutorlang::NumberListLength;
using tutorlang::ReadNumber;
using tutorlang::ReadNumberList;
using tutorlang::WriteNumber;
using tutorlang::WriteNumberList;

const std::vector<golden::Case>& Numbers() {
  return golden::Cases("numbers");
}

const std::vector<golden::Case>& Lists() {
  return golden::Cases("number_lists");
}

class NumberGolden : public ReaderTest {};

TEST_F(NumberGolden, ReadNumberGivesExactlyTheClipListAndEmptiesTheAccumulator) {
  for (const golden::Case& line : Numbers()) {
    SCOPED_TRACE(golden::Where("numbers", line) + "run \"" + Utf8(line.input) + "\"");
    const std::u16string run(line.input);
    EXPECT_EQ(Utf8(ReadNumber(run)), Utf8(line.expected));
    EXPECT_TRUE(accumulator().IsEmpty());
    EXPECT_EQ(run, line.input);
  }
}

TEST_F(NumberGolden, SeveralSeparatorsNeverPutACommaInsideAClipName) {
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

TEST_F(NumberGolden, ReadNumberJoinsWhatTheCallerAppendedFirst) {
  accumulator().Append(u"Znaki\\st");
  EXPECT_EQ(Utf8(ReadNumber(u"2")), "Znaki\\st,M_MN_C\\002_p");
  EXPECT_TRUE(accumulator().IsEmpty());

  accumulator().Append(u"Znaki\\st");
  EXPECT_EQ(Utf8(ReadNumber(u"")), "Znaki\\st");
  EXPECT_TRUE(accumulator().IsEmpty());

  // An entry that is itself a joined list continues the list.
  accumulator().Append(u"Znaki\\st,Znaki\\st");
  EXPECT_EQ(Utf8(ReadNumber(u"0,5")),
            "Znaki\\st,Znaki\\st,M_MN_C\\000_b,M_P_GN\\celoe,M_MN_C\\005_p");
}

TEST_F(NumberGolden, ReadNumberListGivesEveryPartWithItsCommaAndEmptiesTheAccumulator) {
  for (const golden::Case& line : Lists()) {
    SCOPED_TRACE(golden::Where("number_lists", line) + "run \"" + Utf8(line.input) + "\"");
    const std::u16string run(line.input);
    EXPECT_EQ(Utf8(ReadNumberList(run)), Utf8(line.expected));
    EXPECT_TRUE(accumulator().IsEmpty());
    EXPECT_EQ(run, line.input);
  }
}

// Each part of a list is what ReadNumber returns for it, then ",".
TEST_F(NumberGolden, ListPartsMatchReadNumberOfEachPart) {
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
TEST_F(NumberGolden, ConsecutiveReadingsAreIndependent) {
  const std::u16string first = ReadNumberList(u"12,5");
  const std::u16string second = ReadNumber(u"3,14");
  const std::u16string third = ReadNumberList(u"12,5");
  EXPECT_EQ(Utf8(first), Utf8(third));
  EXPECT_EQ(Utf8(second), "M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\001_p,M_MN_C\\004_p");
}

// The measuring lengths come from the same reading as the texts.
TEST_F(NumberGolden, LengthsAreThoseOfTheTexts) {
  for (const golden::Case& line : Numbers()) {
    EXPECT_EQ(NumberLength(line.input), line.expected.size()) << Utf8(line.input);
  }
  for (const golden::Case& line : Lists()) {
    EXPECT_EQ(NumberListLength(line.input), line.expected.size()) << Utf8(line.input);
  }
  EXPECT_TRUE(accumulator().IsEmpty()) << "measuring touches no accumulator";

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
TEST_F(NumberGolden, WritesAreTheTextsCutShortAtTheirRoom) {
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
  EXPECT_TRUE(accumulator().IsEmpty()) << "writing in place touches no accumulator";
}

}  // namespace
