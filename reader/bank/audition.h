// The audition: a formula's clips, in the host's reading order, taken from a
// bank of recordings and put one after another into one WAV sound, with a
// pause between the parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/bank/audition_settings.h"
#include "reader/bank/recording_bank.h"
#include "reader/bank/wav.h"

namespace speak {

// The format of an audition that found no recording at all.
inline const WavFormat kFallbackFormat{1, 22050, 16};

// The bank cannot give the audition: clips missing or unsafe (every one is
// named), unreadable, or of another format than the first clip.
struct AuditionError {
  std::vector<std::string> problems;
};

struct Audition {
  WavSound sound;
  std::size_t clipsPlayed = 0;
  std::vector<std::string> warnings;  // missing clips spoken as silence
};

// `parts`: the clip names of every spoken part in reading order. Throws
// AuditionError.
Audition MakeAudition(const std::vector<std::vector<std::u16string>>& parts, RecordingBank& bank,
                      const AuditionSettings& settings);

// A recording of a bank read whole and checked (ParseWav), or nothing with
// `fault` saying why: it cannot be read, or it is not a whole PCM WAV file.
std::optional<WavSound> ReadRecording(const std::u16string& path, std::string& fault);

// Whole files through the platform's wide-character paths: 0, or the
// system's error code of the failure.
[[nodiscard]] std::uint32_t ReadWholeFile(const std::u16string& path,
                                          std::vector<std::uint8_t>& bytes);
[[nodiscard]] std::uint32_t WriteWholeFile(const std::u16string& path,
                                           const std::vector<std::uint8_t>& bytes);

}  // namespace speak
