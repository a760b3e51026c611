// Where the recording of a clip lies in a folder of recordings laid out as
// DIR\<folder>\<stem>.wav, and which clip names can be looked up there at all:
// a name comes from the module, so it must never lead outside DIR.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace speak {

struct RecordingPlace {
  bool safe = false;
  std::string refusal;          // why a name cannot be looked up (UTF-8)
  std::u16string relativePath;  // "<folder>\<stem>.wav" when safe
};

// A clip name is safe when it is one folder and one stem, each a plain file
// name: no further separators, no "..", no drive or stream colon, none of
// the characters Windows refuses in names, no control characters.
RecordingPlace PlaceOf(std::u16string_view clipName);

// DIR joined with a safe relative path, with one separator between them.
std::u16string RecordingPath(std::u16string_view directory, std::u16string_view relativePath);

// The names among `names` that differ only by case, in groups of two or
// more (each group in the order of `names`): on Windows each group is one
// file, so one recording serves all of its names.
std::vector<std::vector<std::u16string>> CaseGroups(const std::vector<std::u16string>& names);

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
