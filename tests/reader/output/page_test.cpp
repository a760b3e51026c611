// The review page's data: the presentation MathML written from the element
// tree with the parts each element shows, and the page that carries the
// formulas and the bank's recordings inside the template.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "reader/module/speech.h"
#include "reader/output/presentation_mathml.h"
#include "reader/output/review_page.h"
#include "reader/syntax/batch.h"
#include "reader/syntax/fault.h"
#include "reader/text/text.h"
#include "tests/reader/module/module_under_test.h"

namespace {

using namespace speak;
using testing::HasSubstr;
using testing::Not;

// A formula as a batch reads it, kept with its speech for the test's run.
struct Read {
  BatchFormula formula;
  Speech speech;
};

const Read& ReadFormula(const std::string& text) {
  static std::map<std::string, std::unique_ptr<Read>> kept;
  std::unique_ptr<Read>& read = kept[text];
  if (!read) {
    read = std::make_unique<Read>();
    Batch batch = ReadBatch(text, InputSyntax::Detect, {});
    EXPECT_TRUE(batch.ok && batch.formulas.size() == 1 && batch.formulas[0].ok) << text;
    read->formula = std::move(batch.formulas.at(0));
    read->speech = SpeakFormula(speak_test::ModuleUnderTest(), read->formula.formula);
    EXPECT_THAT(read->speech.problems, testing::IsEmpty());
  }
  return *read;
}

struct DrawnCase {
  const char* formula;
  const char* mathml;
};

class Drawing : public testing::TestWithParam<DrawnCase> {};

TEST_P(Drawing, ShowsTheTreeWithItsParts) {
  EXPECT_EQ(PresentationMathml(ReadFormula(GetParam().formula).speech.reading), GetParam().mathml);
}

INSTANTIATE_TEST_SUITE_P(
    PresentationMathml, Drawing,
    testing::Values(
        // the letter reading puts the fraction's own list (3) between its rows
        DrawnCase{"\\frac{x}{2}=3",
                  "<math display=\"block\" data-part=\"0\"><mfrac data-part=\"3\"><mrow "
                  "data-part=\"1\"><mi data-part=\"2\">x</mi></mrow><mrow data-part=\"4\"><mn "
                  "data-part=\"5\">2</mn></mrow></mfrac><mo data-part=\"6\">=</mo><mn "
                  "data-part=\"7\">3</mn></math>"},
        // the index is read first but drawn second, as mroot orders them
        DrawnCase{"\\sqrt[3]{8}+\\sqrt{x}",
                  "<math display=\"block\" data-part=\"0\"><mroot data-part=\"3\"><mrow "
                  "data-part=\"4\"><mn data-part=\"5\">8</mn></mrow><mrow data-part=\"1\"><mn "
                  "data-part=\"2\">3</mn></mrow></mroot><mo data-part=\"6\">+</mo><msqrt "
                  "data-part=\"7\"><mrow data-part=\"8\"><mi "
                  "data-part=\"9\">x</mi></mrow></msqrt></math>"},
        // a digit run is one mn showing every glyph; the exponent shows the
        // power's own list too; a power's base is the item before it
        DrawnCase{
            "10^{2}+{x^2}^3",
            "<math display=\"block\" data-part=\"0\"><msup><mn data-part=\"1 2\">10</mn><mrow "
            "data-part=\"3 4\"><mn data-part=\"5\">2</mn></mrow></msup><mo "
            "data-part=\"6\">+</mo><msup><msup><mi data-part=\"7\">x</mi><mrow data-part=\"8 "
            "9\"><mn data-part=\"10\">2</mn></mrow></msup><mrow data-part=\"11 12\"><mn "
            "data-part=\"13\">3</mn></mrow></msup></math>"},
        DrawnCase{"^2",
                  "<math display=\"block\" data-part=\"0\"><msup><mrow></mrow><mrow data-part=\"1 "
                  "2\"><mn data-part=\"3\">2</mn></mrow></msup></math>"},
        // the primes as a superscript of the letter, the argument between fences
        DrawnCase{
            "f''(x)",
            "<math display=\"block\" data-part=\"0\"><mrow data-part=\"1\"><msup><mi "
            "data-part=\"2\">f</mi><mrow data-part=\"3\"><mo data-part=\"4\">\xE2\x80\xB2</mo><mo "
            "data-part=\"5\">\xE2\x80\xB2</mo></mrow></msup><mo>&#x2061;</mo><mrow "
            "data-part=\"6\"><mo data-part=\"7\">(</mo><mrow data-part=\"8\"><mi "
            "data-part=\"9\">x</mi></mrow><mo data-part=\"10\">)</mo></mrow></mrow></math>"},
        // a bracket element's own, opening and closing lists; the host's signs
        // for minus and times drawn as printed; decimals and lists as numbers
        DrawnCase{"\\left(a-b\\right)*3,5:\\list{1,5}",
                  "<math display=\"block\" data-part=\"0\"><mrow data-part=\"1\"><mo "
                  "data-part=\"2\">(</mo><mrow data-part=\"3\"><mi data-part=\"4\">a</mi><mo "
                  "data-part=\"5\">\xE2\x88\x92</mo><mi data-part=\"6\">b</mi></mrow><mo "
                  "data-part=\"7\">)</mo></mrow><mo data-part=\"8\">\xE2\x8B\x85</mo><mn "
                  "data-part=\"9 10 11\">3,5</mn><mo data-part=\"12\">:</mo><mn data-part=\"13 14 "
                  "15\">1,5</mn></math>"},
        // markup's own characters are escaped; a comma before any digit is a sign
        DrawnCase{"x<y>,5",
                  "<math display=\"block\" data-part=\"0\"><mi data-part=\"1\">x</mi><mo "
                  "data-part=\"2\">&lt;</mo><mi data-part=\"3\">y</mi><mo "
                  "data-part=\"4\">&gt;</mo><mo data-part=\"5\">,</mo><mn "
                  "data-part=\"6\">5</mn></math>"},
        // MathML input is drawn from what the front end built
        DrawnCase{"<math><msup><mi>g</mi><mo>&prime;</mo></msup><mo>&af;</mo><mfenced><mi>t</mi>"
                  "</mfenced><mo>&times;</mo><mn>2</mn></math>",
                  "<math display=\"block\" data-part=\"0\"><mrow data-part=\"1\"><msup><mi "
                  "data-part=\"2\">g</mi><mrow data-part=\"3\"><mo "
                  "data-part=\"4\">\xE2\x80\xB2</mo></mrow></msup><mo>&#x2061;</mo><mrow "
                  "data-part=\"5\"><mo data-part=\"6\">(</mo><mrow data-part=\"7\"><mi "
                  "data-part=\"8\">t</mi></mrow><mo data-part=\"9\">)</mo></mrow></mrow><mo "
                  "data-part=\"10\">\xE2\x8B\x85</mo><mn data-part=\"11\">2</mn></math>"}));

// Every part, silent ones included, is shown by exactly one element, so that
// the page can light whatever is heard.
TEST(PresentationMathml, ShowsEveryPartOnce) {
  for (const char* text : {"x^2 = \\frac{1}{2}", "f'(x) + 2\\frac{3}{4} \\le \\left(y\\right)^2",
                           "\\sqrt[n]{x+1000000} - \\frac{a+b}{2}", "\\list{1,5,7} : 3,25"}) {
    const ReadPart& reading = ReadFormula(text).speech.reading;
    const std::string mathml = PresentationMathml(reading);
    std::multiset<std::size_t> shown;
    for (std::size_t at = mathml.find("data-part=\""); at != std::string::npos;
         at = mathml.find("data-part=\"", at + 1)) {
      std::istringstream indices(mathml.substr(at + 11, mathml.find('"', at + 11) - at - 11));
      for (std::size_t index; indices >> index;)
        shown.insert(index);
    }
    std::multiset<std::size_t> every;
    for (std::size_t i = 0; i < EveryPart(reading).size(); ++i)
      every.insert(i);
    EXPECT_EQ(shown, every) << text;
  }
}

TEST(EveryPart, ListsSilentPartsWithTheirPaths) {
  std::vector<std::string> listed;
  for (const ListedPart& part : EveryPart(ReadFormula("x^2").speech.reading)) {
    std::string path;
    for (std::int32_t position : part.path)
      path += std::to_string(position) + ".";
    listed.push_back(path + (part.part->speech->spoken ? " spoken" : " silent"));
  }
  EXPECT_THAT(listed, testing::ElementsAre("0. silent", "1. spoken", "2.0. spoken", "2.1.0. silent",
                                           "2.1.1. silent"));
}

// The data island of a page, as the page's script reads it.
std::string IslandOf(const std::string& html) {
  const std::string open = "<script type=\"application/json\" id=\"review-data\">";
  const std::size_t begin = html.rfind(open);
  EXPECT_NE(begin, std::string::npos);
  const std::size_t end = html.find("</script>", begin);
  return html.substr(begin + open.size(), end - begin - open.size());
}

ReviewPage PageOf(const std::vector<std::string>& texts) {
  ReviewPage page({u"chapter.txt", u"chapter", 90});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1);
    const Read& read = ReadFormula(texts[i]);
    page.Spoken(read.formula, where, read.speech.reading);
  }
  return page;
}

TEST(ReviewPage, ListsEachClipOnceInTheOrderFirstPlayed) {
  const ReviewPage page = PageOf({"x+2", "2+y", "x"});
  EXPECT_THAT(page.Clips(),
              testing::ElementsAre(u"Bukvi\\x_b", u"Znaki\\pl", u"M_MN_C\\002_p", u"Bukvi\\y_b"));
  EXPECT_EQ(page.FormulaCount(), 3u);
}

TEST(ReviewPage, FillsTheTemplateWithOneIslandThatNothingCanEnd) {
  ReviewPage page = PageOf({"x<y"});
  BatchFormula refused;
  refused.text = u"\\fracc{1}</script><!--";
  refused.fault = MakeFault(FaultCode::UnknownCommand, {0, {2, 1}, true}, {"fracc"});
  page.Refused(refused, "line 2");
  ClipRecordings recordings;
  recordings[u"Bukvi\\x_b"] = {'R', 'I', 'F', 'F'};
  const std::string html = page.Html(&recordings);

  const std::string marker = "<!-- review-data -->";
  const std::size_t at = std::string(kReviewPageTemplate).find(marker);
  EXPECT_EQ(html.substr(0, at), kReviewPageTemplate.substr(0, at));
  EXPECT_THAT(html, testing::EndsWith(std::string(kReviewPageTemplate.substr(at + marker.size()))));
  EXPECT_THAT(html, Not(HasSubstr(marker)));

  const std::string island = IslandOf(html);
  EXPECT_THAT(island, Not(HasSubstr("<")));
  EXPECT_THAT(island,
              testing::StartsWith("{\"title\":\"chapter.txt\",\"batch\":\"chapter\","
                                  "\"gapMs\":90,\"clips\":{\"Bukvi\\\\x_b\":{\"words\":"
                                  "\"equis\",\"wav\":\"UklGRg==\"},"
                                  "\"Znaki\\\\men\":{\"words\":\"menor que\",\"wav\":null},"));
  EXPECT_THAT(island, HasSubstr("{\"formula\":\"x\\u003cy\",\"where\":\"line 1\",\"mathml\":"
                                "\"\\u003cmath display=\\\"block\\\" data-part=\\\"0\\\">"));
  EXPECT_THAT(island, HasSubstr("\"heard\":\"equis menor que ye\",\"parts\":[{\"label\":"
                                "\"formula x\\u003cy\",\"path\":[0],\"element\":\"formula\","
                                "\"kind\":9,\"source\":\"x\\u003cy\",\"slot\":\"own\","
                                "\"spoken\":false},{\"label\":\"glyph x\",\"path\":[1],"
                                "\"element\":\"glyph\",\"kind\":10,\"source\":\"x\",\"slot\":"
                                "\"own\",\"spoken\":true,\"list\":\"Bukvi\\\\x_b\",\"clips\":"
                                "[\"Bukvi\\\\x_b\"],\"words\":[\"equis\"]}"));
  EXPECT_THAT(island, testing::EndsWith(",\n{\"formula\":\"\\\\fracc{1}\\u003c/script>\\u003c!--\","
                                        "\"where\":\"line 2\",\"error\":" +
                                        JsonString(Utf16(refused.fault.message)) + "}]}"));
  EXPECT_EQ(page.RefusedCount(), 1u);
}

TEST(ReviewPage, WithoutABankHasNoClipsAndNoPlaceWithoutAPlace) {
  ReviewPage page({u"p.html", u"p", 120});
  const Read& read = ReadFormula("1");
  page.Spoken(read.formula, "", read.speech.reading);
  const std::string island = IslandOf(page.Html(nullptr));
  EXPECT_THAT(island, testing::StartsWith("{\"title\":\"p.html\",\"batch\":\"p\",\"gapMs\":120,"
                                          "\"formulas\":[\n{\"formula\":\"1\",\"mathml\":"));
  EXPECT_THAT(island, Not(HasSubstr("\"clips\":{")));
  EXPECT_THAT(island, Not(HasSubstr("\"where\"")));
}

}  // namespace
