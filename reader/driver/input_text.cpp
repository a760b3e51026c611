#include "reader/driver/input_text.h"

#include <algorithm>

#include "host/module.h"
#include "reader/driver/statuses.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr DWORD kPieceSize = 1 << 16;

void Seek(HANDLE handle, std::uint64_t offset, const std::string& what) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN))
    throw InputError{"cannot read " + what + " again (" + host::SystemMessage(GetLastError()) +
                     ")"};
}

// The copy of an input that cannot be read twice is for the survey of a
// guessed decimal mark; given, the mark needs none.
InputError KeepFault(const std::string& what, const std::string& reason) {
  return InputError{"cannot keep " + what +
                    " for the second reading that a guessed decimal mark needs (" + reason +
                    "); --decimal point or --decimal comma reads it once"};
}

// Into the temporary copy of an input.
void WriteAll(HANDLE handle, const std::string& bytes, const std::string& what) {
  for (std::size_t at = 0; at < bytes.size();) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, kPieceSize));
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data() + at, size, &written, nullptr) || written == 0)
      throw KeepFault(what, host::SystemMessage(GetLastError()));
    at += written;
  }
}

// A file of the user's temporary folder that only this process opens and
// that the system deletes when it is closed, however the process ends.
HANDLE TemporaryFile(const std::string& what) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"spk", 0, name) == 0)
    throw KeepFault(what, host::SystemMessage(GetLastError()));
  const HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    DeleteFileW(name);
    throw KeepFault(what, host::SystemMessage(error, name));
  }
  return handle;
}

}  // namespace

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

InputSource::InputSource(const Options& options) {
  if (options.standardInput) {
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    owned_ = false;
    what_ = "standard input";
    rereadable_ = GetFileType(handle_) == FILE_TYPE_DISK;
    return;
  }
  const std::u16string& path = *options.file;
  what_ = Utf8(path);
  if (IsFolder(path))
    throw InputError{"cannot read " + what_ + ": it is a folder"};
  handle_ = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    throw InputError{"cannot open " + what_ + " (" +
                     host::SystemMessage(GetLastError(), ToWide(path)) + ")"};
  }
  owned_ = true;
  rereadable_ = GetFileType(handle_) == FILE_TYPE_DISK;
  LARGE_INTEGER size;
  if (rereadable_ && GetFileSizeEx(handle_, &size))
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

InputSource::~InputSource() {
  if (copy_ != INVALID_HANDLE_VALUE)
    CloseHandle(copy_);
  if (owned_)
    CloseHandle(handle_);
}

bool InputSource::Read(std::string& piece) {
  if (replaying_) {
    Seek(copy_, replayed_, what_);
    if (ReadFrom(copy_, piece)) {
      replayed_ += piece.size();
      done_ += piece.size();
      return true;
    }
    replaying_ = false;  // on with what the input has not given yet
  }
  // A terminal would wait for more after its end: it is read to its end once.
  if (ended_ || !ReadFrom(handle_, piece)) {
    ended_ = true;
    return false;
  }
  done_ += piece.size();
  Keep(piece);
  return true;
}

bool InputSource::ReadFrom(HANDLE handle, std::string& piece) {
  piece.resize(kPieceSize);
  DWORD got = 0;
  if (!ReadFile(handle, piece.data(), kPieceSize, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF)
      throw InputError{"cannot read " + what_ + " (" + host::SystemMessage(error) + ")"};
    got = 0;
  }
  piece.resize(got);
  return got > 0;
}

void InputSource::Keep(const std::string& piece) {
  if (rereadable_)
    return;
  if (copy_ != INVALID_HANDLE_VALUE) {
    Seek(copy_, copied_, what_);
    WriteAll(copy_, piece, what_);
    copied_ += piece.size();
  } else if (keeping_) {
    kept_ += piece;
  }
}

void InputSource::Rewind() {
  done_ = 0;
  if (rereadable_) {
    Seek(handle_, 0, what_);
    ended_ = false;
    return;
  }
  if (copy_ == INVALID_HANDLE_VALUE) {
    if (!keeping_)
      throw InputError{"cannot read " + what_ + " again: it was let go"};
    copy_ = TemporaryFile(what_);
    WriteAll(copy_, kept_, what_);
    copied_ = kept_.size();
    std::string().swap(kept_);
  }
  replayed_ = 0;
  replaying_ = true;
}

void InputSource::Forget() {
  keeping_ = false;
  std::string().swap(kept_);
}

}  // namespace speak
