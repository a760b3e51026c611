#include "tests/resources/module_resources.h"

namespace resources {
namespace {

std::wstring NameText(LPCWSTR name) {
  if (IS_INTRESOURCE(name))
    return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

BOOL CALLBACK CollectType(HMODULE, LPWSTR type, LONG_PTR found) {
  reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(NameText(type));
  return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(NameText(name));
  return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
  reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
  return TRUE;
}

}  // namespace

HMODULE TutorLang() {
  return host::Module().library.handle();
}

HMODULE BookLang() {
  static host::Library library(host::ProgramFolder() + L"\\booklang.dll");
  return library.handle();
}

std::vector<std::wstring> TypesOf(HMODULE module) {
  std::vector<std::wstring> found;
  EnumResourceTypesW(module, CollectType, reinterpret_cast<LONG_PTR>(&found));
  return found;
}

std::vector<std::wstring> NamesOf(HMODULE module, LPCWSTR type) {
  std::vector<std::wstring> found;
  EnumResourceNamesW(module, type, CollectName, reinterpret_cast<LONG_PTR>(&found));
  return found;
}

std::vector<WORD> LanguagesOf(HMODULE module, LPCWSTR type, LPCWSTR name) {
  std::vector<WORD> found;
  EnumResourceLanguagesW(module, type, name, CollectLanguage, reinterpret_cast<LONG_PTR>(&found));
  return found;
}

Bytes ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language) {
  HRSRC found = FindResourceExW(module, type, name, language);
  if (found == nullptr)
    return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  if (data == nullptr)
    return {};
  return Bytes(data, data + SizeofResource(module, found));
}

std::uint8_t TemplateReader::Byte() {
  if (offset_ >= bytes_.size()) {
    overrun_ = true;
    return 0;
  }
  return bytes_[offset_++];
}

std::uint16_t TemplateReader::Word() {
  const std::uint16_t low = Byte();
  return static_cast<std::uint16_t>(low | Byte() << 8);
}

std::uint32_t TemplateReader::Dword() {
  const std::uint32_t low = Word();
  return low | static_cast<std::uint32_t>(Word()) << 16;
}

std::wstring TemplateReader::Text() {
  std::wstring text;
  while (const std::uint16_t unit = Word())
    text.push_back(static_cast<wchar_t>(unit));
  return text;
}

void TemplateReader::AlignToDword() {
  while (offset_ % 4 != 0 && !overrun_)
    Byte();
}

}  // namespace resources
