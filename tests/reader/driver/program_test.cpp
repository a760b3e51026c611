// speak.exe as a user runs it: what it prints, where, and its exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reader/bank/audition.h"
#include "reader/bank/clip_names.h"
#include "reader/bank/inventory.h"
#include "reader/module/module_loader.h"
#include "reader/module/speech.h"
#include "reader/syntax/element.h"
#include "reader/syntax/fault.h"
#include "reader/text/text.h"
#include "tests/reader/driver/run_speak.h"

namespace {

using speak_test::Outcome;
using speak_test::ProgramFolder;
using speak_test::RunSpeak;
using speak_test::TempFile;
using testing::HasSubstr;

TEST(Program, SpeaksTheTypicalRequest) {
  const Outcome outcome = RunSpeak({"x^2 = \\frac{1}{2}"});
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.out,
            "glyph x        Bukvi\\x_b\n"
            "power ^2       Znaki\\st,M_MN_C\\002_p\n"
            "glyph =        Znaki\\equal\n"
            "numerator 1    M_MN_C\\001_p\n"
            "denominator 2  M_MN_O\\002_2\n");
  EXPECT_EQ(outcome.err, "");
}

TEST(Program, JoinsWordsAndPrintsUtf8) {
  const Outcome outcome = RunSpeak({"--flat", "x", "\xE2\x89\xA4", "1"});
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.out, "Bukvi\\x_b,Znaki\\menr,M_MN_C\\001_p\n");

  const Outcome glyph = RunSpeak({"\xC3\xA9"});
  EXPECT_EQ(glyph.out, "glyph \xC3\xA9  Bukvi\\\xC3\xA9_b\n");
}

TEST(Program, FormulaThatLooksLikeAnOptionAfterTheEndOfOptions) {
  EXPECT_EQ(RunSpeak({"--flat", "--", "--1"}).out, "Znaki\\mi,Znaki\\mi,M_MN_C\\001_p\n");
  EXPECT_EQ(RunSpeak({"--flat", "-1"}).out, "Znaki\\mi,M_MN_C\\001_p\n");
}

TEST(Program, BadFormulaShowsTheCaretAndPrintsNothing) {
  const Outcome outcome = RunSpeak({"x + \\foo{1}"});
  EXPECT_EQ(outcome.status, 2u);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "speak: " + speak::FaultMessage(speak::FaultCode::UnknownCommand, {"foo"}) +
                "\n  x + \\foo{1}\n      ^\n");

  // the caret under the fault, past a character shown two columns wide
  const Outcome wide = RunSpeak({"\xE2\x89\xA4 x_1"});
  EXPECT_EQ(wide.status, 2u);
  EXPECT_EQ(wide.err, "speak: " + speak::FaultMessage(speak::FaultCode::Subscript) +
                          "\n"
                          "  \xE2\x89\xA4 x_1\n"
                          "     ^\n");
}

TEST(Program, BadOptionsAreUsageFaults) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                    {"--bogus", "x"},
                                                    {"--flat", "--tree", "x"},
                                                    {"--inventory", "x"},
                                                    {"--letters", "a-z", "x"},
                                                    {"--inventory", "--magnitudes", "x"},
                                                    {"--inventory", "--letters", "z-a"},
                                                    {"--bank-limits", "--words", "x"},
                                                    {"--bank-limits", "--inventory"},
                                                    {"--module"}}) {
    const Outcome outcome = RunSpeak(arguments);
    EXPECT_EQ(outcome.status, 2u) << testing::PrintToString(arguments);
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err, HasSubstr("usage: speak"));
  }
}

TEST(Program, HelpDocumentsTheSyntaxAndStatuses) {
  const Outcome outcome = RunSpeak({"--help"});
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_THAT(outcome.out, HasSubstr("\\left( ... \\right)"));
  EXPECT_THAT(outcome.out, HasSubstr("Exit status"));
}

TEST(Program, NamesAModuleThatCannotServe) {
  const Outcome missing = RunSpeak({"--module", "no_such_module.dll", "x"});
  EXPECT_EQ(missing.status, 3u);
  EXPECT_THAT(missing.err, HasSubstr("cannot load the module"));
  EXPECT_THAT(missing.err, HasSubstr("no_such_module.dll"));
  EXPECT_EQ(missing.out, "");

  const std::string booklang = speak::Utf8(speak::FromWide(ProgramFolder() + L"\\booklang.dll"));
  const Outcome lacking = RunSpeak({"--module", booklang, "x"});
  EXPECT_EQ(lacking.status, 3u);
  EXPECT_THAT(lacking.err, HasSubstr("booklang.dll has no export named OrderFormula"));
}

// A folder of recordings for every clip of a small inventory but one.
class CheckClips : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = TempFile(L"clp");
    DeleteFileW(folder_.c_str());
    CreateDirectoryW(folder_.c_str(), nullptr);
    const speak::LoadedModule module(speak::DefaultModulePath());
    speak::InventoryOptions options;
    options.letters = std::u16string(u"xy");
    options.magnitudes = 1;
    const speak::ClipInventory inventory =
        speak::CollectInventory(options, [&module](const speak::Element& probe) {
          const speak::Speech speech = speak::SpeakFormula(module.calls(), probe);
          std::vector<std::u16string> lists;
          for (const speak::ReadPart* part : speak::SpokenParts(speech.reading)) {
            lists.push_back(part->speech->list);
          }
          return lists;
        });
    // A tenth of a second of silence for every clip that can be a file.
    const std::vector<std::uint8_t> recording =
        speak::EncodeWav({speak::kFallbackFormat, speak::Silence(speak::kFallbackFormat, 100)});
    for (const auto& [name, clips] : inventory) {
      const std::wstring sub = folder_ + L"\\" + speak::ToWide(name);
      CreateDirectoryW(sub.c_str(), nullptr);
      for (const std::u16string& clip : clips) {
        if (!speak::PlaceOf(clip).safe)
          continue;
        const std::wstring file = folder_ + L"\\" + speak::ToWide(clip) + L".wav";
        ASSERT_EQ(speak::WriteWholeFile(speak::FromWide(file), recording), 0u);
        files_.push_back(file);
      }
      folders_.push_back(sub);
    }
  }
  void TearDown() override {
    for (const std::wstring& file : files_)
      DeleteFileW(file.c_str());
    for (const std::wstring& sub : folders_)
      RemoveDirectoryW(sub.c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  std::string Folder() const { return speak::Utf8(speak::FromWide(folder_)); }

  std::wstring folder_;
  std::vector<std::wstring> files_;
  std::vector<std::wstring> folders_;
};

TEST_F(CheckClips, CompleteFolderPasses) {
  const Outcome outcome =
      RunSpeak({"--check-clips", Folder(), "--letters", "xy", "--magnitudes", "1"});
  EXPECT_EQ(outcome.status, 0u) << outcome.out;
  EXPECT_THAT(outcome.out, HasSubstr(" clips that can be files have a recording in"));
}

TEST_F(CheckClips, ReportsWhatIsMissing) {
  ASSERT_TRUE(DeleteFileW((folder_ + L"\\Znaki\\st.wav").c_str()));
  const Outcome outcome =
      RunSpeak({"--check-clips=" + Folder(), "--letters=xyz", "--magnitudes", "1"});
  EXPECT_EQ(outcome.status, 1u);
  EXPECT_THAT(outcome.out, HasSubstr("missing: Znaki\\st\n"));
  EXPECT_THAT(outcome.out, HasSubstr("missing: Bukvi\\z_b\n"));
  EXPECT_THAT(outcome.out, HasSubstr("missing: M_MN_O\\00z_1\n"));
  EXPECT_THAT(outcome.out, HasSubstr("3 of "));
}

// A name that would leave the folder is never looked up: it is reported
// once, with every name that no Windows file can carry, apart from what the
// bank lacks (no bank can hold it).
TEST_F(CheckClips, ReportsNamesThatNoFileCanCarryWithoutLookingThemUp) {
  const Outcome outcome =
      RunSpeak({"--check-clips", Folder(), "--letters", "xy/", "--magnitudes", "1"});
  EXPECT_EQ(outcome.status, 0u) << outcome.out;
  EXPECT_THAT(outcome.out,
              HasSubstr("5 names that the module produces cannot be files on Windows"));
  EXPECT_THAT(outcome.out, HasSubstr("\n  unsafe name: Bukvi\\/_b (it holds a character refused"));
  EXPECT_THAT(outcome.out, HasSubstr("\n  unsafe name: M_MN_O\\00/_1 ("));
  EXPECT_THAT(outcome.out, HasSubstr("\n  unsafe name: Bukvi\\?_b ("));
  EXPECT_THAT(outcome.out, HasSubstr("clips that can be files have a recording in"));
  // the inventory lists them, under the same report
  const Outcome inventory = RunSpeak({"--inventory", "--letters", "xy/", "--magnitudes", "1"});
  EXPECT_THAT(inventory.out, HasSubstr("\nBukvi\\/_b\n"));
  EXPECT_THAT(inventory.out, HasSubstr("\n  unsafe name: M_MN_O\\00/_1 ("));
}

// A file that is there is a recording only when it is a whole PCM WAV file.
TEST_F(CheckClips, OpensEveryRecordingItReportsPresent) {
  const std::wstring st = folder_ + L"\\Znaki\\st.wav";
  std::vector<std::uint8_t> cut =
      speak::EncodeWav({speak::kFallbackFormat, speak::Silence(speak::kFallbackFormat, 100)});
  cut.resize(cut.size() / 2);
  ASSERT_EQ(speak::WriteWholeFile(speak::FromWide(st), cut), 0u);
  ASSERT_EQ(speak::WriteWholeFile(speak::FromWide(folder_ + L"\\Znaki\\pl.wav"), {}), 0u);
  const Outcome outcome =
      RunSpeak({"--check-clips", Folder(), "--letters", "xy", "--magnitudes", "1"});
  EXPECT_EQ(outcome.status, 1u);
  EXPECT_THAT(outcome.out, HasSubstr("unreadable: Znaki\\st ("));
  EXPECT_THAT(outcome.out, HasSubstr("st.wav: it is cut short: its header gives 4454 bytes"));
  EXPECT_THAT(outcome.out, HasSubstr("unreadable: Znaki\\pl ("));
  EXPECT_THAT(outcome.out, HasSubstr("pl.wav: it is empty)"));
  EXPECT_THAT(outcome.out, HasSubstr("2 of "));
}

TEST(Program, MissingClipFolderIsAnInputFault) {
  const Outcome outcome = RunSpeak({"--check-clips", "Z:\\no\\such\\folder"});
  EXPECT_EQ(outcome.status, 2u);
  EXPECT_THAT(outcome.err, HasSubstr("no folder"));
}

TEST(Program, InventoryIsGroupedByFolder) {
  const Outcome outcome = RunSpeak({"--inventory", "--letters", "", "--magnitudes", "0"});
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_THAT(outcome.out, HasSubstr("Znaki\\  22 clips\nZnaki\\bol\nZnaki\\bolr\n"));
  EXPECT_THAT(outcome.out, testing::Not(HasSubstr("M_GN_P")));
  // The glyphs of the syntax's commands (Greek letters, \pm, \infty) are
  // probed whatever the letter set.
  EXPECT_THAT(outcome.out, HasSubstr("Bukvi\\\xC2\xB1_b\n"));
  EXPECT_THAT(outcome.out, HasSubstr("Bukvi\\\xE2\x88\x9E_b\n"));
  EXPECT_THAT(outcome.out, testing::EndsWith(" clips in 5 folders\n"));
}

}  // namespace
