// Every option of the command line: its name, its value, the commands it
// goes with, its help, and what it sets. The parser, the checks and the
// usage text are all made from this one table (options.cpp, usage.cpp).
#include <cstdint>
#include <optional>
#include <string>

#include "common/characters.h"
#include "reader/driver/options.h"
#include "reader/driver/statuses.h"
#include "reader/module/module_loader.h"
#include "reader/output/renderers.h"
#include "reader/text/text.h"

namespace speak {

namespace {

constexpr std::uint32_t kMaxGap = 10000;

// A whole number from 0 to `max`, written in decimal digits.
std::optional<std::uint32_t> WholeNumber(const std::u16string& text, std::uint32_t max) {
  if (text.empty())
    return std::nullopt;
  std::uint32_t value = 0;
  for (char16_t c : text) {
    if (!langmod::IsAsciiDigit(c))
      return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - u'0');
    if (value > max)
      return std::nullopt;
  }
  return value;
}

// An output: one is chosen; two different ones exclude each other.
void ChooseFormat(Options& options, const OptionRow& row, const std::u16string&) {
  if (options.format == nullptr || options.format == &row) {
    options.format = &row;
    return;
  }
  std::vector<std::string> formats;
  for (const OptionRow& other : OptionTable()) {
    if (other.kind == OptionKind::Format)
      formats.push_back(Utf8(other.name));
  }
  throw UsageError{"choose one of " + ListOf(formats, "and")};
}

// A file or folder named by an option's value: an empty name names none.
const std::u16string& PathValue(const OptionRow& row, const std::u16string& value) {
  if (value.empty())
    throw UsageError{Utf8(row.name) + " needs a name, not an empty one"};
  return value;
}

void SetHelp(Options& options, const OptionRow&, const std::u16string&) {
  options.help = true;
}
void SetFile(Options& options, const OptionRow& row, const std::u16string& value) {
  options.file = PathValue(row, value);
}
void SetStandardInput(Options& options, const OptionRow&, const std::u16string&) {
  options.standardInput = true;
}
void SetMathml(Options& options, const OptionRow&, const std::u16string&) {
  options.mathml = true;
}
void SetLenient(Options& options, const OptionRow&, const std::u16string&) {
  options.lenient = true;
}
void SetModule(Options& options, const OptionRow& row, const std::u16string& value) {
  options.module = ToWide(PathValue(row, value));
}
void SetLetters(Options& options, const OptionRow& row, const std::u16string& value) {
  std::string error;
  if (!ParseLetterSet(value, options.probes.letters, error))
    throw UsageError{Utf8(row.name) + ": " + error};
}
void SetMagnitudes(Options& options, const OptionRow& row, const std::u16string& value) {
  const std::optional<std::uint32_t> magnitudes = WholeNumber(value, kMaxMagnitudes);
  if (!magnitudes) {
    throw UsageError{Utf8(row.name) + " takes a whole number from 0 to " +
                     std::to_string(kMaxMagnitudes)};
  }
  options.probes.magnitudes = static_cast<int>(*magnitudes);
}
void SetCheckClips(Options& options, const OptionRow& row, const std::u16string& value) {
  options.checkClips = PathValue(row, value);
}
void SetWav(Options& options, const OptionRow& row, const std::u16string& value) {
  options.wav = PathValue(row, value);
}
void SetClips(Options& options, const OptionRow& row, const std::u16string& value) {
  options.clips = PathValue(row, value);
}
void SetGap(Options& options, const OptionRow& row, const std::u16string& value) {
  const std::optional<std::uint32_t> gap = WholeNumber(value, kMaxGap);
  if (!gap) {
    throw UsageError{Utf8(row.name) + " takes a whole number of milliseconds from 0 to " +
                     std::to_string(kMaxGap)};
  }
  options.audition.gapMilliseconds = *gap;
}
void SetMissing(Options& options, const OptionRow& row, const std::u16string& value) {
  if (value != u"silence" && value != u"error")
    throw UsageError{Utf8(row.name) + " takes silence or error"};
  options.audition.silenceForMissing = value == u"silence";
}

constexpr Commands kInventory = CommandBit(Command::Inventory);
constexpr Commands kScript = CommandBit(Command::Script);
constexpr Commands kCheckClips = CommandBit(Command::CheckClips);
constexpr Commands kAudition = CommandBit(Command::Audition);

}  // namespace

const std::vector<OptionRow>& OptionTable() {
  static const std::vector<OptionRow> table = {
      {u"--file", "PATH", kSpeaks,
       "many formulas: one per line, or a MathML document with one\n"
       "or more <math> elements; each is shown with its number,\n"
       "then a summary on standard error",
       OptionKind::Source, Section::Input, SetFile},
      {u"-", nullptr, kSpeaks, "the same from standard input", OptionKind::Source, Section::Input,
       SetStandardInput},
      {u"--mathml", nullptr, kSpeaks,
       "the input is presentation MathML (found by itself when it\n"
       "starts with <)",
       OptionKind::Setting, Section::Input, SetMathml},
      {u"--lenient", nullptr, kSpeaks,
       "MathML constructs without a host element are left out and\n"
       "listed on standard error, instead of refusing the formula",
       OptionKind::Setting, Section::Input, SetLenient},
      {u"--flat", nullptr, kSpeaks, "every clip name in reading order, comma-joined, one line",
       OptionKind::Format, Section::Format, ChooseFormat, FlatOutput},
      {u"--tree", nullptr, kSpeaks, "the element tree: every part with its position and kind",
       OptionKind::Format, Section::Format, ChooseFormat, TreeOutput},
      {u"--json", nullptr, kSpeaks | kInventory | kScript,
       "the parts and the tree as JSON (each part's clips with their\n"
       "words); one line per formula in a batch (JSON Lines)",
       OptionKind::Format, Section::Format, ChooseFormat, JsonOutput},
      {u"--words", nullptr, kSpeaks,
       "what the listener hears: each part's clips as the recording\n"
       "script's words, then the whole formula as one line",
       OptionKind::Format, Section::Format, ChooseFormat, WordsOutput},
      {u"--module", "PATH", kEveryCommand,
       "the module to load (default: tutorlang.dll beside speak.exe)", OptionKind::Setting,
       Section::Module, SetModule},
      {u"--inventory", nullptr, kInventory,
       "every clip name the module produces, by folder, found by\n"
       "speaking probe formulas through it",
       OptionKind::Selects, Section::Probes, nullptr},
      {u"--letters", "SET", kProbes,
       "letters probed by --inventory, --script and --check-clips, as\n"
       "characters and ranges (default a-zA-Z)",
       OptionKind::Setting, Section::Probes, SetLetters},
      {u"--magnitudes", "N", kProbes,
       "magnitude words probed: 1 thousands, 2 millions, ... (default 4)", OptionKind::Setting,
       Section::Probes, SetMagnitudes},
      {u"--script", nullptr, kScript,
       "the recording script for the inventory's clips: clip, words,\n"
       "file and note, tab-separated (or --json)",
       OptionKind::Selects, Section::Probes, nullptr},
      {u"--check-clips", "DIR", kCheckClips,
       "lists the inventory's clips that have no DIR\\<folder>\\<stem>.wav", OptionKind::Selects,
       Section::Probes, SetCheckClips},
      {u"--wav", "OUT.wav", kAudition,
       "writes the formula's clips from the bank --clips DIR, in reading\n"
       "order, into one WAV file",
       OptionKind::Selects, Section::Audition, SetWav},
      {u"--clips", "DIR", kAudition, nullptr, OptionKind::Partner, Section::Audition, SetClips},
      {u"--gap", "MS", kAudition, "the pause between parts in the WAV file (default 120)",
       OptionKind::Setting, Section::Audition, SetGap},
      {u"--missing", "silence", kAudition,
       "a clip without recording becomes 400 ms of silence, not an error", OptionKind::Setting,
       Section::Audition, SetMissing},
      {u"--", nullptr, kEveryCommand, "ends the options (for a formula that starts with --)",
       OptionKind::End, Section::None, nullptr},
      {u"--help", nullptr, kEveryCommand, nullptr, OptionKind::Help, Section::None, SetHelp},
      {u"-h", nullptr, kEveryCommand, nullptr, OptionKind::Help, Section::None, SetHelp},
  };
  return table;
}

}  // namespace speak
