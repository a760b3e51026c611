#include "reader/bank/clip_recordings.h"

#include <optional>

#include "reader/bank/audition.h"
#include "reader/bank/wav.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// A file's bytes when they are WAV sound that the audition could play.
std::optional<std::vector<std::uint8_t>> ReadSound(const std::u16string& path, std::string& fault) {
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(path, bytes) != 0) {
    fault = "it cannot be read";
    return std::nullopt;
  }
  if (!ParseWav(bytes, fault))
    return std::nullopt;
  return bytes;
}

}  // namespace

BankRecordings ReadRecordings(const std::vector<std::u16string>& names, RecordingBank& bank) {
  BankRecordings recordings;
  std::map<std::u16string, std::optional<std::vector<std::uint8_t>>> byPath;
  for (const std::u16string& name : names) {
    const Recording recording = bank.Find(name);
    if (recording.status != Recording::Status::Found) {
      ++recordings.missing;
      continue;
    }
    auto read = byPath.find(recording.path);
    if (read == byPath.end()) {
      std::string fault;
      read = byPath.emplace(recording.path, ReadSound(recording.path, fault)).first;
      if (!read->second) {
        recordings.problems.push_back("unreadable: " + Utf8(name) + " (" + Utf8(recording.path) +
                                      ": " + fault + ")");
      }
    }
    if (read->second)
      recordings.files.emplace(name, *read->second);
    else
      ++recordings.missing;
  }
  return recordings;
}

}  // namespace speak
