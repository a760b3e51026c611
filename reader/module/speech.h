// The host's side of speaking a formula: order it, measure, give every
// measured slot a buffer of exactly the measured size, fill, then read the
// parts of every element in rising position, as the host plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/speech.h"
#include "reader/module/host_formula.h"
#include "reader/module/reading.h"
#include "reader/syntax/element.h"

namespace speak {

// The exports the reader calls, bound by name (cdecl, as every export).
struct ModuleCalls {
  void(__cdecl* orderFormula)(void*) = nullptr;
  void(__cdecl* prepareSound)(void*) = nullptr;
  void(__cdecl* sound)(void*) = nullptr;
};

// One formula spoken: the host objects, the reading, and every place where
// the module left the protocol.
struct Speech {
  std::unique_ptr<HostFormula> formula;
  ReadPart reading;  // the top row, position 0
  std::vector<std::string> problems;
};

Speech SpeakFormula(const ModuleCalls& module, const Element& formula);

}  // namespace speak
