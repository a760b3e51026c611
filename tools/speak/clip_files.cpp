#include "clip_files.h"

#include <windows.h>

#include "text_case.h"

namespace speak {

namespace {

constexpr std::u16string_view kRefusedCharacters = u"/\\:*?\"<>|";

// Names that Windows takes for devices, whatever extension follows.
constexpr std::u16string_view kDeviceNames[] = {
    u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2", u"COM3", u"COM4",
    u"COM5", u"COM6", u"COM7", u"COM8", u"COM9", u"LPT1", u"LPT2", u"LPT3",
    u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9",
};

bool IsDeviceName(std::u16string_view name) {
  std::u16string base(name.substr(0, name.find(u'.')));
  while (!base.empty() && base.back() == u' ')
    base.pop_back();
  for (char16_t& c : base) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - u'a' + u'A');
  }
  for (std::u16string_view device : kDeviceNames) {
    if (base == device)
      return true;
  }
  return false;
}

// Why a folder or a stem cannot be a file name, or nothing.
std::string NameFault(std::u16string_view name) {
  if (name.empty())
    return "an empty folder or stem";
  if (name.find(u"..") != std::u16string_view::npos)
    return "it holds \"..\"";
  for (char16_t c : name) {
    if (c < 0x20)
      return "it holds a control character";
    if (kRefusedCharacters.find(c) != std::u16string_view::npos) {
      return c == u':' ? "it holds a drive or stream colon"
                       : "it holds a character refused in file names";
    }
  }
  if (IsDeviceName(name))
    return "it is the name of a device";
  // Windows drops a trailing dot or space, which would make two names one.
  if (name.back() == u'.' || name.back() == u' ')
    return "it ends in a dot or a space";
  return {};
}

}  // namespace

RecordingPlace PlaceOf(std::u16string_view clipName) {
  RecordingPlace place;
  const std::size_t slash = clipName.find(u'\\');
  if (slash == std::u16string_view::npos) {
    place.refusal = "no folder";
    return place;
  }
  const std::u16string_view folder = clipName.substr(0, slash);
  const std::u16string_view stem = clipName.substr(slash + 1);
  for (std::u16string_view part : {folder, stem}) {
    const std::string fault = NameFault(part);
    if (!fault.empty()) {
      place.refusal = fault;
      return place;
    }
  }
  place.safe = true;
  place.relativePath = std::u16string(folder) + u'\\' + std::u16string(stem) + u".wav";
  return place;
}

std::u16string RecordingPath(std::u16string_view directory, std::u16string_view relativePath) {
  std::u16string path(directory);
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
    path += u'\\';
  return path + std::u16string(relativePath);
}

std::vector<std::vector<std::u16string>> CaseGroups(const std::vector<std::u16string>& names) {
  std::map<std::u16string, std::vector<std::u16string>> byCapitals;
  std::vector<std::u16string> order;
  for (const std::u16string& name : names) {
    std::vector<std::u16string>& group = byCapitals[UpperCase(name)];
    if (group.empty())
      order.push_back(UpperCase(name));
    group.push_back(name);
  }
  std::vector<std::vector<std::u16string>> groups;
  for (const std::u16string& capitals : order) {
    if (byCapitals[capitals].size() > 1)
      groups.push_back(byCapitals[capitals]);
  }
  return groups;
}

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
