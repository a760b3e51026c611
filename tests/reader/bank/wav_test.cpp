// WAV files read and written on the RIFF layout: a recording is whole PCM
// sound or refused with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/bank/wav.h"

namespace {

using speak::WavFormat;
using speak::WavSound;
using testing::HasSubstr;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A fmt chunk body: tag, channels, rate, bits (block alignment derived).
std::vector<std::uint8_t> FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                     std::uint16_t bits) {
  std::vector<std::uint8_t> body;
  const std::uint32_t align = channels * ((bits + 7u) / 8u);
  Put16(body, tag);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, rate * align);
  Put16(body, align);
  Put16(body, bits);
  return body;
}

std::vector<std::uint8_t> Chunk(const std::string& tag, const std::vector<std::uint8_t>& body,
                                std::uint32_t claimedSize = 0) {
  std::vector<std::uint8_t> out;
  PutText(out, tag);
  Put32(out, claimedSize ? claimedSize : static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 == 1 && claimedSize == 0)
    out.push_back(0);
  return out;
}

std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> inner;
  PutText(inner, "WAVE");
  for (const auto& chunk : chunks)
    inner.insert(inner.end(), chunk.begin(), chunk.end());
  std::vector<std::uint8_t> out;
  PutText(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(inner.size()));
  out.insert(out.end(), inner.begin(), inner.end());
  return out;
}

TEST(Wav, ReadsChunksInAnyOrderWithPadding) {
  const std::vector<std::uint8_t> samples{1, 2, 3, 4};
  const std::vector<std::uint8_t> file = Riff({Chunk("LIST", {9, 9, 9}), Chunk("data", samples),
                                               Chunk("fmt ", FormatBody(1, 1, 8000, 16))});
  std::string fault;
  const std::optional<WavSound> sound = speak::ParseWav(file, fault);
  ASSERT_TRUE(sound.has_value()) << fault;
  EXPECT_EQ(sound->format, (WavFormat{1, 8000, 16}));
  EXPECT_EQ(sound->samples, samples);
}

// A recording is whole or refused: what a header promises must be there.
TEST(Wav, RefusesWhatIsNotWhole) {
  struct Case {
    std::vector<std::uint8_t> file;
    const char* fault;
  };
  const std::vector<std::uint8_t> stereo = FormatBody(1, 2, 8000, 16);
  std::vector<std::uint8_t> cutShort = Riff({Chunk("fmt ", stereo), Chunk("data", {1, 2, 3, 4})});
  cutShort.resize(cutShort.size() - 2);
  for (const Case& c : std::vector<Case>{
           {{}, "it is empty"},
           {{'M', 'Z', 0x90, 0}, "not a RIFF/WAVE"},
           // a header written before its size was known, or a lying one
           {Riff({Chunk("fmt ", stereo), Chunk("data", {1, 2, 3, 4, 5, 6}, 0xFFFFFFFF)}),
            "its data chunk promises 4294967295 bytes of samples, the file holds 6"},
           {Riff({Chunk("fmt ", stereo), Chunk("data", {1, 2, 3, 4}, 8)}),
            "promises 8 bytes of samples, the file holds 4"},
           {cutShort, "it is cut short: its header gives 48 bytes, the file holds 46"},
           {Riff({Chunk("fmt ", stereo), Chunk("data", {1, 2, 3, 4, 5, 6})}),
            "its samples end within a frame (6 bytes, frames of 4)"},
           {Riff({Chunk("fmt ", stereo), Chunk("LIST", {1, 2}, 10)}), "its LIST chunk runs past"},
       }) {
    std::string fault;
    EXPECT_FALSE(speak::ParseWav(c.file, fault).has_value()) << c.fault;
    EXPECT_THAT(fault, HasSubstr(c.fault));
  }
}

TEST(Wav, ExtensiblePcmIsPcm) {
  std::vector<std::uint8_t> body = FormatBody(0xFFFE, 1, 22050, 16);
  Put16(body, 22);  // extension size
  Put16(body, 16);  // valid bits
  Put32(body, 4);   // channel mask
  Put32(body, 1);   // the PCM sub-format GUID
  Put32(body, 0x00100000);
  Put32(body, 0xAA000080);
  Put32(body, 0x719B3800);
  std::string fault;
  EXPECT_TRUE(speak::ParseWav(Riff({Chunk("fmt ", body), Chunk("data", {0, 0})}), fault)) << fault;
}

TEST(Wav, RefusesWhatIsNotIntegerPcm) {
  struct Case {
    std::vector<std::uint8_t> file;
    const char* fault;
  };
  const std::vector<std::uint8_t> pcm = FormatBody(1, 1, 8000, 16);
  std::vector<std::uint8_t> badAlign = pcm;
  badAlign[12] = 3;
  for (const Case& c : std::vector<Case>{
           {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE"},
           {Riff({Chunk("fmt ", FormatBody(3, 1, 8000, 32)), Chunk("data", {})}), "format tag 3"},
           {Riff({Chunk("data", {0, 0})}), "no fmt chunk"},
           {Riff({Chunk("fmt ", pcm)}), "no data chunk"},
           {Riff({Chunk("fmt ", {1, 0, 1, 0})}), "too short"},
           {Riff({Chunk("fmt ", FormatBody(1, 0, 8000, 16)), Chunk("data", {})}), "no usable"},
           {Riff({Chunk("fmt ", badAlign), Chunk("data", {})}), "block alignment"},
       }) {
    std::string fault;
    EXPECT_FALSE(speak::ParseWav(c.file, fault).has_value()) << c.fault;
    EXPECT_THAT(fault, HasSubstr(c.fault));
  }
}

TEST(Wav, WritesACanonicalHeaderThatReadsBack) {
  const WavSound sound{{1, 8000, 8}, {0x10, 0x20, 0x30}};
  const std::vector<std::uint8_t> file = speak::EncodeWav(sound);
  ASSERT_EQ(file.size(), 44u + 4u);  // three samples and the pad byte
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  EXPECT_EQ(file[4], 40);  // 36 + data + pad
  std::string fault;
  const std::optional<WavSound> back = speak::ParseWav(file, fault);
  ASSERT_TRUE(back.has_value()) << fault;
  EXPECT_EQ(back->format, sound.format);
  EXPECT_EQ(back->samples, sound.samples);
  EXPECT_EQ(speak::Silence({1, 8000, 8}, 1), std::vector<std::uint8_t>(8, 0x80));
  EXPECT_EQ(speak::Silence({2, 8000, 16}, 1), std::vector<std::uint8_t>(32, 0));
}

}  // namespace
