#include "reader/driver/command_table.h"

#include <stdexcept>

namespace speak {

const std::vector<CommandRow>& CommandTable() {
  static const std::vector<CommandRow> table = {
      {Command::Inventory, false, nullptr,
       "--inventory and --script print a plain list or, with --json, JSON"},
      {Command::Script, false, nullptr,
       "--inventory and --script print a plain list or, with --json, JSON"},
      {Command::CheckClips, false, nullptr, "--check-clips prints a plain list"},
      {Command::CheckBank, false, nullptr, "--check-bank prints a plain list"},
      {Command::Audition, true, nullptr, "--wav writes a sound file and prints no listing"},
      {Command::Page, true, nullptr, "--html writes a page and prints no listing"},
      {Command::Speak, true, "formulas to list", nullptr},
  };
  return table;
}

const CommandRow& CommandRowOf(Command command) {
  for (const CommandRow& row : CommandTable()) {
    if (row.command == command)
      return row;
  }
  throw std::logic_error("a command without a row");
}

}  // namespace speak
