// The real module as the reader's tests speak through it: on Windows the
// DLL beside the test program, loaded and bound by name as the host does;
// natively the module's portable core linked into the program and bound by
// symbol (host/native_module.cpp). The library's _extended twin binds the
// extended build the same way.
#pragma once

#include "reader/module/speech.h"

namespace speak_test {

const speak::ModuleCalls& ModuleUnderTest();

// True in the test programs of the extended module (the proposed bank),
// which are built from the same test sources against its DLL or core.
#ifdef SPEAK_TEST_PROPOSED_BANK
inline constexpr bool kProposedBankUnderTest = true;
#else
inline constexpr bool kProposedBankUnderTest = false;
#endif

}  // namespace speak_test
