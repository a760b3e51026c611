// The font records and the font file name, through the loaded module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "host/module.h"

namespace {

using host::Module;

using FillFunction = void(__cdecl*)(LOGFONTW*);

struct FontCase {
  const char* name;
  FillFunction host::TutorLang::*fill;
  LONG height;
  LONG weight;
  BYTE italic;
  BYTE charSet;
  BYTE pitchAndFamily;
  const wchar_t* face;
};

// The record the host must get, built field by field from zeros.
LOGFONTW ExpectedRecord(const FontCase& font) {
  LOGFONTW record;
  std::memset(&record, 0, sizeof record);
  record.lfHeight = font.height;
  record.lfWeight = font.weight;
  record.lfItalic = font.italic;
  record.lfCharSet = font.charSet;
  record.lfPitchAndFamily = font.pitchAndFamily;
  std::wcscpy(record.lfFaceName, font.face);
  return record;
}

std::vector<unsigned> Bytes(const LOGFONTW& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  return std::vector<unsigned>(bytes, bytes + sizeof record);
}

class FontRecord : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontRecord, FillsEveryByteOfARecordThatHeldOnes) {
  static_assert(sizeof(LOGFONTW) == 92);
  LOGFONTW record;
  std::memset(&record, 0xFF, sizeof record);
  (Module().*GetParam().fill)(&record);
  EXPECT_THAT(Bytes(record), ::testing::ElementsAreArray(Bytes(ExpectedRecord(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontRecord,
                         ::testing::Values(FontCase{"General", &host::TutorLang::SetLogFont, 25, 0,
                                                    1, 0, 32, L"Times New Roman"},
                                           FontCase{"Formula", &host::TutorLang::SetFormulaLogFont,
                                                    -25, 400, 1, 0, 32, L"Times New Roman"},
                                           FontCase{"Comments", &host::TutorLang::SetCommLogFont,
                                                    -16, 400, 0, 204, 0, L"Arial"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The three names of the font file function, with buffers of every size
// around the 12 characters needed.
struct FileCase {
  std::int32_t size;
  bool copies;
};

class FontFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(FontFile, CopiesOnlyIntoALargeEnoughBufferAndAlwaysTellsTwelve) {
  using Function = std::int32_t(__cdecl*)(wchar_t*, std::int32_t);
  const Function names[] = {Module().GetFontFile, Module().GetFormulaFontFile,
                            Module().GetCommentsFontFile};
  const wchar_t untouched = 0xA5A5;
  const std::wstring name = std::wstring(L"timesbi.ttf") + L'\0';

  for (Function function : names) {
    std::wstring buffer(20, untouched);
    EXPECT_EQ(function(buffer.data(), GetParam().size), 12);
    std::wstring expected(20, untouched);
    if (GetParam().copies)
      expected.replace(0, name.size(), name);
    EXPECT_EQ(buffer, expected);
    if (!GetParam().copies) {
      EXPECT_EQ(function(nullptr, GetParam().size), 12);  // a null buffer is never written
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFile,
                         ::testing::Values(FileCase{12, true}, FileCase{13, true},
                                           FileCase{11, false}, FileCase{0, false},
                                           FileCase{-1, false}),
                         [](const auto& info) {
                           const std::int32_t size = info.param.size;
                           return size < 0 ? "SizeMinus" + std::to_string(-size)
                                           : "Size" + std::to_string(size);
                         });

}  // namespace
