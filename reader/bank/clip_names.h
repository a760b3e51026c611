// Where the recording of a clip lies in a bank, a folder of recordings laid
// out as DIR\<folder>\<stem>.wav, and which clip names can be looked up
// there at all: a name comes from the module, so it must never lead outside
// DIR. Plain text rules, for any platform.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace speak
