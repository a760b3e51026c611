// speak.exe on the signs of school and university formulas: each in both
// syntaxes, as one batch of each run as a user runs it, gives the same glyph
// and the recording script's words; degrees, superscripts, styled letters,
// thousands written as tokens under each decimal setting, and a character
// that no recording says, refused in both syntaxes or left out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "reader/bank/audition.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"
#include "tests/reader/driver/run_speak.h"

namespace {

using speak_test::Outcome;
using speak_test::RunSpeak;
using testing::HasSubstr;

// A formula in each syntax, and what the listener hears.
struct SignCase {
  const char* latex;
  const char* mathml;  // the content of one <math>
  const char* heard;
};

const SignCase kSigns[] = {
    // braces and marks
    {"\\{", "<mo>{</mo>", "abre llave"},
    {"\\}", "<mo>}</mo>", "cierra llave"},
    {"\\#", "<mo>#</mo>", "cardinal de"},
    {"\\$", "<mo>$</mo>", "dólares"},
    {"\\_", "<mo>_</mo>", "espacio en blanco"},
    {"\\_", "<mtext>____</mtext>", "espacio en blanco"},  // a run of underscores: one blank
    {"\\%", "<mo>%</mo>", "por ciento"},
    {"‰", "<mo>&permil;</mo>", "por mil"},
    {"\\mp", "<mo>&#x2213;</mo>", "menos más"},
    {"\\ldots", "<mo>&hellip;</mo>", "puntos suspensivos"},
    {"\\cdots", "<mo>&#x22EF;</mo>", "puntos suspensivos"},
    // sets
    {"\\in", "<mo>&isin;</mo>", "pertenece a"},
    {"\\notin", "<mo>&notin;</mo>", "no pertenece a"},
    {"\\not\\in", "<mo>&#x2209;</mo>", "no pertenece a"},
    {"\\ni", "<mo>&#x220B;</mo>", "contiene a"},
    {"\\subset", "<mo>&sub;</mo>", "está incluido en"},
    {"\\subseteq", "<mo>&sube;</mo>", "está incluido o es igual a"},
    {"\\subsetneq", "<mo>&#x228A;</mo>", "está incluido estrictamente en"},
    {"\\not\\subset", "<mo>&nsub;</mo>", "no está incluido en"},
    {"\\supset", "<mo>&sup;</mo>", "incluye a"},
    {"\\supseteq", "<mo>&supe;</mo>", "incluye o es igual a"},
    {"\\cup", "<mo>&cup;</mo>", "unión"},
    {"\\cap", "<mo>&cap;</mo>", "intersección"},
    {"\\setminus", "<mo>&#x2216;</mo>", "menos"},
    {"\\emptyset", "<mi>&empty;</mi>", "conjunto vacío"},
    {"\\varnothing", "<mi>&#xD8;</mi>", "conjunto vacío"},
    {"\\mathbb{N}", "<mi>&Nopf;</mi>", "ene"},
    {"\\mathbb{Z}", "<mi>&Zopf;</mi>", "zeta"},
    {"\\mathbb{Q}", "<mi>&Qopf;</mi>", "cu"},
    {"\\mathbb{R}", "<mi>&Ropf;</mi>", "erre"},
    {"\\mathbb R", "<mi mathvariant=\"double-struck\">R</mi>", "erre"},
    {"\\mathbb{C}", "<mi>&Copf;</mi>", "ce"},
    {"\\mathbb{P}", "<mi>&Popf;</mi>", "pe"},
    {"\\mathbb{H}", "<mi>&Hopf;</mi>", "hache"},
    // logic and arrows
    {"\\forall", "<mo>&forall;</mo>", "para todo"},
    {"\\exists", "<mo>&exist;</mo>", "existe"},
    {"\\nexists", "<mo>&#x2204;</mo>", "no existe"},
    {"\\neg", "<mo>&not;</mo>", "no"},
    {"\\land", "<mo>&and;</mo>", "y"},
    {"\\lor", "<mo>&or;</mo>", "o"},
    {"\\oplus", "<mo>&oplus;</mo>", "suma directa"},
    {"\\therefore", "<mo>&there4;</mo>", "por lo tanto"},
    {"\\to", "<mo>&rarr;</mo>", "tiende a"},
    {"\\longrightarrow", "<mo>&#x27F6;</mo>", "tiende a"},
    {"\\Rightarrow", "<mo>&rArr;</mo>", "implica"},
    {"\\implies", "<mo>&#x27F9;</mo>", "implica"},
    {"\\Leftarrow", "<mo>&lArr;</mo>", "se deduce de"},
    {"\\Leftrightarrow", "<mo>&hArr;</mo>", "si y solo si"},
    {"\\iff", "<mo>&#x27FA;</mo>", "si y solo si"},
    {"\\leftrightarrow", "<mo>&harr;</mo>", "si y solo si"},
    {"\\mapsto", "<mo>&#x21A6;</mo>", "se transforma en"},
    // calculus
    {"\\int", "<mo>&int;</mo>", "integral de"},
    {"\\iint", "<mo>&#x222C;</mo>", "integral doble de"},
    {"\\iiint", "<mo>&#x222D;</mo>", "integral triple de"},
    {"\\oint", "<mo>&#x222E;</mo>", "integral de línea cerrada de"},
    {"\\sum", "<mo>&sum;</mo>", "sumatorio de"},
    {"\\prod", "<mo>&prod;</mo>", "productorio de"},
    {"\\partial", "<mo>&part;</mo>", "derivada parcial de"},
    {"\\nabla", "<mo>&nabla;</mo>", "nabla"},
    {"\\Delta", "<mo>&#x2206;</mo>", "delta"},  // the increment is the capital delta
    // geometry and relations
    {"\\angle", "<mo>&ang;</mo>", "ángulo"},
    {"\\measuredangle", "<mo>&#x2221;</mo>", "ángulo"},
    {"\\triangle", "<mo>&#x25B3;</mo>", "triángulo"},
    {"\\parallel", "<mo>&#x2225;</mo>", "paralela a"},
    {"\\perp", "<mo>&perp;</mo>", "perpendicular a"},
    {"\\equiv", "<mo>&equiv;</mo>", "idénticamente igual a"},
    {"\\sim", "<mo>&sim;</mo>", "semejante a"},
    {"\\sim", "<mo>~</mo>", "semejante a"},
    {"\\cong", "<mo>&cong;</mo>", "congruente con"},
    {"\\approx", "<mo>&asymp;</mo>", "aproximadamente igual a"},
    {"\\propto", "<mo>&prop;</mo>", "proporcional a"},
    {"\\ll", "<mo>&#x226A;</mo>", "mucho menor que"},
    {"\\gg", "<mo>&#x226B;</mo>", "mucho mayor que"},
    {"\\prec", "<mo>&#x227A;</mo>", "precede a"},
    {"\\preceq", "<mo>&#x2AAF;</mo>", "precede o es igual a"},
    {"\\nmid", "<mo>&#x2224;</mo>", "no divide a"},
    {"\\circ", "<mo>&#x2218;</mo>", "compuesta con"},
    // brackets and bars
    {"\\langle", "<mo>&#x27E8;</mo>", "abre corchete angular"},
    {"\\rangle", "<mo>&#x232A;</mo>", "cierra corchete angular"},
    {"\\lfloor", "<mo>&lfloor;</mo>", "abre suelo"},
    {"\\rfloor", "<mo>&rfloor;</mo>", "cierra suelo"},
    {"\\lceil", "<mo>&lceil;</mo>", "abre techo"},
    {"\\rceil", "<mo>&rceil;</mo>", "cierra techo"},
    {"\\|", "<mo>&#x2016;</mo>", "doble barra"},
    // letters of their own
    {"\\ell", "<mi>&ell;</mi>", "ele"},
    {"\\aleph", "<mi>&aleph;</mi>", "álef"},
    {"\\hbar", "<mi>&#x210F;</mi>", "hache barra"},
    {"\\Re", "<mi>&#x211C;</mi>", "parte real de"},
    {"\\Im", "<mi>&#x2111;</mi>", "parte imaginaria de"},
    // the degree after its base; the ring between functions
    {"30^\\circ", "<msup><mn>30</mn><mo>&#x2218;</mo></msup>", "treinta grados"},
    {"\\alpha^{\\circ}", "<msup><mi>&alpha;</mi><mo>&deg;</mo></msup>", "alfa grados"},
    {"30\\degree", "<msup><mn>30</mn><mrow><mo>&#x2218;</mo></mrow></msup>", "treinta grados"},
    {"30º", "<mn>30</mn><mo>&#xBA;</mo>", "treinta grados"},
    {"f \\circ g", "<mi>f</mi><mo>&#x2218;</mo><mi>g</mi>", "efe compuesta con ge"},
    // superscripts typed for an exponent
    {"x²", "<msup><mi>x</mi><mn>2</mn></msup>", "equis elevado a dos"},
    {"10⁻³", "<mn>10&#x207B;&#xB3;</mn>", "diez elevado a menos tres"},
    // styled letters and digits as what they style; ℎ fills a hole of the block
    {"\\mathbf{x} + 𝟏", "<mi>&#x1D431;</mi><mo>+</mo><mn>&#x1D7CF;</mn>", "equis más uno"},
    {"𝑓(𝑥)", "<mi>&#x1D453;</mi><mo>&af;</mo><mo>(</mo><mi>&#x1D465;</mi><mo>)</mo>",
     "efe de equis"},
    {"\\mathcal{L} + ℎ", "<mi>&Lscr;</mi><mo>+</mo><mi>&#x210E;</mi>", "ele más hache"},
    {"\\mathrm{d}x", "<mi>&#x2146;</mi><mi>x</mi>", "de equis"},
    {"\\boldsymbol{\\alpha}", "<mi>&#x1D6C2;</mi>", "alfa"},
};

std::wstring WriteTemp(const std::string& text) {
  const std::wstring path = speak_test::TempFile(L"sgn");
  EXPECT_EQ(speak::WriteWholeFile(speak::FromWide(path),
                                  std::vector<std::uint8_t>(text.begin(), text.end())),
            0u);
  return path;
}

// A batch's JSON Lines: each formula's parts and what is heard, without
// what differs between the syntaxes (the line or the <math>, the text, the
// source of each part).
std::vector<std::string> PartsAndWords(const std::string& input,
                                       const std::vector<std::string>& options) {
  const std::wstring file = WriteTemp(input);
  std::vector<std::string> arguments = options;
  for (const char* argument : {"--json", "--file"})
    arguments.push_back(argument);
  arguments.push_back(speak::Utf8(speak::FromWide(file)));
  const Outcome outcome = RunSpeak(arguments);
  DeleteFileW(file.c_str());
  EXPECT_EQ(outcome.status, 0u) << outcome.err;
  std::vector<std::string> formulas;
  for (std::size_t start = 0; start < outcome.out.size();) {
    const std::size_t end = outcome.out.find('\n', start);
    const std::string line = outcome.out.substr(start, end - start);
    const std::size_t parts = line.find("\"parts\":");
    const std::size_t tree = line.find(",\"tree\":");
    formulas.push_back(
        std::regex_replace(parts == std::string::npos ? line : line.substr(parts, tree - parts),
                           std::regex("\"source\":\"([^\"\\\\]|\\\\.)*\","), ""));
    start = end == std::string::npos ? outcome.out.size() : end + 1;
  }
  return formulas;
}

std::string MathDocument(const std::vector<std::string>& maths) {
  std::string document = "<formulas>\n";
  for (const std::string& math : maths)
    document += "<math>" + math + "</math>\n";
  return document + "</formulas>\n";
}

TEST(SignsOfSchoolFormulas, BothSyntaxesGiveTheSameGlyphAndWords) {
  std::string lines;
  std::vector<std::string> maths;
  for (const SignCase& sign : kSigns) {
    lines += std::string(sign.latex) + "\n";
    maths.push_back(sign.mathml);
  }
  const std::vector<std::string> latex = PartsAndWords(lines, {});
  const std::vector<std::string> mathml = PartsAndWords(MathDocument(maths), {});
  ASSERT_EQ(latex.size(), std::size(kSigns));
  ASSERT_EQ(mathml.size(), std::size(kSigns));
  for (std::size_t i = 0; i < std::size(kSigns); ++i) {
    EXPECT_THAT(latex[i], HasSubstr("\"heard\":\"" + std::string(kSigns[i].heard) + "\""))
        << kSigns[i].latex;
    EXPECT_EQ(latex[i], mathml[i]) << kSigns[i].latex << " and " << kSigns[i].mathml;
  }
}

// Thousands as tokens of their own are one number where the document writes
// its decimals with a point, and the list of whole numbers otherwise; a
// pair in a bracket stays a pair.
TEST(SignsOfSchoolFormulas, ThousandsWrittenAsTokensUnderEachDecimalSetting) {
  const std::string document = MathDocument({
      "<mn>10</mn><mo>,</mo><mn>000</mn>",
      "<mn>1</mn><mo>,</mo><mn>250</mn><mo>,</mo><mn>000</mn>",
      "<mn>10</mn><mo>,</mo><mn>000.5</mn>",
      "<mo>(</mo><mn>5</mn><mo>,</mo><mn>100</mn><mo>)</mo>",
      "<mn>10</mn><mo>,</mo><mn>00</mn>",
  });
  struct Setting {
    std::vector<std::string> options;
    std::vector<const char*> heard;
  };
  for (const Setting& setting : std::vector<Setting>{
           {{"--decimal", "point"},
            {"diez mil", "uno millones doscientos cincuenta mil", "diez mil coma cinco",
             "abre paréntesis cinco cien cierra paréntesis", "diez cero"}},
           {{},
            {"diez mil", "uno millones doscientos cincuenta mil", "diez mil coma cinco",
             "abre paréntesis cinco cien cierra paréntesis", "diez cero"}},
           {{"--decimal", "comma"},
            {"diez cero", "uno doscientos cincuenta cero", "diez punto y coma cero coma cinco",
             "abre paréntesis cinco cien cierra paréntesis", "diez cero"}},
       }) {
    const std::vector<std::string> formulas = PartsAndWords(document, setting.options);
    ASSERT_EQ(formulas.size(), setting.heard.size());
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      EXPECT_THAT(formulas[i], HasSubstr("\"heard\":\"" + std::string(setting.heard[i]) + "\""))
          << testing::PrintToString(setting.options) << " formula " << i + 1;
    }
  }
  // under a guess, each number read so is named
  const std::wstring file = WriteTemp(document);
  const Outcome guessed = RunSpeak({"--flat", "--file", speak::Utf8(speak::FromWide(file))});
  DeleteFileW(file.c_str());
  EXPECT_THAT(guessed.err, HasSubstr("read 10,000 (line 2, column 11) as 10000 under a guess"));
}

// One rule for both syntaxes: a character that no recording says is refused
// with its code, or left out and named under --lenient.
TEST(SignsOfSchoolFormulas, ACharacterWithoutWordsIsRefusedInBothSyntaxes) {
  const Outcome typed = RunSpeak({"--json", "x \xE2\x98\x85 2"});
  EXPECT_EQ(typed.status, 2u);
  EXPECT_THAT(typed.err, HasSubstr("the character \xE2\x98\x85 (U+2605) has no words"));
  const Outcome written = RunSpeak({"--json", "<math><mi>x</mi><mo>&#x2605;</mo></math>"});
  EXPECT_EQ(written.status, 2u);
  EXPECT_THAT(written.err, HasSubstr("the character \xE2\x98\x85 (U+2605) has no words"));

  const Outcome lenientTyped = RunSpeak({"--lenient", "--words", "x \xE2\x98\x85 2"});
  EXPECT_EQ(lenientTyped.status, 0u);
  EXPECT_THAT(lenientTyped.err, HasSubstr("left out U+2605 (line 1, column 3)"));
  EXPECT_THAT(lenientTyped.out, HasSubstr("\nequis dos\n"));
  const std::wstring file = WriteTemp("x \xE2\x98\x85 2\n");
  const Outcome lenientLines =
      RunSpeak({"--lenient", "--flat", "--file", speak::Utf8(speak::FromWide(file))});
  DeleteFileW(file.c_str());
  EXPECT_EQ(lenientLines.status, 0u);
  EXPECT_THAT(lenientLines.err, HasSubstr("line 1: left out U+2605 (line 1, column 3)"));
  EXPECT_THAT(lenientLines.err, HasSubstr("1 construct left out"));
}

}  // namespace
