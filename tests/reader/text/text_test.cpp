// The reader's text helpers: UTF-8 both ways, JSON strings, the caret line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "reader/text/base64.h"
#include "reader/text/text.h"

namespace {

using speak::CaretLines;
using speak::JsonString;
using speak::Utf16;
using speak::Utf8;

TEST(Utf8, RoundTripsEveryPlane) {
  const std::u16string text = u"x\u2264\u00E9\U0001D465";
  EXPECT_EQ(Utf8(text), "x\xE2\x89\xA4\xC3\xA9\xF0\x9D\x91\xA5");
  EXPECT_EQ(Utf16(Utf8(text)), text);
}

TEST(Utf8, ReplacesWhatIsNotText) {
  EXPECT_EQ(Utf8(std::u16string(1, char16_t{0xD800}) + u"a"),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(Utf16("a\xC0\xAF"
                  "b"),
            u"a\uFFFD\uFFFDb");                             // overlong "/"
  EXPECT_EQ(Utf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  EXPECT_EQ(Utf16("\xE2\x89"), u"\uFFFD\uFFFD");            // cut short
}

TEST(JsonString, EscapesWhatJsonRequires) {
  EXPECT_EQ(JsonString(u"Bukvi\\x_b"), "\"Bukvi\\\\x_b\"");
  EXPECT_EQ(JsonString(u"say \"x\""), "\"say \\\"x\\\"\"");
  EXPECT_EQ(JsonString(u"a\nb\tc\rd\be\ff"), "\"a\\nb\\tc\\rd\\be\\ff\"");
  EXPECT_EQ(JsonString(std::u16string(1, char16_t{0}) + u"\x1F\x7F"), "\"\\u0000\\u001f\\u007f\"");
  EXPECT_EQ(JsonString(u"\u2028\u2029"), "\"\\u2028\\u2029\"");
  EXPECT_EQ(JsonString(u""), "\"\"");
}

TEST(JsonString, KeepsCharactersAndMarksLoneSurrogates) {
  EXPECT_EQ(JsonString(u"\u2264\U0001D465"), "\"\xE2\x89\xA4\xF0\x9D\x91\xA5\"");
  EXPECT_EQ(JsonString(std::u16string{char16_t{0xDC00}, u'x', char16_t{0xD800}}),
            "\"\\udc00x\\ud800\"");
}

TEST(CaretLines, PointsAtTheCharacter) {
  EXPECT_EQ(CaretLines(u"x + \\foo", 4), "  x + \\foo\n      ^\n");
  EXPECT_EQ(CaretLines(u"x^", 2), "  x^\n    ^\n");  // just past the end
  EXPECT_EQ(CaretLines(u"a\tb_c", 3), "  a\tb_c\n   \t ^\n");
  // a character outside the Basic Multilingual Plane takes one column
  EXPECT_EQ(CaretLines(u"\U0001D465+_", 3), "  \xF0\x9D\x91\xA5+_\n    ^\n");
  EXPECT_EQ(CaretLines(u"a\nb", 2), "  a b\n    ^\n");
}

// RFC 4648's vectors, every padding, and bytes whose top bit is set.
TEST(Base64, EncodesEveryGroupAndPadding) {
  for (const auto& [bytes, text] :
       std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                        {"f", "Zg=="},
                                                        {"fo", "Zm8="},
                                                        {"foo", "Zm9v"},
                                                        {"foob", "Zm9vYg=="},
                                                        {"fooba", "Zm9vYmE="},
                                                        {"foobar", "Zm9vYmFy"},
                                                        {std::string("\xFF\xFE\x00", 3), "//4A"},
                                                        {"\x80\x7F", "gH8="}}) {
    std::string out = "wav:";
    speak::AppendBase64(out, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(out, "wav:" + text);
  }
}

}  // namespace
