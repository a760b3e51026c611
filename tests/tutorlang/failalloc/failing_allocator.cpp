// A test-only build of the formula module whose global allocation fails on
// demand, so that a test can make any allocation inside a reading throw
// std::bad_alloc and watch what reaches the export boundary. The shipped
// module has none of this: it is the same code linked with the ordinary
// allocator, and its export table holds no hook.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Allocations counted since the module was loaded; the ones numbered from
// `failFrom` to `failUntil` (inclusive) throw. Only the host's one calling
// thread allocates here.
std::int64_t allocations = 0;
std::int64_t failFrom = 0;
std::int64_t failUntil = -1;

void* Allocate(std::size_t size) {
  const std::int64_t number = ++allocations;
  if (number >= failFrom && number <= failUntil)
    throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

extern "C" {

// Counting from the next allocation as 1, allocation `first` and the
// `count - 1` after it fail; a negative `count` fails every allocation from
// `first` on, and a `count` of 0 makes them all succeed again.
__declspec(dllexport) void __cdecl FailAllocations(std::int32_t first, std::int32_t count) {
  failFrom = allocations + first;
  failUntil = count < 0 ? INT64_MAX : failFrom + count - 1;
}

// How many allocations the module has made since it was loaded.
__declspec(dllexport) std::int32_t __cdecl AllocationCount() {
  return static_cast<std::int32_t>(allocations);
}

}  // extern "C"
