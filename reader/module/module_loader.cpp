#include "reader/module/module_loader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/text.h"

namespace speak {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16");

std::u16string FromWide(const std::wstring& text) {
  return std::u16string(text.begin(), text.end());
}

std::wstring ToWide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

std::wstring DefaultModulePath() {
  return host::ModuleBesideProgram(L"tutorlang.dll");
}

namespace {

constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kMachineArm64 = 0xAA64;

// The machine a Windows module file is built for, from its PE header, or
// nothing when the file is no module (the loader says what it is then).
std::optional<std::uint16_t> MachineOf(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return std::nullopt;
  auto readAt = [file](LONG offset, void* into, DWORD size) {
    DWORD done = 0;
    return SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(file, into, size, &done, nullptr) && done == size;
  };
  std::optional<std::uint16_t> machine;
  char dos[2] = {};
  std::uint32_t header = 0;
  char signature[4] = {};
  std::uint16_t code = 0;
  if (readAt(0, dos, 2) && dos[0] == 'M' && dos[1] == 'Z' && readAt(0x3C, &header, 4) &&
      header < 0x10000000 && readAt(static_cast<LONG>(header), signature, 4) &&
      std::memcmp(signature, "PE\0\0", 4) == 0 && readAt(static_cast<LONG>(header) + 4, &code, 2)) {
    machine = code;
  }
  CloseHandle(file);
  return machine;
}

std::wstring FullPathOf(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
  return length == 0 || length >= MAX_PATH * 4 ? path : std::wstring(buffer, length);
}

// The path, when it can be a module the host loads: a folder, a 64-bit
// module or one for another processor is named for what it is (the
// system's own message, "Bad EXE format", names none of them).
const std::wstring& Loadable(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const std::string named = "cannot load the module " + host::Narrow(FullPathOf(path)) + ": ";
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    throw host::ModuleError(named + "it is a folder");
  const std::optional<std::uint16_t> machine = MachineOf(path);
  if (machine == kMachineAmd64 || machine == kMachineArm64)
    throw host::ModuleError(named + "a 64-bit DLL: the host loads 32-bit modules");
  if (machine && *machine != kMachineI386) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(*machine));
    throw host::ModuleError(named + "a DLL for another processor (machine " + code +
                            "): the host loads 32-bit x86 modules");
  }
  return path;
}

}  // namespace

LoadedModule::LoadedModule(const std::wstring& path) : library_(Loadable(path)) {
  calls_.orderFormula = library_.Bind<decltype(calls_.orderFormula)>("OrderFormula");
  calls_.prepareSound = library_.Bind<decltype(calls_.prepareSound)>("PrepareSound");
  calls_.sound = library_.Bind<decltype(calls_.sound)>("Sound");
}

}  // namespace speak
