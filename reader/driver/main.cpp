// speak: reads a formula aloud through tutorlang.dll as the host does, and
// prints the clip lists in reading order.
//
// The program stands in for the host: it builds the formula's objects in the
// host's layout, loads the module by name, orders the formula, measures,
// allocates every measured slot, fills, and walks every element's parts in
// rising position. See --help and docs/speak.md.
#include <windows.h>

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "common/version.h"
#include "host/module.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/crash.h"
#include "reader/driver/input_text.h"
#include "reader/driver/options.h"
#include "reader/driver/statuses.h"
#include "reader/driver/usage.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace {

using namespace speak;

int Run(const Options& options) {
  if (options.version) {
    Console::Out(std::string("speak ") + langmod::kVersion + "\n");
    return kSuccess;
  }
  if (options.help) {
    Console::Out(UsageText() + HelpText());
    return kSuccess;
  }
  for (const std::u16string& folder : options.Folders()) {
    if (!IsFolder(folder))
      throw InputError{"no folder " + Utf8(folder)};
  }
  const LoadedModule module(options.module ? ToWide(*options.module) : DefaultModulePath());
  return RunnerOf(options.command)(options, module);
}

std::string Problems(const std::string& heading, const std::vector<std::string>& problems) {
  std::string message = heading;
  for (const std::string& problem : problems)
    message += "  " + problem + "\n";
  return message;
}

// The output written out: the run's status, or 5 when that fails.
int Ended(int status) {
  try {
    Console::Flush();
    return status;
  } catch (const OutputFailed& failure) {
    Console::Error(OutputFailureMessage(failure));
    return kWriteFailed;
  }
}

int Main(const std::vector<std::u16string>& arguments) {
  try {
    return Ended(Run(ParseOptions(arguments)));
  } catch (const OutputFailed& failure) {
    Console::Error(OutputFailureMessage(failure));
    return kWriteFailed;
  } catch (const UsageError& error) {
    Console::Error("speak: " + error.message + "\n" + UsageText() + "Try speak --help.\n");
    return Ended(kBadInput);
  } catch (const InputError& error) {
    Console::Error("speak: " + error.message + "\n");
    return Ended(kBadInput);
  } catch (const WriteError& error) {
    Console::Error("speak: " + error.message + "\n");
    return Ended(kWriteFailed);
  } catch (const host::ModuleError& error) {
    Console::Error(std::string("speak: ") + error.what() + "\n");
    return Ended(kModuleUnavailable);
  } catch (const ProtocolError& error) {
    Console::Error(Problems("speak: the module broke the speech protocol:\n", error.problems));
    return Ended(kProtocolBroken);
  } catch (const OutOfMemory& error) {
    Console::Error("speak: out of memory" +
                   (error.where.empty() ? std::string() : " while reading " + error.where) + "\n");
    return Ended(kOutOfMemory);
  } catch (const std::bad_alloc&) {
    Console::Error("speak: out of memory\n");
    return Ended(kOutOfMemory);
  } catch (const std::exception& error) {
    Console::Error(std::string("speak: ") + error.what() + "\n");
    return Ended(kProtocolBroken);
  }
}

// The unwinder sorts its tables on the first exception a process throws,
// which allocates: thrown once at the start, so that an exception thrown
// when memory has run out (std::bad_alloc) can still be caught and
// reported, instead of the unwinder aborting.
void PrepareTheUnwinder() {
  try {
    throw 0;
  } catch (int) {
  }
}

// Memory held back for the moment memory runs out: given back when an
// allocation fails, before std::bad_alloc is thrown, so that throwing it and
// reporting it find the memory they need. (Without it, the runtime throws
// from its emergency pool, whose lock is itself made on first use from
// memory there is no more of, and the run ends in a stack overflow.)
char* reserved = nullptr;
constexpr std::size_t kReservedForFailure = 4 << 20;

void GiveBackAndFail() {
  delete[] reserved;
  reserved = nullptr;
  throw std::bad_alloc();
}

void ReserveForFailure() {
  reserved = new char[kReservedForFailure];
  std::set_new_handler(GiveBackAndFail);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  PrepareTheUnwinder();
  ReserveForFailure();
  ReportCrashes();
  const Console console;
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(FromWide(argv[i]));
  return Main(arguments);
}
