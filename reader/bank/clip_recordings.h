// The recordings of a set of clips, read from a bank for a document that
// carries them (the review page): each file read once, and only files that
// are readable WAV sound.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "reader/bank/recording_bank.h"

namespace speak {

struct BankRecordings {
  ClipRecordings files;
  std::size_t missing = 0;            // clips without a usable file, unreadable ones included
  std::vector<std::string> problems;  // each file that is there but not readable WAV sound
};

// Looks every name up by the rules of the bank (a missing or unsafe name has
// no file) and reads each file found once, whatever names share it.
BankRecordings ReadRecordings(const std::vector<std::u16string>& names, RecordingBank& bank);

}  // namespace speak
