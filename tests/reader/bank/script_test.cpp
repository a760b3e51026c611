// The recording script against the module: every clip name the module can
// produce has words, and every line of the script speaks a clip the module
// can produce; the script's engine on scripts of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "reader/bank/inventory.h"
#include "reader/bank/recording_bank.h"
#include "reader/bank/script.h"
#include "reader/bank/script_listing.h"
#include "reader/module/speech.h"
#include "reader/syntax/element.h"
#include "reader/syntax/glyph_table.h"
#include "reader/text/text.h"
#include "tests/reader/module/module_under_test.h"

namespace {

using speak::ClipWords;
using speak::RecordingScript;
using testing::HasSubstr;
using testing::Not;

std::vector<std::u16string> SpokenLists(const speak::ModuleCalls& module,
                                        const speak::Element& formula) {
  const speak::Speech speech = speak::SpeakFormula(module, formula);
  EXPECT_THAT(speech.problems, testing::IsEmpty());
  std::vector<std::u16string> lists;
  for (const speak::ReadPart* part : speak::SpokenParts(speech.reading))
    lists.push_back(part->speech->list);
  return lists;
}

// The letters of the test: Latin with the Spanish accented letters, Greek.
constexpr char16_t kWideLetters[] = u"a-zA-Zñáéíóúüα-ωΑ-ΡΣ-Ω";

// What the module produces for the inventory's probes with a wide letter
// set and every magnitude the reader probes, and for numbers of 42 groups
// (the last magnitude with words, beyond the probes) and 43 groups (the
// first beyond the words) that end with their magnitude or go on after it.
std::vector<std::u16string> ProducedNames(const speak::ModuleCalls& module) {
  speak::InventoryOptions options;
  std::string error;
  EXPECT_TRUE(speak::ParseLetterSet(kWideLetters, options.letters, error)) << error;
  options.magnitudes = speak::kMaxMagnitudes;
  speak::ClipInventory inventory = speak::CollectInventory(
      options, [&module](const speak::Element& probe) { return SpokenLists(module, probe); });
  for (std::size_t groups : {42, 43}) {
    const std::u16string huge = u"1" + std::u16string((groups - 1) * 3, u'0');
    for (const std::u16string& digits : {huge, huge.substr(0, huge.size() - 1) + u"1"}) {
      for (const std::u16string& list : SpokenLists(module, speak::GlyphRowOf(digits)))
        speak::AddClipNames(list, inventory);
    }
  }
  std::vector<std::u16string> names;
  for (const auto& entry : inventory)
    names.insert(names.end(), entry.second.begin(), entry.second.end());
  return names;
}

class ScriptAndModule : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = &speak_test::ModuleUnderTest();
    names_ = new std::vector<std::u16string>(ProducedNames(*module_));
  }
  static void TearDownTestSuite() { delete names_; }
  static const speak::ModuleCalls* module_;
  static std::vector<std::u16string>* names_;
};
const speak::ModuleCalls* ScriptAndModule::module_ = nullptr;
std::vector<std::u16string>* ScriptAndModule::names_ = nullptr;

TEST_F(ScriptAndModule, EveryClipTheModuleProducesHasNamedWords) {
  const RecordingScript& script = RecordingScript::Spanish();
  ASSERT_GT(names_->size(), 300u);
  for (const std::u16string& name : *names_) {
    const std::optional<ClipWords> words = script.WordsOf(name);
    ASSERT_TRUE(words.has_value()) << speak::Utf8(name);
    EXPECT_FALSE(words->words.empty()) << speak::Utf8(name);
    EXPECT_FALSE(words->unnamed) << speak::Utf8(name) << " has no name in the script";
    EXPECT_EQ(words->words.find(u'{'), std::u16string::npos) << speak::Utf8(words->words);
  }
}

// The MathML reading refuses a glyph without words: every one it takes,
// | / ? and the quotation mark too (which the inventory leaves out), is
// said with words of the script's own.
TEST_F(ScriptAndModule, EveryGlyphTheMathmlReadingTakesHasNamedWords) {
  const RecordingScript& script = RecordingScript::Spanish();
  std::size_t spoken = 0;
  for (std::u16string_view characters :
       {speak::kSpokenSigns, speak::kSpokenLetters, speak::kSpokenSymbols}) {
    for (const char16_t glyph : characters) {
      for (const std::u16string& list : SpokenLists(*module_, speak::GlyphRowOf({&glyph, 1}))) {
        for (const std::u16string& clip : speak::ClipNames(list)) {
          const std::optional<ClipWords> words = script.WordsOf(clip);
          ASSERT_TRUE(words.has_value()) << speak::Utf8(clip);
          EXPECT_FALSE(words->unnamed) << speak::Utf8(clip) << " has no name in the script";
          ++spoken;
        }
      }
    }
  }
  EXPECT_GT(spoken, 100u);  // the table reached the module
}

// The glyphs that the LaTeX-like syntax writes by command, by negation and
// by style, and the letters and digits that styled characters stand for,
// have words: their commands never make a glyph that no recording says.
TEST(GlyphsWritten, EveryCommandAndStyledCharacterHasWords) {
  for (const auto& command : speak::kGlyphCommands)
    EXPECT_TRUE(speak::HasWords(command.glyph)) << speak::Utf8(command.name);
  for (const auto& command : speak::kSignCommands)
    EXPECT_TRUE(speak::HasWords(command.glyph)) << speak::Utf8(command.name);
  for (const auto& negation : speak::kNegations)
    EXPECT_TRUE(speak::HasWords(negation.negated)) << speak::Utf8(std::u16string(1, negation.sign));
  for (const auto& set : speak::kDoubleStruck)
    EXPECT_TRUE(speak::HasWords(set.set)) << speak::Utf8(std::u16string(1, set.letter));
  for (const auto& superscript : speak::kSuperscripts)
    EXPECT_TRUE(speak::HasWords(superscript.plain));
  std::size_t styled = 0;
  for (char32_t c = 0x1D400; c <= 0x1D7FF; ++c) {
    if (const char16_t letter = speak::StyledCharacter(c)) {
      EXPECT_TRUE(speak::HasWords(speak::HostSign(letter))) << std::hex << c;
      ++styled;
    }
  }
  // 13 styles of 52 Latin letters less their 24 holes, the dotless i and j,
  // 5 styles of 58 Greek characters, 5 of 10 digits
  EXPECT_EQ(styled, 13u * 52 - 24 + 2 + 5 * 58 + 5 * 10);
}

TEST_F(ScriptAndModule, EveryLineOfTheScriptSpeaksAClipTheModuleProduces) {
  const RecordingScript& script = RecordingScript::Spanish();
  const std::set<std::u16string> produced(names_->begin(), names_->end());
  // The new clips of the proposed bank are the extended module's alone,
  // which no longer says some of the standard ones (unavos: tres entre uno).
  for (const speak::ScriptLine& line : script.clips()) {
    if (speak_test::kProposedBankUnderTest && !line.proposed)
      continue;
    const bool produces = line.proposed == speak_test::kProposedBankUnderTest;
    EXPECT_EQ(produced.count(line.key), produces ? 1u : 0u)
        << "line " << line.lineNumber << ": " << speak::Utf8(line.key);
  }
  for (const speak::ScriptLine& rule : script.rules()) {
    bool used = false;
    for (const std::u16string& name : *names_) {
      const std::optional<ClipWords> words = script.WordsOf(name);
      used = used || (words->byRule && RecordingScript::RuleMatches(rule.key, name));
    }
    EXPECT_TRUE(used) << "line " << rule.lineNumber << ": no clip takes the rule "
                      << speak::Utf8(rule.key);
  }
}

// The listing of --script: the inventory's order, a file for every safe
// name, the names that are one file on Windows, and the clips whose one
// recording cannot serve every use.
TEST_F(ScriptAndModule, ListingFollowsTheInventory) {
  speak::ClipInventory inventory;
  for (const char16_t* name :
       {u"Bukvi\\a_b", u"Bukvi\\A_b", u"Bukvi\\/_b", u"Znaki\\st", u"Znaki\\equal"})
    speak::AddClipNames(name, inventory);
  const std::vector<speak::ScriptEntry> entries =
      speak::ScriptFor(inventory, RecordingScript::Spanish());
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].clip, u"Bukvi\\/_b");
  EXPECT_EQ(entries[0].file, u"");
  EXPECT_THAT(speak::Utf8(entries[0].note), HasSubstr("no file: "));
  // The case of a character without one is never heard wrongly.
  EXPECT_FALSE(entries[0].twoForms);
  EXPECT_EQ(entries[1].clip, u"Bukvi\\A_b");
  EXPECT_EQ(entries[1].words, u"a");
  EXPECT_EQ(entries[1].file, u"Bukvi/A_b.wav");
  EXPECT_EQ(entries[1].sameFile, std::vector<std::u16string>{u"Bukvi\\a_b"});
  EXPECT_TRUE(entries[1].twoForms);
  EXPECT_EQ(entries[3].clip, u"Znaki\\equal");
  EXPECT_FALSE(entries[3].twoForms);
  EXPECT_EQ(entries[4].clip, u"Znaki\\st");
  EXPECT_EQ(entries[4].words, u"elevado a");
  EXPECT_TRUE(entries[4].twoForms);  // elevado a dos, where Spanish says al cuadrado
  EXPECT_EQ(speak::RenderScript(entries).substr(0, 24), "clip\twords\tfile\tnote\nBuk");
}

// A small script of its own for the engine: lines, rules and names.
constexpr std::string_view kSmallScript =
    "# comment\n"
    "clip\tZnaki\\st\televado a\tbefore an exponent\n"
    "clip\tM_MN_C\\020_b\tveinti-\n"
    "clip\tM_MN_C\\001_p\tuno\n"
    "clip\tM_MN_O\\00n_1\tenésima\n"
    "rule\tM_MN_O\\00{c}_1\t{name}-ésima\n"
    "rule\tBukvi\\{c}_b\t{name}\tsaid by its name\n"
    "rule\tM_GN_P\\{n}_b\tpor diez elevado a {e}\n"
    "name\tk\tka\n"
    "name\tγ\tgamma\tGreek\n"
    "\n";

// The proposed bank's clips in a listing: a new clip marked new, and a clip
// that it records anew with its new words where the inventory is the
// proposed bank's (it holds a new clip), with the standard words elsewhere.
TEST(ScriptListing, TheProposedBanksClipsAreMarked) {
  speak::ClipInventory standard;
  speak::AddClipNames(u"Bukvi\\y_b,Znaki\\st", standard);
  speak::ClipInventory proposed = standard;
  speak::AddClipNames(u"Znaki\\st2", proposed);
  const std::vector<speak::ScriptEntry> before =
      speak::ScriptFor(standard, RecordingScript::Spanish());
  const std::vector<speak::ScriptEntry> after =
      speak::ScriptFor(proposed, RecordingScript::Spanish());
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(before[0].words, u"ye");
  EXPECT_FALSE(before[0].proposed);
  EXPECT_EQ(after[0].clip, u"Bukvi\\y_b");
  EXPECT_EQ(after[0].words, u"i griega");
  EXPECT_THAT(speak::Utf8(after[0].note), testing::StartsWith("RECORDED ANEW, the proposed bank"));
  EXPECT_EQ(after[2].clip, u"Znaki\\st2");
  EXPECT_EQ(after[2].words, u"al cuadrado");
  EXPECT_TRUE(after[2].proposed);
  EXPECT_THAT(speak::Utf8(after[2].note), testing::StartsWith("NEW, the proposed bank"));
  EXPECT_THAT(speak::RenderScriptJson(after), HasSubstr("\"new\":true"));
  EXPECT_THAT(speak::RenderScriptJson(before), Not(HasSubstr("\"new\"")));
}

TEST(RecordingScriptEngine, LinesWinOverRulesAndRulesFillTheirFamilies) {
  const RecordingScript script(kSmallScript);
  struct Case {
    std::u16string clip;
    std::u16string words;  // empty: no words
    bool byRule;
    bool unnamed;
  };
  for (const Case& c : std::vector<Case>{
           {u"Znaki\\st", u"elevado a", false, false},
           {u"M_MN_O\\00n_1", u"enésima", false, false},
           {u"M_MN_O\\00k_1", u"ka-ésima", true, false},
           {u"M_MN_O\\00K_1", u"ka-ésima", true, false},  // a capital takes its small letter's name
           {u"Bukvi\\Γ_b", u"gamma", true, false},
           {u"Bukvi\\@_b", u"@", true, true},  // no name: the character itself
           {u"Bukvi\\kk_b", u"", false, false},
           {u"Bukvi\\_b", u"", false, false},
           {u"M_GN_P\\42_b", u"por diez elevado a 123", true, false},
           {u"M_GN_P\\042_b", u"", false, false},
           {u"M_GN_P\\x_b", u"", false, false},
           {u"M_GN_P\\42_p", u"", false, false},
       }) {
    const std::optional<ClipWords> words = script.WordsOf(c.clip);
    if (c.words.empty()) {
      EXPECT_FALSE(words.has_value()) << speak::Utf8(c.clip);
      continue;
    }
    ASSERT_TRUE(words.has_value()) << speak::Utf8(c.clip);
    EXPECT_EQ(words->words, c.words) << speak::Utf8(c.clip);
    EXPECT_EQ(words->byRule, c.byRule) << speak::Utf8(c.clip);
    EXPECT_EQ(words->unnamed, c.unnamed) << speak::Utf8(c.clip);
  }
  EXPECT_EQ(script.WordsOf(u"Bukvi\\γ_b")->note, u"said by its name; Greek");
  EXPECT_EQ(script.WordsOf(u"Znaki\\st")->note, u"before an exponent");
}

TEST(RecordingScriptEngine, WordsJoinAfterTheJoinMark) {
  const RecordingScript script(kSmallScript);
  EXPECT_EQ(speak::SpokenWords(script, {u"M_MN_C\\020_b", u"M_MN_C\\001_p", u"Znaki\\st"}),
            u"veintiuno elevado a");
  EXPECT_EQ(speak::SpokenWords(script, {u"Znaki\\st", u"Znaki\\nothing"}),
            u"elevado a [Znaki\\nothing]");
  EXPECT_EQ(speak::SpokenWords(script, {}), u"");
}

TEST(RecordingScriptEngine, WordsRunTogetherAreSpeltAsTheJoinLinesSay) {
  const RecordingScript script(
      "clip\tM_MN_C\\020_b\tveinti-\n"
      "clip\tM_MN_C\\002_p\tdos\n"
      "clip\tM_MN_C\\003_p\ttres mil\n"
      "join\tveintidos\tveintidós\tveinti- and dos\n"
      "join\tveintitres\tveintitrés\n");
  EXPECT_EQ(speak::SpokenWords(script, {u"M_MN_C\\002_p", u"M_MN_C\\020_b", u"M_MN_C\\002_p"}),
            u"dos veintidós");
  // Only the word that the clips run together is spelt anew.
  EXPECT_EQ(speak::SpokenWords(script, {u"M_MN_C\\020_b", u"M_MN_C\\003_p"}), u"veintitrés mil");
  EXPECT_EQ(speak::SpokenWords(script, {u"M_MN_C\\020_b"}), u"veinti");
  EXPECT_EQ(script.Spelling(u"veintidos"), u"veintidós");
  EXPECT_EQ(script.Spelling(u"veinticinco"), u"veinticinco");
}

// Contexts, sets and each line's limits, read from a script of their own.
TEST(RecordingScriptEngine, LimitsNameTheContextsWhereARecordingIsWrong) {
  const RecordingScript script(
      "clip\tM_MN_O\\005_1\tquintos\tun quinto\troot-index=raíz quinta | after-head\n"
      "rule\tBukvi\\{c}_b\t{name}\t\tboth-cases={letter} mayúscula{marks}\n"
      "name\ta\ta\n"
      "name\tá\ta con tilde\n"
      "name\tw\tuve doble\n"
      "name\tü\tu con diéresis\n"
      "set\tordinal\tM_MN_O\\0{n}_1 M_MN_O\\002_2\ta note\n"
      "context\troot-index\tunnatural\tsaid before raíz\traíz and the ordinal\t"
      "El índice va antes.\tDecir raíz cúbica.\n"
      "context\tafter-head\tvalue\theard as a fraction of its own\tone word\t"
      "Suena como otra fracción.\tDecir «entre».\n"
      "context\tboth-cases\tvalue\tthe case is not heard\tnamed so\t"
      "No se distingue.\tDecir a mayúscula.\n"
      "structure\tfactorial\tvalue\tthe sign is silent\tfactorial\t"
      "El signo no se oye.\tDecir cinco factorial.\n");
  const std::optional<ClipWords> fifth = script.WordsOf(u"M_MN_O\\005_1");
  ASSERT_TRUE(fifth.has_value());
  EXPECT_EQ(fifth->note, u"un quinto");
  ASSERT_EQ(fifth->limits.size(), 2u);
  EXPECT_EQ(fifth->limits[0].context, u"root-index");
  EXPECT_EQ(fifth->limits[0].spanish, u"raíz quinta");
  EXPECT_EQ(fifth->limits[1].context, u"after-head");
  EXPECT_EQ(fifth->limits[1].spanish, u"");  // the context's own words
  const std::optional<ClipWords> capital = script.WordsOf(u"Bukvi\\A_b");
  ASSERT_EQ(capital->limits.size(), 1u);
  EXPECT_EQ(capital->limits[0].spanish, u"a mayúscula");
  // mayúscula between the letter and its marks, after a name of two words
  EXPECT_EQ(script.WordsOf(u"Bukvi\\Á_b")->limits[0].spanish, u"a mayúscula con tilde");
  EXPECT_EQ(script.WordsOf(u"Bukvi\\W_b")->limits[0].spanish, u"uve doble mayúscula");
  EXPECT_EQ(script.WordsOf(u"Bukvi\\Ü_b")->limits[0].spanish, u"u mayúscula con diéresis");
  ASSERT_EQ(script.contexts().size(), 4u);
  EXPECT_FALSE(script.contexts()[2].structure);
  EXPECT_TRUE(script.contexts()[3].structure);
  EXPECT_EQ(script.contexts()[3].spanish, u"factorial");
  EXPECT_EQ(script.contexts()[1].name, u"after-head");
  EXPECT_EQ(script.contexts()[1].limitClass, speak::LimitClass::Value);
  EXPECT_EQ(script.contexts()[1].why, u"heard as a fraction of its own");
  EXPECT_EQ(script.contexts()[1].spanish, u"one word");
  // The review page's texts, apart from the developer's.
  EXPECT_EQ(script.contexts()[1].teacherWhy, u"Suena como otra fracción.");
  EXPECT_EQ(script.contexts()[1].teacherSays, u"Decir «entre».");
  EXPECT_EQ(script.contexts()[3].teacherSays, u"Decir cinco factorial.");
  EXPECT_EQ(script.contexts()[0].limitClass, speak::LimitClass::Unnatural);
  ASSERT_EQ(script.sets().size(), 1u);
  EXPECT_EQ(script.sets()[0].members,
            (std::vector<std::u16string>{u"M_MN_O\\0{n}_1", u"M_MN_O\\002_2"}));
}

TEST(RecordingScriptEngine, MalformedLinesNameTheirLine) {
  const std::string context = "context\tc\tvalue\twhy\tsays\tPor qué.\tQué decir.\n";
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"clip\tZnaki\\st\n", "line 1: five tab-separated"},  // no words
           {"#\nclip\tZnaki\\st\ta\tb\tc\td\n", "line 2: five tab-separated"},
           {"name\tx\tequis\tb\tc\n", "line 1: four tab-separated"},  // limits on a name
           {"clip\t\tnada\n", "line 1: a kind and a key"},
           {"clip\tZnaki\\st\ta\nclip\tZnaki\\st\tb\n", "line 2: a second line for Znaki\\st"},
           {"rule\tBukvi\\x_b\tequis\n", "line 1: a rule needs {c} or {n}"},
           {"rule\tBukvi\\{c}{c}_b\tequis\n", "line 1: a rule has one {c} or {n}"},
           {"name\tab\tab\n", "line 1: a name line names one character"},
           {"word\tZnaki\\st\ta\n",
            "line 1: the kind is clip, rule, name, join, set, context or structure"},
           // limits, contexts and sets
           {"clip\tZnaki\\st\ta\t\tc\n", "line 1: no context line for c"},
           {context, "line 1: no clip's limits name the context c"},
           {"clip\tZnaki\\st\ta\t\tc | c\n" + context, "line 1: the context c twice"},
           {"clip\tZnaki\\st\ta\t\tc=\n" + context, "line 1: a limit's \"=\" needs the words"},
           {"clip\tZnaki\\st\ta\t\tC c\n" + context, "line 1: a limit names a context"},
           {"clip\tZnaki\\st\ta\t\tc\ncontext\tc\tbad\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 2: the class is value or unnatural, not bad"},
           {"clip\tZnaki\\st\ta\t\tc\ncontext\tc\tvalue\twhy\n", "line 2: a context line"},
           {"clip\tZnaki\\st\ta\t\tc\n" + context + context, "line 3: a second line for c"},
           // structures: no clip names them, and one name is a context or a structure
           {"clip\tZnaki\\st\ta\t\tc\nstructure\tc\tvalue\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 1: the structure c marks the clip its test picks"},
           {"clip\tZnaki\\st\ta\t\tc\n" + context +
                "structure\tc\tvalue\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 3: a second line for c"},
           {"structure\tc\tvalue\twhy\n", "line 1: a structure line"},
           // the review page's why and what to say, in Spanish: none forgotten
           {"clip\tZnaki\\st\ta\t\tc\ncontext\tc\tvalue\twhy\tsays\n",
            "line 2: a context line needs the review page's why and what to say"},
           {"clip\tZnaki\\st\ta\t\tc\ncontext\tc\tvalue\twhy\tsays\tPor qué.\n",
            "line 2: a context line needs the review page's"},
           {"clip\tZnaki\\st\ta\t\tc\ncontext\tc\tvalue\twhy\tsays\t\tQué decir.\n",
            "line 2: a context line needs the review page's"},
           {"structure\tc\tvalue\twhy\tsays\tPor qué.\t\n",
            "line 1: a structure line needs the review page's"},
           {"clip\tZnaki\\st\ta\t\tc\ncontext\tc\tvalue\twhy\tsays\tPor qué\tQué decir.\n",
            "line 2: the review page's why and what to say are sentences"},
           {"structure\tc\tvalue\twhy\tsays\tPor qué.\tQué decir\n",
            "line 1: the review page's why and what to say are sentences"},
           {"structure\tc\tvalue\twhy\tsays\tPor qué.\tQué decir.\tmás\n",
            "line 1: a structure line: its kind"},
           {"set\tone\t \n", "line 1: a set holds at least one"},
           {"set\tOne\tM_MN_C\\001_p\n", "line 1: a set's name"},
       }) {
    try {
      const RecordingScript script(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("recording script, " + message)) << text;
    }
  }
}

TEST(CaseGroups, NamesThatDifferOnlyByCaseAreOneFile) {
  const std::vector<std::u16string> names{u"Bukvi\\A_b", u"Bukvi\\a_b", u"Bukvi\\b_b",
                                          u"Bukvi\\Γ_b", u"Bukvi\\γ_b", u"Bukvi\\ß_b"};
  EXPECT_EQ(speak::CaseGroups(names),
            (std::vector<std::vector<std::u16string>>{{u"Bukvi\\A_b", u"Bukvi\\a_b"},
                                                      {u"Bukvi\\Γ_b", u"Bukvi\\γ_b"}}));
}

}  // namespace
