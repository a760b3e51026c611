// The command line as the option table reads and checks it, in the program's
// own process: the fault named for each combination that does not go
// together (the first one, when there are several), what a good command line
// asks for, and the usage and help made from the table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/driver/options.h"
#include "reader/driver/statuses.h"
#include "reader/driver/usage.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace {

using speak::Command;
using speak::Options;
using testing::HasSubstr;

std::vector<std::u16string> Arguments(const std::vector<std::string>& words) {
  std::vector<std::u16string> arguments;
  for (const std::string& word : words)
    arguments.push_back(speak::Utf16(word));
  return arguments;
}

// The fault of a command line, or "" when it is good.
std::string FaultOf(const std::vector<std::string>& words) {
  try {
    speak::ParseOptions(Arguments(words));
    return "";
  } catch (const speak::UsageError& error) {
    return error.message;
  }
}

struct FaultCase {
  std::vector<std::string> words;
  const char* fault;
};

class CommandLineFault : public testing::TestWithParam<FaultCase> {};

TEST_P(CommandLineFault, IsNamed) {
  EXPECT_EQ(FaultOf(GetParam().words), GetParam().fault)
      << testing::PrintToString(GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineFault,
    testing::Values(
        // what the parser refuses as it reads
        FaultCase{{"--bogus", "x"}, "unknown option --bogus"},
        FaultCase{{"--flat=1", "x"}, "unknown option --flat=1"},
        FaultCase{{"x", "--module"}, "--module needs a value"},
        FaultCase{{"--flat", "--tree", "x"},
                  "choose one of --flat, --tree, --json, --words and --bank-limits"},
        FaultCase{{"--bank-limits", "--words", "x"},
                  "choose one of --flat, --tree, --json, --words and --bank-limits"},
        // the views exclude each other, JSON's words as well
        FaultCase{{"--words", "--json", "x"},
                  "choose one of --flat, --tree, --json, --words and --bank-limits"},
        FaultCase{{"--json", "--words", "x"},
                  "choose one of --flat, --tree, --json, --words and --bank-limits"},
        // a file or folder that an empty value would name
        FaultCase{{"--file", ""}, "--file needs a name, not an empty one"},
        FaultCase{{"--module=", "x"}, "--module needs a name, not an empty one"},
        FaultCase{{"--check-clips", ""}, "--check-clips needs a name, not an empty one"},
        FaultCase{{"--wav", "", "--clips", "d", "x"}, "--wav needs a name, not an empty one"},
        FaultCase{{"--html", "", "x"}, "--html needs a name, not an empty one"},
        FaultCase{{"--check-bank", ""}, "--check-bank needs a name, not an empty one"},
        FaultCase{{"--gap=10001", "x"},
                  "--gap takes a whole number of milliseconds from 0 to 10000"},
        FaultCase{{"--magnitudes", "4a"}, "--magnitudes takes a whole number from 0 to 40"},
        FaultCase{{"--missing", "maybe"}, "--missing takes silence or error"},
        FaultCase{{"--inventory", "--letters", "z-a"}, "--letters: the range z-a runs backwards"},
        // which options go together
        FaultCase{{}, "no formula given"},
        FaultCase{{"--wav", "o.wav", "--clips", "d"}, "no formula given"},
        FaultCase{{"--inventory", "--wav", "o.wav"},
                  "choose one of --inventory, --script, --check-clips, --check-bank, --wav and "
                  "--html"},
        FaultCase{{"--script", "x"},
                  "--inventory, --script, --check-clips and --check-bank take no formula"},
        FaultCase{{"--letters", "a-z", "x"},
                  "--letters and --magnitudes go with --inventory, --script, --check-clips or "
                  "--check-bank"},
        FaultCase{{"--check-clips", "d", "--json"}, "--check-clips prints a plain list"},
        FaultCase{{"--script", "--tree"},
                  "--inventory and --script print a plain list or, with --json, JSON"},
        FaultCase{{"--inventory", "--words"},
                  "--inventory and --script print a plain list or, with --json, JSON"},
        FaultCase{{"--wav", "o.wav", "x"}, "--wav and --clips go together"},
        FaultCase{{"--clips", "d", "x"}, "--clips goes with --wav or --html"},
        FaultCase{{"--missing", "silence", "x"}, "--missing goes with --wav"},
        FaultCase{{"--gap", "5", "x"}, "--gap goes with --wav or --html"},
        FaultCase{{"--html", "p.html"}, "no formula given"},
        FaultCase{{"--compare", "b.dll", "x"}, "--compare goes with --html"},
        FaultCase{{"--words", "--compare", "b.dll", "x"}, "--compare goes with --html"},
        FaultCase{{"--html", "p.html", "--compare", "", "x"},
                  "--compare needs a name, not an empty one"},
        FaultCase{{"--html", "p.html", "--words", "x"},
                  "--html writes a page and prints no listing"},
        FaultCase{{"--html", "p.html", "--missing", "silence", "x"}, "--missing goes with --wav"},
        FaultCase{{"--html", "p.html", "--wav", "o.wav", "x"},
                  "choose one of --inventory, --script, --check-clips, --check-bank, --wav and "
                  "--html"},
        FaultCase{{"--check-bank", "d", "--json"}, "--check-bank prints a plain list"},
        FaultCase{{"--check-bank", "d", "--clips", "c"}, "--clips goes with --wav or --html"},
        FaultCase{{"--wav", "o.wav", "--clips", "d", "--flat", "x"},
                  "--wav writes a sound file and prints no listing"},
        FaultCase{{"--inventory", "--bank-limits"},
                  "--inventory and --script print a plain list or, with --json, JSON"},
        FaultCase{{"--wav", "o.wav", "--clips", "d", "--bank-limits", "x"},
                  "--wav writes a sound file and prints no listing"},
        FaultCase{{"--file", "f", "-"}, "choose one of --file and -"},
        FaultCase{{"--file", "f", "x"},
                  "--file and - take no formula, and no --inventory, --script, --check-clips, "
                  "--check-bank or --wav"},
        FaultCase{{"--inventory", "-"},
                  "--file and - take no formula, and no --inventory, --script, --check-clips, "
                  "--check-bank or --wav"},
        FaultCase{{"--html", "p.html", "--file", "f", "x"},
                  "--file and - take no formula, and no --inventory, --script, --check-clips, "
                  "--check-bank or --wav"},
        FaultCase{{"--script", "--lenient"},
                  "--mathml, --lenient and --decimal go with --html or formulas to list"},
        FaultCase{{"--decimal", "dot", "x"}, "--decimal takes point or comma"},
        // the first fault of several: a command's partner before its output, a
        // command's output before another command's partner, the probes'
        // settings before the audition's
        FaultCase{{"--wav", "o.wav", "--flat", "x"}, "--wav and --clips go together"},
        FaultCase{{"--check-clips", "d", "--flat", "--clips", "c"},
                  "--check-clips prints a plain list"},
        FaultCase{{"--gap", "5", "--letters", "a", "x"},
                  "--letters and --magnitudes go with --inventory, --script, --check-clips or "
                  "--check-bank"},
        FaultCase{{"--file", "f", "--wav", "o.wav"}, "--wav and --clips go together"},
        FaultCase{{"--file", "f", "--inventory", "--mathml"},
                  "--file and - take no formula, and no --inventory, --script, --check-clips, "
                  "--check-bank or --wav"},
        // good command lines
        FaultCase{{"--help", "--inventory", "x"}, ""}, FaultCase{{"--inventory", "--json"}, ""},
        FaultCase{{"--inventory", "--letters", ""}, ""},
        FaultCase{{"--script", "--json", "--letters=ab", "--magnitudes", "0"}, ""},
        FaultCase{{"--wav", "o.wav", "--clips", "d", "--gap", "0", "--missing=error", "x"}, ""},
        FaultCase{{"--module", "m.dll", "--check-clips=d"}, ""},
        FaultCase{{"--bank-limits", "--mathml", "--lenient", "--file", "f"}, ""},
        FaultCase{{"--html", "p.html", "x"}, ""},
        FaultCase{{"--html", "p.html", "--module", "a.dll", "--compare", "b.dll", "x"}, ""},
        FaultCase{{"--html=p.html", "--clips", "d", "--gap", "0", "--lenient", "--file", "f"}, ""},
        FaultCase{{"--check-bank", "d", "--letters", "a", "--magnitudes", "0"}, ""}));

TEST(Options, OneOutputIsChosen) {
  for (const auto& [words, output] :
       std::vector<std::pair<std::vector<std::string>, const speak::Renderer*>>{
           {{"x"}, &speak::LinesOutput()},
           {{"--tree", "--tree", "x"}, &speak::TreeOutput()},
           {{"--json", "--json", "x"}, &speak::JsonOutput()},
           {{"--words", "x"}, &speak::WordsOutput()},
           {{"--bank-limits", "-"}, &speak::BankLimitsOutput()}}) {
    EXPECT_EQ(&speak::ParseOptions(Arguments(words)).Output(), output)
        << testing::PrintToString(words);
  }
}

TEST(Options, WordsAreFormulasAndSourcesAreNot) {
  const Options spaced = speak::ParseOptions(Arguments({"x", "-", "y"}));
  EXPECT_FALSE(spaced.FromSource());
  EXPECT_THAT(spaced.formulaWords, testing::ElementsAre(u"x", u"-", u"y"));

  const Options dash = speak::ParseOptions(Arguments({"--flat", "-"}));
  EXPECT_TRUE(dash.standardInput);
  EXPECT_THAT(dash.formulaWords, testing::IsEmpty());

  const Options ended = speak::ParseOptions(Arguments({"--", "-", "--flat"}));
  EXPECT_FALSE(ended.FromSource());
  EXPECT_THAT(ended.formulaWords, testing::ElementsAre(u"-", u"--flat"));

  const Options file = speak::ParseOptions(Arguments({"--file=a=b.txt"}));
  EXPECT_EQ(file.file, std::u16string(u"a=b.txt"));
  EXPECT_EQ(file.command, Command::Speak);
}

TEST(Options, EachCommandByItsOption) {
  EXPECT_EQ(speak::ParseOptions(Arguments({"--inventory"})).command, Command::Inventory);
  EXPECT_EQ(speak::ParseOptions(Arguments({"--script"})).command, Command::Script);
  const Options check = speak::ParseOptions(Arguments({"--check-clips", "bank", "--letters", "x"}));
  EXPECT_EQ(check.command, Command::CheckClips);
  EXPECT_EQ(check.probes.letters, u"x");
  EXPECT_THAT(check.Folders(), testing::ElementsAre(u"bank"));
  const Options audition =
      speak::ParseOptions(Arguments({"--wav", "o.wav", "--clips", "d", "--gap=7", "x"}));
  EXPECT_EQ(audition.command, Command::Audition);
  EXPECT_EQ(audition.audition.gapMilliseconds, 7u);
  EXPECT_THAT(audition.Folders(), testing::ElementsAre(u"d"));
  const Options page = speak::ParseOptions(Arguments({"--html", "p.html", "--clips", "d", "-"}));
  EXPECT_EQ(page.command, Command::Page);
  EXPECT_EQ(page.html, std::u16string(u"p.html"));
  EXPECT_TRUE(page.standardInput);
  EXPECT_THAT(page.Folders(), testing::ElementsAre(u"d"));
  const Options bank = speak::ParseOptions(Arguments({"--check-bank", "b"}));
  EXPECT_EQ(bank.command, Command::CheckBank);
  EXPECT_THAT(bank.Folders(), testing::ElementsAre(u"b"));
}

// One synopsis per command line form, the outputs as one choice, wrapped
// before what does not fit.
TEST(Usage, IsMadeFromTheOptionTable) {
  EXPECT_EQ(speak::UsageText(),
            "usage: speak [--flat | --tree | --json | --words | --bank-limits] [--mathml] "
            "[--lenient]\n"
            "             [--decimal MARK] [--module PATH] [--] FORMULA...\n"
            "       speak [--flat | --tree | --json | --words | --bank-limits] [--mathml] "
            "[--lenient]\n"
            "             [--decimal MARK] [--module PATH] --file PATH | -\n"
            "       speak --wav OUT.wav --clips DIR [--gap MS] [--missing silence] [--] "
            "FORMULA...\n"
            "       speak --html OUT.html [--clips DIR] [--gap MS] [--mathml] [--lenient] "
            "[--decimal MARK]\n"
            "             [--module PATH] [--compare PATH] [--] FORMULA...\n"
            "       speak --html OUT.html [--clips DIR] [--gap MS] [--mathml] [--lenient] "
            "[--decimal MARK]\n"
            "             [--module PATH] [--compare PATH] --file PATH | -\n"
            "       speak --inventory [--letters SET] [--magnitudes N] [--json] [--module PATH]\n"
            "       speak --script [--letters SET] [--magnitudes N] [--json] [--module PATH]\n"
            "       speak --check-clips DIR [--letters SET] [--magnitudes N] [--module PATH]\n"
            "       speak --check-bank DIR [--letters SET] [--magnitudes N] [--module PATH]\n");
}

TEST(Usage, HelpListsEveryOptionWithItsTextInOneColumn) {
  const std::string help = speak::HelpText();
  EXPECT_THAT(help, HasSubstr("\n  --file PATH      many formulas: one per line, or a MathML "
                              "document with one\n                   or more <math> elements;"));
  EXPECT_THAT(help, HasSubstr("\n  -                the same from standard input\n"));
  EXPECT_THAT(help, HasSubstr("\n  --check-clips DIR  lists the inventory's clips"));
  EXPECT_THAT(help, HasSubstr("\n  --               ends the options"));
  EXPECT_THAT(help, testing::Not(HasSubstr("  --clips")));
  EXPECT_THAT(help,
              testing::EndsWith("module broke the speech protocol or crashed, 5 the output "
                                "(or the WAV file)\ncould not be written, 6 out of memory.\n"));
}

}  // namespace
