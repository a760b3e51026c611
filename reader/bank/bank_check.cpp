#include "reader/bank/bank_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "reader/bank/audition.h"
#include "reader/bank/clip_names.h"
#include "reader/bank/recording_measure.h"
#include "reader/bank/script.h"
#include "reader/text/text.h"

namespace speak {

namespace {

std::string Fixed(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

std::string Milliseconds(double seconds) {
  return Fixed(seconds * 1000, 0) + " ms";
}

// One file of the bank, read and measured.
struct CheckedFile {
  std::u16string clip;  // the first name that leads to it
  std::u16string file;
  std::optional<WavSound> sound;
  std::string fault;  // when it is not readable
  RecordingMeasures measures;
};

// The format that most readable files have; the first seen of equals.
std::optional<WavFormat> CommonFormat(const std::vector<CheckedFile>& files) {
  std::vector<std::pair<WavFormat, std::size_t>> counts;
  for (const CheckedFile& checked : files) {
    if (!checked.sound)
      continue;
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& count) {
      return count.first == checked.sound->format;
    });
    if (found == counts.end())
      counts.emplace_back(checked.sound->format, 1);
    else
      ++found->second;
  }
  std::optional<WavFormat> common;
  std::size_t most = 0;
  for (const auto& [format, count] : counts) {
    if (count > most) {
      common = format;
      most = count;
    }
  }
  return common;
}

std::optional<double> Median(std::vector<double> values) {
  if (values.empty())
    return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

class Checker {
 public:
  explicit Checker(RecordingBank& bank) : bank_(bank) {}

  BankCheck Run(const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names)
      Look(name);
    check_.unsafe = UnsafeNames(names);
    check_.figures.clips = names.size() - check_.unsafe.size();
    check_.figures.files = files_.size();
    check_.figures.format = CommonFormat(files_);
    Figures();
    for (const CheckedFile& checked : files_)
      Judge(checked);
    std::sort(check_.offences.begin(), check_.offences.end(),
              [](const Offence& a, const Offence& b) {
                return std::make_tuple(a.fault, -a.excess, a.clip) <
                       std::make_tuple(b.fault, -b.excess, b.clip);
              });
    return std::move(check_);
  }

 private:
  void Offend(RecordingFault fault, const CheckedFile& checked, std::string measured,
              std::string bound = {}, double excess = 0) {
    check_.offences.push_back(
        {fault, checked.clip, checked.file, std::move(measured), std::move(bound), excess});
  }

  void Look(const std::u16string& name) {
    const Recording recording = bank_.Find(name);
    const RecordingPlace place = PlaceOf(name);
    const CheckedFile named{name, place.relativePath, std::nullopt, {}, {}};
    if (recording.status == Recording::Status::Unsafe)
      return;  // no bank can hold it: reported once, with the others
    if (recording.status == Recording::Status::Missing) {
      Offend(RecordingFault::Missing, named, "no file");
      return;
    }
    if (recording.otherCase) {
      check_.notes.push_back("other case: " + Utf8(name) + " is found only as " +
                             Utf8(recording.path));
    }
    if (!read_.insert(recording.path).second)
      return;  // another name of the same file
    CheckedFile checked = named;
    std::vector<std::uint8_t> bytes;
    checked.fault = "it cannot be read";
    if (ReadWholeFile(recording.path, bytes) == 0)
      checked.sound = ParseWav(bytes, checked.fault);
    if (checked.sound)
      checked.measures = MeasureRecording(*checked.sound);
    files_.push_back(std::move(checked));
  }

  void Figures() {
    BankFigures& figures = check_.figures;
    std::vector<double> loudness;
    bool first = true;
    for (const CheckedFile& checked : files_) {
      if (!checked.sound)
        continue;
      const RecordingMeasures& measures = checked.measures;
      figures.shortestSeconds =
          first ? measures.seconds : std::min(figures.shortestSeconds, measures.seconds);
      figures.longestSeconds = std::max(figures.longestSeconds, measures.seconds);
      figures.highestPeakDbfs =
          first ? measures.peakDbfs : std::max(figures.highestPeakDbfs, measures.peakDbfs);
      first = false;
      if (measures.loudness)
        loudness.push_back(*measures.loudness);
    }
    figures.medianLoudness = Median(loudness);
    if (!loudness.empty()) {
      figures.lowestLoudness = *std::min_element(loudness.begin(), loudness.end());
      figures.highestLoudness = *std::max_element(loudness.begin(), loudness.end());
    }
  }

  void Judge(const CheckedFile& checked) {
    if (!checked.sound) {
      Offend(RecordingFault::Unreadable, checked, checked.fault);
      return;
    }
    const WavFormat& format = checked.sound->format;
    const std::optional<WavFormat>& common = check_.figures.format;
    if (format != *common)
      Offend(RecordingFault::Format, checked, Describe(format), "the bank's: " + Describe(*common));
    const RecordingMeasures& measures = checked.measures;
    if (checked.sound->samples.empty()) {
      Offend(RecordingFault::Empty, checked, "no samples");
      return;
    }
    // A pause of the proposed bank (its words ",") is silence by design.
    if (IsPause(checked.clip))
      return;
    if (!measures.loudness) {
      Offend(RecordingFault::Silent, checked, "nothing above -70 LUFS");
      return;
    }
    if (measures.fullScaleSamples > 0) {
      Offend(RecordingFault::Clipped, checked,
             Counted(measures.fullScaleSamples, "sample") + " at full scale",
             "peak under full scale", static_cast<double>(measures.fullScaleSamples));
    }
    if (measures.seconds > kMaxRecordingSeconds) {
      Offend(RecordingFault::TooLong, checked, Fixed(measures.seconds, 2) + " s",
             "at most " + Fixed(kMaxRecordingSeconds, 0) + " s",
             measures.seconds - kMaxRecordingSeconds);
    }
    Quiet(RecordingFault::LeadingQuiet, checked, measures.leadingQuietSeconds);
    Quiet(RecordingFault::TrailingQuiet, checked, measures.trailingQuietSeconds);
    Level(checked, *measures.loudness);
  }

  static bool IsPause(const std::u16string& clip) {
    const std::optional<ClipWords> words = RecordingScript::Spanish().WordsOf(clip);
    return words && words->words == kPauseWords;
  }

  void Quiet(RecordingFault fault, const CheckedFile& checked, double seconds) {
    if (seconds > kMaxQuietEndSeconds) {
      Offend(fault, checked, Milliseconds(seconds), "at most " + Milliseconds(kMaxQuietEndSeconds),
             seconds - kMaxQuietEndSeconds);
    }
  }

  void Level(const CheckedFile& checked, double loudness) {
    const double median = *check_.figures.medianLoudness;
    const double away = loudness - median;
    if (std::fabs(away) <= kMaxLoudnessFromMedian)
      return;
    Offend(RecordingFault::Loudness, checked,
           Fixed(loudness, 1) + " LUFS, " + Fixed(std::fabs(away), 1) + " LU " +
               (away < 0 ? "under" : "over") + " the median",
           "within " + Fixed(kMaxLoudnessFromMedian, 0) + " LU of " + Fixed(median, 1) + " LUFS",
           std::fabs(away) - kMaxLoudnessFromMedian);
  }

  RecordingBank& bank_;
  std::vector<CheckedFile> files_;
  std::set<std::u16string> read_;
  BankCheck check_;
};

}  // namespace

const char* FaultName(RecordingFault fault) {
  switch (fault) {
    case RecordingFault::Missing:
      return "missing";
    case RecordingFault::Unreadable:
      return "unreadable";
    case RecordingFault::Format:
      return "format";
    case RecordingFault::Empty:
      return "empty";
    case RecordingFault::Silent:
      return "silent";
    case RecordingFault::Clipped:
      return "clipped";
    case RecordingFault::TooLong:
      return "too long";
    case RecordingFault::LeadingQuiet:
      return "leading silence";
    case RecordingFault::TrailingQuiet:
      return "trailing silence";
    case RecordingFault::Loudness:
      return "loudness";
  }
  return "fault";
}

BankCheck CheckRecordings(const std::vector<std::u16string>& names, RecordingBank& bank) {
  return Checker(bank).Run(names);
}

}  // namespace speak
