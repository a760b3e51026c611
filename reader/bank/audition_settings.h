// What the command line sets of an audition: the pause between parts and
// what a missing clip becomes.
#pragma once

#include <cstdint>

namespace speak {

// A clip that has no recording (or an unsafe name) takes this much silence
// when missing clips are allowed.
constexpr std::uint32_t kMissingClipMilliseconds = 400;
constexpr std::uint32_t kDefaultGapMilliseconds = 120;

struct AuditionSettings {
  std::uint32_t gapMilliseconds = kDefaultGapMilliseconds;
  bool silenceForMissing = false;
};

}  // namespace speak
