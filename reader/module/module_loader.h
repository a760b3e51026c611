// The module loaded as the host loads it (host/module.h), with the exports
// the reader calls bound by name.
#pragma once

#include <string>

#include "host/module.h"
#include "reader/module/speech.h"

namespace speak {

class LoadedModule {
 public:
  // `path` as the user gave it; relative paths are taken from the current
  // folder, never searched for. Throws host::ModuleError naming the module,
  // or the first export it lacks.
  explicit LoadedModule(const std::wstring& path);

  const ModuleCalls& calls() const { return calls_; }
  const std::wstring& path() const { return library_.path(); }

 private:
  host::Library library_;
  ModuleCalls calls_;
};

// tutorlang.dll in the folder of the running program.
std::wstring DefaultModulePath();

// UTF-16 between the reader's text and the platform's wide strings.
std::u16string FromWide(const std::wstring& text);
std::wstring ToWide(const std::u16string& text);

}  // namespace speak
