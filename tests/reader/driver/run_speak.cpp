#include "tests/reader/driver/run_speak.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace speak_test {

namespace {

// One argument quoted so that the program's argument parser gives it back
// unchanged (backslashes double only in front of a quote).
std::wstring Quote(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE InheritableFile(const std::wstring& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::wstring TempFile(const wchar_t* prefix) {
  wchar_t folder[MAX_PATH];
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, prefix, 0, path);
  return path;
}

namespace {

std::wstring CommandLine(const std::vector<std::string>& arguments) {
  std::wstring command = Quote(ProgramFolder() + L"\\speak.exe");
  for (const std::string& argument : arguments) {
    command += L" " + Quote(speak::ToWide(speak::Utf16(argument)));
  }
  return command;
}

// Runs `command`; `beforeStart`, when given, is called with the process
// made but not yet started.
Outcome Run(std::wstring command, const std::function<void(HANDLE process)>& beforeStart) {
  const std::wstring outPath = TempFile(L"out");
  const std::wstring errPath = TempFile(L"err");
  const HANDLE out = InheritableFile(outPath);
  const HANDLE err = InheritableFile(errPath);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  Outcome outcome;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                      beforeStart ? CREATE_SUSPENDED : 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start speak.exe";
  } else {
    if (beforeStart) {
      beforeStart(process.hProcess);
      ResumeThread(process.hThread);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &outcome.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  CloseHandle(err);
  outcome.out = ReadAll(outPath);
  outcome.err = ReadAll(errPath);
  DeleteFileW(outPath.c_str());
  DeleteFileW(errPath.c_str());
  return outcome;
}

// Reserves address space of `process`, largest pieces first, up to
// `budget` bytes; what it reserved. Nothing is given back (giving back
// another process's memory is not to be relied on under wine).
std::size_t Reserve(HANDLE process, std::size_t budget) {
  std::size_t reserved = 0;
  for (std::size_t megabytes : {256u, 64u, 16u, 4u, 1u}) {
    const std::size_t size = megabytes << 20;
    while (reserved + size <= budget &&
           VirtualAllocEx(process, nullptr, size, MEM_RESERVE, PAGE_NOACCESS) != nullptr) {
      reserved += size;
    }
  }
  return reserved;
}

}  // namespace

Outcome RunSpeak(const std::vector<std::string>& arguments) {
  return Run(CommandLine(arguments), {});
}

Outcome RunSpeakWithin(const std::vector<std::string>& arguments, std::size_t megabytes) {
  // How much a fresh process of the program can reserve, found on one that
  // never starts.
  std::size_t reservable = 0;
  Run(CommandLine({"--help"}), [&reservable](HANDLE process) {
    reservable = Reserve(process, ~std::size_t{0});
    TerminateProcess(process, 0);
  });
  const std::size_t budget = reservable > (megabytes << 20) ? reservable - (megabytes << 20) : 0;
  return Run(CommandLine(arguments), [budget](HANDLE process) { Reserve(process, budget); });
}

}  // namespace speak_test
