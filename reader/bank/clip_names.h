// Where the recording of a clip lies in a bank, a folder of recordings laid
// out as DIR\<folder>\<stem>.wav, and which clip names can be looked up
// there at all: a name comes from the module, so it must never lead outside
// DIR. Plain text rules, for any platform.
#pragma once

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

// The names among `names` that no Windows file can carry, each with why: the
// one report of them that the inventory, the check of a bank and the
// audition show, line by line ("unsafe name: Bukvi\/_b (it holds ...)").
struct UnsafeName {
  std::u16string name;
  std::string refusal;
};
std::vector<UnsafeName> UnsafeNames(const std::vector<std::u16string>& names);
std::string UnsafeNameLine(const UnsafeName& unsafe);
// The lines under a heading that says what they mean; empty when every name
// can be a file.
std::string UnsafeNamesReport(const std::vector<UnsafeName>& unsafe);

// DIR joined with a safe relative path, with one separator between them.
std::u16string RecordingPath(std::u16string_view directory, std::u16string_view relativePath);

}  // namespace speak
