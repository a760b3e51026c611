// The commands as the option checks know them: which take formulas from the
// command line's words, how messages name them and which outputs they print.
// What runs each one is in commands.h.
#pragma once

#include <vector>

#include "reader/driver/options.h"

namespace speak {

struct CommandRow {
  Command command;
  bool takesFormula;           // from the command line's words
  const char* name;            // how messages name it when no option chooses it
  const char* listingRefusal;  // the fault of an output that it does not print
};

// Every command, in the order in which the checks take their options.
const std::vector<CommandRow>& CommandTable();
const CommandRow& CommandRowOf(Command command);

}  // namespace speak
