// Standard output and error as the reader uses them: UTF-8 bytes written as
// they are. Standard output is buffered and written in large pieces to a
// file; to a terminal or a pipe each formula's answer is written out as
// soon as it is made (AnswerDone), as a person or a program at the other
// end may wait for it before giving the next formula. The first write that
// fails ends the run (OutputFailed), and standard output is written out
// before anything goes to standard error, so that a terminal shows both in
// the order they were made.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace speak {

// A write to standard output failed: the run ends (exit status 5).
struct OutputFailed {
  DWORD error;  // the system's code
};

class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Throws OutputFailed.
  static void Out(const std::string& text);
  // Writes what standard output holds. Throws OutputFailed.
  static void Flush();
  // The end of one formula's answer: written out at once when standard
  // output is a terminal or a pipe. Throws OutputFailed.
  static void AnswerDone();
  // Standard output first, as far as it can be written (a failure is kept
  // for the next Out or Flush).
  static void Error(const std::string& text);

  // True when standard error is a console or terminal (not a file or pipe).
  static bool ErrorIsTerminal();

 private:
  UINT previousOutputPage_;
};

// The message for a failed output, or nothing for a pipe whose far end went
// away (| head took all it wanted), as command-line tools say nothing then.
std::string OutputFailureMessage(const OutputFailed& failure);

// A whole file that a command writes (--wav, --html), replaced if it is
// there. Throws WriteError (exit status 5) with the system's reason.
void WriteResultFile(const std::u16string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace speak
