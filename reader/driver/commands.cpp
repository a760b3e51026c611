#include "reader/driver/commands.h"

#include <stdexcept>

namespace speak {

RunCommand RunnerOf(Command command) {
  switch (command) {
    case Command::Speak:
      return SpeakFormulas;
    case Command::Audition:
      return WriteAudition;
    case Command::Inventory:
      return ListInventory;
    case Command::Script:
      return ListScript;
    case Command::CheckClips:
      return CheckClips;
    case Command::CheckBank:
      return CheckBank;
    case Command::Page:
      return WritePage;
  }
  throw std::logic_error("a command without a runner");
}

}  // namespace speak
