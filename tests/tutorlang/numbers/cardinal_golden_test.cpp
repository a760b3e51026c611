// ReadCardinal: digit strings and the exact clip names appended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tutorlang/numbers/golden/golden_file.h"
#include "tests/tutorlang/numbers/reader_test_support.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace {

using reader_test::NameCount;
using reader_test::ReadCardinal;
using reader_test::TextSink;
using reader_test::Utf8;

const std::vector<golden::Case>& Cardinals() {
  return golden::Cases("cardinals");
}

TEST(CardinalGolden, EveryDigitStringAppendsExactlyItsClipNames) {
  for (const golden::Case& line : Cardinals()) {
    SCOPED_TRACE(golden::Where("cardinals", line) + "digits \"" + Utf8(line.input) + "\"");
    TextSink sink;
    ReadCardinal(sink, line.input);
    EXPECT_EQ(Utf8(sink.Text()), Utf8(line.expected));
    EXPECT_EQ(sink.NameCount(), NameCount(line.expected)) << "every clip name counted";
  }
  EXPECT_TRUE(tutorlang::clipAccumulator.IsEmpty()) << "a reader uses only the sink it is given";
}

TEST(CardinalGolden, AppendsBehindEarlierNamesAndNeverEmpties) {
  TextSink sink;
  sink.Append(u"Znaki\\st");
  ReadCardinal(sink, u"1");
  ReadCardinal(sink, u"2");
  ReadCardinal(sink, u"");
  EXPECT_EQ(Utf8(sink.Text()), "Znaki\\st,M_MN_C\\001_p,M_MN_C\\002_p");
}

// Magnitudes are numbered without end: a number of a thousand groups names
// every group number from 1000 down to 2, and measuring counts the same text
// (the magnitude numbers' widths go down from four digits to one).
TEST(CardinalGolden, ThousandGroupsNumberEveryMagnitude) {
  const std::size_t groups = 1000;
  std::u16string digits;
  std::u16string expected;
  for (std::size_t k = 0; k < groups; ++k) {
    digits += u"405";
    const std::size_t position = groups - 1 - k;
    if (!expected.empty())
      expected += u',';
    expected += u"M_MN_C\\400_b,M_MN_C\\005_p";
    if (position > 0) {
      const std::string number = std::to_string(position + 1);
      expected += u",M_GN_P\\" + std::u16string(number.begin(), number.end()) + u"_p";
    }
  }
  EXPECT_EQ(Utf8(ReadCardinal(digits)), Utf8(expected));

  tutorlang::ClipSink counter;
  ReadCardinal(counter, digits);
  EXPECT_EQ(counter.Length(), expected.size());
  EXPECT_EQ(counter.NameCount(), NameCount(expected));
}

}  // namespace
