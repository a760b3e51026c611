// The recording script for the inventory's clips: their words, files and
// notes.
#include "reader/bank/script_listing.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/statuses.h"
#include "reader/output/renderers.h"

namespace speak {

int ListScript(const Options& options, const LoadedModule& module) {
  const std::vector<ScriptEntry> script =
      ScriptFor(InventoryOf(options, module), RecordingScript::Spanish());
  Console::Out(&options.Output() == &JsonOutput() ? RenderScriptJson(script)
                                                  : RenderScript(script));
  return kSuccess;
}

}  // namespace speak
