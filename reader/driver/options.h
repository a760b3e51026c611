// The command line: one table of every option, from which the parser, the
// checks of which options go together and the usage text are all made.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/bank/audition_settings.h"
#include "reader/bank/inventory.h"
#include "reader/output/renderer.h"
#include "reader/syntax/mathml/mathml.h"

namespace speak {

// What a run does; each is a file of its own (commands.h).
enum class Command { Speak, Audition, Inventory, Script, CheckClips, CheckBank, Page };

// A set of commands.
using Commands = unsigned;
constexpr Commands CommandBit(Command command) {
  return 1u << static_cast<unsigned>(command);
}
constexpr Commands kSpeaks = CommandBit(Command::Speak);
constexpr Commands kProbes = CommandBit(Command::Inventory) | CommandBit(Command::Script) |
                             CommandBit(Command::CheckClips) | CommandBit(Command::CheckBank);
// The commands that read formulas from the command line, a file or standard
// input.
constexpr Commands kReadsFormulas = kSpeaks | CommandBit(Command::Page);
constexpr Commands kEveryCommand = kReadsFormulas | CommandBit(Command::Audition) | kProbes;

struct OptionRow;

// What the command line asks for.
struct Options {
  Command command = Command::Speak;
  bool help = false;
  bool version = false;               // --version: the program's version, nothing else
  const OptionRow* format = nullptr;  // the output asked for; none: LinesOutput
  std::vector<std::u16string> formulaWords;
  std::optional<std::u16string> file;  // the formulas' file
  bool standardInput = false;          // the formulas from standard input
  bool mathml = false;
  bool lenient = false;
  DecimalMark decimal = DecimalMark::Guess;  // of MathML numbers that read two ways
  std::optional<std::u16string> module;      // the module's file
  std::optional<std::u16string> compare;     // the review page's second module
  InventoryOptions probes;
  std::optional<std::u16string> checkClips;  // the bank whose clips are checked
  std::optional<std::u16string> checkBank;   // the bank whose recordings are checked
  std::optional<std::u16string> html;        // the review page's file
  std::optional<std::u16string> wav;         // the audition's file
  std::optional<std::u16string> clips;       // the bank of the audition or the review page
  AuditionSettings audition;

  const Renderer& Output() const;
  bool FromSource() const { return file || standardInput; }
  // The folders that must exist before anything is done.
  std::vector<std::u16string> Folders() const;
};

// What kind of option a row is, to the checks.
enum class OptionKind {
  Setting,  // a setting of the commands it goes with
  Selects,  // chooses its one command
  Partner,  // needed by its home command (HomeOf), taken by the others it goes with
  Format,   // an output: one is chosen
  Source,   // where the formulas come from: "--file" or "-"
  Help,     // --help and --version: answered at once, no check of the rest
  End,      // "--": the end of the options
};

// Which part of a synopsis in the usage shows an option.
enum class Section { Input, Format, Module, Probes, Audition, None };

using Apply = void (*)(Options& options, const OptionRow& row, const std::u16string& value);

struct OptionRow {
  std::u16string_view name;  // "--flat", "-h"; "-" and "--" are words of their own
  const char* value;         // the value's name in the usage ("PATH"); nullptr for a switch
  Commands commands;         // the commands it goes with (Selects, Partner: its one command)
  const char* help;          // its text in --help, lines split by "\n"; nullptr: not listed
  OptionKind kind;
  Section section;
  Apply apply;                              // what it sets; nullptr: nothing but being given
  const Renderer& (*renderer)() = nullptr;  // Format: the output
};

// Every option, in the order --help lists them.
const std::vector<OptionRow>& OptionTable();

// The first command, in the order of the commands table, that the row goes
// with: where its checks are made, and the command that needs a partner.
Command HomeOf(const OptionRow& row);

// The options of `arguments`, checked against each other. Throws UsageError.
Options ParseOptions(const std::vector<std::u16string>& arguments);

// "a", "a and b", "a, b and c" (or "or").
std::string ListOf(const std::vector<std::string>& items, const char* last);

}  // namespace speak
