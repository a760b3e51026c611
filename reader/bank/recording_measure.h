// What the check of a bank measures of one recording: its length, its peak,
// the quiet at its ends and its loudness (EBU R128, by libebur128).
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "reader/bank/wav.h"

namespace speak {

// A sample is quiet this far below the recording's own peak, so that the
// room's hum of a real recording counts as the silence it stands for.
constexpr double kQuietBelowPeakDb = 40;

struct RecordingMeasures {
  double seconds = 0;
  double peakDbfs = -HUGE_VAL;       // the largest magnitude, in dB of full scale
  std::size_t fullScaleSamples = 0;  // samples at the largest magnitude their width holds
  double leadingQuietSeconds = 0;    // before the first sample that is not quiet
  double trailingQuietSeconds = 0;   // after the last one
  // EBU R128 integrated loudness in LUFS; nothing when no gating block
  // passes the absolute gate (-70 LUFS): the recording is silent.
  std::optional<double> loudness;
};

// Every sample of every channel as a fraction of full scale, frame by frame.
std::vector<double> SampleValues(const WavSound& sound);

// The integrated loudness of a recording as EBU R128 defines it, gated over
// 400 ms blocks. A recording shorter than one block is measured over its
// whole length, the one block it has.
std::optional<double> Loudness(const WavSound& sound);
// The same of SampleValues' fractions.
std::optional<double> LoudnessOf(const std::vector<double>& values, const WavFormat& format);

RecordingMeasures MeasureRecording(const WavSound& sound);

}  // namespace speak
