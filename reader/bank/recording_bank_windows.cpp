#include "reader/bank/recording_bank.h"

#include <windows.h>

#include "reader/bank/clip_names.h"
#include "reader/bank/text_case.h"

namespace speak {

const std::vector<std::u16string>& RecordingBank::Entries(const std::u16string& path) {
  const auto known = listings_.find(path);
  if (known != listings_.end())
    return known->second;
  std::vector<std::u16string>& entries = listings_[path];
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileW(reinterpret_cast<LPCWSTR>(RecordingPath(path, u"*").c_str()), &found);
  if (search == INVALID_HANDLE_VALUE)
    return entries;
  do {
    entries.emplace_back(reinterpret_cast<const char16_t*>(found.cFileName));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

namespace {

// The entry spelt exactly as `wanted`, else one that differs only by case.
const std::u16string* FindEntry(const std::vector<std::u16string>& entries,
                                std::u16string_view wanted, bool& otherCase) {
  for (const std::u16string& entry : entries) {
    if (entry == wanted)
      return &entry;
  }
  const std::u16string capitals = UpperCase(wanted);
  for (const std::u16string& entry : entries) {
    if (UpperCase(entry) == capitals) {
      otherCase = true;
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

Recording RecordingBank::Find(std::u16string_view clipName) {
  Recording recording;
  const RecordingPlace place = PlaceOf(clipName);
  if (!place.safe) {
    recording.status = Recording::Status::Unsafe;
    recording.refusal = place.refusal;
    return recording;
  }
  const std::size_t slash = place.relativePath.find(u'\\');
  const std::u16string folder = place.relativePath.substr(0, slash);
  const std::u16string file = place.relativePath.substr(slash + 1);
  const std::u16string* folderOnDisk = FindEntry(Entries(directory_), folder, recording.otherCase);
  if (!folderOnDisk)
    return recording;
  const std::u16string folderPath = RecordingPath(directory_, *folderOnDisk);
  const std::u16string* fileOnDisk = FindEntry(Entries(folderPath), file, recording.otherCase);
  if (!fileOnDisk)
    return recording;
  recording.path = RecordingPath(folderPath, *fileOnDisk);
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(recording.path.c_str()));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    recording.status = Recording::Status::Found;
  return recording;
}

}  // namespace speak
