// The module loaded as the host loads it: by file name, every export it
// uses bound by name.
#pragma once

#include <stdexcept>
#include <string>

#include <windows.h>

#include "speech.h"

namespace speak {

// A module that cannot be loaded, or lacks an export; the message names it.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadedModule {
 public:
  // `path` as the user gave it; relative paths are taken from the current
  // folder, never searched for.
  explicit LoadedModule(const std::wstring& path);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  const ModuleCalls& calls() const { return calls_; }
  const std::wstring& path() const { return path_; }

 private:
  template <class Function>
  void Bind(Function& function, const char* name);

  std::wstring path_;
  HMODULE handle_ = nullptr;
  ModuleCalls calls_;
};

// tutorlang.dll in the folder of the running program.
std::wstring DefaultModulePath();

// "error 193: ..." for a system error code, the message's "%1" filled with
// `insert` (a file name) and its other inserts left as written.
std::string SystemMessage(DWORD code, const std::wstring& insert = {});

// UTF-16 between the reader's text and the platform's wide strings.
std::u16string FromWide(const std::wstring& text);
std::wstring ToWide(const std::u16string& text);

}  // namespace speak
