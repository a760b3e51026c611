#include "reader/bank/audition.h"

#include <windows.h>

#include <optional>

#include "host/module.h"
#include "reader/bank/clip_names.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// One clip of the reading, looked up and read.
struct LoadedClip {
  std::u16string name;
  std::optional<WavSound> sound;  // nothing: missing or unsafe
};

LoadedClip LoadClip(const std::u16string& name, RecordingBank& bank,
                    std::vector<std::string>& absent, std::vector<std::string>& broken) {
  LoadedClip clip{name, std::nullopt};
  const Recording recording = bank.Find(name);
  if (recording.status == Recording::Status::Unsafe) {
    absent.push_back(UnsafeNameLine({name, recording.refusal}));
    return clip;
  }
  if (recording.status == Recording::Status::Missing) {
    absent.push_back("missing: " + Utf8(name));
    return clip;
  }
  std::string fault;
  clip.sound = ReadRecording(recording.path, fault);
  if (!clip.sound)
    broken.push_back("unreadable: " + Utf8(name) + " (" + Utf8(recording.path) + ": " + fault +
                     ")");
  return clip;
}

// What a WAV file's 32-bit sizes can hold, kept within what a 32-bit
// process can allocate.
constexpr std::uint64_t kMaxSampleBytes = 0x7FFF0000;

std::uint64_t TotalBytes(const std::vector<std::vector<LoadedClip>>& parts, std::size_t gap,
                         std::size_t missing) {
  std::uint64_t total = 0;
  std::size_t spoken = 0;
  for (const std::vector<LoadedClip>& part : parts) {
    spoken += part.empty() ? 0 : 1;
    for (const LoadedClip& clip : part)
      total += clip.sound ? clip.sound->samples.size() : missing;
  }
  return total + static_cast<std::uint64_t>(gap) * (spoken > 0 ? spoken - 1 : 0);
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& samples) {
  to.insert(to.end(), samples.begin(), samples.end());
}

}  // namespace

Audition MakeAudition(const std::vector<std::vector<std::u16string>>& parts, RecordingBank& bank,
                      const AuditionSettings& settings) {
  std::vector<std::string> absent;
  std::vector<std::string> broken;
  std::vector<std::vector<LoadedClip>> loaded;
  const LoadedClip* first = nullptr;
  for (const std::vector<std::u16string>& part : parts) {
    loaded.emplace_back();
    for (const std::u16string& name : part)
      loaded.back().push_back(LoadClip(name, bank, absent, broken));
  }
  for (const std::vector<LoadedClip>& part : loaded) {
    for (const LoadedClip& clip : part) {
      if (!clip.sound)
        continue;
      if (!first) {
        first = &clip;
      } else if (clip.sound->format != first->sound->format && broken.empty()) {
        broken.push_back("format differs: " + Utf8(clip.name) + " is " +
                         Describe(clip.sound->format) + ", but " + Utf8(first->name) +
                         " (the first clip) is " + Describe(first->sound->format));
      }
    }
  }
  if (!broken.empty() || (!absent.empty() && !settings.silenceForMissing)) {
    broken.insert(broken.begin(), absent.begin(), absent.end());
    throw AuditionError{broken};
  }
  Audition audition;
  audition.sound.format = first ? first->sound->format : kFallbackFormat;
  const std::vector<std::uint8_t> gap = Silence(audition.sound.format, settings.gapMilliseconds);
  const std::vector<std::uint8_t> missing =
      Silence(audition.sound.format, kMissingClipMilliseconds);
  if (TotalBytes(loaded, gap.size(), missing.size()) > kMaxSampleBytes) {
    throw AuditionError{{"the audition would be longer than one WAV file can hold"}};
  }
  bool firstPart = true;
  for (const std::vector<LoadedClip>& part : loaded) {
    if (part.empty())
      continue;
    if (!firstPart)
      Append(audition.sound.samples, gap);
    firstPart = false;
    for (const LoadedClip& clip : part) {
      Append(audition.sound.samples, clip.sound ? clip.sound->samples : missing);
      audition.clipsPlayed += clip.sound ? 1 : 0;
    }
  }
  for (const std::string& problem : absent)
    audition.warnings.push_back(problem + ", spoken as silence");
  return audition;
}

std::optional<WavSound> ReadRecording(const std::u16string& path, std::string& fault) {
  std::vector<std::uint8_t> bytes;
  if (const std::uint32_t error = ReadWholeFile(path, bytes)) {
    fault = "it cannot be read (" + host::SystemMessage(error) + ")";
    return std::nullopt;
  }
  return ParseWav(bytes, fault);
}

std::uint32_t ReadWholeFile(const std::u16string& path, std::vector<std::uint8_t>& bytes) {
  const HANDLE file =
      CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError();
  DWORD error = 0;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) {
    error = GetLastError();
  } else if (size.QuadPart >= 0x7FFFFFFF) {
    error = ERROR_FILE_TOO_LARGE;
  } else {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD done = 0;
    if (!bytes.empty() &&
        !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)) {
      error = GetLastError();
    } else if (done != bytes.size()) {
      error = ERROR_HANDLE_EOF;
    }
  }
  CloseHandle(file);
  return error;
}

std::uint32_t WriteWholeFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_WRITE, 0,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError();
  DWORD error = 0;
  DWORD done = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr)) {
    error = GetLastError();
  } else if (done != bytes.size()) {
    error = ERROR_WRITE_FAULT;
  }
  if (!CloseHandle(file) && error == 0)
    error = GetLastError();
  return error;
}

}  // namespace speak
