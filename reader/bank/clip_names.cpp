#include "reader/bank/clip_names.h"

#include "common/utf8.h"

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

std::vector<UnsafeName> UnsafeNames(const std::vector<std::u16string>& names) {
  std::vector<UnsafeName> unsafe;
  for (const std::u16string& name : names) {
    const RecordingPlace place = PlaceOf(name);
    if (!place.safe)
      unsafe.push_back({name, place.refusal});
  }
  return unsafe;
}

std::string UnsafeNameLine(const UnsafeName& unsafe) {
  return "unsafe name: " + langmod::Utf8(unsafe.name) + " (" + unsafe.refusal + ")";
}

std::string UnsafeNamesReport(const std::vector<UnsafeName>& unsafe) {
  if (unsafe.empty())
    return {};
  std::string report = std::to_string(unsafe.size()) + (unsafe.size() == 1 ? " name" : " names") +
                       " that the module produces cannot be files on Windows: no bank can hold "
                       "them, the host cannot play them\n";
  for (const UnsafeName& name : unsafe)
    report += "  " + UnsafeNameLine(name) + "\n";
  return report;
}

std::u16string RecordingPath(std::u16string_view directory, std::u16string_view relativePath) {
  std::u16string path(directory);
  if (!path.empty() && path.back() != u'\\' && path.back() != u'/')
    path += u'\\';
  return path + std::u16string(relativePath);
}

}  // namespace speak
