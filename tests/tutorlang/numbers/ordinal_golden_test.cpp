// ReadOrdinal: digit strings and the exact clip names appended, the head's
// cardinal clips first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tutorlang/numbers/golden/golden_file.h"
#include "tests/tutorlang/numbers/reader_test_support.h"

namespace {

using reader_test::NameCount;
using reader_test::ReadOrdinal;
using reader_test::TextSink;
using reader_test::Utf8;

const std::vector<golden::Case>& Ordinals() {
  return golden::Cases("ordinals");
}

TEST(OrdinalGolden, EveryDigitStringAppendsExactlyItsClipNames) {
  for (const golden::Case& line : Ordinals()) {
    SCOPED_TRACE(golden::Where("ordinals", line) + "digits \"" + Utf8(line.input) + "\"");
    TextSink sink;
    ReadOrdinal(sink, line.input);
    EXPECT_EQ(Utf8(sink.Text()), Utf8(line.expected));
    EXPECT_EQ(sink.NameCount(), NameCount(line.expected)) << "every clip name counted";
  }
}

TEST(OrdinalGolden, EarlierNamesStayInFrontUnchanged) {
  static constexpr tutorlang::FixedClip kEarlier =
      tutorlang::MakeFixedClip(u"Znaki\\korenn,Znaki\\x");
  TextSink sink;
  sink.AppendFixed(kEarlier);
  ReadOrdinal(sink, u"22");
  ReadOrdinal(sink, u"1000");
  ReadOrdinal(sink, u"");
  EXPECT_EQ(Utf8(sink.Text()), "Znaki\\korenn,Znaki\\x,M_MN_C\\020_p,M_MN_O\\002_2");
  sink.Append(u"Znaki\\korenn");
  EXPECT_EQ(Utf8(sink.Text()), "Znaki\\korenn,Znaki\\x,M_MN_C\\020_p,M_MN_O\\002_2,Znaki\\korenn");
}

}  // namespace
