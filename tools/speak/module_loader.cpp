#include "module_loader.h"

#include <vector>

#include "text.h"

namespace speak {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16");

namespace {}  // namespace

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
    out += ": " + Utf8(FromWide(message));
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

std::u16string FromWide(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

std::wstring ToWide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

std::wstring DefaultModulePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) ==
         buffer.size()) {
    buffer.resize(buffer.size() * 2);
  }
  std::wstring program(buffer.data(), length);
  const std::size_t slash = program.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : program.substr(0, slash + 1)) +
         L"tutorlang.dll";
}

LoadedModule::LoadedModule(const std::wstring& path) : path_(FullPath(path)) {
  handle_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (handle_ == nullptr) {
    throw ModuleError("cannot load the module " + Utf8(FromWide(path_)) + " (" +
                      SystemMessage(GetLastError(), path_) + ")");
  }
  try {
    Bind(calls_.orderFormula, "OrderFormula");
    Bind(calls_.prepareSound, "PrepareSound");
    Bind(calls_.sound, "Sound");
  } catch (...) {
    FreeLibrary(handle_);
    throw;
  }
}

LoadedModule::~LoadedModule() {
  FreeLibrary(handle_);
}

template <class Function>
void LoadedModule::Bind(Function& function, const char* name) {
  const FARPROC address = GetProcAddress(handle_, name);
  if (address == nullptr) {
    throw ModuleError("the module " + Utf8(FromWide(path_)) + " has no export named " + name);
  }
  // Through void*: FARPROC's own signature is not the export's.
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

}  // namespace speak
