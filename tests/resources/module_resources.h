// The resources of the loaded modules as a host finds them: by type, name
// and language, read back byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "host/module.h"

namespace resources {

using Bytes = std::vector<std::uint8_t>;

constexpr WORD kNeutral = 0x0000;
constexpr WORD kEnglishUs = 0x0409;
constexpr WORD kRussian = 0x0419;

HMODULE TutorLang();
// The sample-book module, loaded once per test program by its file name.
HMODULE BookLang();

// What the module holds, exactly (no fallback between languages): types and
// names as "#177" for numbers and the name itself for strings.
std::vector<std::wstring> TypesOf(HMODULE module);
std::vector<std::wstring> NamesOf(HMODULE module, LPCWSTR type);
std::vector<WORD> LanguagesOf(HMODULE module, LPCWSTR type, LPCWSTR name);

// The resource's bytes found with FindResourceExW; empty when not found.
Bytes ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);

// Reads a resource template front to back. Reading past the end yields
// zeros and marks the reader as overrun, so a short template fails the
// comparisons instead of crashing the test.
class TemplateReader {
 public:
  explicit TemplateReader(const Bytes& bytes) : bytes_(bytes) {}

  std::uint8_t Byte();
  std::uint16_t Word();
  std::uint32_t Dword();
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  // A zero-terminated UTF-16 text.
  std::wstring Text();
  // Skips the padding up to the next 4-byte boundary of the template.
  void AlignToDword();

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return overrun_ ? 0 : bytes_.size() - offset_; }
  bool overrun() const { return overrun_; }

 private:
  const Bytes& bytes_;
  std::size_t offset_ = 0;
  bool overrun_ = false;
};

}  // namespace resources
