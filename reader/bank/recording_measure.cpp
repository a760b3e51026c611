#include "reader/bank/recording_measure.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <ebur128.h>

namespace speak {

namespace {

// EBU R128's absolute gate: a block below it counts as silence.
constexpr double kAbsoluteGateLufs = -70;
// One gating block, in milliseconds.
constexpr unsigned long kBlockMilliseconds = 400;

struct StateDeleter {
  void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using MeterState = std::unique_ptr<ebur128_state, StateDeleter>;

std::size_t BytesPerSample(const WavFormat& format) {
  return (format.bitsPerSample + 7) / 8;
}

// The sample at `at` as a signed whole number of its width; 8-bit samples
// are unsigned around 128.
std::int64_t SampleAt(const std::uint8_t* at, std::size_t bytes) {
  if (bytes == 1)
    return static_cast<std::int64_t>(at[0]) - 128;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i)
    value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

double FullScale(std::size_t bytes) {
  return std::ldexp(1.0, static_cast<int>(8 * bytes - 1));
}

double Decibels(double fraction) {
  return 20 * std::log10(fraction);
}

// The frames from the start (or, with `fromEnd`, from the end) whose every
// channel is quieter than `level`.
std::size_t QuietFrames(const std::vector<double>& values, std::size_t channels, double level,
                        bool fromEnd) {
  const std::size_t frames = values.size() / channels;
  for (std::size_t k = 0; k < frames; ++k) {
    const std::size_t frame = fromEnd ? frames - 1 - k : k;
    for (std::size_t c = 0; c < channels; ++c) {
      if (std::fabs(values[frame * channels + c]) >= level)
        return k;
    }
  }
  return frames;
}

}  // namespace

std::vector<double> SampleValues(const WavSound& sound) {
  const std::size_t bytes = BytesPerSample(sound.format);
  const double scale = FullScale(bytes);
  std::vector<double> values;
  values.reserve(sound.samples.size() / bytes);
  for (std::size_t at = 0; at + bytes <= sound.samples.size(); at += bytes)
    values.push_back(static_cast<double>(SampleAt(sound.samples.data() + at, bytes)) / scale);
  return values;
}

std::optional<double> Loudness(const WavSound& sound) {
  return LoudnessOf(SampleValues(sound), sound.format);
}

std::optional<double> LoudnessOf(const std::vector<double>& values, const WavFormat& format) {
  const std::size_t frames = values.size() / format.channels;
  const unsigned long milliseconds = static_cast<unsigned long>(frames * 1000 / format.sampleRate);
  const MeterState state(ebur128_init(format.channels, format.sampleRate, EBUR128_MODE_I));
  if (!state || milliseconds == 0 ||
      ebur128_add_frames_double(state.get(), values.data(), frames) != EBUR128_SUCCESS) {
    return std::nullopt;
  }
  double loudness = -HUGE_VAL;
  const int status = milliseconds < kBlockMilliseconds
                         ? ebur128_loudness_window(state.get(), milliseconds, &loudness)
                         : ebur128_loudness_global(state.get(), &loudness);
  if (status != EBUR128_SUCCESS || !std::isfinite(loudness) || loudness < kAbsoluteGateLufs)
    return std::nullopt;
  return loudness;
}

RecordingMeasures MeasureRecording(const WavSound& sound) {
  const WavFormat& format = sound.format;
  const std::vector<double> values = SampleValues(sound);
  const std::size_t channels = format.channels;
  RecordingMeasures measures;
  measures.seconds = static_cast<double>(values.size() / channels) / format.sampleRate;
  const std::int64_t top = static_cast<std::int64_t>(FullScale(BytesPerSample(format)));
  double peak = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    peak = std::fmax(peak, std::fabs(values[i]));
    const std::int64_t sample = static_cast<std::int64_t>(std::lround(values[i] * top));
    measures.fullScaleSamples += sample >= top - 1 || sample <= -top ? 1 : 0;
  }
  measures.peakDbfs = peak > 0 ? Decibels(peak) : -HUGE_VAL;
  if (peak > 0) {
    const double quiet = peak * std::pow(10.0, -kQuietBelowPeakDb / 20);
    measures.leadingQuietSeconds =
        static_cast<double>(QuietFrames(values, channels, quiet, false)) / format.sampleRate;
    measures.trailingQuietSeconds =
        static_cast<double>(QuietFrames(values, channels, quiet, true)) / format.sampleRate;
  }
  measures.loudness = LoudnessOf(values, format);
  return measures;
}

}  // namespace speak
