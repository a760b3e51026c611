#include "reader/driver/input_text.h"

#include "host/module.h"
#include "reader/driver/statuses.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr DWORD kPieceSize = 1 << 16;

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
  LARGE_INTEGER size;
  if (GetFileType(handle_) == FILE_TYPE_DISK && GetFileSizeEx(handle_, &size))
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

InputSource::~InputSource() {
  if (owned_)
    CloseHandle(handle_);
}

bool InputSource::Read(std::string& piece) {
  // A terminal would wait for more after its end: it is read to its end once.
  if (ended_)
    return false;
  piece.resize(kPieceSize);
  DWORD got = 0;
  if (!ReadFile(handle_, piece.data(), kPieceSize, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF)
      throw InputError{"cannot read " + what_ + " (" + host::SystemMessage(error) + ")"};
    got = 0;
  }
  piece.resize(got);
  ended_ = got == 0;
  done_ += got;
  return got > 0;
}

}  // namespace speak
