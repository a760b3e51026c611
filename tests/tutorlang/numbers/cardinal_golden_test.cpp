// ReadCardinal: digit strings and the exact clip names appended, one entry
// per name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden/golden_file.h"
#include "reader_test_support.h"
#include "speech/cardinal.h"

namespace {

using numbers_test::NameCount;
using numbers_test::ReaderTest;
using numbers_test::Utf8;
using tutorlang::ReadCardinal;

const std::vector<golden::Case>& Cardinals() {
  return golden::Cases("cardinals");
}

class CardinalGolden : public ReaderTest {};

TEST_F(CardinalGolden, EveryDigitStringAppendsExactlyItsClipNames) {
  for (const golden::Case& line : Cardinals()) {
    SCOPED_TRACE(golden::Where("cardinals", line) + "digits \"" + Utf8(line.input) + "\"");
    accumulator().Empty();
    const std::u16string digits(line.input);
    ReadCardinal(digits);
    EXPECT_EQ(Utf8(accumulator().Joined()), Utf8(line.expected));
    EXPECT_EQ(accumulator().EntryCount(), NameCount(line.expected)) << "one entry per clip name";
  }
}

TEST_F(CardinalGolden, AppendsBehindEarlierEntriesAndNeverEmpties) {
  accumulator().Append(u"Znaki\\st");
  ReadCardinal(u"1");
  ReadCardinal(u"2");
  ReadCardinal(u"");
  EXPECT_EQ(Utf8(accumulator().Joined()), "Znaki\\st,M_MN_C\\001_p,M_MN_C\\002_p");
}

// Magnitudes are numbered without end: a number of a thousand groups names
// every group number from 1000 down to 2.
TEST_F(CardinalGolden, ThousandGroupsNumberEveryMagnitude) {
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
  ReadCardinal(digits);
  EXPECT_EQ(Utf8(accumulator().Joined()), Utf8(expected));
}

}  // namespace
