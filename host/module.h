// The modules loaded as the host loads them: by file name, every export bound
// by name, called with cdecl.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
// The native Linux i386 build (the preset native) links the module's portable
// core and its speech and ordering exports in; cdecl is that platform's default
// convention, spelled as gcc and clang spell it.
#define __cdecl __attribute__((cdecl))
#endif

namespace host {

// The two speech exports: what the speech driver calls.
struct SpeechExports {
  void(__cdecl* PrepareSound)(void*) = nullptr;
  void(__cdecl* Sound)(void*) = nullptr;
};

#if defined(_WIN32)

// A module that cannot be loaded, or lacks an export; the message names the
// module (and the export).
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "error 193: ..." for a system error code, the message's "%1" filled with
// `insert` (a file name) and its other inserts left as written.
std::string SystemMessage(DWORD code, const std::wstring& insert = {});

// The folder of the running program, where the build puts the modules.
std::wstring ProgramFolder();
// A module of that name in the program's folder.
std::wstring ModuleBesideProgram(const wchar_t* fileName);

// A loaded DLL. `path` as given; a relative path is taken from the current
// folder, never searched for.
class Library {
 public:
  explicit Library(const std::wstring& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  HMODULE handle() const { return handle_; }
  const std::wstring& path() const { return path_; }
  FARPROC Export(const char* name) const;  // nullptr when missing

  // The export as a function pointer; throws ModuleError when it is missing.
  template <class Function>
  Function Bind(const char* name) const {
    // Through void*: FARPROC's own signature is not the export's.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(Required(name)));
  }

 private:
  FARPROC Required(const char* name) const;

  std::wstring path_;
  HMODULE handle_;
};

// Every export of tutorlang.dll, bound by name.
struct TutorLang : SpeechExports {
  explicit TutorLang(const std::wstring& path = ModuleBesideProgram(L"tutorlang.dll"));

  Library library;
  LANGID(__cdecl* GetLangID)();
  wchar_t(__cdecl* GetFloatDelimiter)();
  std::int32_t(__cdecl* GetFontFile)(wchar_t*, std::int32_t);
  std::int32_t(__cdecl* GetFormulaFontFile)(wchar_t*, std::int32_t);
  std::int32_t(__cdecl* GetCommentsFontFile)(wchar_t*, std::int32_t);
  void(__cdecl* SetLogFont)(LOGFONTW*);
  void(__cdecl* SetFormulaLogFont)(LOGFONTW*);
  void(__cdecl* SetCommLogFont)(LOGFONTW*);
#else   // _WIN32

// The speech and ordering exports, linked in (host/native_module.cpp).
struct TutorLang : SpeechExports {
  TutorLang();
#endif  // _WIN32
  void(__cdecl* OrderFormula)(void*);
  void(__cdecl* OrderTable)(void*);
  void(__cdecl* OrderGraph2D)(void*);
  void(__cdecl* OrderComments)(void*);
  void(__cdecl* OrderAxis)(void*);
  void(__cdecl* OrderCommentsArray)(void**, std::int32_t);
};

// The one loaded instance shared by a program (loading is what the host does
// once).
TutorLang& Module();

}  // namespace host
