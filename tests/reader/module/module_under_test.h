// The real module as the reader's tests speak through it: on Windows the
// DLL beside the test program, loaded and bound by name as the host does;
// natively the module's portable core linked into the program and bound by
// symbol (host/native_module.cpp).
#pragma once

#include "reader/module/speech.h"

namespace speak_test {

const speak::ModuleCalls& ModuleUnderTest();

}  // namespace speak_test
