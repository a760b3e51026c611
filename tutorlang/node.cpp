#include "tutorlang/node.h"

namespace tutorlang {

namespace {

// x86 thiscall for a member function without parameters: the object in ECX,
// the result in EAX, nothing on the stack. gcc and clang (mingw-w64, and
// Linux i386 for the sanitizer builds) take the attribute on a pointer type.
// The MSVC branch has never been compiled: it gets the same registers from
// fastcall with an unused second (EDX) argument, but calls through a pointer
// of the wrong type, which the language leaves undefined (docs/contract.md).
#if defined(_MSC_VER) && !defined(__clang__)
using KindEntry = std::int32_t(__fastcall*)(void* self, void* unusedEdx);
std::int32_t callKind(KindEntry entry, void* self) {
  return entry(self, nullptr);
}
#else
using KindEntry = std::int32_t(__attribute__((thiscall)) *)(void* self);
std::int32_t callKind(KindEntry entry, void* self) {
  return entry(self);
}
#endif

constexpr std::size_t kKindEntryIndex = 1;

}  // namespace

std::int32_t KindOf(Node node) {
  void* table = Read(node, layout::vtable);
  KindEntry entry;
  std::memcpy(&entry, static_cast<std::byte*>(table) + kKindEntryIndex * sizeof(void*),
              sizeof entry);
  return callKind(entry, node.address);
}

}  // namespace tutorlang
