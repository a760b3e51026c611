// speak.exe's views and pages as a user runs them: the words view of the
// typical request, the bank-limits report of a file of formulas, and the
// review page written with a bank's recordings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "reader/bank/audition.h"
#include "reader/bank/wav.h"
#include "reader/module/module_loader.h"
#include "reader/syntax/fault.h"
#include "reader/text/base64.h"
#include "reader/text/text.h"
#include "tests/reader/driver/run_speak.h"

namespace {

using namespace speak;
using testing::HasSubstr;

TEST(WordsView, TypicalRequestPartByPartThenAsOneLine) {
  const speak_test::Outcome outcome = speak_test::RunSpeak({"--words", "x^2 = \\frac{1}{2}"});
  EXPECT_EQ(outcome.status, 0u) << outcome.err;
  EXPECT_EQ(outcome.out,
            "glyph x        equis\n"
            "power ^2       elevado a dos\n"
            "               ! unnatural: the exponent two is said elevado a dos; Spanish: al "
            "cuadrado, as in equis al cuadrado [squared]\n"
            "glyph =        igual a\n"
            "numerator 1    uno\n"
            "denominator 2  medios\n"
            "               ! unnatural: after the numerator one, the partitive is said in the "
            "plural and uno for un; Spanish: un medio [after-numerator-one]\n"
            "\n"
            "equis elevado a dos igual a uno medios\n");
  // An empty clip list (a mixed number's whole part of zeros) says nothing.
  EXPECT_THAT(speak_test::RunSpeak({"--words", "0000\\frac{1}{2}"}).out,
              HasSubstr("number 0000    (nothing)\n"));
}

// The program: a file of formulas, one of them refused, and the summary.
TEST(BankReport, ProgramReportsABatchFile) {
  const std::wstring path = speak_test::TempFile(L"bnk");
  {
    std::ofstream file(path.c_str(), std::ios::binary);
    file << "\\frac{1}{105}\n\\frac{3}{4}\n\\fracc\n1000000\n";
  }
  const speak_test::Outcome outcome =
      speak_test::RunSpeak({"--bank-limits", "--file", speak::Utf8(speak::FromWide(path))});
  DeleteFileW(path.c_str());
  EXPECT_EQ(outcome.status, 2u);  // a formula was refused
  EXPECT_THAT(outcome.out, testing::StartsWith("Bank limits over 3 formulas spoken (1 refused):\n"
                                               "  1 heard with a different value\n"
                                               "  1 heard unnaturally, but understood\n"
                                               "  1 with no part marked\n"));
  EXPECT_THAT(outcome.out, HasSubstr("    e.g. line 1: \\frac{1}{105}\n"
                                     "      denominator 105  cien quintos\n"));
  EXPECT_THAT(outcome.err, HasSubstr("speak: line 3: unknown command \\fracc\n"));
  EXPECT_THAT(outcome.err, HasSubstr("speak: 4 formulas read, 1 refused, "));
  EXPECT_THAT(outcome.err,
              HasSubstr(" silent; the bank says 1 with a different value, 1 unnaturally\n"));
  // One formula on the command line: its report, no summary.
  const speak_test::Outcome one = speak_test::RunSpeak({"--bank-limits", "x^2"});
  EXPECT_EQ(one.status, 0u) << one.err;
  EXPECT_THAT(one.out, HasSubstr("    e.g. x^2\n"));
  EXPECT_EQ(one.err, "");
}

// One of a page's data elements, as the page's script reads it: the last
// of its name (the template's comment names them too).
std::string ElementOf(const std::string& html, const std::string& id) {
  const std::string open = "id=\"" + id + "\">";
  const std::size_t begin = html.rfind(open);
  EXPECT_NE(begin, std::string::npos);
  const std::size_t end = html.find("</script>", begin);
  return html.substr(begin + open.size(), end - begin - open.size());
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// speak --html as a user runs it, on a bank of two files in a folder of its
// own: one clip's recording, one file that is not WAV sound.
TEST(PageProgram, WritesTheBatchWithItsRefusalsAndTheRecordingsThatAreThere) {
  const std::wstring folder = speak_test::TempFile(L"pg");
  DeleteFileW(folder.c_str());
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  for (const wchar_t* sub : {L"\\Bukvi", L"\\Znaki"})
    ASSERT_TRUE(CreateDirectoryW((folder + sub).c_str(), nullptr));
  const auto Path = [&](const wchar_t* name) { return FromWide(folder + name); };
  const std::vector<std::uint8_t> recording = EncodeWav({{1, 8000, 16}, {1, 2, 3, 4}});
  const std::vector<std::uint8_t> lines = {'x', '+', '1', '\n', '\\', 'f',
                                           'r', 'a', 'c', 'c',  '\n'};
  ASSERT_EQ(WriteWholeFile(Path(L"\\Bukvi\\x_b.wav"), recording), 0u);
  ASSERT_EQ(WriteWholeFile(Path(L"\\Znaki\\pl.wav"), {'n', 'o'}), 0u);
  ASSERT_EQ(WriteWholeFile(Path(L"\\chapter.txt"), lines), 0u);
  const std::string bank = Utf8(FromWide(folder));
  const std::string page = Utf8(Path(L"\\chapter.html"));

  const speak_test::Outcome outcome = speak_test::RunSpeak(
      {"--html", page, "--clips", bank, "--file", Utf8(Path(L"\\chapter.txt"))});
  EXPECT_EQ(outcome.status, 2u);  // as the batch: a formula was refused
  EXPECT_EQ(outcome.out,
            "wrote " + page + ": 2 formulas (1 refused), 3 clips, 2 missing from " + bank + "\n");
  const std::string fault = FaultMessage(FaultCode::UnknownCommand, {"fracc"});
  EXPECT_THAT(outcome.err, HasSubstr("speak: line 2: " + fault + "\n"));
  EXPECT_THAT(outcome.err, HasSubstr("speak: unreadable: Znaki\\pl ("));
  EXPECT_THAT(outcome.err, HasSubstr("it is not a RIFF/WAVE file), marked missing on the page\n"));
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ReadWholeFile(Path(L"\\chapter.html"), bytes), 0u);
  const std::string html(bytes.begin(), bytes.end());
  const std::string formulas = Utf8(Path(L"\\chapter.txt"));
  EXPECT_EQ(ElementOf(html, "review-data"), "{\"title\":\"chapter.txt\",\"file\":" +
                                                JsonString(Utf16(formulas)) + ",\"gapMs\":120}");
  EXPECT_THAT(ElementOf(html, "review-formulas"),
              HasSubstr("\n{\"n\":2,\"line\":2,\"where\":\"line 2\",\"formula\":\"\\\\fracc\","
                        "\"error\":" +
                        JsonString(Utf16(fault)) + ",\"code\":\"unknown-command\"}\n{}\n"));
  // The batch is the formulas' file by its full path.
  const std::string end = ElementOf(html, "review-end");
  EXPECT_THAT(end,
              testing::StartsWith("{\"batch\":{\"id\":" + JsonString(u"file:" + Utf16(formulas)) +
                                  ",\"legacy\":\"chapter\"},"));
  std::string wav;
  AppendBase64(wav, recording);
  EXPECT_THAT(end, testing::EndsWith(",\"wav\":{\"Bukvi\\\\x_b\":\"" + wav +
                                     "\",\"Znaki\\\\pl\":null,\"M_MN_C\\\\001_p\":null}}"));
  EXPECT_FALSE(Exists(folder + L"\\chapter.html.1.partial"));

  // Written again from the working folder, by the file's name alone: the
  // same batch.
  wchar_t working[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, working);
  SetCurrentDirectoryW(folder.c_str());
  const speak_test::Outcome again =
      speak_test::RunSpeak({"--html", "again.html", "--file", "chapter.txt"});
  SetCurrentDirectoryW(working);
  EXPECT_EQ(again.status, 2u);
  ASSERT_EQ(ReadWholeFile(Path(L"\\again.html"), bytes), 0u);
  EXPECT_THAT(ElementOf(std::string(bytes.begin(), bytes.end()), "review-end"),
              testing::StartsWith(end.substr(0, end.find("\"page\""))));

  // A document refused whole writes no page; nor does a folder that is not
  // there.
  const speak_test::Outcome malformed =
      speak_test::RunSpeak({"--html", Utf8(Path(L"\\no.html")), "<p>&</p><math><mi>x</mi></math>"});
  EXPECT_EQ(malformed.status, 2u);
  EXPECT_EQ(malformed.out, "");
  EXPECT_FALSE(Exists(folder + L"\\no.html"));
  EXPECT_FALSE(Exists(folder + L"\\no.html.1.partial"));
  const speak_test::Outcome unwritable =
      speak_test::RunSpeak({"--html", Utf8(Path(L"\\none\\p.html")), "x"});
  EXPECT_EQ(unwritable.status, 5u);  // the output could not be written, with the reason
  EXPECT_THAT(unwritable.err, HasSubstr("cannot write " + Utf8(Path(L"\\none\\p.html")) + " ("));

  for (const wchar_t* name : {L"\\Bukvi\\x_b.wav", L"\\Znaki\\pl.wav", L"\\chapter.txt",
                              L"\\chapter.html", L"\\again.html"})
    DeleteFileW((folder + name).c_str());
  for (const wchar_t* sub : {L"\\Bukvi", L"\\Znaki", L""})
    RemoveDirectoryW((folder + sub).c_str());
}

}  // namespace
