// The sample-book module's four exports, bound by name from the loaded DLL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "tests/resources/module_resources.h"

namespace resources {
namespace {

struct SampleBook {
  SampleBook() : library(host::ProgramFolder() + L"\\booklang.dll") {
    GetLangID = library.Bind<decltype(GetLangID)>("GetLangID");
    GetFloatDelimiter = library.Bind<decltype(GetFloatDelimiter)>("GetFloatDelimiter");
    SetSampleFont = library.Bind<decltype(SetSampleFont)>("SetSampleFont");
    GetSampleFontFile = library.Bind<decltype(GetSampleFontFile)>("GetSampleFontFile");
  }
  host::Library library;
  LANGID(__cdecl* GetLangID)();
  wchar_t(__cdecl* GetFloatDelimiter)();
  void(__cdecl* SetSampleFont)(LOGFONTW*);
  std::int32_t(__cdecl* GetSampleFontFile)(wchar_t*, std::int32_t);
};

SampleBook& Book() {
  static SampleBook book;
  return book;
}

TEST(SampleBookExports, AllFourBindByName) {
  EXPECT_NE(Book().GetLangID, nullptr);
  EXPECT_NE(Book().GetFloatDelimiter, nullptr);
  EXPECT_NE(Book().SetSampleFont, nullptr);
  EXPECT_NE(Book().GetSampleFontFile, nullptr);
}

TEST(SampleBookExports, SpanishWithADecimalComma) {
  EXPECT_EQ(Book().GetLangID(), 1034);
  EXPECT_EQ(Book().GetFloatDelimiter(), L',');
}

TEST(SampleBookExports, SampleFontOverwritesEveryByte) {
  LOGFONTW record;
  std::memset(&record, 0xFF, sizeof record);
  Book().SetSampleFont(&record);

  LOGFONTW expected;
  std::memset(&expected, 0, sizeof expected);
  expected.lfHeight = 25;
  expected.lfPitchAndFamily = 32;
  std::wcscpy(expected.lfFaceName, L"Times New Roman");
  EXPECT_EQ(std::memcmp(&record, &expected, sizeof record), 0);
  EXPECT_EQ(record.lfItalic, 0);
  EXPECT_EQ(record.lfWeight, 0);
  EXPECT_EQ(record.lfCharSet, 0);
}

struct FontFileCase {
  std::int32_t capacity;
  bool copies;
};

class SampleFontFile : public ::testing::TestWithParam<FontFileCase> {};

TEST_P(SampleFontFile, CopiesOnlyIntoABufferLargeEnough) {
  wchar_t buffer[16];
  std::wmemset(buffer, L'#', 16);
  EXPECT_EQ(Book().GetSampleFontFile(buffer, GetParam().capacity), 12);
  if (GetParam().copies) {
    EXPECT_EQ(std::wmemcmp(buffer, L"timesbi.ttf", 12), 0);  // with its terminator
    EXPECT_EQ(buffer[12], L'#');
  } else {
    for (wchar_t unit : buffer)
      EXPECT_EQ(unit, L'#');
  }
}

INSTANTIATE_TEST_SUITE_P(Capacities, SampleFontFile,
                         ::testing::Values(FontFileCase{12, true}, FontFileCase{16, true},
                                           FontFileCase{11, false}, FontFileCase{0, false},
                                           FontFileCase{-1, false},
                                           FontFileCase{INT32_MIN, false}));

TEST(SampleFontFile, NullBufferIsAllowedWhenTooSmall) {
  EXPECT_EQ(Book().GetSampleFontFile(nullptr, 0), 12);
  EXPECT_EQ(Book().GetSampleFontFile(nullptr, -1), 12);
}

}  // namespace
}  // namespace resources
