// speak.exe run as a user runs it, for the tests of the program: its
// standard output and error and its exit status.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/module.h"

namespace speak_test {

struct Outcome {
  DWORD status = 0;
  std::string out;
  std::string err;
};

// The folder of the test program, where speak.exe and the modules are built.
using host::ProgramFolder;

// A new empty file in the temporary folder.
std::wstring TempFile(const wchar_t* prefix);

// Runs speak.exe with UTF-8 `arguments`, each passed unchanged.
Outcome RunSpeak(const std::vector<std::string>& arguments);

// The same with the program's address space taken before it starts but for
// about `megabytes`: what it does when its memory runs out.
Outcome RunSpeakWithin(const std::vector<std::string>& arguments, std::size_t megabytes);

}  // namespace speak_test
