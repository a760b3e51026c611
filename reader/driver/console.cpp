#include "reader/driver/console.h"

#include <io.h>

#include <cstdio>

#include "host/module.h"

namespace speak {

namespace {

DWORD outputFailure = 0;

// Writes everything or returns the error code of the failed write.
DWORD Write(DWORD which, const std::string& text) {
  const HANDLE handle = GetStdHandle(which);
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                   nullptr)) {
      const DWORD error = GetLastError();
      return error != 0 ? error : ERROR_WRITE_FAULT;
    }
    if (written == 0)
      return ERROR_WRITE_FAULT;
    done += written;
  }
  return 0;
}

}  // namespace

Console::Console() : previousOutputPage_(GetConsoleOutputCP()) {
  SetConsoleOutputCP(CP_UTF8);
}

Console::~Console() {
  if (previousOutputPage_ != 0)
    SetConsoleOutputCP(previousOutputPage_);
}

void Console::Out(const std::string& text) {
  if (outputFailure != 0)
    return;  // the rest would be lost as well
  outputFailure = Write(STD_OUTPUT_HANDLE, text);
}

void Console::Error(const std::string& text) {
  Write(STD_ERROR_HANDLE, text);
}

DWORD Console::OutputFailure() {
  return outputFailure;
}

bool Console::ErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

bool OutputWritten() {
  const DWORD failure = Console::OutputFailure();
  if (failure == 0)
    return true;
  // A pipe whose far end went away (| head) took all it wanted.
  if (failure == ERROR_BROKEN_PIPE || failure == ERROR_NO_DATA ||
      failure == ERROR_PIPE_NOT_CONNECTED)
    return false;
  Console::Error("speak: cannot write the output (" + host::SystemMessage(failure) + ")\n");
  return false;
}

}  // namespace speak
