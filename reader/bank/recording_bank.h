// A bank of recordings on disk, as the platform's file system finds its
// files: a clip looked up by its exact name, or by the name of another case
// that Windows opens for it. The names that share one file are worked out
// anywhere (recording_bank.cpp); the bank on disk is Windows's
// (recording_bank_windows.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace speak {

// The names among `names` that differ only by case, in groups of two or
// more (each group in the order of `names`): on Windows each group is one
// file, so one recording serves all of its names.
std::vector<std::vector<std::u16string>> CaseGroups(const std::vector<std::u16string>& names);

// The bytes of the WAV file of each clip that has a usable one.
using ClipRecordings = std::map<std::u16string, std::vector<std::uint8_t>>;

// Where a clip's recording was found in a bank.
struct Recording {
  enum class Status { Found, Missing, Unsafe } status = Status::Missing;
  std::string refusal;  // Unsafe: why (UTF-8)
  std::u16string path;  // Found: the file, spelt as on disk
  // Found only under another case (Bukvi\a_b.wav for Bukvi\A_b): where the
  // file system ignores case, that one file is what the name opens.
  bool otherCase = false;
};

// A folder of recordings laid out as DIR\<folder>\<stem>.wav. A clip is
// looked up with its exact case where the file system keeps case, and else
// under the case it has on disk; each folder is listed once.
class RecordingBank {
 public:
  explicit RecordingBank(std::u16string directory) : directory_(std::move(directory)) {}
  Recording Find(std::u16string_view clipName);

 private:
  const std::vector<std::u16string>& Entries(const std::u16string& path);

  std::u16string directory_;
  std::map<std::u16string, std::vector<std::u16string>> listings_;
};

}  // namespace speak
