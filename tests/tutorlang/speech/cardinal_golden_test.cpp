// ReadCardinal: digit strings and the exact clip names appended, one entry
// per name.
#include <gtest/gtest.h>

#include <string>

#include "reader_test_support.h"
#include "speech/cardinal.h"

namespace {

using numbers_test::Golden;
using numbers_test::NameCount;
using numbers_test::ReaderTest;
using numbers_test::Utf8;
using tutorlang::ReadCardinal;

const Golden kCardinals[] = {
    // Worked readings.
    {u"1234", u"M_MN_C\\001_p,M_GN_P\\2_p,M_MN_C\\200_b,M_MN_C\\030_b,M_MN_C\\004_p"},
    {u"1000", u"M_MN_C\\001_p,M_GN_P\\2_b"},
    {u"2000500", u"M_MN_C\\002_p,M_GN_P\\3_p,M_MN_C\\500_p"},
    {u"1001000", u"M_MN_C\\001_p,M_GN_P\\3_p,M_MN_C\\001_p,M_GN_P\\2_b"},
    {u"21", u"M_MN_C\\020_b,M_MN_C\\001_p"},
    {u"15", u"M_MN_C\\015_p"},
    {u"10", u"M_MN_C\\010_p"},
    {u"100", u"M_MN_C\\100_p"},
    {u"101", u"M_MN_C\\100_b,M_MN_C\\001_p"},
    {u"120", u"M_MN_C\\100_b,M_MN_C\\020_p"},

    // Empty, zero and leading zeros.
    {u"", u""},
    {u"0", u"M_MN_C\\000_b"},
    {u"00", u"M_MN_C\\000_b"},
    {u"000", u"M_MN_C\\000_b"},
    {u"0000", u""},
    {u"000000", u""},
    {u"007", u"M_MN_C\\007_p"},
    {u"000123", u"M_MN_C\\100_b,M_MN_C\\020_b,M_MN_C\\003_p"},
    {u"123", u"M_MN_C\\100_b,M_MN_C\\020_b,M_MN_C\\003_p"},
    {u"0001000", u"M_MN_C\\001_p,M_GN_P\\2_b"},

    // The forms of each role.
    {u"20", u"M_MN_C\\020_p"},
    {u"200", u"M_MN_C\\200_p"},
    {u"11", u"M_MN_C\\011_p"},
    {u"19", u"M_MN_C\\019_p"},
    {u"110", u"M_MN_C\\100_b,M_MN_C\\010_p"},
    {u"999", u"M_MN_C\\900_b,M_MN_C\\090_b,M_MN_C\\009_p"},
    {u"305", u"M_MN_C\\300_b,M_MN_C\\005_p"},
    {u"9", u"M_MN_C\\009_p"},

    // Zero groups are silent, magnitude included; the group suffix looks at
    // every digit to the right.
    {u"5000123", u"M_MN_C\\005_p,M_GN_P\\3_p,M_MN_C\\100_b,M_MN_C\\020_b,M_MN_C\\003_p"},
    {u"1000001", u"M_MN_C\\001_p,M_GN_P\\3_p,M_MN_C\\001_p"},
    {u"12000", u"M_MN_C\\012_p,M_GN_P\\2_b"},
    {u"1100", u"M_MN_C\\001_p,M_GN_P\\2_p,M_MN_C\\100_p"},
    {u"1100000", u"M_MN_C\\001_p,M_GN_P\\3_p,M_MN_C\\100_p,M_GN_P\\2_b"},
    {u"12001", u"M_MN_C\\012_p,M_GN_P\\2_p,M_MN_C\\001_p"},
    {u"1000000000", u"M_MN_C\\001_p,M_GN_P\\4_b"},
    {u"1000000000000000", u"M_MN_C\\001_p,M_GN_P\\6_b"},  // ten to the fifteenth
    {u"1000000000000000000000000000", u"M_MN_C\\001_p,M_GN_P\\10_b"},
    {u"5000000000000000000000000000000000000000", u"M_MN_C\\005_p,M_GN_P\\14_b"},

    // Forty digits: every group position up to the fourteenth group.
    {u"1234567890123456789012345678901234567890",
     u"M_MN_C\\001_p,M_GN_P\\14_p,"
     u"M_MN_C\\200_b,M_MN_C\\030_b,M_MN_C\\004_p,M_GN_P\\13_p,"
     u"M_MN_C\\500_b,M_MN_C\\060_b,M_MN_C\\007_p,M_GN_P\\12_p,"
     u"M_MN_C\\800_b,M_MN_C\\090_p,M_GN_P\\11_p,"
     u"M_MN_C\\100_b,M_MN_C\\020_b,M_MN_C\\003_p,M_GN_P\\10_p,"
     u"M_MN_C\\400_b,M_MN_C\\050_b,M_MN_C\\006_p,M_GN_P\\9_p,"
     u"M_MN_C\\700_b,M_MN_C\\080_b,M_MN_C\\009_p,M_GN_P\\8_p,"
     u"M_MN_C\\012_p,M_GN_P\\7_p,"
     u"M_MN_C\\300_b,M_MN_C\\040_b,M_MN_C\\005_p,M_GN_P\\6_p,"
     u"M_MN_C\\600_b,M_MN_C\\070_b,M_MN_C\\008_p,M_GN_P\\5_p,"
     u"M_MN_C\\900_b,M_MN_C\\001_p,M_GN_P\\4_p,"
     u"M_MN_C\\200_b,M_MN_C\\030_b,M_MN_C\\004_p,M_GN_P\\3_p,"
     u"M_MN_C\\500_b,M_MN_C\\060_b,M_MN_C\\007_p,M_GN_P\\2_p,"
     u"M_MN_C\\800_b,M_MN_C\\090_p"},

    // Characters are not checked: anything but '0' and '1' is a non-zero
    // digit, put into the names unchanged.
    {u"x5", u"M_MN_C\\0x0_b,M_MN_C\\005_p"},
    {u"1n", u"M_MN_C\\01n_p"},
    {u"\u0663", u"M_MN_C\\00\u0663_p"},
};

class CardinalGolden : public ReaderTest {};

TEST_F(CardinalGolden, EveryDigitStringAppendsExactlyItsClipNames) {
  for (const Golden& line : kCardinals) {
    SCOPED_TRACE("digits \"" + Utf8(line.input) + "\"");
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

TEST_F(CardinalGolden, LengthBoundHoldsForTheLongestReadings) {
  // The widest group: three digit clips and a magnitude clip.
  const std::u16string widest = u"325325325325";
  ReadCardinal(widest);
  EXPECT_LE(accumulator().Joined().size() + 1, tutorlang::CardinalLengthBound(widest.size()));
  EXPECT_EQ(tutorlang::CardinalLengthBound(0), 0u);
}

}  // namespace
