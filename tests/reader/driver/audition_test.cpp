// The audition: speak --wav with a bank the test makes, where every clip is
// a constant level of its own, so that the output can be read back clip by
// clip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reader/bank/audition.h"
#include "reader/bank/wav.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"
#include "tests/reader/driver/run_speak.h"

namespace {

using speak::WavFormat;
using speak::WavSound;
using speak_test::Outcome;
using speak_test::RunSpeak;
using testing::HasSubstr;

// A bank in a temporary folder: each clip a run of one 16-bit level.
class SyntheticBank : public testing::Test {
 protected:
  static constexpr std::uint32_t kRate = 8000;

  void SetUp() override {
    folder_ = speak_test::TempFile(L"bnk");
    DeleteFileW(folder_.c_str());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    out_ = folder_ + L"\\out.wav";
    files_.push_back(out_);
    // x^2 = 1/2: Bukvi\x_b | Znaki\st,M_MN_C\002_p | Znaki\equal | M_MN_C\001_p | M_MN_O\002_2
    const char16_t* clips[] = {u"Bukvi\\x_b",   u"Znaki\\st",     u"M_MN_C\\002_p",
                               u"Znaki\\equal", u"M_MN_C\\001_p", u"M_MN_O\\002_2"};
    for (int i = 0; i < 6; ++i)
      AddClip(clips[i], static_cast<std::int16_t>(1000 * (i + 1)), 50 + 7 * i);
  }
  void TearDown() override {
    for (auto it = files_.rbegin(); it != files_.rend(); ++it)
      DeleteFileW(it->c_str());
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
      RemoveDirectoryW(it->c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  void AddClip(const std::u16string& clip, std::int16_t level, std::size_t frames,
               std::uint32_t rate = kRate) {
    const std::wstring name = speak::ToWide(clip);
    const std::wstring sub = folder_ + L"\\" + name.substr(0, name.find(L'\\'));
    if (CreateDirectoryW(sub.c_str(), nullptr))
      folders_.push_back(sub);
    WavSound sound{{1, rate, 16}, {}};
    for (std::size_t i = 0; i < frames; ++i) {
      sound.samples.push_back(static_cast<std::uint8_t>(level & 0xFF));
      sound.samples.push_back(static_cast<std::uint8_t>((level >> 8) & 0xFF));
    }
    const std::wstring file = folder_ + L"\\" + name + L".wav";
    ASSERT_EQ(speak::WriteWholeFile(speak::FromWide(file), speak::EncodeWav(sound)), 0u);
    files_.push_back(file);
  }
  void RemoveClip(const std::u16string& clip) {
    ASSERT_TRUE(DeleteFileW((folder_ + L"\\" + speak::ToWide(clip) + L".wav").c_str()));
  }

  std::string Folder() const { return speak::Utf8(speak::FromWide(folder_)); }
  std::string Out() const { return speak::Utf8(speak::FromWide(out_)); }

  Outcome Audition(const std::vector<std::string>& more) {
    std::vector<std::string> arguments{"--wav", Out(), "--clips", Folder()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunSpeak(arguments);
  }

  // The output read back as runs of one level: (level, frames).
  std::vector<std::pair<int, std::size_t>> ReadBack() {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(speak::ReadWholeFile(speak::FromWide(out_), bytes), 0u);
    std::string fault;
    const std::optional<WavSound> sound = speak::ParseWav(bytes, fault);
    EXPECT_TRUE(sound.has_value()) << fault;
    std::vector<std::pair<int, std::size_t>> runs;
    if (!sound)
      return runs;
    EXPECT_EQ(sound->format, (WavFormat{1, kRate, 16}));
    EXPECT_EQ(bytes.size(), 44u + sound->samples.size());
    for (std::size_t i = 0; i + 1 < sound->samples.size(); i += 2) {
      const int level = static_cast<std::int16_t>(sound->samples[i] | (sound->samples[i + 1] << 8));
      if (runs.empty() || runs.back().first != level)
        runs.emplace_back(level, 0);
      ++runs.back().second;
    }
    return runs;
  }

  std::wstring folder_;
  std::wstring out_;
  std::vector<std::wstring> files_;
  std::vector<std::wstring> folders_;
};

using LevelRuns = std::vector<std::pair<int, std::size_t>>;

TEST_F(SyntheticBank, ClipsComeInReadingOrderWithAPauseBetweenParts) {
  const Outcome outcome = Audition({"--gap", "10", "x^2 = \\frac{1}{2}"});
  ASSERT_EQ(outcome.status, 0u) << outcome.err;
  EXPECT_THAT(outcome.out, HasSubstr("6 clips"));
  // Five parts, four gaps of 80 frames; the power's two clips run on.
  EXPECT_EQ(ReadBack(), (LevelRuns{{1000, 50},
                                   {0, 80},
                                   {2000, 57},
                                   {3000, 64},
                                   {0, 80},
                                   {4000, 71},
                                   {0, 80},
                                   {5000, 78},
                                   {0, 80},
                                   {6000, 85}}));
}

TEST_F(SyntheticBank, MissingClipIsAnErrorUnlessSilenceIsAsked) {
  RemoveClip(u"Znaki\\equal");
  const Outcome refused = Audition({"x^2 = \\frac{1}{2}"});
  EXPECT_EQ(refused.status, 1u);
  EXPECT_THAT(refused.err, HasSubstr("missing: Znaki\\equal\n"));

  const Outcome silent = Audition({"--gap=0", "--missing", "silence", "x = 2"});
  ASSERT_EQ(silent.status, 0u) << silent.err;
  EXPECT_THAT(silent.err, HasSubstr("missing: Znaki\\equal, spoken as silence"));
  EXPECT_EQ(
      ReadBack(),
      (LevelRuns{{1000, 50}, {0, speak::kMissingClipMilliseconds * kRate / 1000}, {3000, 64}}));
}

TEST_F(SyntheticBank, UnsafeNameIsRefusedNotLookedUp) {
  const Outcome outcome = Audition({"x/2"});
  EXPECT_EQ(outcome.status, 1u);
  EXPECT_THAT(outcome.err, HasSubstr("unsafe name: Bukvi\\/_b"));
}

TEST_F(SyntheticBank, ClipOfAnotherFormatIsNamed) {
  AddClip(u"Znaki\\equal", 4000, 71, 16000);
  const Outcome outcome = Audition({"x^2 = \\frac{1}{2}"});
  EXPECT_EQ(outcome.status, 1u);
  EXPECT_THAT(outcome.err,
              HasSubstr("format differs: Znaki\\equal is mono, 16-bit PCM, 16000 Hz, but "
                        "Bukvi\\x_b (the first clip) is mono, 16-bit PCM, 8000 Hz"));
}

TEST_F(SyntheticBank, ClipIsTakenWithItsExactCaseElseAsTheFileOnDisk) {
  const Outcome other = Audition({"--gap", "0", "X"});
  ASSERT_EQ(other.status, 0u) << other.err;
  EXPECT_EQ(ReadBack(), (LevelRuns{{1000, 50}}));

  AddClip(u"Bukvi\\X_b", 7000, 20);
  const Outcome both = Audition({"--gap", "0", "X x"});
  ASSERT_EQ(both.status, 0u) << both.err;
  // Where the file system keeps case (Linux under wine) each name has its
  // own file; where it does not, X_b.wav replaced x_b.wav.
  const LevelRuns runs = ReadBack();
  EXPECT_TRUE(runs == (LevelRuns{{7000, 20}, {1000, 50}}) || runs == (LevelRuns{{7000, 40}}))
      << testing::PrintToString(runs);
}

TEST_F(SyntheticBank, BadAuditionOptionsAreUsageFaults) {
  for (const std::vector<std::string>& arguments : {
           std::vector<std::string>{"--wav", Out(), "x"},
           {"--clips", Folder(), "x"},
           {"--gap", "10", "x"},
           {"--wav", Out(), "--clips", Folder(), "--gap", "ten", "x"},
           {"--wav", Out(), "--clips", Folder(), "--missing", "skip", "x"},
           {"--wav", Out(), "--clips", Folder(), "--flat", "x"},
       }) {
    const Outcome outcome = RunSpeak(arguments);
    EXPECT_EQ(outcome.status, 2u) << testing::PrintToString(arguments);
    EXPECT_THAT(outcome.err, HasSubstr("usage: speak"));
  }
}

TEST_F(SyntheticBank, CheckClipsNamesTheNamesThatShareOneFile) {
  const Outcome outcome =
      RunSpeak({"--check-clips", Folder(), "--letters", "xX", "--magnitudes", "0"});
  EXPECT_EQ(outcome.status, 1u);
  EXPECT_THAT(outcome.out, HasSubstr("one recording: Bukvi\\X_b Bukvi\\x_b\n"));
  EXPECT_THAT(outcome.out, HasSubstr("one recording: M_MN_O\\00X_1 M_MN_O\\00x_1\n"));
  EXPECT_THAT(outcome.out, HasSubstr("other case: Bukvi\\X_b is found only as "));
}

}  // namespace
