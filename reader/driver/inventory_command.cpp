// The inventory: every clip name the module produces, found by speaking
// probe formulas through it.
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/speaking.h"
#include "reader/driver/statuses.h"
#include "reader/output/renderers.h"

namespace speak {

ClipInventory InventoryOf(const Options& options, const LoadedModule& module) {
  return CollectInventory(options.probes, [&module](const Element& probe) {
    const Speech speech = SpeakChecked(module, probe);
    std::vector<std::u16string> lists;
    for (const ReadPart* part : SpokenParts(speech.reading))
      lists.push_back(part->speech->list);
    return lists;
  });
}

int ListInventory(const Options& options, const LoadedModule& module) {
  const ClipInventory inventory = InventoryOf(options, module);
  Console::Out(&options.Output() == &JsonOutput() ? RenderInventoryJson(inventory)
                                                  : RenderInventory(inventory));
  return kSuccess;
}

}  // namespace speak
