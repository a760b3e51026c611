// Both modules' "MAINMENU": found under the exact language, a standard (not
// extended) template, and item for item the menu that the host shows, read
// both from the raw template and through the platform's menu API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/resources/menu_listing.h"
#include "tests/resources/module_resources.h"

namespace resources {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const MenuListing kSolverMenu = {
    L"Sample >",
    L"  40010 New",
    L"  42058 Send To Editor",
    L"  42018 Send To Word...",
    L"  ---",
    L"  42046 Calculator...",
    L"  40126 Choose sample...",
    L"  42020 Make similar sample",
    L"  ---",
    L"  40090 Print...",
    L"  ---",
    L"  40012 Exit",
    L"Edit >",
    L"  40040 Undo",
    L"  ---",
    L"  40041 Cut",
    L"  40042 Copy",
    L"  40043 Paste",
    L"  40044 Delete",
    L"  ---",
    L"  40045 Select all",
    L"Action >",
    L"  40050 Solve",
    L"  40051 Stop Solving",
    L"  ---",
    L"  40133 Play",
    L"  40134 Stop",
    L"  40135 Pause",
    L"  40136 Next step",
    L"Problem type >",
    L"  40052 Auto [checked]",
    L"  40061 Expand [checked]",
    L"  40054 Factor [checked]",
    L"  40056 FactorAll [checked]",
    L"  40055 Simplify [checked]",
    L"  40057 Simplify Arithmetic with Radicals [checked]",
    L"  40053 Equation [checked]",
    L"  40058 Inequation [checked]",
    L"  40063 Derivation [checked]",
    L"  40059 Graph2D [checked]",
    L"  40060 Graph2D Quick [checked]",
    L"  40062 Complex Numbers [checked]",
    L"  40064 Matrix And Determinants [checked]",
    L"  40065 The constraints on the range of variables [checked]",
    L"  Trig >",
    L"    40067 Trig Triangle",
    L"    40068 Trig Count Func",
    L"Network >",
    L"  40119 Connect",
    L"  40120 Disconnect",
    L"Options >",
    L"  40083 Formula Font...",
    L"  40084 Comments Font...",
    L"  ---",
    L"  40088 Text Comments",
    L"  40089 Sound Comments",
    L"  Solve playing mode >",
    L"    40008 Normal",
    L"    40005 Step-by-step",
    L"    40009 Show all at once",
    L"    ---",
    L"    42022 Expand All Comments",
    L"  40002 Speed Control...",
    L"  40003 Graph Options...",
    L"  42019 Solve Options...",
    L"  42044 Calculator Options...",
    L"Window >",
    L"  57650 Cascade",
    L"Help >",
    L"  40085 Topics",
    L"  ---",
    L"  40001 About",
};

const MenuListing kSampleBookMenu = {
    L"&File >",
    L"  New >",
    L"    32792 Collection",
    L"    32791 Book",
    L"    Sample >",
    L"      35861 Insert",
    L"      35862 Add In Tail",
    L"  32776 &Open...\tCtrl+O",
    L"  32777 &Save\tCtrl+S",
    L"  32778 Save &As...",
    L"  ---",
    L"  35888 Print Book...",
    L"  ---",
    L"  32786 E&xit",
    L"Edit >",
    L"  35873 Undo",
    L"  ---",
    L"  Edit Book >",
    L"    32779 Rename...",
    L"    33830 Delete",
    L"  Edit Samples >",
    L"    32782 Cut",
    L"    32783 Copy",
    L"    Paste >",
    L"      35866 Insert",
    L"      35867 Add in tail",
    L"    32793 Delete",
    L"    ---",
    L"    33831 Change Sample...",
    L"  ---",
    L"  33833 Select All",
    L"  ---",
    L"  35890 Find Sample...",
    L"Tools >",
    L"  32781 Group Manager",
    L"  32796 Choose for solving",
    L"  Test work >",
    L"    35874 Create test work",
    L"    35889 Delete Test Work...",
    L"    35876 Generate versions...",
    L"Options >",
    L"  35868 Book font...",
    L"  35870 Selected samples font...",
    L"  35891 Date/Time [checked]",
    L"&Help >",
    L"  33840 Topic",
    L"  ---",
    L"  32795 About",
};

struct MenuCase {
  const char* module;
  HMODULE (*handle)();
  WORD language;
  const MenuListing* expected;
};

const MenuCase kMenus[] = {
    {"tutorlang", TutorLang, kNeutral, &kSolverMenu},
    {"booklang", BookLang, kEnglishUs, &kSampleBookMenu},
};

class MainMenu : public ::testing::TestWithParam<MenuCase> {
 protected:
  HMODULE module() const { return GetParam().handle(); }
  Bytes Template() const {
    return ResourceBytes(module(), MAKEINTRESOURCEW(4), L"MAINMENU", GetParam().language);
  }
};

TEST_P(MainMenu, IsThereUnderItsNameInExactlyOneLanguage) {
  EXPECT_THAT(NamesOf(module(), MAKEINTRESOURCEW(4)), ElementsAre(L"MAINMENU"));
  EXPECT_THAT(LanguagesOf(module(), MAKEINTRESOURCEW(4), L"MAINMENU"),
              ElementsAre(GetParam().language));
}

TEST_P(MainMenu, RawTemplateIsTheStandardFormWithEveryItem) {
  const Bytes bytes = Template();
  ASSERT_GE(bytes.size(), 4u);
  // versionNumber 0 and offset 0: the standard template (the extended one
  // starts with 1 and 4).
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 0);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 0);
  EXPECT_THAT(ListMenuTemplate(bytes), ElementsAreArray(*GetParam().expected));
}

TEST_P(MainMenu, MenuApiShowsEveryItemAsTheHostSeesIt) {
  HMENU menu = LoadMenuW(module(), L"MAINMENU");
  ASSERT_NE(menu, nullptr);
  EXPECT_THAT(ListLoadedMenu(menu), ElementsAreArray(*GetParam().expected));
  DestroyMenu(menu);
}

TEST_P(MainMenu, LoadedFromTheExactTemplateTheSameMenuComesOut) {
  const Bytes bytes = Template();
  ASSERT_FALSE(bytes.empty());
  HMENU menu = LoadMenuIndirectW(bytes.data());
  ASSERT_NE(menu, nullptr);
  EXPECT_THAT(ListLoadedMenu(menu), ElementsAreArray(*GetParam().expected));
  DestroyMenu(menu);
}

INSTANTIATE_TEST_SUITE_P(BothModules, MainMenu, ::testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.module); });

// Command identifiers out of a listing: the number that starts a command line.
std::multiset<unsigned> CommandIds(const MenuListing& listing) {
  std::multiset<unsigned> ids;
  for (const std::wstring& line : listing) {
    const std::size_t start = line.find_first_not_of(L' ');
    if (start != std::wstring::npos && iswdigit(line[start]))
      ids.insert(std::stoul(line.substr(start)));
  }
  return ids;
}

TEST(SolverMenu, EightPopupsInOrderAndEveryCommandOnce) {
  HMENU menu = LoadMenuW(TutorLang(), L"MAINMENU");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 8);
  const wchar_t* popups[] = {L"Sample",  L"Edit",    L"Action", L"Problem type",
                             L"Network", L"Options", L"Window", L"Help"};
  for (int i = 0; i < 8; ++i) {
    wchar_t text[32] = {};
    GetMenuStringW(menu, i, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, popups[i]);
    EXPECT_NE(GetSubMenu(menu, i), nullptr) << i;
  }
  const std::multiset<unsigned> ids = CommandIds(ListLoadedMenu(menu));
  for (unsigned id : ids)
    EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_EQ(ids.size(), 53u);
  DestroyMenu(menu);
}

TEST(SampleBookMenu, OnlyDateTimeIsCheckedAndNothingIsGrey) {
  HMENU menu = LoadMenuW(BookLang(), L"MAINMENU");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuState(menu, 35891, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  const std::multiset<unsigned> ids = CommandIds(ListLoadedMenu(menu));
  for (unsigned id : ids) {
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    EXPECT_EQ(state & MF_CHECKED, id == 35891 ? static_cast<UINT>(MF_CHECKED) : 0u) << id;
    EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED), 0u) << id;
  }
  DestroyMenu(menu);
}

}  // namespace
}  // namespace resources
