// A crash inside the module (or the program) reported as the module's fault
// and ended with its exit status, instead of the system's dialog or dump.
#pragma once

namespace speak {

void ReportCrashes();

}  // namespace speak
