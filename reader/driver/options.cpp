// The command line read by the option table, then checked against it: at
// most one command, and every option given with a command it goes with.
#include "reader/driver/options.h"

#include <set>
#include <stdexcept>

#include "reader/driver/command_table.h"
#include "reader/driver/statuses.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

std::string NameOf(const OptionRow& row) {
  return Utf8(row.name);
}

// The rows of one kind, in table order.
std::vector<const OptionRow*> RowsOf(OptionKind kind) {
  std::vector<const OptionRow*> rows;
  for (const OptionRow& row : OptionTable()) {
    if (row.kind == kind)
      rows.push_back(&row);
  }
  return rows;
}

std::vector<std::string> NamesOf(const std::vector<const OptionRow*>& rows) {
  std::vector<std::string> names;
  for (const OptionRow* row : rows)
    names.push_back(NameOf(*row));
  return names;
}

// The option that chooses `command`, if one does.
const OptionRow* SelectorOf(Command command) {
  for (const OptionRow* row : RowsOf(OptionKind::Selects)) {
    if (row->commands == CommandBit(command))
      return row;
  }
  return nullptr;
}

// "-": standard input, a word of its own.
const OptionRow& StandardInputRow() {
  for (const OptionRow* row : RowsOf(OptionKind::Source)) {
    if (row->value == nullptr)
      return *row;
  }
  throw std::logic_error("no option for standard input");
}

const OptionRow* RowNamed(std::u16string_view name) {
  for (const OptionRow& row : OptionTable()) {
    if (row.name == name)
      return &row;
  }
  return nullptr;
}

// "--flat", "--file=PATH" and "-h" are options; "-" and "-1" are words.
bool IsOption(const std::u16string& argument) {
  if (argument.rfind(u"--", 0) == 0)
    return true;
  return argument.size() == 2 && argument[0] == u'-' && RowNamed(argument) != nullptr;
}

// The commands of a set as messages name them: by the options that choose
// them, or by what they do.
std::string CommandsNamed(Commands commands) {
  std::vector<std::string> names;
  for (const CommandRow& command : CommandTable()) {
    if ((commands & CommandBit(command.command)) == 0)
      continue;
    const OptionRow* selector = SelectorOf(command.command);
    names.push_back(selector != nullptr ? NameOf(*selector) : command.name);
  }
  return ListOf(names, "or");
}

class CommandLine {
 public:
  explicit CommandLine(const std::vector<std::u16string>& arguments) : arguments_(arguments) {}

  Options Parse() {
    bool optionsEnded = false;
    bool dashBeforeEnd = false;
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
      const std::u16string& argument = arguments_[i];
      if (!optionsEnded && argument == RowsOf(OptionKind::End).front()->name) {
        optionsEnded = true;
      } else if (!optionsEnded && IsOption(argument)) {
        Option(argument, i);
      } else {
        dashBeforeEnd = dashBeforeEnd || (!optionsEnded && argument == StandardInputRow().name);
        options_.formulaWords.push_back(argument);
      }
    }
    // A lone "-" is standard input; in "x - y" it is a minus sign.
    if (dashBeforeEnd && options_.formulaWords.size() == 1) {
      options_.formulaWords.clear();
      Given(StandardInputRow(), {});
    }
    if (!options_.help && !options_.version)
      Check();
    return options_;
  }

 private:
  void Option(const std::u16string& argument, std::size_t& i) {
    for (const OptionRow& row : OptionTable()) {
      if (argument == row.name) {
        if (row.value == nullptr) {
          Given(row, {});
        } else if (i + 1 >= arguments_.size()) {
          throw UsageError{NameOf(row) + " needs a value"};
        } else {
          Given(row, arguments_[++i]);
        }
        return;
      }
      const std::u16string assigned = std::u16string(row.name) + u"=";
      if (row.value != nullptr && argument.compare(0, assigned.size(), assigned) == 0) {
        Given(row, argument.substr(assigned.size()));
        return;
      }
    }
    throw UsageError{"unknown option " + Utf8(argument)};
  }

  void Given(const OptionRow& row, const std::u16string& value) {
    if (row.apply != nullptr)
      row.apply(options_, row, value);
    if (row.kind != OptionKind::Format)  // an output counts once chosen (ChooseFormat)
      given_.insert(&row);
  }

  bool IsGiven(const OptionRow& row) const {
    return row.kind == OptionKind::Format ? options_.format == &row : given_.count(&row) != 0;
  }

  // The first fault found is the one reported: two commands chosen, formula
  // words for a command that takes none, then each command's options in the
  // order of the commands table (its partner, the sources of formulas, its
  // settings, its output), then a formula missing.
  void Check() {
    ChooseCommand();
    CheckFormulaWords();
    for (const CommandRow& command : CommandTable()) {
      CheckPartners(command.command);
      CheckSources(command.command);
      CheckSettings(command.command);
      CheckOutput(command);
    }
    const CommandRow& chosen = CommandRowOf(options_.command);
    if (chosen.takesFormula && !options_.FromSource() && options_.formulaWords.empty())
      throw UsageError{"no formula given"};
  }

  void ChooseCommand() {
    std::set<Commands> chosen;
    for (const OptionRow* row : RowsOf(OptionKind::Selects)) {
      if (IsGiven(*row))
        chosen.insert(row->commands);
    }
    if (chosen.size() > 1)
      throw UsageError{"choose one of " + ListOf(NamesOf(RowsOf(OptionKind::Selects)), "and")};
    for (const CommandRow& command : CommandTable()) {
      if (!chosen.empty() && *chosen.begin() == CommandBit(command.command))
        options_.command = command.command;
    }
  }

  bool Chosen(Command command) const { return options_.command == command; }

  void CheckFormulaWords() const {
    if (CommandRowOf(options_.command).takesFormula || options_.formulaWords.empty())
      return;
    std::vector<const OptionRow*> takeNone;
    for (const OptionRow* row : RowsOf(OptionKind::Selects)) {
      if (!CommandRowOf(HomeOf(*row)).takesFormula)
        takeNone.push_back(row);
    }
    throw UsageError{ListOf(NamesOf(takeNone), "and") + " take no formula"};
  }

  // An option that a command needs goes with it, and with the other
  // commands that take it.
  void CheckPartners(Command command) const {
    const OptionRow* selector = SelectorOf(command);
    for (const OptionRow* row : RowsOf(OptionKind::Partner)) {
      if (HomeOf(*row) != command || selector == nullptr)
        continue;
      if (Chosen(command) && !IsGiven(*row))
        throw UsageError{NameOf(*selector) + " and " + NameOf(*row) + " go together"};
      if (IsGiven(*row) && (row->commands & CommandBit(options_.command)) == 0) {
        throw UsageError{row->commands == CommandBit(command)
                             ? NameOf(*selector) + " and " + NameOf(*row) + " go together"
                             : NameOf(*row) + " goes with " + CommandsNamed(row->commands)};
      }
    }
  }

  // Formulas come from one source, and then from nothing else.
  void CheckSources(Command command) const {
    const std::vector<const OptionRow*> sources = RowsOf(OptionKind::Source);
    if (sources.empty() || HomeOf(*sources.front()) != command)
      return;
    std::size_t given = 0;
    Commands commands = 0;
    for (const OptionRow* row : sources) {
      given += IsGiven(*row) ? 1 : 0;
      commands |= row->commands;
    }
    if (given > 1)
      throw UsageError{"choose one of " + ListOf(NamesOf(sources), "and")};
    if (given > 0 &&
        ((commands & CommandBit(options_.command)) == 0 || !options_.formulaWords.empty())) {
      std::vector<const OptionRow*> others;  // the commands chosen that read no formulas
      for (const OptionRow* row : RowsOf(OptionKind::Selects)) {
        if ((row->commands & commands) == 0)
          others.push_back(row);
      }
      throw UsageError{ListOf(NamesOf(sources), "and") + " take no formula, and no " +
                       ListOf(NamesOf(others), "or")};
    }
  }

  // Settings given without a command they go with, named with the others
  // that go with the same commands.
  void CheckSettings(Command command) const {
    for (const OptionRow* row : RowsOf(OptionKind::Setting)) {
      if (HomeOf(*row) != command || !IsGiven(*row) ||
          (row->commands & CommandBit(options_.command)) != 0) {
        continue;
      }
      std::vector<const OptionRow*> alike;
      for (const OptionRow* other : RowsOf(OptionKind::Setting)) {
        if (other->commands == row->commands)
          alike.push_back(other);
      }
      throw UsageError{ListOf(NamesOf(alike), "and") + (alike.size() == 1 ? " goes" : " go") +
                       " with " + CommandsNamed(row->commands)};
    }
  }

  // An output asked for a command that prints another.
  void CheckOutput(const CommandRow& command) const {
    if (Chosen(command.command) && options_.format != nullptr &&
        (options_.format->commands & CommandBit(command.command)) == 0) {
      throw UsageError{command.listingRefusal};
    }
  }

  const std::vector<std::u16string>& arguments_;
  Options options_;
  std::set<const OptionRow*> given_;
};

}  // namespace

const Renderer& Options::Output() const {
  return format != nullptr ? format->renderer() : LinesOutput();
}

std::vector<std::u16string> Options::Folders() const {
  std::vector<std::u16string> folders;
  for (const std::optional<std::u16string>& folder : {checkClips, checkBank, clips}) {
    if (folder)
      folders.push_back(*folder);
  }
  return folders;
}

Command HomeOf(const OptionRow& row) {
  for (const CommandRow& command : CommandTable()) {
    if ((row.commands & CommandBit(command.command)) != 0)
      return command.command;
  }
  return Command::Speak;
}

std::string ListOf(const std::vector<std::string>& items, const char* last) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0)
      list += i + 1 == items.size() ? std::string(" ") + last + " " : std::string(", ");
    list += items[i];
  }
  return list;
}

Options ParseOptions(const std::vector<std::u16string>& arguments) {
  return CommandLine(arguments).Parse();
}

}  // namespace speak
