// ReadOrdinal: digit strings and the exact clip names appended, the head's
// cardinal clips first.
#include <gtest/gtest.h>

#include <string>

#include "reader_test_support.h"
#include "speech/ordinal.h"

namespace {

using numbers_test::Golden;
using numbers_test::NameCount;
using numbers_test::ReaderTest;
using numbers_test::Utf8;
using tutorlang::ReadOrdinal;

const Golden kOrdinals[] = {
    // Worked readings.
    {u"5", u"M_MN_O\\005_1"},
    {u"2", u"M_MN_O\\002_2"},
    {u"12", u"M_MN_O\\012_1"},
    {u"10", u"M_MN_O\\010_1"},
    {u"300", u"M_MN_O\\300_1"},
    {u"22", u"M_MN_C\\020_p,M_MN_O\\002_2"},
    {u"110", u"M_MN_C\\100_p,M_MN_O\\010_1"},
    {u"213", u"M_MN_C\\200_p,M_MN_O\\013_1"},
    {u"2345", u"M_MN_C\\002_p,M_GN_P\\2_p,M_MN_C\\300_b,M_MN_C\\040_p,M_MN_O\\005_1"},
    {u"1002", u"M_MN_C\\001_p,M_GN_P\\2_b,M_MN_O\\002_2"},
    {u"05", u"M_MN_O\\005_1"},
    {u"0", u"M_MN_O\\000_1"},
    {u"00", u"M_MN_O\\000_1"},
    {u"000", u"M_MN_O\\000_1"},

    // Tails and heads of the data model.
    {u"2315", u"M_MN_C\\002_p,M_GN_P\\2_p,M_MN_C\\300_p,M_MN_O\\015_1"},
    {u"2310", u"M_MN_C\\002_p,M_GN_P\\2_p,M_MN_C\\300_p,M_MN_O\\010_1"},
    {u"2300", u"M_MN_C\\002_p,M_GN_P\\2_b,M_MN_O\\300_1"},

    // Teens are one piece; a "1" joins only a last digit that is not '0'.
    {u"11", u"M_MN_O\\011_1"},
    {u"19", u"M_MN_O\\019_1"},
    {u"111", u"M_MN_C\\100_p,M_MN_O\\011_1"},
    {u"1010", u"M_MN_C\\001_p,M_GN_P\\2_b,M_MN_O\\010_1"},
    {u"0012", u"M_MN_O\\012_1"},

    // "_2" for the stem 002 alone.
    {u"102", u"M_MN_C\\100_p,M_MN_O\\002_2"},
    {u"20", u"M_MN_O\\020_1"},
    {u"1", u"M_MN_O\\001_1"},
    {u"9", u"M_MN_O\\009_1"},
    {u"90", u"M_MN_O\\090_1"},
    {u"900", u"M_MN_O\\900_1"},
    {u"005", u"M_MN_O\\005_1"},

    // A tail of four or more characters has no ordinal clip: the head alone.
    {u"1000", u""},
    {u"20000", u""},
    {u"3000000", u""},
    {u"0000", u""},
    {u"21000", u"M_MN_C\\020_p,M_GN_P\\2_b"},

    // The empty text appends nothing.
    {u"", u""},

    // Characters other than '0' are non-zero digits, put into the stem as
    // they stand (the index of a root may be a letter).
    {u"n", u"M_MN_O\\00n_1"},
    {u"1n", u"M_MN_O\\01n_1"},
    {u"2n", u"M_MN_C\\020_p,M_MN_O\\00n_1"},

    // Long heads are read at their full length.
    {u"10000000000000000000000000000000000000003", u"M_MN_C\\010_p,M_GN_P\\14_b,M_MN_O\\003_1"},
};

class OrdinalGolden : public ReaderTest {};

TEST_F(OrdinalGolden, EveryDigitStringAppendsExactlyItsClipNames) {
  for (const Golden& line : kOrdinals) {
    SCOPED_TRACE("digits \"" + Utf8(line.input) + "\"");
    accumulator().Empty();
    const std::u16string digits(line.input);
    ReadOrdinal(digits);
    EXPECT_EQ(Utf8(accumulator().Joined()), Utf8(line.expected));
    EXPECT_EQ(accumulator().EntryCount(), NameCount(line.expected)) << "one entry per clip name";
    EXPECT_EQ(digits, line.input) << "the caller's digits are not changed";
  }
}

TEST_F(OrdinalGolden, EarlierEntriesStayInFrontUnchanged) {
  accumulator().Append(u"Znaki\\korenn,Znaki\\x");
  ReadOrdinal(u"22");
  ReadOrdinal(u"1000");
  ReadOrdinal(u"");
  EXPECT_EQ(Utf8(accumulator().Joined()), "Znaki\\korenn,Znaki\\x,M_MN_C\\020_p,M_MN_O\\002_2");
  accumulator().Append(u"Znaki\\korenn");
  EXPECT_EQ(Utf8(accumulator().Joined()),
            "Znaki\\korenn,Znaki\\x,M_MN_C\\020_p,M_MN_O\\002_2,Znaki\\korenn");
}

}  // namespace
