#include "reader/driver/input_text.h"

#include <windows.h>

#include "host/module.h"
#include "reader/driver/statuses.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace speak {

namespace {

std::string ReadAll(HANDLE handle, const std::string& what) {
  std::string text;
  char chunk[1 << 16];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(handle, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        break;
      throw InputError{"cannot read " + what + " (" + host::SystemMessage(error) + ")"};
    }
    if (got == 0)
      break;
    text.append(chunk, got);
  }
  return text;
}

}  // namespace

std::string ReadInput(const Options& options) {
  if (options.standardInput)
    return ReadAll(GetStdHandle(STD_INPUT_HANDLE), "standard input");
  const HANDLE file = CreateFileW(ToWide(*options.file).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw InputError{"cannot open " + Utf8(*options.file) + " (" +
                     host::SystemMessage(GetLastError(), ToWide(*options.file)) + ")"};
  }
  try {
    std::string text = ReadAll(file, Utf8(*options.file));
    CloseHandle(file);
    return text;
  } catch (...) {
    CloseHandle(file);
    throw;
  }
}

}  // namespace speak
