#include "reader/driver/crash.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "reader/driver/console.h"
#include "reader/driver/statuses.h"

namespace speak {

namespace {

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX",
                static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
  Console::Error(std::string("speak: the program crashed (exception ") + code +
                 "), most likely inside the module\n");
  ExitProcess(kProtocolBroken);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void ReportCrashes() {
  SetUnhandledExceptionFilter(ReportCrash);
}

}  // namespace speak
