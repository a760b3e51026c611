// The modules loaded as the host loads them: by file name, every export bound
// by name, called with cdecl.
#pragma once

#include <cstdint>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
// Native Linux i386 builds (tests/native) link the module's portable core and
// its speech and ordering exports in; cdecl is that platform's default
// convention, spelled as gcc and clang spell it.
#define __cdecl __attribute__((cdecl))
#endif

namespace host {

#if defined(_WIN32)

// The folder of the running program, where the build puts the modules.
std::wstring ProgramFolder();

// Loads a DLL (by full path) and binds exports by name.
class Library {
 public:
  explicit Library(const std::wstring& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  HMODULE handle() const { return handle_; }
  FARPROC Export(const char* name) const;  // nullptr when missing

  template <class Function>
  Function Bind(const char* name) const {
    // Through void*: FARPROC's own signature is not the export's.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(Export(name)));
  }

 private:
  HMODULE handle_;
};

#endif  // _WIN32

struct TutorLang {
#if defined(_WIN32)
  explicit TutorLang(const std::wstring& path = ProgramFolder() + L"\\tutorlang.dll");

  Library library;
  LANGID(__cdecl* GetLangID)();
  wchar_t(__cdecl* GetFloatDelimiter)();
  std::int32_t(__cdecl* GetFontFile)(wchar_t*, std::int32_t);
  std::int32_t(__cdecl* GetFormulaFontFile)(wchar_t*, std::int32_t);
  std::int32_t(__cdecl* GetCommentsFontFile)(wchar_t*, std::int32_t);
  void(__cdecl* SetLogFont)(LOGFONTW*);
  void(__cdecl* SetFormulaLogFont)(LOGFONTW*);
  void(__cdecl* SetCommLogFont)(LOGFONTW*);
#else
  TutorLang();  // the linked-in exports
#endif
  void(__cdecl* PrepareSound)(void*);
  void(__cdecl* Sound)(void*);
  void(__cdecl* OrderFormula)(void*);
  void(__cdecl* OrderTable)(void*);
  void(__cdecl* OrderGraph2D)(void*);
  void(__cdecl* OrderComments)(void*);
  void(__cdecl* OrderAxis)(void*);
  void(__cdecl* OrderCommentsArray)(void**, std::int32_t);
};

// The one loaded instance shared by a test program (loading is what the
// host does once).
TutorLang& Module();

}  // namespace host
