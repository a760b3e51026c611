// speak.exe under faults and odd input, as a user meets them: every formula
// of a document read or the document refused with its place, the input's
// encoding, files and modules that are not what they should be, conflicting
// options, an empty formula, broken recordings and outputs that cannot be
// written. One table of cases, each run as the program is run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reader/bank/audition.h"
#include "reader/bank/wav.h"
#include "reader/module/module_loader.h"
#include "reader/syntax/characters.h"
#include "reader/syntax/fault.h"
#include "reader/text/text.h"
#include "tests/reader/driver/run_speak.h"

namespace {

using speak::FaultCode;
using speak::FaultMessage;
using speak_test::Outcome;
using speak_test::RunSpeak;
using testing::HasSubstr;
using testing::Not;

std::string Utf8Path(const std::wstring& path) {
  return speak::Utf8(speak::FromWide(path));
}

std::wstring WriteTemp(const std::string& bytes) {
  const std::wstring path = speak_test::TempFile(L"flt");
  EXPECT_EQ(speak::WriteWholeFile(speak::FromWide(path),
                                  std::vector<std::uint8_t>(bytes.begin(), bytes.end())),
            0u);
  return path;
}

// A file that looks like a module built for x86-64: the PE header's
// machine field is all the reader reads of it.
std::string Amd64ModuleBytes() {
  std::string bytes(512, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  bytes[0x3C] = 0x40;
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  bytes[0x44] = static_cast<char>(0x64);
  bytes[0x45] = static_cast<char>(0x86);
  return bytes;
}

std::string Utf16Little(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::string Utf16Big(const std::u16string& text) {
  std::string bytes = "\xFE\xFF";
  for (char16_t c : text) {
    bytes += static_cast<char>(c >> 8);
    bytes += static_cast<char>(c & 0xFF);
  }
  return bytes;
}

struct FaultCase {
  const char* what;
  std::string file;  // written to a temporary file, its path in place of {file}
  std::vector<std::string> arguments;
  DWORD status;
  std::vector<std::string> out;  // what standard output holds
  std::vector<std::string> err;  // what standard error holds
  std::vector<std::string> notErr = {};
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.what;
}

class ReaderUnderFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ReaderUnderFaults, SaysWhatItDidWithStatus) {
  const FaultCase& c = GetParam();
  std::wstring file;
  std::vector<std::string> arguments = c.arguments;
  if (!c.file.empty()) {
    file = WriteTemp(c.file);
    for (std::string& argument : arguments) {
      if (argument == "{file}")
        argument = Utf8Path(file);
    }
  }
  const Outcome outcome = RunSpeak(arguments);
  if (!file.empty())
    DeleteFileW(file.c_str());
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  for (const std::string& out : c.out)
    EXPECT_THAT(outcome.out, HasSubstr(out));
  for (const std::string& err : c.err)
    EXPECT_THAT(outcome.err, HasSubstr(err));
  for (const std::string& err : c.notErr)
    EXPECT_THAT(outcome.err, Not(HasSubstr(err)));
}

// A formula typed with "<" first, refused as XML with the note that says so.
std::string TypedLessThanFault() {
  speak::Fault fault =
      speak::MakeFault(FaultCode::MalformedXml, {}, {"not well-formed (invalid token)"});
  speak::AddLessThanNote(fault);
  return fault.message;
}

const std::string kTwoMaths = "<math><mi>x</mi></math>\n<math><mi>y</mi></math>\n";
const std::string kOldMathml =
    "<?xml version=\"1.0\"?>\n<!-- exported -->\n"
    "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\"\n"
    " \"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\">\n"
    "<math><mi>x</mi><mo>&le;</mo><mn>3</mn></math>\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderUnderFaults,
    testing::Values(
        // every <math> read, never one dropped in silence
        FaultCase{"two top-level formulas in a file",
                  kTwoMaths,
                  {"--flat", "--file", "{file}"},
                  0,
                  {"formula 1 (line 1, column 1): Bukvi\\x_b\n",
                   "formula 2 (line 2, column 1): Bukvi\\y_b\n"},
                  {"2 formulas read, 0 refused"}},
        FaultCase{"two <math> arguments",
                  "",
                  {"--flat", "<math><mi>x</mi></math>", "<math><mi>y</mi></math>"},
                  0,
                  {"formula 1 (line 1, column 1): Bukvi\\x_b\n",
                   "formula 2 (line 1, column 25): Bukvi\\y_b\n"},
                  {"2 formulas read"}},
        FaultCase{"a malformed formula is refused with its place, the ones after it read",
                  "<math><mi>x</mi></math>\n<math><mi>y</mo></math>\n<math><mi>z</mi></math>\n",
                  {"--flat", "--file", "{file}"},
                  2,
                  {"formula 1 (line 1, column 1): Bukvi\\x_b\n"
                   "formula 3 (line 3, column 1): Bukvi\\z_b\n"},
                  {"speak: formula 2, line 2, column 14: " +
                       FaultMessage(FaultCode::MalformedXml, {"mismatched tag"}) + "\n",
                   "3 formulas read, 1 refused, 2 parts silent\n"}},
        FaultCase{
            "a fault outside the formulas ends the reading at its place",
            "<doc><math><mi>x</mi></math>\n<p>&</p><math><mi>y</mi></math></doc>\n",
            {"--flat", "--file", "{file}"},
            2,
            {"formula 1 (line 1, column 6): Bukvi\\x_b\n"},
            {"speak: line 2, column 5: " +
                 FaultMessage(FaultCode::MalformedXml, {"not well-formed (invalid token)"}) + "\n",
             "1 formula read, 0 refused, 1 part silent; the input was read no further"}},
        // input that starts with < is XML
        FaultCase{"a comment and a public DTD that is never fetched",
                  kOldMathml,
                  {"--flat", "--file", "{file}"},
                  0,
                  {"formula 1 (line 5, column 1): Bukvi\\x_b,Znaki\\menr,M_MN_C\\003_p\n"},
                  {"1 formula read"}},
        FaultCase{"an internal subset is refused",
                  "<!DOCTYPE math [<!ENTITY x \"y\">]><math><mi>&x;</mi></math>",
                  {"--file", "{file}"},
                  2,
                  {},
                  {"speak: line 1, column 16: " + FaultMessage(FaultCode::InternalSubset)}},
        FaultCase{"an XHTML page with a formula",
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Sea "
                  "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mn>2</mn></math></p>"
                  "</body></html>",
                  {"--flat", "--file", "{file}"},
                  0,
                  {"formula 1 (line 1, column 57): M_MN_C\\002_p\n"},
                  {}},
        FaultCase{
            "a document without <math>",
            "<html><body><p>x</p></body></html>",
            {"--file", "{file}"},
            2,
            {},
            {"speak: line 1, column 1: " + FaultMessage(FaultCode::NotMathml, {"html"}) + "\n"},
            {"letter"}},
        FaultCase{"a typed formula that starts with <",
                  "",
                  {"< 3"},
                  2,
                  {},
                  {"speak: line 1, column 2: " + TypedLessThanFault() + "\n"}},
        // the input's encoding
        FaultCase{"UTF-16 with its byte order mark, little-endian",
                  Utf16Little(u"x^2\n\\frac{1}{2}\n"),
                  {"--flat", "--file", "{file}"},
                  0,
                  {"line 1: Bukvi\\x_b,Znaki\\st,M_MN_C\\002_p\n",
                   "line 2: M_MN_C\\001_p,M_MN_O\\002_2\n"},
                  {}},
        FaultCase{"UTF-16 with its byte order mark, big-endian MathML",
                  Utf16Big(u"<math><mi>\u03B1</mi></math>"),
                  {"--flat", "--file", "{file}"},
                  0,
                  {"formula 1 (line 1, column 1): Bukvi\\\xCE\xB1_b\n"},
                  {}},
        FaultCase{"UTF-16 without its byte order mark",
                  std::string("x\0^\0"
                              "2\0",
                              6),
                  {"--file", "{file}"},
                  2,
                  {},
                  {"speak: " + FaultMessage(FaultCode::Utf16WithoutMark) + "\n"}},
        FaultCase{"a line that is not UTF-8",
                  "x + 1\ny \xFF z\n",
                  {"--flat", "--file", "{file}"},
                  2,
                  {"line 1: Bukvi\\x_b,Znaki\\pl,M_MN_C\\001_p\n"},
                  {"speak: line 2: " + FaultMessage(FaultCode::NotUtf8, {"9"}) +
                   "\n  y \xEF\xBF\xBD z\n    ^\n"},
                  // not for the replacement character that shows the byte
                  {speak::CharacterRefusal(0xFFFD)}},
        FaultCase{"a formula that is not UTF-8, and a document",
                  "<math><mi>x\xC3</mi></math>",
                  {"--file", "{file}"},
                  2,
                  {},
                  {"speak: formula 1, line 1, column 12: " +
                   FaultMessage(FaultCode::NotUtf8, {"12"}) + "\n"}},
        FaultCase{"a document that is not UTF-8 outside its formulas",
                  "<doc>\xC3<math><mi>x</mi></math></doc>",
                  {"--file", "{file}"},
                  2,
                  {},
                  {"speak: line 1, column 6: " + FaultMessage(FaultCode::NotUtf8, {"6"}) + "\n"}},
        FaultCase{"a long line cut around its fault",
                  std::string(3000, 'x') + "\\fracc" + std::string(3000, 'y'),
                  {"--file", "{file}"},
                  2,
                  {},
                  {"  ..." + std::string(36, 'x') + "\\fracc" + std::string(30, 'y') + "...\n  " +
                   std::string(39, ' ') + "^\n"}},
        // what the options name
        FaultCase{"an empty formula",
                  "",
                  {""},
                  2,
                  {},
                  {"speak: " + FaultMessage(FaultCode::EmptyFormula) + "\n"}},
        FaultCase{"a formula of nothing but spacing",
                  "",
                  {"\\, ~"},
                  2,
                  {},
                  {"speak: " + FaultMessage(FaultCode::EmptyFormula) + "\n"}},
        FaultCase{"an empty <math> in a batch",
                  "<doc><math/><math><mn>1</mn></math></doc>",
                  {"--flat", "--file", "{file}"},
                  2,
                  {"formula 2 (line 1, column 13): M_MN_C\\001_p\n"},
                  {"speak: formula 1 (line 1, column 6): " + FaultMessage(FaultCode::EmptyFormula) +
                   "\n"}},
        FaultCase{"an empty file name",
                  "",
                  {"--file", ""},
                  2,
                  {},
                  {"speak: --file needs a name, not an empty one\n"}},
        FaultCase{"views that exclude each other",
                  "",
                  {"--json", "--words", "x"},
                  2,
                  {},
                  {"speak: choose one of --flat, --tree, --json, --words and --bank-limits\n"}},
        FaultCase{"a 64-bit module",
                  Amd64ModuleBytes(),
                  {"--module", "{file}", "x"},
                  3,
                  {},
                  {": a 64-bit DLL: the host loads 32-bit modules\n"},
                  {"Bad EXE format"}}));

// Memory that runs out is the reader's own fault, with its own status, not
// the module's (status 4): a formula of a million glyphs in a program left
// 200 MB of its address space.
TEST(ReaderOutOfMemory, IsReportedWithItsPlaceAndStatus6) {
  const std::wstring file = WriteTemp(std::string(1000000, '1') + "\n");
  const Outcome outcome = speak_test::RunSpeakWithin({"--tree", "--file", Utf8Path(file)}, 200);
  DeleteFileW(file.c_str());
  EXPECT_EQ(outcome.status, 6u) << outcome.err;
  EXPECT_THAT(outcome.err, testing::StartsWith("speak: out of memory while reading "));
  EXPECT_THAT(outcome.err, Not(HasSubstr("protocol")));
}

// A folder where a file belongs, and a folder of recordings with one good
// clip and broken ones.
class FoldersAndBanks : public testing::Test {
 protected:
  void SetUp() override {
    bank_ = speak_test::TempFile(L"bnk");
    DeleteFileW(bank_.c_str());
    CreateDirectoryW(bank_.c_str(), nullptr);
    CreateDirectoryW((bank_ + L"\\Bukvi").c_str(), nullptr);
    const speak::WavSound sound{speak::kFallbackFormat,
                                speak::Silence(speak::kFallbackFormat, 100)};
    Put(L"x_b", speak::EncodeWav(sound));
    std::vector<std::uint8_t> promising = speak::EncodeWav(sound);
    promising[40] = 0xFF;  // the data chunk's size, past the samples there are
    promising[41] = 0xFF;
    Put(L"y_b", promising);
    Put(L"z_b", {'n', 'o', 't', ' ', 'a', ' ', 'W', 'A', 'V', 'E', ' ', 'f', 'i', 'l', 'e'});
    Put(L"a_b", {});
  }
  void TearDown() override {
    for (const std::wstring& file : files_)
      DeleteFileW(file.c_str());
    DeleteFileW(Out().c_str());
    RemoveDirectoryW((bank_ + L"\\Bukvi").c_str());
    RemoveDirectoryW(bank_.c_str());
  }
  void Put(const wchar_t* stem, const std::vector<std::uint8_t>& bytes) {
    const std::wstring file = bank_ + L"\\Bukvi\\" + stem + L".wav";
    ASSERT_EQ(speak::WriteWholeFile(speak::FromWide(file), bytes), 0u);
    files_.push_back(file);
  }
  std::wstring Out() const { return bank_ + L".wav"; }

  std::wstring bank_;
  std::vector<std::wstring> files_;
};

TEST_F(FoldersAndBanks, AFolderIsNamedAsOne) {
  const Outcome file = RunSpeak({"--file", Utf8Path(bank_)});
  EXPECT_EQ(file.status, 2u);
  EXPECT_EQ(file.err, "speak: cannot read " + Utf8Path(bank_) + ": it is a folder\n");

  const Outcome module = RunSpeak({"--module", Utf8Path(bank_), "x"});
  EXPECT_EQ(module.status, 3u);
  EXPECT_THAT(module.err, HasSubstr(": it is a folder\n"));

  const Outcome wav = RunSpeak({"--wav", Utf8Path(bank_), "--clips", Utf8Path(bank_), "x"});
  EXPECT_EQ(wav.status, 5u);
  EXPECT_EQ(wav.err, "speak: cannot write " + Utf8Path(bank_) + ": it is a folder\n");
}

// Each broken recording is an error that names it and says why; the good
// one plays.
TEST_F(FoldersAndBanks, ARecordingIsAWholePcmWavFile) {
  const std::string bank = Utf8Path(bank_);
  const Outcome good = RunSpeak({"--wav", Utf8Path(Out()), "--clips", bank, "x"});
  EXPECT_EQ(good.status, 0u) << good.err;
  for (const auto& [letter, why] : std::vector<std::pair<std::string, std::string>>{
           {"y", "y_b.wav: its data chunk promises 65535 bytes of samples, the file holds 4410)"},
           {"z", "z_b.wav: it is not a RIFF/WAVE file)"},
           {"a", "a_b.wav: it is empty)"}}) {
    const Outcome broken = RunSpeak({"--wav", Utf8Path(Out()), "--clips", bank, letter});
    EXPECT_EQ(broken.status, 1u) << letter;
    EXPECT_THAT(broken.err, HasSubstr("  unreadable: Bukvi\\" + letter + "_b ("));
    EXPECT_THAT(broken.err, HasSubstr(why));
    // silence stands in for a missing clip, never for a broken one
    const Outcome lenient =
        RunSpeak({"--wav", Utf8Path(Out()), "--clips", bank, "--missing", "silence", letter});
    EXPECT_EQ(lenient.status, 1u) << letter;
  }
}

}  // namespace
