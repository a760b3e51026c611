#include "reader/driver/console.h"

#include <io.h>

#include <cstdio>

#include "host/module.h"
#include "reader/bank/audition.h"
#include "reader/driver/input_text.h"
#include "reader/driver/statuses.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// Standard output is written in pieces of about this size: one system call
// per formula would cost more than the formula.
constexpr std::size_t kOutputPiece = 1 << 16;

std::string outputHeld;
DWORD outputFailure = 0;
// Standard output is a terminal (a console) or a pipe, whose reader may be
// waiting for each answer; a file (or a device such as NUL) is written in
// pieces.
bool outputAnswersAtOnce = false;

bool AnswersAtOnce(HANDLE handle) {
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_PIPE)
    return true;
  DWORD mode = 0;
  return type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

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

// Writes what standard output holds; the code of a failure, once and for all.
DWORD WriteHeld() {
  if (outputFailure == 0 && !outputHeld.empty())
    outputFailure = Write(STD_OUTPUT_HANDLE, outputHeld);
  outputHeld.clear();
  return outputFailure;
}

}  // namespace

Console::Console() : previousOutputPage_(GetConsoleOutputCP()) {
  SetConsoleOutputCP(CP_UTF8);
  outputAnswersAtOnce = AnswersAtOnce(GetStdHandle(STD_OUTPUT_HANDLE));
}

Console::~Console() {
  WriteHeld();
  if (previousOutputPage_ != 0)
    SetConsoleOutputCP(previousOutputPage_);
}

void Console::Out(const std::string& text) {
  if (outputFailure != 0)
    throw OutputFailed{outputFailure};
  outputHeld += text;
  if (outputHeld.size() >= kOutputPiece)
    Flush();
}

void Console::Flush() {
  if (WriteHeld() != 0)
    throw OutputFailed{outputFailure};
}

void Console::AnswerDone() {
  if (outputAnswersAtOnce)
    Flush();
}

void Console::Error(const std::string& text) {
  WriteHeld();
  Write(STD_ERROR_HANDLE, text);
}

bool Console::ErrorIsTerminal() {
  return _isatty(_fileno(stderr)) != 0;
}

std::string OutputFailureMessage(const OutputFailed& failure) {
  if (failure.error == ERROR_BROKEN_PIPE || failure.error == ERROR_NO_DATA ||
      failure.error == ERROR_PIPE_NOT_CONNECTED)
    return {};
  return "speak: cannot write the output (" + host::SystemMessage(failure.error) + ")\n";
}

void WriteResultFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  if (IsFolder(path))
    throw WriteError{"cannot write " + Utf8(path) + ": it is a folder"};
  if (const std::uint32_t error = WriteWholeFile(path, bytes))
    throw WriteError{"cannot write " + Utf8(path) + " (" +
                     host::SystemMessage(error, ToWide(path)) + ")"};
}

}  // namespace speak
