// The text of a batch: a file, or standard input.
#pragma once

#include <string>

#include "reader/driver/options.h"

namespace speak {

// All of the options' file, or of standard input. Throws InputError.
std::string ReadInput(const Options& options);

}  // namespace speak
