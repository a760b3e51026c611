#include "host/module.h"

#include <vector>

#include "host/text.h"

namespace host {

std::string SystemMessage(DWORD code, const std::wstring& insert) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  if (text != nullptr)
    LocalFree(text);
  // Filled by hand: the system's own filling would read as many arguments
  // as the message names.
  const std::size_t placeholder = message.find(L"%1");
  if (placeholder != std::wstring::npos)
    message.replace(placeholder, 2, insert);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  std::string out = "error " + std::to_string(code);
  if (!message.empty())
    out += ": " + Narrow(message);
  return out;
}

namespace {

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return path;
  std::vector<wchar_t> buffer(needed);
  const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
  return length == 0 || length >= needed ? path : std::wstring(buffer.data(), length);
}

}  // namespace

std::wstring ProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) ==
         buffer.size()) {
    buffer.resize(buffer.size() * 2);
  }
  const std::wstring program(buffer.data(), length);
  const std::size_t slash = program.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : program.substr(0, slash);
}

std::wstring ModuleBesideProgram(const wchar_t* fileName) {
  return ProgramFolder() + L"\\" + fileName;
}

Library::Library(const std::wstring& path)
    : path_(FullPath(path)),
      handle_(LoadLibraryExW(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
  if (handle_ == nullptr) {
    throw ModuleError("cannot load the module " + Narrow(path_) + " (" +
                      SystemMessage(GetLastError(), path_) + ")");
  }
}

Library::~Library() {
  FreeLibrary(handle_);
}

FARPROC Library::Export(const char* name) const {
  return GetProcAddress(handle_, name);
}

FARPROC Library::Required(const char* name) const {
  const FARPROC address = Export(name);
  if (address == nullptr)
    throw ModuleError("the module " + Narrow(path_) + " has no export named " + name);
  return address;
}

TutorLang::TutorLang(const std::wstring& path) : library(path) {
  PrepareSound = library.Bind<decltype(PrepareSound)>("PrepareSound");
  Sound = library.Bind<decltype(Sound)>("Sound");
  GetLangID = library.Bind<decltype(GetLangID)>("GetLangID");
  GetFloatDelimiter = library.Bind<decltype(GetFloatDelimiter)>("GetFloatDelimiter");
  GetFontFile = library.Bind<decltype(GetFontFile)>("GetFontFile");
  GetFormulaFontFile = library.Bind<decltype(GetFormulaFontFile)>("GetFormulaFontFile");
  GetCommentsFontFile = library.Bind<decltype(GetCommentsFontFile)>("GetCommentsFontFile");
  SetLogFont = library.Bind<decltype(SetLogFont)>("SetLogFont");
  SetFormulaLogFont = library.Bind<decltype(SetFormulaLogFont)>("SetFormulaLogFont");
  SetCommLogFont = library.Bind<decltype(SetCommLogFont)>("SetCommLogFont");
  OrderFormula = library.Bind<decltype(OrderFormula)>("OrderFormula");
  OrderTable = library.Bind<decltype(OrderTable)>("OrderTable");
  OrderGraph2D = library.Bind<decltype(OrderGraph2D)>("OrderGraph2D");
  OrderComments = library.Bind<decltype(OrderComments)>("OrderComments");
  OrderAxis = library.Bind<decltype(OrderAxis)>("OrderAxis");
  OrderCommentsArray = library.Bind<decltype(OrderCommentsArray)>("OrderCommentsArray");
}

// The module file beside the program that Module() loads: tutorlang.dll,
// or for the programs that test the extended build its file in the folder
// extended (host/CMakeLists.txt, host_extended).
#ifndef HOST_MODULE_FILE
#define HOST_MODULE_FILE L"tutorlang.dll"
#endif

TutorLang& Module() {
  static TutorLang module(ModuleBesideProgram(HOST_MODULE_FILE));
  return module;
}

}  // namespace host
