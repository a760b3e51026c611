// The check of a bank's recordings (speak --check-bank): the file of every
// clip is a readable WAV in the bank's one format, not empty, not silent,
// not clipped, not too long, with little quiet at its ends and a loudness
// near the bank's median. The bounds and their reasons are in docs/speak.md,
// "The check of a bank".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reader/bank/clip_names.h"
#include "reader/bank/recording_bank.h"
#include "reader/bank/wav.h"

namespace speak {

// A clip is spoken in a few seconds at most.
constexpr double kMaxRecordingSeconds = 3;
// The clips of one part run together: a clip's trailing quiet and the next
// one's leading quiet, each within this bound, make a pause no longer than
// the 120 ms the audition and the page leave between parts by default.
constexpr double kMaxQuietEndSeconds = 0.06;
// How far a recording's loudness may stand from the bank's median.
constexpr double kMaxLoudnessFromMedian = 5;

// The faults of a recording, the worst first.
enum class RecordingFault {
  Missing,
  Unreadable,
  Format,
  Empty,
  Silent,
  Clipped,
  TooLong,
  LeadingQuiet,
  TrailingQuiet,
  Loudness,
};
const char* FaultName(RecordingFault fault);

struct Offence {
  RecordingFault fault;
  std::u16string clip;
  std::u16string file;  // in the bank, <folder>\<stem>.wav
  std::string measured;
  std::string bound;
  double excess = 0;  // how far past its bound: the worse, the larger
};

// What the bank's recordings measure, together.
struct BankFigures {
  std::size_t clips = 0;
  std::size_t files = 0;            // files read (names that share one count once)
  std::optional<WavFormat> format;  // the format most of them have
  double shortestSeconds = 0, longestSeconds = 0;
  double highestPeakDbfs = 0;
  std::optional<double> medianLoudness, lowestLoudness, highestLoudness;
};

struct BankCheck {
  std::vector<Offence> offences;   // by fault, worst first, then by how far past its bound
  std::vector<std::string> notes;  // clips found only under another case
  std::vector<UnsafeName> unsafe;  // names no bank can hold, not looked up
  BankFigures figures;
};

// Looks every clip name up in the bank by its rules and checks each file
// found once, whatever names share it.
BankCheck CheckRecordings(const std::vector<std::u16string>& names, RecordingBank& bank);

}  // namespace speak
