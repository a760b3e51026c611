// A module for the tests of a review page that compares two modules: it
// speaks through the tutorlang.dll beside it, except that on a formula whose
// first item is the glyph q its filling pass writes nothing, which breaks
// the host's speech protocol. So one module refuses a formula that the
// other reads.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host/layout.h"

namespace {

using Call = void(__cdecl*)(void*);

struct Exports {
  Call orderFormula = nullptr;
  Call prepareSound = nullptr;
  Call sound = nullptr;
};

std::wstring OwnFolder() {
  HMODULE self = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&OwnFolder), &self);
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  const std::wstring file(path, length);
  return file.substr(0, file.find_last_of(L'\\') + 1);
}

Call Bound(HMODULE module, const char* name) {
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Exports& Module() {
  static const Exports exports = [] {
    const HMODULE module = LoadLibraryW((OwnFolder() + L"tutorlang.dll").c_str());
    Exports bound;
    if (module != nullptr) {
      bound.orderFormula = Bound(module, "OrderFormula");
      bound.prepareSound = Bound(module, "PrepareSound");
      bound.sound = Bound(module, "Sound");
    }
    return bound;
  }();
  return exports;
}

std::uint32_t WordAt(std::uintptr_t address) {
  std::uint32_t word = 0;
  std::memcpy(&word, reinterpret_cast<const void*>(address), sizeof word);
  return word;
}

// The formula's top row begins with the glyph q.
bool StartsWithQ(void* top) {
  const auto row = reinterpret_cast<std::uintptr_t>(top);
  if (WordAt(row + host::offsets::kRowItemCount) == 0)
    return false;
  const std::uintptr_t first = WordAt(WordAt(row + host::offsets::kRowItems));
  std::uint16_t glyph = 0;
  std::memcpy(&glyph, reinterpret_cast<const void*>(first + host::offsets::kGlyph), sizeof glyph);
  return glyph == u'q';
}

}  // namespace

extern "C" {

void __cdecl OrderFormula(void* top) {
  Module().orderFormula(top);
}

void __cdecl PrepareSound(void* top) {
  Module().prepareSound(top);
}

void __cdecl Sound(void* top) {
  if (!StartsWithQ(top))
    Module().sound(top);
}
}
