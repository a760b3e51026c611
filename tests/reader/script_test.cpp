// The recording script against the module: every clip name the module can
// produce has words, every line of the script speaks a clip the module can
// produce, and the golden sentences are what the words view reads.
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
#include "reader/module/module_loader.h"
#include "reader/module/speech.h"
#include "reader/output/renderers.h"
#include "reader/syntax/element.h"
#include "reader/syntax/glyph_table.h"
#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"
#include "run_speak.h"

namespace speak {
extern const std::string_view kWordsGoldenText;
}

namespace {

using speak::ClipWords;
using speak::RecordingScript;
using testing::HasSubstr;

std::vector<std::u16string> SpokenLists(const speak::LoadedModule& module,
                                        const speak::Element& formula) {
  const speak::Speech speech = speak::SpeakFormula(module.calls(), formula);
  EXPECT_THAT(speech.problems, testing::IsEmpty());
  std::vector<std::u16string> lists;
  for (const speak::ReadPart* part : speak::SpokenParts(speech.reading))
    lists.push_back(part->speech->list);
  return lists;
}

// The letters of the test: Latin with the Spanish accented letters, Greek.
constexpr char16_t kWideLetters[] = u"a-zA-Zñáéíóúüα-ωΑ-ΡΣ-Ω";

// What the module produces for the inventory's probes with a wide letter
// set and every magnitude the reader probes, and for a number of 42 groups
// that ends with a magnitude beyond the probes and one that goes on after it.
std::vector<std::u16string> ProducedNames(const speak::LoadedModule& module) {
  speak::InventoryOptions options;
  std::string error;
  EXPECT_TRUE(speak::ParseLetterSet(kWideLetters, options.letters, error)) << error;
  options.magnitudes = speak::kMaxMagnitudes;
  speak::ClipInventory inventory = speak::CollectInventory(
      options, [&module](const speak::Element& probe) { return SpokenLists(module, probe); });
  const std::u16string huge = u"1" + std::u16string(41 * 3, u'0');
  for (const std::u16string& digits : {huge, huge.substr(0, huge.size() - 1) + u"1"}) {
    for (const std::u16string& list : SpokenLists(module, speak::GlyphRowOf(digits)))
      speak::AddClipNames(list, inventory);
  }
  std::vector<std::u16string> names;
  for (const auto& entry : inventory)
    names.insert(names.end(), entry.second.begin(), entry.second.end());
  return names;
}

class ScriptAndModule : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = new speak::LoadedModule(speak::DefaultModulePath());
    names_ = new std::vector<std::u16string>(ProducedNames(*module_));
  }
  static void TearDownTestSuite() {
    delete names_;
    delete module_;
  }
  static speak::LoadedModule* module_;
  static std::vector<std::u16string>* names_;
};
speak::LoadedModule* ScriptAndModule::module_ = nullptr;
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
  for (std::u16string_view characters : {speak::kSpokenSigns, speak::kSpokenLetters}) {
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

TEST_F(ScriptAndModule, EveryLineOfTheScriptSpeaksAClipTheModuleProduces) {
  const RecordingScript& script = RecordingScript::Spanish();
  const std::set<std::u16string> produced(names_->begin(), names_->end());
  for (const speak::ScriptLine& line : script.clips()) {
    EXPECT_EQ(produced.count(line.key), 1u)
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
// name, and the names that are one file on Windows.
TEST_F(ScriptAndModule, ListingFollowsTheInventory) {
  speak::ClipInventory inventory;
  for (const char16_t* name : {u"Bukvi\\a_b", u"Bukvi\\A_b", u"Bukvi\\/_b", u"Znaki\\st"})
    speak::AddClipNames(name, inventory);
  const std::vector<speak::ScriptEntry> entries =
      speak::ScriptFor(inventory, RecordingScript::Spanish());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].clip, u"Bukvi\\/_b");
  EXPECT_EQ(entries[0].file, u"");
  EXPECT_THAT(speak::Utf8(entries[0].note), HasSubstr("no file: "));
  EXPECT_EQ(entries[1].clip, u"Bukvi\\A_b");
  EXPECT_EQ(entries[1].words, u"a");
  EXPECT_EQ(entries[1].file, u"Bukvi/A_b.wav");
  EXPECT_EQ(entries[1].sameFile, std::vector<std::u16string>{u"Bukvi\\a_b"});
  EXPECT_TRUE(entries[1].twoForms);
  EXPECT_EQ(entries[3].clip, u"Znaki\\st");
  EXPECT_EQ(entries[3].words, u"elevado a");
  EXPECT_FALSE(entries[3].twoForms);
  EXPECT_EQ(speak::RenderScript(entries).substr(0, 24), "clip\twords\tfile\tnote\nBuk");
}

struct GoldenLine {
  std::size_t lineNumber;
  std::u16string formula;
  std::u16string heard;
  std::u16string spanish;  // empty: what is heard is right
};

std::vector<GoldenLine> GoldenLines() {
  std::vector<GoldenLine> lines;
  const std::u16string text = speak::Utf16(speak::kWordsGoldenText);
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos)
      end = text.size();
    const std::u16string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.empty() || line[0] == u'#')
      continue;
    const std::size_t tab = line.find(u'\t');
    const std::size_t second = line.find(u'\t', tab + 1);
    EXPECT_NE(tab, std::u16string::npos) << "golden line " << number;
    GoldenLine golden{number, line.substr(0, tab), line.substr(tab + 1, second - tab - 1), u""};
    if (second != std::u16string::npos)
      golden.spanish = line.substr(second + 1);
    lines.push_back(golden);
  }
  return lines;
}

// The last line of the words view: the whole formula as heard.
std::string Heard(const speak::LoadedModule& module, const std::u16string& formula) {
  const speak::ParseResult parsed = speak::ParseFormula(formula);
  EXPECT_TRUE(parsed.ok) << speak::Utf8(formula) << ": " << parsed.error.message;
  const speak::Speech speech = speak::SpeakFormula(module.calls(), parsed.formula);
  const std::string view = speak::WordsOutput().Formula(speech.reading, formula);
  const std::size_t end = view.size() - 1;
  return view.substr(view.rfind('\n', end - 1) + 1, end - view.rfind('\n', end - 1) - 1);
}

TEST_F(ScriptAndModule, GoldenSentencesAreWhatTheListenerHears) {
  const std::vector<GoldenLine> lines = GoldenLines();
  ASSERT_GT(lines.size(), 50u);
  for (const GoldenLine& line : lines) {
    EXPECT_EQ(Heard(*module_, line.formula), speak::Utf8(line.heard))
        << "golden line " << line.lineNumber << ": " << speak::Utf8(line.formula);
    EXPECT_NE(line.spanish, line.heard)
        << "golden line " << line.lineNumber << ": give the Spanish only where it differs";
  }
}

TEST(WordsView, TypicalRequestPartByPartThenAsOneLine) {
  const speak_test::Outcome outcome = speak_test::RunSpeak({"--words", "x^2 = \\frac{1}{2}"});
  EXPECT_EQ(outcome.status, 0u) << outcome.err;
  EXPECT_EQ(outcome.out,
            "glyph x        equis\n"
            "power ^2       elevado a dos\n"
            "glyph =        igual a\n"
            "numerator 1    uno\n"
            "denominator 2  medios\n"
            "\n"
            "equis elevado a dos igual a uno medios\n");
  // An empty clip list (a mixed number's whole part of zeros) says nothing.
  EXPECT_THAT(speak_test::RunSpeak({"--words", "0000\\frac{1}{2}"}).out,
              HasSubstr("number 0000    (nothing)\n"));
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

TEST(RecordingScriptEngine, MalformedLinesNameTheirLine) {
  for (const std::string& text : {
           std::string("clip\tZnaki\\st\n"),                         // no words
           std::string("#\nclip\tZnaki\\st\ta\tb\tc\n"),             // five fields
           std::string("clip\t\tnada\n"),                            // no key
           std::string("clip\tZnaki\\st\ta\nclip\tZnaki\\st\tb\n"),  // twice
           std::string("rule\tBukvi\\x_b\tequis\n"),                 // no slot
           std::string("rule\tBukvi\\{c}{c}_b\tequis\n"),            // two slots
           std::string("name\tab\tab\n"),                            // two characters
           std::string("word\tZnaki\\st\ta\n"),                      // unknown kind
       }) {
    try {
      const RecordingScript script(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("recording script, line ")) << text;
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
