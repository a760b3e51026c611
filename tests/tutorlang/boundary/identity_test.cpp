// Language identity and the export table, through the loaded module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/module.h"

namespace {

using host::Module;

TEST(Identity, LanguageAndSeparatorBeforeAndAfterOtherCalls) {
  auto& module = Module();
  EXPECT_EQ(module.GetLangID(), 1034);
  EXPECT_EQ(module.GetFloatDelimiter(), L',');

  LOGFONTW record;
  module.SetLogFont(&record);
  wchar_t name[12];
  module.GetFontFile(name, 12);

  EXPECT_EQ(module.GetLangID(), 0x040A);
  EXPECT_EQ(module.GetFloatDelimiter(), 44);
}

TEST(Identity, EverySixteenNamesBindAndAliasesShareOneEntry) {
  const host::Library& library = Module().library;
  const char* names[] = {
      "GetCommentsFontFile", "GetFloatDelimiter", "GetFontFile",   "GetFormulaFontFile",
      "GetLangID",           "OrderAxis",         "OrderComments", "OrderCommentsArray",
      "OrderFormula",        "OrderGraph2D",      "OrderTable",    "PrepareSound",
      "SetCommLogFont",      "SetFormulaLogFont", "SetLogFont",    "Sound"};
  for (const char* name : names)
    EXPECT_NE(library.Export(name), nullptr) << name;

  EXPECT_EQ(library.Export("GetFontFile"), library.Export("GetFormulaFontFile"));
  EXPECT_EQ(library.Export("GetFontFile"), library.Export("GetCommentsFontFile"));
  EXPECT_EQ(library.Export("OrderComments"), library.Export("OrderAxis"));
  EXPECT_NE(library.Export("GetFontFile"), library.Export("GetLangID"));
}

TEST(Identity, ExportsBindByOrdinalInAlphabeticalOrder) {
  const host::Library& library = Module().library;
  EXPECT_EQ(GetProcAddress(library.handle(), MAKEINTRESOURCEA(1)),
            library.Export("GetCommentsFontFile"));
  EXPECT_EQ(GetProcAddress(library.handle(), MAKEINTRESOURCEA(5)), library.Export("GetLangID"));
  EXPECT_EQ(GetProcAddress(library.handle(), MAKEINTRESOURCEA(16)), library.Export("Sound"));
}

}  // namespace
