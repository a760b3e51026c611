// What the check of a bank measures of one recording: samples of every
// width as fractions of full scale, EBU R128 loudness through libebur128
// against the standard's reference tone, the peak and the quiet ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "reader/bank/recording_measure.h"

namespace {

using speak::WavFormat;
using speak::WavSound;

constexpr double kPi = 3.14159265358979323846;

// A 16-bit sound of `frames` frames: `value(frame, channel)` in full-scale
// fractions, rounded.
template <typename Value>
WavSound Sound16(WavFormat format, std::size_t frames, Value value) {
  WavSound sound{format, {}};
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (std::uint16_t channel = 0; channel < format.channels; ++channel) {
      const double clamped = std::fmax(-1.0, std::fmin(value(frame, channel), 32767.0 / 32768));
      const auto sample = static_cast<std::int16_t>(std::lround(clamped * 32768));
      sound.samples.push_back(static_cast<std::uint8_t>(sample & 0xFF));
      sound.samples.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
  }
  return sound;
}

// A sine of `hertz` at `amplitude` (of full scale) from `from` to `to`
// seconds, silence elsewhere, `seconds` long.
WavSound Tone(double amplitude, double hertz, double seconds, double from = 0, double to = 1e9,
              WavFormat format = {1, 48000, 16}) {
  const auto frames = static_cast<std::size_t>(seconds * format.sampleRate);
  return Sound16(format, frames, [&](std::size_t frame, std::uint16_t) {
    const double t = static_cast<double>(frame) / format.sampleRate;
    return t >= from && t < to ? amplitude * std::sin(2 * kPi * hertz * t) : 0.0;
  });
}

TEST(SampleValues, EveryWidthAsAFractionOfFullScale) {
  struct Case {
    std::uint16_t bits;
    std::vector<std::uint8_t> bytes;
    std::vector<double> values;
  };
  for (const Case& c : std::vector<Case>{
           {8, {0x00, 0x80, 0xC0, 0xFF}, {-1, 0, 0.5, 127.0 / 128}},
           {16, {0x00, 0x80, 0x00, 0x40, 0xFF, 0xFF}, {-1, 0.5, -1.0 / 32768}},
           {24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}, {-1, 0.5}},
           {32, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0xC0}, {-1, -0.5}},
       }) {
    EXPECT_EQ(speak::SampleValues({{1, 8000, c.bits}, c.bytes}), c.values) << c.bits << " bits";
  }
}

// EBU Tech 3341: a 1 kHz sine at 0 dBFS reads -3.01 LUFS, so one at -20 dBFS
// reads -23.01; a stereo pair of them adds 3 LU.
TEST(Loudness, ReadsTheStandardsReferenceTone) {
  const std::optional<double> mono = speak::Loudness(Tone(0.1, 1000, 4));
  ASSERT_TRUE(mono);
  EXPECT_NEAR(*mono, -23.01, 0.05);

  const WavFormat stereo{2, 44100, 16};
  const std::optional<double> pair =
      speak::Loudness(Sound16(stereo, 4 * 44100, [](std::size_t frame, std::uint16_t) {
        return 0.1 * std::sin(2 * kPi * 1000 * frame / 44100.0);
      }));
  ASSERT_TRUE(pair);
  EXPECT_NEAR(*pair, -20.0, 0.05);
}

// Gating leaves out the silence around a word (ungated, a second of silence
// on each side of 4 s of tone would take 1.8 LU off; the blocks across the
// edges take a little); a clip shorter than one 400 ms block is measured
// over its length, and reads like a long one.
TEST(Loudness, GatesSilenceAndMeasuresShortClipsWhole) {
  const double long_tone = *speak::Loudness(Tone(0.1, 1000, 4));
  EXPECT_NEAR(*speak::Loudness(Tone(0.1, 1000, 6, 1, 5)), long_tone - 0.3, 0.2);
  EXPECT_NEAR(*speak::Loudness(Tone(0.1, 1000, 0.2)), long_tone, 0.1);
  EXPECT_NEAR(*speak::Loudness(Tone(0.01, 1000, 0.2)), long_tone - 20, 0.1);
  EXPECT_FALSE(speak::Loudness(Tone(0, 1000, 1)));        // digital silence
  EXPECT_FALSE(speak::Loudness(Tone(0.00005, 1000, 1)));  // under the absolute gate
  EXPECT_FALSE(speak::Loudness(Tone(0.1, 1000, 0)));      // no samples
}

TEST(MeasureRecording, LengthPeakFullScaleAndQuietEnds) {
  const speak::RecordingMeasures word = speak::MeasureRecording(Tone(0.5, 440, 1, 0.25, 0.9));
  EXPECT_DOUBLE_EQ(word.seconds, 1.0);
  EXPECT_NEAR(word.peakDbfs, -6.02, 0.01);
  EXPECT_EQ(word.fullScaleSamples, 0u);
  // the sine rises through 40 dB under its peak within a few samples
  EXPECT_NEAR(word.leadingQuietSeconds, 0.25, 0.001);
  EXPECT_NEAR(word.trailingQuietSeconds, 0.1, 0.001);
  ASSERT_TRUE(word.loudness);

  // a tone driven past full scale: flat tops at both extremes
  const speak::RecordingMeasures clipped = speak::MeasureRecording(Tone(2, 440, 0.5));
  EXPECT_GT(clipped.fullScaleSamples, 1000u);
  EXPECT_DOUBLE_EQ(clipped.peakDbfs, 0.0);
  EXPECT_LT(clipped.leadingQuietSeconds, 0.0001);  // the sine's first sample, 0

  const speak::RecordingMeasures silence = speak::MeasureRecording(Tone(0, 440, 0.5));
  EXPECT_FALSE(silence.loudness);
  EXPECT_EQ(silence.peakDbfs, -HUGE_VAL);
}

}  // namespace
