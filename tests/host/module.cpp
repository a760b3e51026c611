#include "module.h"

#include <stdexcept>

namespace host {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  const std::size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : folder.substr(0, slash);
}

Library::Library(const std::wstring& path) : handle_(LoadLibraryW(path.c_str())) {
  if (handle_ == nullptr)
    throw std::runtime_error("cannot load the module");
}

Library::~Library() {
  FreeLibrary(handle_);
}

FARPROC Library::Export(const char* name) const {
  return GetProcAddress(handle_, name);
}

TutorLang::TutorLang(const std::wstring& path) : library(path) {
  GetLangID = library.Bind<decltype(GetLangID)>("GetLangID");
  GetFloatDelimiter = library.Bind<decltype(GetFloatDelimiter)>("GetFloatDelimiter");
  GetFontFile = library.Bind<decltype(GetFontFile)>("GetFontFile");
  GetFormulaFontFile = library.Bind<decltype(GetFormulaFontFile)>("GetFormulaFontFile");
  GetCommentsFontFile = library.Bind<decltype(GetCommentsFontFile)>("GetCommentsFontFile");
  SetLogFont = library.Bind<decltype(SetLogFont)>("SetLogFont");
  SetFormulaLogFont = library.Bind<decltype(SetFormulaLogFont)>("SetFormulaLogFont");
  SetCommLogFont = library.Bind<decltype(SetCommLogFont)>("SetCommLogFont");
  PrepareSound = library.Bind<decltype(PrepareSound)>("PrepareSound");
  Sound = library.Bind<decltype(Sound)>("Sound");
  OrderFormula = library.Bind<decltype(OrderFormula)>("OrderFormula");
  OrderTable = library.Bind<decltype(OrderTable)>("OrderTable");
  OrderGraph2D = library.Bind<decltype(OrderGraph2D)>("OrderGraph2D");
  OrderComments = library.Bind<decltype(OrderComments)>("OrderComments");
  OrderAxis = library.Bind<decltype(OrderAxis)>("OrderAxis");
  OrderCommentsArray = library.Bind<decltype(OrderCommentsArray)>("OrderCommentsArray");
}

TutorLang& Module() {
  static TutorLang module;
  return module;
}

}  // namespace host
