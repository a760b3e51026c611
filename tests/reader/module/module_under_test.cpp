#include "tests/reader/module/module_under_test.h"

#include "host/module.h"

namespace speak_test {

const speak::ModuleCalls& ModuleUnderTest() {
  static const speak::ModuleCalls calls = [] {
    const host::TutorLang& module = host::Module();
    return speak::ModuleCalls{module.OrderFormula, module.PrepareSound, module.Sound};
  }();
  return calls;
}

}  // namespace speak_test
