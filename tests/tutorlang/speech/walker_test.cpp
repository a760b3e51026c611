// The speech walker through the loaded module: single characters, digit
// runs, brackets, wrappers, letter applications and the kinds that stay
// silent. Every case lists every slot that must speak; any other measured
// slot or changed field fails it.
#include <string>
#include <vector>

#include "tests/tutorlang/module_checks.h"

namespace {

using checks::ModuleTest;
using checks::Spoken;
using host::Object;
using host::SlotName;

using WalkerTest = ModuleTest;

TEST_F(WalkerTest, EverySignHasItsClipEveryOtherCharacterItsLetterClipAndTheBangIsSilent) {
  struct Character {
    char16_t glyph;
    std::u16string clip;  // empty: silent
  };
  const std::vector<Character> characters = {
      {u'=', u"Znaki\\equal"},
      {u'>', u"Znaki\\bol"},
      {u'<', u"Znaki\\men"},
      {u'\u2260', u"Znaki\\nr"},
      {u'\u2265', u"Znaki\\bolr"},
      {u'\u2264', u"Znaki\\menr"},
      {u'+', u"Znaki\\pl"},
      {u'-', u"Znaki\\mi"},
      {u'*', u"Znaki\\mu"},
      {u':', u"Znaki\\di"},
      {u'(', u"Znaki\\skobk1"},
      {u')', u"Znaki\\skobk3"},
      {u'!', u""},
      {u',', u"Bukvi\\,_b"},  // a separator that follows no digit
      {u'x', u"Bukvi\\x_b"},
      {u'A', u"Bukvi\\A_b"},
      {u'\u00E9', u"Bukvi\\\u00E9_b"},
      {u'\u03B1', u"Bukvi\\\u03B1_b"},
      {u'\u2212', u"Bukvi\\\u2212_b"},  // the minus sign is not the hyphen-minus
      {u'.', u"Bukvi\\._b"},
      {u'/', u"Bukvi\\/_b"},
      {u'\\', u"Bukvi\\\\_b"},
      {u' ', u"Bukvi\\ _b"},
      {u'!', u""},
      // Only "0" to "9" are digits: other digits of the platform are letters.
      {u'\u0663', u"Bukvi\\\u0663_b"},
      {u'\uFF15', u"Bukvi\\\uFF15_b"},
      {u'\u00B2', u"Bukvi\\\u00B2_b"},
  };
  std::vector<Object*> glyphs;
  std::vector<Spoken> expected;
  for (const Character& character : characters) {
    glyphs.push_back(&tree.Glyph(character.glyph));
    if (!character.clip.empty())
      expected.push_back({glyphs.back(), character.clip});
  }
  ExpectSpeech(tree.Row(glyphs), expected);
}

// A row of glyphs, each with its read mode, and what each glyph must speak
// (by position in the row); the other glyphs stay silent.
struct GlyphSpec {
  char16_t character;
  std::int32_t readMode = 0;
};
struct RunCase {
  std::string name;
  std::vector<GlyphSpec> glyphs;
  std::vector<std::pair<std::size_t, std::u16string>> spoken;
};

class DigitRuns : public ModuleTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(DigitRuns, SpeakOnTheirLastGlyph) {
  std::vector<Object*> glyphs;
  for (const GlyphSpec& glyph : GetParam().glyphs) {
    glyphs.push_back(&tree.Glyph(glyph.character, glyph.readMode));
  }
  std::vector<Spoken> expected;
  for (const auto& [position, text] : GetParam().spoken)
    expected.push_back({glyphs[position], text});
  ExpectSpeech(tree.Row(glyphs), expected);
}

std::vector<GlyphSpec> Plain(const std::u16string& characters) {
  std::vector<GlyphSpec> glyphs;
  for (char16_t character : characters)
    glyphs.push_back({character});
  return glyphs;
}

INSTANTIATE_TEST_SUITE_P(
    Walker, DigitRuns,
    ::testing::Values(
        RunCase{"TwelveThenPlus", Plain(u"12+"), {{1, u"M_MN_C\\012_p"}, {2, u"Znaki\\pl"}}},
        RunCase{"Decimal", Plain(u"3,5"), {{2, u"M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\005_p"}}},
        RunCase{"EndsInItsSeparator",
                Plain(u"5,x"),
                {{1, u"M_MN_C\\005_p,M_P_GN\\celoe"}, {2, u"Bukvi\\x_b"}}},
        RunCase{"SeparatorBeforeTheFirstDigit",
                Plain(u",5"),
                {{0, u"Bukvi\\,_b"}, {1, u"M_MN_C\\005_p"}}},
        RunCase{"ThousandsAndTwoRunsAroundASign",
                Plain(u"1234=0,50"),
                {{3, u"M_MN_C\\001_p,M_GN_P\\2_p,M_MN_C\\200_b,M_MN_C\\030_b,M_MN_C\\004_p"},
                 {4, u"Znaki\\equal"},
                 {8, u"M_MN_C\\000_b,M_P_GN\\celoe,M_MN_C\\005_p"}}},
        RunCase{"LeadingZeros", Plain(u"007"), {{2, u"M_MN_C\\007_p"}}},
        RunCase{"FourZeros", Plain(u"0000"), {{3, u"M_MN_C\\000_b"}}},
        RunCase{"BangEndsARun", Plain(u"0!5"), {{0, u"M_MN_C\\000_b"}, {2, u"M_MN_C\\005_p"}}},
        RunCase{"OtherPlatformDigitEndsARun",
                Plain(u"1\u0663"),
                {{0, u"M_MN_C\\001_p"}, {1, u"Bukvi\\\u0663_b"}}},
        RunCase{"ListModeOnTheLastGlyph",
                {{u'1'}, {u','}, {u'5', 2}},
                {{2, u"M_MN_C\\001_p,M_MN_C\\005_p,"}}},
        RunCase{"ListModeOnOtherGlyphsOnly",
                {{u'1', 2}, {u',', 2}, {u'5'}},
                {{2, u"M_MN_C\\001_p,M_P_GN\\celoe,M_MN_C\\005_p"}}},
        RunCase{"ListModeOnALastSeparator",
                {{u'1'}, {u',', 2}, {u'x'}},
                {{1, u"M_MN_C\\001_p,"}, {2, u"Bukvi\\x_b"}}}),
    [](const auto& info) { return info.param.name; });

// An empty row's items pointer is never followed: it holds the host's
// canary here, which is no address.
TEST_F(WalkerTest, EmptyRowSpeaksNothing) {
  Object& row = tree.Raw(host::Kind::Row, "row without items");
  row.SetInt(host::offsets::kRowItemCount, 0);
  ExpectSpeech(row, {});
  Object& inner = tree.Raw(host::Kind::Row, "inner row without items");
  inner.SetInt(host::offsets::kRowItemCount, 0);
  Object& bracket = tree.Bracket(inner);
  ExpectSpeech(tree.Row({&bracket}), {{&bracket, u"Znaki\\skobk1", SlotName::Open},
                                      {&bracket, u"Znaki\\skobk3", SlotName::Close}});
}

TEST_F(WalkerTest, BracketSpeaksItsOpeningAndClosingSlotsAndWalksItsContent) {
  Object& y = tree.Glyph(u'y');
  Object& inner = tree.Bracket(tree.Row({&y}));
  Object& x = tree.Glyph(u'x');
  Object& plus = tree.Glyph(u'+');
  Object& one = tree.Glyph(u'1');
  Object& outer = tree.Bracket(tree.Row({&x, &plus, &one, &inner}));
  // The bracket's own slot is never measured: ExpectSpeech would list it.
  ExpectSpeech(tree.Row({&outer}), {{&outer, u"Znaki\\skobk1", SlotName::Open},
                                    {&outer, u"Znaki\\skobk3", SlotName::Close},
                                    {&x, u"Bukvi\\x_b"},
                                    {&plus, u"Znaki\\pl"},
                                    {&one, u"M_MN_C\\001_p"},
                                    {&inner, u"Znaki\\skobk1", SlotName::Open},
                                    {&inner, u"Znaki\\skobk3", SlotName::Close},
                                    {&y, u"Bukvi\\y_b"}});
}

TEST_F(WalkerTest, ContainerAndRowListAreSilentAndTheirRowsAreWalked) {
  Object& a = tree.Glyph(u'a');
  Object& b = tree.Glyph(u'b');
  Object& two = tree.Glyph(u'2');
  Object& container = tree.Container(tree.Row({&a}));
  Object& list = tree.RowList({&tree.Row({&b}), &tree.Row({}), &tree.Row({&two})});
  ExpectSpeech(tree.Row({&container, &list}),
               {{&a, u"Bukvi\\a_b"}, {&b, u"Bukvi\\b_b"}, {&two, u"M_MN_C\\002_p"}});
}

TEST_F(WalkerTest, AStructureBetweenDigitsEndsTheRun) {
  Object& one = tree.Glyph(u'1');
  Object& two = tree.Glyph(u'2');
  ExpectSpeech(tree.Row({&one, &tree.Container(tree.Row({})), &two}),
               {{&one, u"M_MN_C\\001_p"}, {&two, u"M_MN_C\\002_p"}});
}

// An argument object answers to both views: speech walks its items (64, 68),
// the ordering numbers its content at 156, which speech must not touch. Its
// kind is one that no dispatcher knows, so it is used without being asked.
Object& Argument(host::Tree& tree, Object& speechView) {
  Object& argument = tree.Raw(1000, "argument");
  tree.SetItems(argument, {&speechView});
  argument.SetPointer(host::offsets::kBracketContent, tree.GlyphRow(u"z").address());
  return argument;
}

TEST_F(WalkerTest, ApplicationSpeaksItsLetterWithOfAndWalksTheArgumentAsARow) {
  Object& f = tree.Glyph(u'f');
  Object& x = tree.Glyph(u'x');
  Object& application = tree.Application(f, Argument(tree, x));
  ExpectSpeech(tree.Row({&application}), {{&f, u"Bukvi\\f_b,Znaki\\ot"}, {&x, u"Bukvi\\x_b"}});
}

TEST_F(WalkerTest, LettersOfApplicationsIgnoreTheSignTableAndTheirOwnKind) {
  Object& plus = tree.Glyph(u'+');
  Object& equals = tree.Glyph(u'=');
  Object& g = tree.Raw(1000, "letter of another kind");
  g.SetWord16(host::offsets::kGlyph, u'g');
  Object& seven = tree.Glyph(u'7');
  Object& primes = tree.GlyphRow(u"'");
  Object& first = tree.Application(plus, tree.Row({}));
  Object& second = tree.PrimedApplication(equals, primes, tree.Row({}));
  Object& third = tree.Application(g, tree.Row({}));
  Object& fourth = tree.Application(seven, tree.Row({}));
  ExpectSpeech(tree.Row({&first, &second, &third, &fourth}), {{&plus, u"Bukvi\\+_b,Znaki\\ot"},
                                                              {&equals, u"Bukvi\\=_b"},
                                                              {&primes, u"Znaki\\strih,Znaki\\ot"},
                                                              {&g, u"Bukvi\\g_b,Znaki\\ot"},
                                                              {&seven, u"Bukvi\\7_b,Znaki\\ot"}});
}

struct PrimesCase {
  std::u16string marks;
  std::u16string clip;
};

class PrimedApplications : public ModuleTest, public ::testing::WithParamInterface<PrimesCase> {};

TEST_P(PrimedApplications, SpeakTheLetterThenThePrimesOnTheirRowAndWalkTheArgument) {
  Object& f = tree.Glyph(u'f');
  Object& primes = tree.GlyphRow(GetParam().marks);  // the marks themselves stay silent
  Object& x = tree.Glyph(u'x');
  Object& primed = tree.PrimedApplication(f, primes, Argument(tree, x));
  ExpectSpeech(tree.Row({&primed}),
               {{&f, u"Bukvi\\f_b"}, {&primes, GetParam().clip}, {&x, u"Bukvi\\x_b"}});
}

INSTANTIATE_TEST_SUITE_P(Walker, PrimedApplications,
                         ::testing::Values(PrimesCase{u"", u"Znaki\\strih2,Znaki\\ot"},
                                           PrimesCase{u"'", u"Znaki\\strih,Znaki\\ot"},
                                           PrimesCase{u"''", u"Znaki\\strih2,Znaki\\ot"},
                                           PrimesCase{u"'''", u"Znaki\\strih2,Znaki\\ot"}),
                         [](const auto& info) { return "Primes" + std::to_string(info.index); });

// The primes row is only counted: its items pointer (the host's canary
// here, which is no address) is never followed.
TEST_F(WalkerTest, PrimesAreCountedWithoutReadingTheirItems) {
  Object& f = tree.Glyph(u'f');
  Object& primes = tree.Raw(1000, "counted primes");
  primes.SetInt(host::offsets::kRowItemCount, 1);
  Object& primed = tree.PrimedApplication(f, primes, tree.Row({}));
  ExpectSpeech(tree.Row({&primed}), {{&f, u"Bukvi\\f_b"}, {&primes, u"Znaki\\strih,Znaki\\ot"}});
}

// Kinds without a speech handler: whatever operand fields they could have
// point at speakable rows, and nothing below them is visited. The walk goes
// on after them.
class SilentKinds : public ModuleTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(SilentKinds, SpeakNothingAndVisitNoOperand) {
  Object& node = tree.Raw(GetParam());
  tree.SetItems(node, {&tree.Glyph(u'a')});
  for (std::size_t offset : {std::size_t{60}, std::size_t{152}, std::size_t{156}}) {
    node.SetPointer(offset, tree.GlyphRow(u"b").address());
  }
  Object& after = tree.Glyph(u'y');
  ExpectSpeech(tree.Row({&node, &after}), {{&after, u"Bukvi\\y_b"}});
}

std::vector<std::int32_t> SilentKindCodes() {
  std::vector<std::int32_t> codes = {4, 6, 9, 11, 12};
  for (std::int32_t code = 15; code <= 46; ++code)
    codes.push_back(code);
  codes.insert(codes.end(), {1000, -1, -2147483647 - 1});
  return codes;
}

INSTANTIATE_TEST_SUITE_P(Walker, SilentKinds, ::testing::ValuesIn(SilentKindCodes()),
                         [](const auto& info) {
                           const std::int32_t code = info.param;
                           return code < 0 ? "Negative" + std::to_string(info.index)
                                           : "Kind" + std::to_string(code);
                         });

}  // namespace
