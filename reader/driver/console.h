// Standard output and error as the reader uses them: UTF-8 bytes written as
// they are, with a failed write remembered so that the program can say so
// and end with a status that is not 0.
#pragma once

#include <windows.h>

#include <string>

namespace speak {

class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  static void Out(const std::string& text);
  static void Error(const std::string& text);

  // The system's error code of the first write to standard output that
  // failed (a full disk, a closed pipe), or 0.
  static DWORD OutputFailure();
  // True when standard error is a console or terminal (not a file or pipe).
  static bool ErrorIsTerminal();

 private:
  UINT previousOutputPage_;
};

// True when all the output was written. Output that could not be written is
// reported on standard error (which may still be open when standard output
// is a full disk or a closed pipe), but for a pipe whose far end went away.
bool OutputWritten();

}  // namespace speak
