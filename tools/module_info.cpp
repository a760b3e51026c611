// Shows what a host sees of a language module: it loads the DLL, lists the
// export directory of the loaded image (name, ordinals, names, addresses)
// and asks the identity exports.
//
// usage: module_info [PATH-TO-DLL]   (default: tutorlang.dll beside the program)
//        module_info --version          (the release it belongs to)
#include <cstdio>
#include <cstdint>
#include <cwchar>
#include <string>

#include <windows.h>

#include "common/version.h"
#include "host/module.h"

namespace {

const IMAGE_EXPORT_DIRECTORY* ExportDirectory(HMODULE module) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (entry.Size == 0)
    return nullptr;
  return reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
}

void PrintExports(HMODULE module) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const IMAGE_EXPORT_DIRECTORY* exports = ExportDirectory(module);
  if (exports == nullptr) {
    std::printf("no export directory\n");
    return;
  }
  const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
  const auto* functions = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
  std::printf("export directory name: %s\n", reinterpret_cast<const char*>(base + exports->Name));
  std::printf("ordinal base %lu, %lu functions, %lu names\n",
              static_cast<unsigned long>(exports->Base),
              static_cast<unsigned long>(exports->NumberOfFunctions),
              static_cast<unsigned long>(exports->NumberOfNames));
  std::printf("%-8s %-22s %s\n", "ordinal", "name", "entry point (RVA)");
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    const WORD index = nameOrdinals[i];
    std::printf("%-8lu %-22s 0x%08lx\n", static_cast<unsigned long>(exports->Base + index),
                reinterpret_cast<const char*>(base + names[i]),
                static_cast<unsigned long>(functions[index]));
  }
}

void PrintIdentity(const host::Library& library) {
  const auto langId = library.Bind<LANGID(__cdecl*)()>("GetLangID");
  const auto delimiter = library.Bind<wchar_t(__cdecl*)()>("GetFloatDelimiter");
  const LANGID id = langId();
  const wchar_t separator = delimiter();
  std::printf("GetLangID() = %u (0x%04X)\n", id, id);
  std::printf("GetFloatDelimiter() = '%lc' (%u)\n", separator, static_cast<unsigned>(separator));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wcscmp(argv[1], L"--version") == 0) {
    std::printf("module_info %s\n", langmod::kVersion);
    return 0;
  }
  try {
    const host::Library library(argc > 1 ? argv[1] : host::ModuleBesideProgram(L"tutorlang.dll"));
    PrintExports(library.handle());
    PrintIdentity(library);
    return 0;
  } catch (const host::ModuleError& error) {
    std::fprintf(stderr, "module_info: %s\n", error.what());
    return 1;
  }
}
