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
#include <tuple>
#include <vector>

#include "reader/bank/script.h"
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

// The pages a review page writes, each as it was written: the piece
// written so far, which pages were opened and closed in which order, and
// the clips each page asked the recordings of.
class Pages : public PageFiles {
 public:
  explicit Pages(const ClipRecordings* recordings = nullptr) : recordings_(recordings) {}

  void Open(std::size_t page) override {
    opened.push_back(page);
    open_ = page;
    written[page];
  }
  void Write(std::string_view bytes) override { written[open_] += bytes; }
  void Close() override { closed.push_back(open_); }
  const ClipRecordings* Recordings(const std::vector<std::u16string>& clips) override {
    asked.push_back(clips);
    return recordings_;
  }

  std::map<std::size_t, std::string> written;
  std::vector<std::size_t> opened;
  std::vector<std::size_t> closed;
  std::vector<std::vector<std::u16string>> asked;

 private:
  const ClipRecordings* recordings_;
  std::size_t open_ = 0;
};

// What a page holds between the template's two halves, which it must keep
// as they are.
std::string DataOf(const std::string& html) {
  const std::string marker = "<!-- review-data -->";
  const std::string_view page = kReviewPageTemplate;
  const std::size_t at = page.find(marker);
  EXPECT_EQ(html.substr(0, at), page.substr(0, at));
  EXPECT_THAT(html, testing::EndsWith(std::string(page.substr(at + marker.size()))));
  EXPECT_THAT(html, Not(HasSubstr(marker)));
  const std::size_t tail = page.size() - at - marker.size();
  return html.substr(at, html.size() - at - tail);
}

// The text of one of the data's elements.
std::string Element(const std::string& data, const std::string& id) {
  const std::size_t open = data.find("id=\"" + id + "\">");
  if (open == std::string::npos)
    return {};
  const std::size_t begin = open + id.size() + 6;
  return data.substr(begin, data.find("</script>", begin) - begin);
}

// The formulas' lines: an entry and a detail for each.
std::vector<std::string> Lines(const std::string& data) {
  std::vector<std::string> lines;
  std::istringstream text(Element(data, "review-formulas"));
  for (std::string line; std::getline(text, line);) {
    if (!line.empty())
      lines.push_back(line);
  }
  return lines;
}

BatchFormula Placed(const BatchFormula& formula, std::size_t line) {
  BatchFormula placed = formula;
  placed.place.line = line;
  return placed;
}

PageSettings Settings(std::size_t perPage = kFormulasPerPage) {
  PageSettings settings;
  settings.title = u"chapter.txt";
  settings.file = u"books\\chapter.txt";
  settings.pageName = u"review.html";
  settings.fileIdentity = u"C:\\books\\chapter.txt";
  settings.legacyBatch = u"chapter";
  settings.gapMilliseconds = 90;
  settings.formulasPerPage = perPage;
  return settings;
}

void Speak(ReviewPage& page, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    const std::size_t line = page.FormulaCount() + 1;
    const Read& read = ReadFormula(text);
    page.Spoken(Placed(read.formula, line), "line " + std::to_string(line), read.speech.reading);
  }
}

TEST(ReviewPage, WritesEachFormulaAsItIsRead) {
  Pages pages;
  ReviewPage page(Settings(), pages);
  Speak(page, {"x+2"});
  // The first formula is in the page before the batch goes on.
  EXPECT_THAT(pages.written[1], HasSubstr("{\"n\":1,\"line\":1,\"where\":\"line 1\",\"formula\":"
                                          "\"x+2\",\"heard\":\"equis m\xC3\xA1s dos\"}\n"));
  EXPECT_THAT(pages.closed, testing::IsEmpty());
  Speak(page, {"2+y", "x"});
  page.Finish();
  EXPECT_THAT(pages.opened, testing::ElementsAre(1u));
  EXPECT_THAT(pages.closed, testing::ElementsAre(1u));
  // Each clip once, in the order first played, asked of the bank once.
  EXPECT_THAT(pages.asked, testing::ElementsAre(testing::ElementsAre(
                               u"Bukvi\\x_b", u"Znaki\\pl", u"M_MN_C\\002_p", u"Bukvi\\y_b")));
  EXPECT_EQ(page.FormulaCount(), 3u);
  EXPECT_EQ(page.ClipCount(), 4u);
  EXPECT_EQ(page.PageCount(), 1u);

  const std::string data = DataOf(pages.written[1]);
  EXPECT_EQ(Element(data, "review-data"),
            "{\"title\":\"chapter.txt\",\"file\":\"books\\\\chapter.txt\",\"gapMs\":90}");
  EXPECT_EQ(Lines(data).size(), 6u);
  EXPECT_THAT(
      Element(data, "review-end"),
      testing::StartsWith("{\"batch\":{\"id\":\"file:C:\\\\books\\\\chapter.txt\",\"legacy\":"
                          "\"chapter\"},\"page\":{\"number\":1,\"first\":1},"
                          "\"summary\":{\"formulas\":3,\"refused\":0,"));
  EXPECT_THAT(Element(data, "review-end"),
              HasSubstr("\"words\":{\"Bukvi\\\\x_b\":\"equis\",\"Znaki\\\\pl\":\"m\xC3\xA1s\","
                        "\"M_MN_C\\\\002_p\":\"dos\",\"Bukvi\\\\y_b\":\"ye\"}}"));
}

TEST(ReviewPage, GivesEachFormulaItsDrawingPartsAndTheWordsItsMarksConcern) {
  Pages pages;
  ReviewPage page(Settings(), pages);
  Speak(page, {"x^2"});
  page.Finish();
  const std::vector<std::string> lines = Lines(DataOf(pages.written[1]));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "{\"n\":1,\"line\":1,\"where\":\"line 1\",\"formula\":\"x^2\",\"heard\":\"equis "
            "elevado a dos\",\"marked\":\"unnatural\"}");
  // An opening tag's "<" as it is, a closing one's escaped; the heard line in
  // pieces of parts; a silent part without clips, the marked one with its
  // marks.
  EXPECT_THAT(lines[1], testing::StartsWith("{\"mathml\":\"<math display=\\\"block\\\" "
                                            "data-part=\\\"0\\\"><msup><mi data-part=\\\"1\\\">x"
                                            "\\u003c/mi>"));
  EXPECT_THAT(lines[1], HasSubstr("\"said\":[{\"parts\":[1],\"words\":\"equis\"},{\"parts\":[2],"
                                  "\"words\":\"elevado a dos\"}],\"parts\":[{\"label\":\"formula "
                                  "x^2\",\"path\":[0],\"element\":\"formula\"},"));
  EXPECT_THAT(lines[1], HasSubstr("{\"label\":\"power ^2\",\"path\":[2,0],\"element\":\"power\","
                                  "\"clips\":[\"Znaki\\\\st\",\"M_MN_C\\\\002_p\"],\"bank\":[{"
                                  "\"clip\":\"Znaki\\\\st\",\"context\":\"squared\",\"class\":"
                                  "\"unnatural\","));
  EXPECT_THAT(Element(DataOf(pages.written[1]), "review-end"),
              HasSubstr("\"summary\":{\"formulas\":1,\"refused\":0,\"silent\":3,\"value\":0,"
                        "\"unnatural\":1,\"unscripted\":[]},"));
}

// A mark on the page: the JSON view's fields (the clip's own words among
// them) and its context's why and what to say, in a teacher's Spanish.
TEST(ReviewPage, CarriesEachMarkWithTheTeachersWhyAndWhatToSay) {
  Pages pages;
  ReviewPage page(Settings(), pages);
  Speak(page, {"x^2+\\frac{1}{2}"});
  page.Finish();
  const std::string detail = Lines(DataOf(pages.written[1])).at(1);
  const auto Context = [](std::u16string_view name) {
    for (const ContextEntry& context : RecordingScript::Spanish().contexts()) {
      if (context.name == name)
        return context;
    }
    ADD_FAILURE() << "no context " << Utf8(name);
    return ContextEntry();
  };
  const ContextEntry squared = Context(u"squared");
  const ContextEntry one = Context(u"after-numerator-one");
  for (const auto& [clip, context, spanish] :
       std::vector<std::tuple<std::u16string, ContextEntry, std::u16string>>{
           {u"Znaki\\st", squared, squared.spanish},
           {u"M_MN_O\\002_2", one, u"un medio"},  // the clip's own words
       }) {
    EXPECT_THAT(detail, HasSubstr("{\"clip\":" + JsonString(clip) +
                                  ",\"context\":" + JsonString(context.name) +
                                  ",\"class\":\"unnatural\",\"why\":" + JsonString(context.why) +
                                  ",\"spanish\":" + JsonString(spanish) +
                                  ",\"teacherWhy\":" + JsonString(context.teacherWhy) +
                                  ",\"teacherSays\":" + JsonString(context.teacherSays) + "}"))
        << Utf8(context.name);
  }
  EXPECT_THAT(detail, HasSubstr("\"teacherSays\":\"Decir «al cuadrado»: equis al cuadrado.\""));
}

// Clips run together across parts (veinti- and the digit of one number)
// stay one piece, so that the pieces always give the heard line back.
TEST(ReviewPage, KeepsTheHeardLineWholeAcrossItsPieces) {
  for (const char* text : {"25+17=42", "21000 + 2\\frac{3}{4}", "\\sqrt[3]{8}=2", "x+1"}) {
    Pages pages;
    ReviewPage page(Settings(), pages);
    Speak(page, {text});
    page.Finish();
    const std::vector<std::string> lines = Lines(DataOf(pages.written[1]));
    const std::string heard = lines[0].substr(lines[0].find("\"heard\":\"") + 9);
    std::string joined;
    const std::string& detail = lines[1];
    for (std::size_t at = detail.find("\"words\":\""); at != std::string::npos;
         at = detail.find("\"words\":\"", at + 1)) {
      const std::size_t begin = at + 9;
      joined += (joined.empty() ? "" : " ") + detail.substr(begin, detail.find('"', begin) - begin);
    }
    EXPECT_EQ(joined, heard.substr(0, heard.find('"'))) << text;
  }
}

TEST(ReviewPage, HoldsARefusedFormulaWithItsTextAndFaultAndNothingCanEndItsData) {
  ClipRecordings recordings;
  recordings[u"Bukvi\\x_b"] = {'R', 'I', 'F', 'F'};
  Pages pages(&recordings);
  ReviewPage page(Settings(), pages);
  Speak(page, {"x<y"});
  BatchFormula refused;
  refused.text = u"\\fracc{1}</script><!--";
  refused.place.line = 2;
  refused.fault = MakeFault(FaultCode::UnknownCommand, {0, {2, 1}, true}, {"fracc"});
  page.Refused(refused, "line 2");
  page.Finish();
  EXPECT_EQ(page.RefusedCount(), 1u);

  const std::string data = DataOf(pages.written[1]);
  // The three elements end where they end, and nothing in them can open a
  // comment.
  std::size_t ends = 0;
  for (std::size_t at = data.find("</"); at != std::string::npos; at = data.find("</", at + 1)) {
    EXPECT_EQ(data.compare(at, 9, "</script>"), 0) << data.substr(at, 20);
    ++ends;
  }
  EXPECT_EQ(ends, 3u);
  EXPECT_THAT(data, Not(HasSubstr("<!")));
  const std::vector<std::string> lines = Lines(data);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2],
            "{\"n\":2,\"line\":2,\"where\":\"line 2\",\"formula\":\"\\\\fracc{1}\\u003c/"
            "script>\\u003c!--\",\"error\":" +
                JsonString(Utf16(refused.fault.message)) + ",\"code\":\"unknown-command\"}");
  EXPECT_EQ(lines[3], "{}");
  const std::string end = Element(data, "review-end");
  EXPECT_THAT(end, HasSubstr("\"summary\":{\"formulas\":2,\"refused\":1,"));
  EXPECT_THAT(end, HasSubstr(",\"missing\":[\"Znaki\\\\men\",\"Bukvi\\\\y_b\"]},"));
  EXPECT_THAT(end, testing::EndsWith(",\"wav\":{\"Bukvi\\\\x_b\":\"UklGRg==\",\"Znaki\\\\men\":"
                                     "null,\"Bukvi\\\\y_b\":null}}"));
  EXPECT_EQ(page.MissingCount(), 2u);
}

TEST(ReviewPage, WithoutABankCarriesNoRecordingsAndWithoutAPlaceNoLine) {
  Pages pages;
  ReviewPage page(Settings(), pages);
  const Read& read = ReadFormula("1");
  page.Spoken(read.formula, "", read.speech.reading);
  page.Finish();
  const std::string data = DataOf(pages.written[1]);
  EXPECT_THAT(Lines(data)[0], testing::StartsWith("{\"n\":1,\"formula\":\"1\",\"heard\":"));
  EXPECT_THAT(Element(data, "review-end"), Not(HasSubstr("\"wav\"")));
  EXPECT_THAT(Element(data, "review-end"), Not(HasSubstr("\"missing\"")));
}

TEST(ReviewPage, WritesABatchOfNoFormulasAsOnePage) {
  Pages pages;
  ReviewPage page(Settings(), pages);
  page.Finish();
  EXPECT_THAT(pages.opened, testing::ElementsAre(1u));
  EXPECT_THAT(Lines(DataOf(pages.written[1])), testing::IsEmpty());
}

// A batch longer than a page: pages of consecutive formulas that link to
// their neighbours and the index, each with the recordings of its own
// clips, and the index written last.
TEST(ReviewPage, WritesALongBatchAsPagesAndTheirIndex) {
  Pages pages;
  ReviewPage page(Settings(2), pages);
  Speak(page, {"x", "y", "x", "2", "3"});
  page.Finish();
  EXPECT_THAT(pages.opened, testing::ElementsAre(1u, 2u, 3u, 0u));
  EXPECT_THAT(pages.closed, testing::ElementsAre(1u, 2u, 3u, 0u));
  EXPECT_THAT(pages.asked,
              testing::ElementsAre(testing::ElementsAre(u"Bukvi\\x_b", u"Bukvi\\y_b"),
                                   testing::ElementsAre(u"Bukvi\\x_b", u"M_MN_C\\002_p"),
                                   testing::ElementsAre(u"M_MN_C\\003_p")));
  EXPECT_EQ(page.PageCount(), 3u);
  const auto Place = [&](std::size_t number) {
    const std::string end = Element(DataOf(pages.written[number]), "review-end");
    return end.substr(end.find("\"page\":"), end.find("},\"summary\"") - end.find("\"page\":") + 1);
  };
  EXPECT_EQ(
      Place(1),
      "\"page\":{\"number\":1,\"first\":1,\"index\":\"review.html\",\"next\":\"review-2.html\"}");
  EXPECT_EQ(Place(2),
            "\"page\":{\"number\":2,\"first\":3,\"index\":\"review.html\",\"previous\":\"review-1."
            "html\",\"next\":\"review-3.html\"}");
  EXPECT_EQ(Place(3),
            "\"page\":{\"number\":3,\"first\":5,\"index\":\"review.html\",\"previous\":"
            "\"review-2.html\"}");
  EXPECT_THAT(Lines(DataOf(pages.written[3]))[0], testing::StartsWith("{\"n\":5,\"line\":5,"));

  const std::string index = DataOf(pages.written[0]);
  EXPECT_EQ(Element(index, "review-formulas"), "");
  EXPECT_EQ(
      Element(index, "review-end"),
      "{\"batch\":{\"id\":\"file:C:\\\\books\\\\chapter.txt\",\"legacy\":\"chapter\"},"
      "\"pages\":[{\"file\":\"review-1.html\",\"first\":1,\"formulas\":2,\"refused\":0,"
      "\"firstLine\":1,\"lastLine\":2},{\"file\":\"review-2.html\",\"first\":3,\"formulas\":2,"
      "\"refused\":0,\"firstLine\":3,\"lastLine\":4},{\"file\":\"review-3.html\",\"first\":5,"
      "\"formulas\":1,\"refused\":0,\"firstLine\":5,\"lastLine\":5}],\"summary\":{"
      "\"formulas\":5,\"refused\":0}}");
}

// Formulas from standard input or the command line have no file: a digest
// of the formulas and the page's name names their batch.
TEST(ReviewPage, NamesABatchWithoutAFileByItsFormulasAndThePage) {
  const auto Id = [](const std::vector<std::string>& texts, const std::u16string& pageName) {
    PageSettings settings = Settings();
    settings.fileIdentity.clear();
    settings.pageName = pageName;
    Pages pages;
    ReviewPage page(settings, pages);
    Speak(page, texts);
    page.Finish();
    const std::string end = Element(DataOf(pages.written[1]), "review-end");
    return end.substr(0, end.find(",\"legacy\""));
  };
  const std::string id = Id({"x", "y"}, u"p.html");
  const std::string prefix = "{\"batch\":{\"id\":\"digest:";
  ASSERT_THAT(id, testing::StartsWith(prefix));
  EXPECT_EQ(id.substr(prefix.size() + 16), ":p.html\"");
  EXPECT_EQ(id.substr(prefix.size(), 16).find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Id({"x", "y"}, u"p.html"), id);
  EXPECT_NE(Id({"x", "2"}, u"p.html"), id);
  std::string named = id;  // the same formulas under another page: the same digest, another name
  named.replace(named.find("p.html"), 6, "q.html");
  EXPECT_EQ(Id({"x", "y"}, u"q.html"), named);
  EXPECT_NE(Id({"y", "x"}, u"p.html"), id);
}

TEST(PageFileName, NamesThePagesAfterTheIndex) {
  EXPECT_EQ(PageFileName(u"review.html", 0), u"review.html");
  EXPECT_EQ(PageFileName(u"review.html", 12), u"review-12.html");
  EXPECT_EQ(PageFileName(u"review", 2), u"review-2");
  EXPECT_EQ(PageFileName(u"my.review.htm", 3), u"my.review-3.htm");
  EXPECT_EQ(PageFileName(u".html", 2), u".html-2");
}

}  // namespace
