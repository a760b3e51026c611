// What a bank of one recording per clip name cannot say: the recording
// script's contexts computed on readings of the real module, a script whose
// contexts the reader cannot compute, and the report over a batch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "reader/bank/bank_limits.h"
#include "reader/bank/script.h"
#include "reader/bank/structure_limits.h"
#include "reader/module/speech.h"
#include "reader/output/bank_marks.h"
#include "reader/output/bank_report.h"
#include "reader/output/part_labels.h"
#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"
#include "tests/reader/module/module_under_test.h"

namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;

// A formula spoken through the module; the elements outlive the speech.
struct Spoken {
  std::u16string input;
  std::unique_ptr<speak::ParseResult> parsed;
  speak::Speech speech;
};

std::unique_ptr<Spoken> Speak(const std::string& formula) {
  auto spoken = std::make_unique<Spoken>();
  spoken->input = speak::Utf16(formula);
  spoken->parsed = std::make_unique<speak::ParseResult>(speak::ParseFormula(spoken->input));
  EXPECT_TRUE(spoken->parsed->ok) << formula << ": " << spoken->parsed->fault.message;
  spoken->speech = speak::SpeakFormula(speak_test::ModuleUnderTest(), spoken->parsed->formula);
  EXPECT_THAT(spoken->speech.problems, testing::IsEmpty()) << formula;
  return spoken;
}

// "label: context" for every mark, in reading order.
std::vector<std::string> Marked(const std::string& formula) {
  const std::unique_ptr<Spoken> spoken = Speak(formula);
  const speak::PartLabels labels(spoken->speech.reading, spoken->input);
  std::vector<std::string> marked;
  for (const speak::BankMark& mark : speak::BankMarks(spoken->speech.reading))
    marked.push_back(speak::Utf8(labels.Of(*mark.part)) + ": " + speak::Utf8(mark.context->name));
  return marked;
}

struct ContextCase {
  std::string formula;
  std::vector<std::string> marked;
};

// Each context where it applies, on the part it marks, and the neighbours
// where the same clips are right.
TEST(BankLimits, ContextsMarkThePartsABankSaysWrongly) {
  for (const ContextCase& c : std::vector<ContextCase>{
           // a partitive after a head, without one, after the numerator one
           {"\\frac{1}{32}", {"denominator 32: after-head"}},
           {"\\frac{1}{110}", {"denominator 110: after-head"}},
           {"\\frac{3}{1}", {"denominator 1: without-head"}},
           {"\\frac{1}{2}", {"denominator 2: after-numerator-one"}},
           {"\\frac{01}{2}", {"denominator 2: after-numerator-one"}},
           {"x\\frac{1}{2}", {"denominator 2: after-numerator-one"}},
           {"\\frac{3}{5}", {}},
           {"\\frac{1}{0}", {}},
           // uno before a noun, a group of one before a magnitude
           {"\\frac{21}{2}", {"numerator 21: before-noun"}},
           {"\\frac{21}{0}", {}},
           {"\\frac{1001}{2}", {"numerator 1001: uno-before-mil", "numerator 1001: before-noun"}},
           {"21000", {"number 21000: before-noun"}},
           {"101000000", {"number 101000000: before-noun"}},
           {"21 + 1,5", {}},
           {"1000", {"number 1000: uno-before-mil"}},
           {"1000000", {"number 1000000: singular-after-one"}},
           {"1001000", {"number 1001000: singular-after-one", "number 1001000: uno-before-mil"}},
           {"2000500", {}},
           // mil millones before a millions group
           {"2500000000", {"number 2500000000: magnitude-said-twice"}},
           {"1500000000",
            {"number 1500000000: magnitude-said-twice", "number 1500000000: uno-before-mil"}},
           {"1000000500", {"number 1000000500: uno-before-mil"}},
           {"5000200000", {}},
           // roots
           {"\\sqrt[3]{8}", {"index 3: root-index"}},
           {"\\sqrt[n]{x}", {"index n: ordinal-before-root"}},
           {"\\sqrt[22]{x}", {"index 22: after-head"}},
           {"\\sqrt[1000]{x}", {"index 1000: after-cardinal-index"}},
           {"\\sqrt[1,5]{x}", {"index 1,5: after-cardinal-index"}},
           {"\\sqrt[n+1]{x} + \\sqrt{x}", {}},
           // primes, powers, case
           {"f'''(x) + f''''(x)",
            {"primes ''': three-or-more-primes", "primes '''': three-or-more-primes"}},
           {"f''(x)", {}},
           {"x^2 + y^3", {"power ^2: squared", "power ^3: cubed"}},
           {"x^{12} + x^{-2} + x^{2,5}", {}},
           {"A + a", {"glyph A: both-cases"}},
           {"a + A", {"glyph A: both-cases"}},
           {"A + b", {}},
           {"\\sqrt[N]{x} + \\sqrt[n]{y}",
            {"index N: both-cases", "index N: ordinal-before-root",
             "index n: ordinal-before-root"}},
       }) {
    EXPECT_THAT(Marked(c.formula), ElementsAreArray(c.marked)) << c.formula;
  }
}

// The signs of school and university formulas, each context where it
// applies and the neighbours where the same words are right.
TEST(BankLimits, SignsMarkedWhereTheirWordsAreWrong) {
  for (const ContextCase& c : std::vector<ContextCase>{
           // a currency before its amount, not after it
           {"\\$5 + 3\u20AC", {"glyph $: before-amount"}},
           {"5\\$ + \u20AC x", {}},
           // the empty set after a preposition, not after a noun or first
           {"A \\cap B = \\emptyset", {"glyph \u2205: after-preposition"}},
           {"x \\notin \\emptyset", {"glyph \u2205: after-preposition"}},
           {"\\emptyset \\subset A \\cup \\emptyset", {}},
           // a bound written as the exponent of a sum, an integral, a product
           {"\\sum^{n} i + \\int^1 x",
            {"glyph \u2211: bound-as-exponent", "glyph \u222B: bound-as-exponent"}},
           {"\\prod^n k", {"glyph \u220F: bound-as-exponent"}},
           {"\\sum i^2", {"power ^2: squared"}},
           // parallel planes are masculine; lines and perpendiculars are right
           {"\\pi \\parallel \\sigma", {"glyph \u2225: after-greek-letter"}},
           {"r \\parallel s + \\pi \\perp \\sigma", {}},
           // the tilde as a negation, and before a number
           {"\\sim p \\land \\sim q",
            {"glyph \u223C: without-left-operand", "glyph \u223C: without-left-operand"}},
           {"(\\sim p)", {"glyph \u223C: without-left-operand"}},
           {"x \\sim 300 + x \\cong 3",
            {"glyph \u223C: before-number", "glyph \u2245: before-number"}},
           {"\\sim 300", {"glyph \u223C: before-number"}},
           {"ABC \\sim DEF + T \\cong T", {}},
           // an arrow between sets, not a limit
           {"f: A \\to B + g: \\mathbb{R} \\to \\mathbb{R}",
            {"glyph \u2192: between-sets", "glyph \u2192: between-sets"}},
           {"x \\to 2 + n \\to \\infty", {}},
       }) {
    EXPECT_THAT(Marked(c.formula), ElementsAreArray(c.marked)) << c.formula;
  }
}

TEST(BankLimits, WorstClassIsTheDifferentValue) {
  const std::unique_ptr<Spoken> both = Speak("\\frac{1}{2} + \\frac{1}{32}");
  EXPECT_EQ(speak::WorstClass(speak::BankMarks(both->speech.reading)), speak::LimitClass::Value);
  const std::unique_ptr<Spoken> unnatural = Speak("x^2");
  EXPECT_EQ(speak::WorstClass(speak::BankMarks(unnatural->speech.reading)),
            speak::LimitClass::Unnatural);
  const std::unique_ptr<Spoken> right = Speak("x + 1");
  EXPECT_EQ(speak::WorstClass(speak::BankMarks(right->speech.reading)), std::nullopt);
}

// Each structure where it applies, on the clip it marks, and the formulas on
// the other side of its rule's edge.
TEST(BankLimits, StructuresMarkTheClipsTheirTestsPick) {
  for (const ContextCase& c : std::vector<ContextCase>{
           // the silent factorial: the clip heard before it
           {"5!", {"glyph 5: factorial"}},
           {"3! = 6", {"glyph 3: factorial"}},
           {"12!", {"number 12: factorial"}},
           {"\\frac{n!}{k!}", {"glyph n: factorial", "glyph k: factorial"}},
           {"(n+1)!!", {"glyph ): factorial"}},
           {"!5", {}},
           // list items heard as one number, and their neighbours heard apart
           {"\\list{2000,500}", {"list 2000,500: list-items-run-together"}},
           {"\\list{20,1}", {"list 20,1: list-items-run-together"}},
           {"\\list{200,30}", {"list 200,30: list-items-run-together"}},
           {"\\list{100,1}", {"list 100,1: list-items-run-together"}},
           {"\\list{200,30000}", {"list 200,30000: list-items-run-together"}},
           {"\\list{20,,1}", {"list 20,,1: list-items-run-together"}},
           {"\\list{21,1}", {}},
           {"\\list{20,10}", {}},
           {"\\list{10,5}", {}},
           {"\\list{200,300}", {}},
           {"\\list{3000,2000}", {}},
           {"\\list{5200,30000}", {}},
           {"\\list{0,5}", {}},
           {"\\list{1,5,7}", {}},
           // the end of an exponent, a radicand, an argument, a denominator
           {"x^{2+1}", {"power ^{2+1}: exponent-end"}},
           {"3x^{2y}", {"power ^{2y}: exponent-end"}},
           {"e^{-x+1}", {"power ^{-x+1}: exponent-end"}},
           {"x^2+1", {"power ^2: squared"}},
           {"x^{-1} + x^{10} + x^{2,5} + x^{(n+1)} + x^{n^2} + x^{\\frac{1}{2}}",
            {"power ^2: squared", "denominator 2: after-numerator-one"}},
           {"\\sqrt{x+1}", {"square root \\sqrt{x+1}: radicand-end"}},
           {"\\sqrt{xy}", {"square root \\sqrt{xy}: radicand-end"}},
           {"\\sqrt[3]{2x}", {"index 3: root-index", "radicand 2x: radicand-end"}},
           {"\\sqrt{x}+1", {}},
           {"\\sqrt{-1} + \\sqrt{(x+1)} + \\sqrt{25} + \\sqrt{x^3}", {"power ^3: cubed"}},
           {"f(x+1)", {"letter f: argument-end"}},
           {"g(2x+1)", {"letter g: argument-end"}},
           {"f(x, y+1)", {"letter f: argument-end"}},
           {"f'(x+1)", {"primes ': argument-end"}},
           {"f(x)+1", {}},
           {"f(x, y) + f(x+1, y) + f(-x) + f(g(x)) + f(1, x)", {}},
           {"\\frac{x+1}{2+3}", {"denominator 2+3: denominator-end"}},
           {"\\frac{a}{bc}", {"fraction \\frac{a}{bc}: denominator-end"}},
           {"\\frac{a}{2b}", {"fraction \\frac{a}{2b}: denominator-end"}},
           {"\\frac{x+1}{2}+3", {}},
           {"\\frac{a}{b}c + \\frac{a}{12} + \\frac{ab}{c} + \\frac{x+1}{y^4}", {}},
           // mixed numbers: the whole part heard with the numerator, or without y
           {"20\\frac{3}{4}", {"number 20: mixed-number-runs-together"}},
           {"30\\frac{1}{2}", {"number 30: mixed-number-runs-together"}},
           {"100\\frac{1}{2}", {"number 100: mixed-number-runs-together"}},
           {"2\\frac{3}{4}", {"glyph 2: mixed-number-without-y"}},
           {"21\\frac{3}{4}", {"number 21: mixed-number-without-y"}},
           {"1\\frac{1}{2}", {"glyph 1: mixed-number-without-y"}},
           {"2\\frac{21}{2}", {"glyph 2: mixed-number-without-y", "numerator 21: before-noun"}},
           {"2 + \\frac{3}{4}", {}},
           {"\\sqrt{2}\\frac{1}{2}", {"denominator 2: after-numerator-one"}},
           // decimals of zeros, which the module drops
           {"3,00", {"number 3,00: zero-decimals"}},
           {"1,0", {"number 1,0: zero-decimals"}},
           {"3,50 + 3,05 + 30 + 3,", {}},
           // signs that are nouns after a number
           {"1°", {"glyph °: noun-after-one"}},
           {"21 €", {"number 21: before-noun"}},
           {"101°", {"number 101: before-noun"}},
           {"2000000 €", {"glyph €: noun-after-millions"}},
           {"1000000 €", {"number 1000000: singular-after-one", "glyph €: noun-after-millions"}},
           {"2° + 1,5° + 2,1 € + 2000 € + x°", {}},
           // a denominator of thousands
           {"\\frac{3}{1000}", {"fraction \\frac{3}{1000}: thousandths-denominator"}},
           {"\\frac{3}{100} + \\frac{3}{x}", {}},
           // signs said by their names
           {"x/2", {"glyph /: slash"}},
           {"|x+1|", {"glyph |: absolute-value", "glyph |: absolute-value"}},
           {"|a|b|", {"glyph |: absolute-value", "glyph |: absolute-value"}},
           {"a | b", {}},
           {"f^{-1}(x)", {"power ^{-1}: inverse-function"}},
           {"g^{-1}\\left(x\\right)", {"power ^{-1}: inverse-function"}},
           {"x^{-1}(a) + f^{-1} + f^{-2}(x)", {}},
           {"sin(x)", {"glyph s: spelt-function-name"}},
           {"2 cos x", {"glyph c: spelt-function-name"}},
           {"ln(x)", {"glyph l: spelt-function-name"}},
           {"s(x) + xsin + sn", {}},
           // a fraction said with entre: a word before it takes its numerator
           // alone, a power or a factorial after it its denominator; factors
           // after it, divisions after it and arguments before a comma are heard
           // rightly
           {"6 : \\frac{x}{2}", {"fraction \\frac{x}{2}: fraction-joins-neighbour"}},
           {"6 : -\\frac{x}{2}", {"fraction \\frac{x}{2}: fraction-joins-neighbour"}},
           {"6 / \\frac{x}{2}",
            {"glyph /: slash", "fraction \\frac{x}{2}: fraction-joins-neighbour"}},
           {"\\frac{x}{2}^2",
            {"fraction \\frac{x}{2}: fraction-joins-neighbour", "power ^2: squared"}},
           {"\\frac{a}{b}^{n}", {"fraction \\frac{a}{b}: fraction-joins-neighbour"}},
           {"\\frac{n}{k}!",
            {"fraction \\frac{n}{k}: fraction-joins-neighbour", "glyph k: factorial"}},
           {"x^{\\frac{a}{b}}", {"fraction \\frac{a}{b}: fraction-joins-neighbour"}},
           {"x^{-\\frac{a}{b}}", {"fraction \\frac{a}{b}: fraction-joins-neighbour"}},
           {"\\sqrt{\\frac{x}{2}}", {"fraction \\frac{x}{2}: fraction-joins-neighbour"}},
           {"\\sqrt[3]{\\frac{x}{2}}",
            {"index 3: root-index", "fraction \\frac{x}{2}: fraction-joins-neighbour"}},
           {"f(\\frac{x}{2})", {"fraction \\frac{x}{2}: fraction-joins-neighbour"}},
           {"\\frac{1}{\\frac{a}{b}}", {"fraction \\frac{a}{b}: fraction-joins-neighbour"}},
           {"\\frac{x}{2} y + \\frac{x}{2}\\sqrt{2} + \\frac{x}{2}(y+1) + \\frac{a}{b}\\frac{c}{d}",
            {}},
           {"\\frac{2}{3} : \\frac{4}{5} + \\frac{x}{2} : 3 + \\frac{x}{2} \\cdot 3 + 6 - "
            "\\frac{x}{2}",
            {}},
           {"(\\frac{x}{2})^{n} + 6 : (\\frac{x}{2}) + f(\\frac{x}{2}, y) + f(\\frac{x}{2}+1, y) + "
            "\\frac{\\frac{a}{b}}{c}",
            {}},
       }) {
    EXPECT_THAT(Marked(c.formula), ElementsAreArray(c.marked)) << c.formula;
  }
}

// Where a mark's advice reads an element anew, the marks inside it that
// advise otherwise are left out: one reading is advised per formula.
TEST(BankLimits, OneReadingIsAdvisedPerFormula) {
  for (const ContextCase& c : std::vector<ContextCase>{
           // uno entre treinta y dos, not veintiún
           {"\\frac{21}{32}", {"denominator 32: after-head"}},
           {"\\frac{21}{1}", {"denominator 1: without-head"}},
           {"\\frac{21}{2}", {"numerator 21: before-noun"}},
           // raíz milésima, tres milésimos: the number is not said
           {"\\sqrt[1000]{x}", {"index 1000: after-cardinal-index"}},
           {"\\frac{7}{21000}", {"fraction \\frac{7}{21000}: thousandths-denominator"}},
           {"\\frac{1}{1000000}", {"fraction \\frac{1}{1000000}: thousandths-denominator"}},
           {"\\frac{1}{1000} + 1000",
            {"fraction \\frac{1}{1000}: thousandths-denominator", "number 1000: uno-before-mil"}},
           // treinta y medio, dos y un cuarto: not un medio
           {"2\\frac{1}{4} + \\frac{1}{4}",
            {"glyph 2: mixed-number-without-y", "denominator 4: after-numerator-one"}},
           {"2\\frac{1}{1000}",
            {"glyph 2: mixed-number-without-y",
             "fraction \\frac{1}{1000}: thousandths-denominator"}},
       }) {
    EXPECT_THAT(Marked(c.formula), ElementsAreArray(c.marked)) << c.formula;
  }
}

// The clip of a list that a mark names: the first of the item whose words
// go on the item before it.
TEST(BankLimits, AListIsMarkedWhereItsItemsRunTogether) {
  for (const auto& [formula, clip, name] :
       std::vector<std::tuple<std::string, std::size_t, std::u16string>>{
           {"\\list{2000,500}", 2, u"M_MN_C\\500_p"},
           {"\\list{37,68,20,5}", 5, u"M_MN_C\\005_p"},
           {"\\list{2234,20,1}", 6, u"M_MN_C\\001_p"},
           {"\\list{007,0,20,1}", 3, u"M_MN_C\\001_p"},
       }) {
    const std::unique_ptr<Spoken> spoken = Speak(formula);
    const std::vector<speak::BankMark> marks = speak::BankMarks(spoken->speech.reading);
    ASSERT_EQ(marks.size(), 1u) << formula;
    EXPECT_EQ(marks[0].clip, clip) << formula;
    EXPECT_EQ(marks[0].clipName, name) << formula;
  }
}

// The rule for words heard as one number, on both sides of each edge.
TEST(BankLimits, WordsOfTwoNumbersHeardAsOne) {
  for (const auto& [first, second, one] :
       std::vector<std::tuple<std::u16string, std::u16string, bool>>{
           // below the last magnitude: dos mil quinientos, uno millones uno mil
           {u"2000", u"500", true},
           {u"2000", u"999", true},
           {u"2000", u"1000", false},
           {u"1000000", u"1000", true},
           {u"1000000", u"1000000", false},
           // round tens or hundreds that the next group completes
           {u"20", u"1", true},
           {u"20", u"9", true},
           {u"20", u"10", false},
           {u"21", u"1", false},
           {u"90", u"5", true},
           {u"100", u"1", true},
           {u"100", u"99", true},
           {u"100", u"100", false},
           {u"200", u"30000", true},
           {u"5200", u"5", true},
           {u"5200", u"30000", false},
           {u"20", u"1000", true},
           // ten and the teens: diez cinco is no number's words
           {u"10", u"5", false},
           {u"110", u"5", false},
           // zero runs into nothing, nor does anything into it
           {u"0", u"5", false},
           {u"20", u"0", false},
           {u"020", u"01", true},
       }) {
    EXPECT_EQ(speak::HeardAsOneNumber(first, second), one)
        << speak::Utf8(first) << ", " << speak::Utf8(second);
  }
}

// The count of a number's clips that the list rule relies on, held against
// what the module says.
TEST(BankLimits, CardinalClipCountIsTheModules) {
  for (const char* number :
       {"0", "7", "10", "15", "20", "21", "100", "101", "120", "999", "1000", "1001", "21000",
        "2000500", "1001000", "1000000000", "2500000000", "12345678901234567890"}) {
    const std::unique_ptr<Spoken> spoken = Speak(number);
    const std::vector<const speak::ReadPart*> parts = speak::SpokenParts(spoken->speech.reading);
    ASSERT_EQ(parts.size(), 1u) << number;
    EXPECT_EQ(speak::CardinalClipCount(speak::Utf16(number)),
              speak::ClipNames(parts[0]->speech->list).size())
        << number;
  }
  EXPECT_EQ(speak::CardinalClipCount(u""), 0u);
  EXPECT_EQ(speak::CardinalClipCount(u"0000"), 0u);  // as ReadCardinal: every group zero
}

// The script's words for every mark: the clip's own, else the context's.
TEST(BankLimits, MarksSayWhatSpanishSays) {
  const std::unique_ptr<Spoken> spoken = Speak("\\frac{1}{5} + 1000000 + \\frac{1}{32}");
  const std::vector<speak::BankMark> marks = speak::BankMarks(spoken->speech.reading);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].spanish, u"un quinto");
  EXPECT_EQ(marks[1].spanish, u"un millón");
  EXPECT_EQ(marks[2].spanish, marks[2].context->spanish);
  EXPECT_EQ(marks[2].clipName, u"M_MN_O\\002_2");
  EXPECT_EQ(speak::MarkLines(marks, marks[1].part),
            std::vector<std::string>{"! unnatural: after one, the magnitude is said in the plural "
                                     "and uno for un; Spanish: un millón [singular-after-one]"});
  EXPECT_EQ(speak::MarksJsonField(marks, marks[2].part),
            ",\"bank\":[{\"clip\":\"M_MN_O\\\\002_2\",\"context\":\"after-head\",\"class\":"
            "\"value\",\"why\":" +
                speak::JsonString(marks[2].context->why) +
                ",\"spanish\":" + speak::JsonString(marks[2].spanish) + "}]");
  // A part without marks keeps its JSON object as it was.
  EXPECT_EQ(speak::MarksJsonField(marks, &spoken->speech.reading), "");
}

// The views take each part's marks from MarksByPart: the same marks, in
// the same order, as a pass over all of them finds.
TEST(BankLimits, MarksByPartAreEachPartsMarks) {
  const std::unique_ptr<Spoken> spoken =
      Speak("x^2 + \\frac{1}{2} + \\sqrt[3]{8} + f'''(x) + 21 + y^3 + 2\\frac{1}{2}");
  const std::vector<speak::BankMark> marks = speak::BankMarks(spoken->speech.reading);
  const speak::MarksByPart byPart(marks);
  ASSERT_FALSE(marks.empty());
  EXPECT_NE(marks.front().part, marks.back().part);
  for (const speak::ReadPart* part : speak::SpokenParts(spoken->speech.reading))
    EXPECT_EQ(byPart.Of(part), speak::MarksOf(marks, part));
  EXPECT_THAT(byPart.Of(&spoken->speech.reading), testing::IsEmpty());
}

// Every context the script names is one the reader computes, and the other
// way round.
TEST(BankLimits, TheScriptNamesEveryContextTheReaderComputes) {
  std::vector<std::u16string> named;
  for (const speak::ContextEntry& context : speak::RecordingScript::Spanish().contexts())
    named.push_back(context.name);
  std::vector<std::u16string> computed;
  for (std::u16string_view name : speak::ComputedContexts())
    computed.emplace_back(name);
  EXPECT_THAT(named, testing::UnorderedElementsAreArray(computed));
}

TEST(BankLimits, ScriptWhoseContextsTheReaderCannotComputeIsRefused) {
  const std::unique_ptr<Spoken> spoken = Speak("x");
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"clip\tBukvi\\x_b\tequis\t\tloud\n"
            "context\tloud\tvalue\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 2: the reader computes no context loud"},
           {"clip\tBukvi\\x_b\tequis\t\tafter-numerator-one\n"
            "context\tafter-numerator-one\tunnatural\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 2: the context after-numerator-one needs the set one"},
           {"structure\tloud\tvalue\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 1: the reader computes no structure loud"},
           {"structure\tzero-decimals\tvalue\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 1: the context zero-decimals needs the set decimal-comma"},
           {"structure\tsquared\tunnatural\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 1: the reader computes no structure squared"},
           {"clip\tBukvi\\x_b\tequis\t\tfactorial\n"
            "context\tfactorial\tvalue\twhy\tsays\tPor qué.\tQué decir.\n",
            "line 2: the reader computes no context factorial"},
       }) {
    const speak::RecordingScript script(text);
    try {
      speak::BankMarks(spoken->speech.reading, script);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("recording script, " + message)) << text;
    }
  }
}

// The contexts of a small script of its own: its sets decide.
TEST(BankLimits, SetsOfTheScriptNameTheClipsTheContextsSpeakOf) {
  const speak::RecordingScript script(
      "clip\tM_MN_C\\001_p\tuno\n"
      "clip\tM_MN_C\\002_p\tdos\n"
      "clip\tM_GN_P\\2_b\tmil\t\tuno-before-mil=mil\n"
      "set\tone\tM_MN_C\\002_p\tnot what the Spanish script says\n"
      "set\tgroup-goes-on\tM_MN_C\\0{n}0_b\n"
      "context\tuno-before-mil\tunnatural\twhy\tsays\tPor qué.\tQué decir.\n");
  const std::unique_ptr<Spoken> one = Speak("1000");
  EXPECT_TRUE(speak::BankMarks(one->speech.reading, script).empty());
  const std::unique_ptr<Spoken> two = Speak("2000");
  const std::vector<speak::BankMark> marks = speak::BankMarks(two->speech.reading, script);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].spanish, u"mil");
  EXPECT_EQ(marks[0].context->limitClass, speak::LimitClass::Unnatural);
}

// The report over a batch: the formulas by their worst class, each cause
// with its formulas and how the causes come together.
TEST(BankReport, CountsFormulasByClassAndCause) {
  speak::BankReport report;
  for (const char* formula :
       {"\\frac{1}{32}", "f'''(x) + x^2", "\\frac{1}{2}", "x^2", "x^2 + \\frac{1}{2}", "x + 1"}) {
    const std::unique_ptr<Spoken> spoken = Speak(formula);
    report.Add(std::string("at ") + formula, spoken->input, spoken->speech.reading);
  }
  report.Refused();
  const std::string text = report.Render();
  EXPECT_THAT(text, testing::StartsWith("Bank limits over 6 formulas spoken (1 refused):\n"
                                        "  2 heard with a different value\n"
                                        "  3 heard unnaturally, but understood\n"
                                        "  1 with no part marked\n"));
  EXPECT_THAT(text, HasSubstr("Different value, by cause:\n"
                              "  after-head: 1 formula\n"));
  EXPECT_THAT(text, HasSubstr("  three-or-more-primes: 1 formula\n"));
  EXPECT_THAT(text, HasSubstr("Unnatural, by cause:\n"
                              "  squared: 3 formulas\n"));
  EXPECT_THAT(text, HasSubstr("    e.g. at f'''(x) + x^2: f'''(x) + x^2\n"
                              "      power ^2  elevado a dos\n"
                              "      Spanish: al cuadrado, as in equis al cuadrado\n"));
  EXPECT_THAT(text, HasSubstr("  after-numerator-one: 2 formulas\n"));
  EXPECT_THAT(text, HasSubstr("Causes together (formulas):\n"
                              "  1  after-head\n"
                              "  1  after-numerator-one\n"
                              "  1  after-numerator-one, squared\n"
                              "  1  squared\n"
                              "  1  squared, three-or-more-primes\n"));
}

}  // namespace
