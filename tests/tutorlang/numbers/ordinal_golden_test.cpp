// ReadOrdinal: digit strings and the exact clip names appended, the head's
// cardinal clips first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden/golden_file.h"
#include "reader_test_support.h"
#include "speech/ordinal.h"

namespace {

using numbers_test::NameCount;
using numbers_test::ReaderTest;
using numbers_test::Utf8;
using tutorlang::ReadOrdinal;

const std::vector<golden::Case>& Ordinals() {
  return golden::Cases("ordinals");
}

class OrdinalGolden : public ReaderTest {};

TEST_F(OrdinalGolden, EveryDigitStringAppendsExactlyItsClipNames) {
  for (const golden::Case& line : Ordinals()) {
    SCOPED_TRACE(golden::Where("ordinals", line) + "digits \"" + Utf8(line.input) + "\"");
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
