// speak: reads a formula aloud through tutorlang.dll as the host does, and
// prints the clip lists in reading order.
//
// The program stands in for the host: it builds the formula's objects in the
// host's layout, loads the module by name, orders the formula, measures,
// allocates every measured slot, fills, and walks every element's parts in
// rising position. See --help and the README.
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "common/version.h"
#include "host/module.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/crash.h"
#include "reader/driver/options.h"
#include "reader/driver/statuses.h"
#include "reader/driver/usage.h"
#include "reader/module/module_loader.h"
#include "reader/text/text.h"

namespace {

using namespace speak;

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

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
  const LoadedModule module(options.module.value_or(DefaultModulePath()));
  return CommandRowOf(options.command).run(options, module);
}

std::string Problems(const std::string& heading, const std::vector<std::string>& problems) {
  std::string message = heading;
  for (const std::string& problem : problems)
    message += "  " + problem + "\n";
  return message;
}

int Main(const std::vector<std::u16string>& arguments) {
  try {
    const int status = Run(ParseOptions(arguments));
    return OutputWritten() ? status : kWriteFailed;
  } catch (const UsageError& error) {
    Console::Error("speak: " + error.message + "\n" + UsageText() + "Try speak --help.\n");
    return kBadInput;
  } catch (const InputError& error) {
    Console::Error("speak: " + error.message + "\n");
    return kBadInput;
  } catch (const host::ModuleError& error) {
    Console::Error(std::string("speak: ") + error.what() + "\n");
    return kModuleUnavailable;
  } catch (const ProtocolError& error) {
    Console::Error(Problems("speak: the module broke the speech protocol:\n", error.problems));
    return kProtocolBroken;
  } catch (const std::exception& error) {
    Console::Error(std::string("speak: ") + error.what() + "\n");
    return kProtocolBroken;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ReportCrashes();
  const Console console;
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(FromWide(argv[i]));
  return Main(arguments);
}
