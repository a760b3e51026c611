#include "reader/driver/usage.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "reader/driver/options.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// What a synopsis ends with.
enum class Operands { None, Formulas, Sources };

// One form of the command line: its command, the sections of its options
// in the order shown, and what follows them.
struct UsageForm {
  Command command;
  std::vector<Section> sections;
  Operands operands;
};

const UsageForm kUsageForms[] = {
    {Command::Speak, {Section::Format, Section::Input, Section::Module}, Operands::Formulas},
    {Command::Speak, {Section::Format, Section::Input, Section::Module}, Operands::Sources},
    {Command::Audition, {Section::Audition}, Operands::Formulas},
    {Command::Page, {Section::Audition, Section::Input, Section::Module}, Operands::Formulas},
    {Command::Page, {Section::Audition, Section::Input, Section::Module}, Operands::Sources},
    {Command::Inventory, {Section::Probes, Section::Format, Section::Module}, Operands::None},
    {Command::Script, {Section::Probes, Section::Format, Section::Module}, Operands::None},
    {Command::CheckClips, {Section::Probes, Section::Format, Section::Module}, Operands::None},
    {Command::CheckBank, {Section::Probes, Section::Module}, Operands::None},
};

constexpr std::size_t kUsageWidth = 100;
const char kUsageLead[] = "usage: ";
constexpr std::size_t kHelpColumn = 19;

const char kHelpIntro[] =
    "\n"
    "Speaks FORMULA through tutorlang.dll as the host does and prints the clip\n"
    "lists in reading order: one line per part, the element it belongs to first.\n"
    "Several FORMULA arguments are joined with spaces.\n"
    "\n";

const char kHelpSyntax[] =
    "\n"
    "Syntax (LaTeX-like): letters, digits, the decimal comma 3,5; signs + - * : = < >\n"
    "and \\le \\ge \\ne \\cdot \\div (or the characters themselves); \\frac{a}{b},\n"
    "mixed numbers 2\\frac{3}{4}; x^2 and x^{10}; \\sqrt{x} and \\sqrt[3]{x};\n"
    "\\left( ... \\right) for a bracket element, while ( and ) are sign glyphs;\n"
    "f(x), f'(x), f''(x) for a letter written directly before ( ; \\list{1,5,7} for\n"
    "a list of whole numbers; {...} groups; spaces are ignored.\n"
    "\n"
    "MathML: math mrow mstyle mpadded semantics mi mn mo mtext mspace mphantom mfrac\n"
    "msqrt mroot msup mfenced; f, g, h or a primed letter before (argument), or a\n"
    "letter, U+2061 and (argument), make a function; whole numbers with commas\n"
    "between are a list. Other elements (msub, munder, mtable, ...) and glyphs\n"
    "without words in the recording script are refused by name and place.\n"
    "\n"
    "Exit status: 0 done, 1 clips without usable recording (--check-clips, --wav)\n"
    "or recordings with faults (--check-bank), 2 bad formula (in a batch: any),\n"
    "input or options, 3 the module cannot be loaded or lacks an export, 4 the\n"
    "module broke the speech protocol or crashed, 5 the output (or the WAV file)\n"
    "could not be written, 6 out of memory.\n";

// "--file PATH", "--flat".
std::string Written(const OptionRow& row) {
  return Utf8(row.name) + (row.value != nullptr ? std::string(" ") + row.value : std::string());
}

const OptionRow& RowOfKind(OptionKind kind) {
  for (const OptionRow& row : OptionTable()) {
    if (row.kind == kind)
      return row;
  }
  throw std::logic_error("an option kind without a row");
}

bool GoesWith(const OptionRow& row, Command command) {
  return (row.commands & CommandBit(command)) != 0;
}

// The words of one synopsis, each kept on one line: the options that
// choose and complete the command (a partner that another command needs is
// optional here), then the optional ones by section (the outputs as one
// choice), then the operands.
std::vector<std::string> SynopsisWords(const UsageForm& form) {
  std::vector<std::string> words{"speak"};
  for (const OptionRow& row : OptionTable()) {
    if (row.kind == OptionKind::Selects && GoesWith(row, form.command))
      words.push_back(Written(row));
  }
  for (const OptionRow& row : OptionTable()) {
    if (row.kind == OptionKind::Partner && GoesWith(row, form.command))
      words.push_back(HomeOf(row) == form.command ? Written(row) : "[" + Written(row) + "]");
  }
  for (Section section : form.sections) {
    std::size_t choiceAt = 0;  // where the outputs stand, as one choice
    std::string choice;
    for (const OptionRow& row : OptionTable()) {
      if (row.section != section || !GoesWith(row, form.command))
        continue;
      if (row.kind == OptionKind::Format) {
        if (choice.empty())
          choiceAt = words.size();
        choice += (choice.empty() ? "" : " | ") + Written(row);
      } else if (row.kind == OptionKind::Setting) {
        words.push_back("[" + Written(row) + "]");
      }
    }
    if (!choice.empty())
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(choiceAt), "[" + choice + "]");
  }
  if (form.operands == Operands::Formulas) {
    words.push_back("[" + Utf8(RowOfKind(OptionKind::End).name) + "] FORMULA...");
  } else if (form.operands == Operands::Sources) {
    std::string sources;
    for (const OptionRow& row : OptionTable()) {
      if (row.kind == OptionKind::Source)
        sources += (sources.empty() ? "" : " | ") + Written(row);
    }
    words.push_back(sources);
  }
  return words;
}

}  // namespace

std::string UsageText() {
  const std::string lead(kUsageLead);
  const std::string indent(lead.size(), ' ');
  std::string usage;
  for (const UsageForm& form : kUsageForms) {
    const std::vector<std::string> words = SynopsisWords(form);
    const std::string continued(indent.size() + words.front().size() + 1, ' ');
    std::string line = (usage.empty() ? lead : indent) + words.front();
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (line.size() + 1 + words[i].size() > kUsageWidth) {
        usage += line + "\n";
        line = continued + words[i];
      } else {
        line += " " + words[i];
      }
    }
    usage += line + "\n";
  }
  return usage;
}

std::string HelpText() {
  std::string help = kHelpIntro;
  for (const OptionRow& row : OptionTable()) {
    if (row.help == nullptr)
      continue;
    const std::string written = Written(row);
    const std::size_t width = std::max(kHelpColumn - 2, written.size() + 2);
    std::string text = row.help;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      text.insert(at + 1, std::string(kHelpColumn, ' '));
    help += "  " + written + std::string(width - written.size(), ' ') + text + "\n";
  }
  return help + kHelpSyntax;
}

}  // namespace speak
