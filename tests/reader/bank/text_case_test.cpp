// Letter case as Windows maps it: the same table of cases in every build
// (the Windows builds ask Windows, the native build maps from the reader's
// table), and in the Windows builds the table compared with Windows's
// answer for every code unit of the Basic Multilingual Plane.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reader/bank/case_pairs.h"
#include "reader/bank/text_case.h"
#include "reader/text/text.h"

namespace {

struct CaseCase {
  std::u16string text, upper, lower;
};

class LetterCase : public testing::TestWithParam<CaseCase> {};

TEST_P(LetterCase, IsWindowsCase) {
  EXPECT_EQ(speak::UpperCase(GetParam().text), GetParam().upper) << speak::Utf8(GetParam().text);
  EXPECT_EQ(speak::LowerCase(GetParam().text), GetParam().lower) << speak::Utf8(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    TextCase, LetterCase,
    testing::Values(CaseCase{u"", u"", u""},
                    // clip names: the folder, the letter and the suffix change together
                    CaseCase{u"Bukvi\\x_b", u"BUKVI\\X_B", u"bukvi\\x_b"},
                    CaseCase{u"M_MN_O\\00n_1", u"M_MN_O\\00N_1", u"m_mn_o\\00n_1"},
                    // the script's named letters: Spanish, Greek, y with diaeresis
                    CaseCase{u"ñÑáÁéÉíÍóÓúÚüÜçÇ", u"ÑÑÁÁÉÉÍÍÓÓÚÚÜÜÇÇ", u"ññááééííóóúúüüçç"},
                    CaseCase{u"αΑγΓωΩσΣ", u"ΑΑΓΓΩΩΣΣ", u"ααγγωωσσ"}, CaseCase{u"ÿŸ", u"ŸŸ", u"ÿÿ"},
                    // a one-way mapping keeps its case: final sigma, micro sign, dotless
                    // i, dotted capital I, long s, sharp s both ways, the title-case
                    // digraph, the Ohm, Kelvin and Angstrom signs, the theta symbols
                    CaseCase{u"ςµıİſßẞǅ\u2126\u212A\u212Bϴϑ", u"ςµıİſßẞǅ\u2126\u212A\u212Bϴϑ",
                             u"ςµıİſßẞǅ\u2126\u212A\u212Bϴϑ"},
                    CaseCase{u"ǄǅǆΣς", u"ǄǅǄΣς", u"ǆǅǆσς"},
                    // letters of other scripts that a formula may hold
                    CaseCase{u"ЯяЁёԱաᾀᾈⒶⓐＡａ", u"ЯЯЁЁԱԱᾈᾈⒶⒶＡＡ", u"яяёёաաᾀᾀⓐⓐａａ"},
                    // digits, signs and letters without case
                    CaseCase{u"0,5+∞≤中ـ", u"0,5+∞≤中ـ", u"0,5+∞≤中ـ"}));

#if defined(_WIN32)
std::string Hex(char32_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
  return text;
}

// The table that the native build maps from is Windows's own answer, both
// ways, for every code unit.
TEST(TextCase, TheNativeTableIsWindowsCaseForEveryCodeUnit) {
  std::vector<std::string> differing;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const std::u16string unit(1, static_cast<char16_t>(c));
    const char16_t upper = speak::UpperCase(unit).at(0);
    const char16_t lower = speak::LowerCase(unit).at(0);
    if (upper != speak::CapitalOf(unit[0]) || lower != speak::SmallOf(unit[0]))
      differing.push_back(Hex(c) + ": Windows " + Hex(upper) + " " + Hex(lower) + ", table " +
                          Hex(speak::CapitalOf(unit[0])) + " " + Hex(speak::SmallOf(unit[0])));
  }
  EXPECT_THAT(differing, testing::IsEmpty());
}
#endif

}  // namespace
