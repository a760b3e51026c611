// The usage and the help, made from the option table.
#pragma once

#include <string>

namespace speak {

// One synopsis per form of the command line.
std::string UsageText();
// What --help prints after the usage.
std::string HelpText();

}  // namespace speak
