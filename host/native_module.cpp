// The module as a native build sees it: the portable core and its speech and
// ordering exports are linked into the program, so the host library binds
// the exports by symbol instead of loading a DLL. The declarations are the
// contract's (docs/contract.md), written here as a host writes them.
#include "host/module.h"

extern "C" {
void __cdecl PrepareSound(void* row);
void __cdecl Sound(void* row);
void __cdecl OrderFormula(void* node);
void __cdecl OrderTable(void* row);
void __cdecl OrderGraph2D(void* row);
void __cdecl OrderComments(void* row);
void __cdecl OrderCommentsArray(void** entries, std::int32_t count);
}

namespace host {

TutorLang::TutorLang()
    : OrderFormula(&::OrderFormula),
      OrderTable(&::OrderTable),
      OrderGraph2D(&::OrderGraph2D),
      OrderComments(&::OrderComments),
      // The DLL exports OrderAxis as an alias of OrderComments.
      OrderAxis(&::OrderComments),
      OrderCommentsArray(&::OrderCommentsArray) {
  PrepareSound = &::PrepareSound;
  Sound = &::Sound;
}

TutorLang& Module() {
  static TutorLang module;
  return module;
}

}  // namespace host
