// The golden sentences that Spanish speakers review (words_golden.tsv): what
// the words view reads for each formula through the real module, and the
// worst part that the words and JSON views mark as said wrongly by a bank of
// one recording per clip. Built against the extended module too (the
// proposed bank): what it is heard saying is the Spanish, or the fifth
// field, and no part is marked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/module/speech.h"
#include "reader/output/renderers.h"
#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"
#include "tests/reader/module/module_under_test.h"

namespace speak {
extern const std::string_view kWordsGoldenText;
}

namespace {

struct GoldenLine {
  std::size_t lineNumber;
  std::u16string formula;
  std::u16string heard;
  std::u16string spanish;   // empty: what is heard is right
  std::string bankClass;    // empty: no part is marked; "value" or "unnatural"
  std::u16string proposed;  // empty: the extended module says the Spanish
};

std::vector<std::u16string> TabFields(const std::u16string& line) {
  std::vector<std::u16string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find(u'\t', start);
    fields.push_back(line.substr(start, tab == std::u16string::npos ? tab : tab - start));
    if (tab == std::u16string::npos)
      return fields;
    start = tab + 1;
  }
}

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
    std::vector<std::u16string> fields = TabFields(line);
    EXPECT_GE(fields.size(), 2u) << "golden line " << number;
    EXPECT_LE(fields.size(), 5u) << "golden line " << number;
    fields.resize(5);
    lines.push_back({number, fields[0], fields[1], fields[2], speak::Utf8(fields[3]), fields[4]});
  }
  return lines;
}

struct Views {
  std::string words;  // the words view
  std::string json;   // the JSON document
};

Views ViewsOf(const speak::ModuleCalls& module, const std::u16string& formula) {
  const speak::ParseResult parsed = speak::ParseFormula(formula);
  EXPECT_TRUE(parsed.ok) << speak::Utf8(formula) << ": " << parsed.fault.message;
  const speak::Speech speech = speak::SpeakFormula(module, parsed.formula);
  return {speak::WordsOutput().Formula(speech.reading, formula),
          speak::JsonOutput().Formula(speech.reading, formula)};
}

// The last line of the words view: the whole formula as heard.
std::string Heard(const std::string& view) {
  const std::size_t end = view.size() - 1;
  return view.substr(view.rfind('\n', end - 1) + 1, end - view.rfind('\n', end - 1) - 1);
}

// The worse class that a view marks: "value", "unnatural" or "".
std::string WorstMarked(const std::string& view, const std::string& valueMark,
                        const std::string& unnaturalMark) {
  if (view.find(valueMark) != std::string::npos)
    return "value";
  return view.find(unnaturalMark) != std::string::npos ? "unnatural" : "";
}

// The listener's words, and the worst part that the bank says wrongly as
// both views mark it, for every row of the file (among them the readings
// that mislead a listener: 1/32, 1/105, 3/1, 2500000000, three primes, the
// roots, un medio, un millón).
TEST(WordsView, GoldenSentencesAreWhatTheListenerHears) {
  if (speak_test::kProposedBankUnderTest)
    GTEST_SKIP() << "the extended module: ProposedBankSaysTheSpanish";
  const std::vector<GoldenLine> lines = GoldenLines();
  ASSERT_GT(lines.size(), 50u);
  for (const GoldenLine& line : lines) {
    const std::string where =
        "golden line " + std::to_string(line.lineNumber) + ": " + speak::Utf8(line.formula);
    const Views views = ViewsOf(speak_test::ModuleUnderTest(), line.formula);
    EXPECT_EQ(Heard(views.words), speak::Utf8(line.heard)) << where;
    EXPECT_NE(line.spanish, line.heard) << where << ": give the Spanish only where it differs";
    EXPECT_TRUE(line.bankClass.empty() || !line.spanish.empty())
        << where << ": a marked reading says what Spanish says";
    EXPECT_EQ(WorstMarked(views.words, "! different value: ", "! unnatural: "), line.bankClass)
        << where << "\n"
        << views.words;
    EXPECT_EQ(WorstMarked(views.json, "\"class\":\"value\"", "\"class\":\"unnatural\""),
              line.bankClass)
        << where;
  }
}

// Through the extended module: the Spanish of each line (the third field,
// else the second), or what the fifth field says it is heard saying; and no
// part marked in either view, as the proposed bank says every reading that
// the marks speak of.
TEST(WordsView, ProposedBankSaysTheSpanish) {
  if (!speak_test::kProposedBankUnderTest)
    GTEST_SKIP() << "the standard module: GoldenSentencesAreWhatTheListenerHears";
  const std::vector<GoldenLine> lines = GoldenLines();
  ASSERT_GT(lines.size(), 50u);
  std::size_t asSpanish = 0;
  for (const GoldenLine& line : lines) {
    const std::string where =
        "golden line " + std::to_string(line.lineNumber) + ": " + speak::Utf8(line.formula);
    const Views views = ViewsOf(speak_test::ModuleUnderTest(), line.formula);
    const std::u16string& spanish = line.spanish.empty() ? line.heard : line.spanish;
    EXPECT_NE(line.proposed, spanish) << where << ": give the fifth field only where it differs";
    EXPECT_EQ(Heard(views.words), speak::Utf8(line.proposed.empty() ? spanish : line.proposed))
        << where;
    EXPECT_EQ(WorstMarked(views.words, "! different value: ", "! unnatural: "), "") << where << "\n"
                                                                                    << views.words;
    EXPECT_EQ(WorstMarked(views.json, "\"class\":\"value\"", "\"class\":\"unnatural\""), "")
        << where;
    asSpanish += line.proposed.empty() ? 1 : 0;
  }
  // the count docs/spanish-bank.md gives
  EXPECT_EQ(asSpanish, lines.size() - 3);
}

}  // namespace
