#include "reader/module/module_loader.h"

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

LoadedModule::LoadedModule(const std::wstring& path) : library_(path) {
  calls_.orderFormula = library_.Bind<decltype(calls_.orderFormula)>("OrderFormula");
  calls_.prepareSound = library_.Bind<decltype(calls_.prepareSound)>("PrepareSound");
  calls_.sound = library_.Bind<decltype(calls_.sound)>("Sound");
}

}  // namespace speak
