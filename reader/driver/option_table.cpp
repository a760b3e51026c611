// Every option of the command line: its name, its value, the commands it
// goes with, its help, and what it sets. The parser, the checks and the
// usage text are all made from this one table (options.cpp, usage.cpp).
#include <cstdint>
#include <optional>
#include <string>

#include "common/characters.h"
#include "reader/driver/options.h"
#include "reader/driver/statuses.h"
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
void SetVersion(Options& options, const OptionRow&, const std::u16string&) {
  options.version = true;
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
void SetDecimal(Options& options, const OptionRow& row, const std::u16string& value) {
  if (value != u"point" && value != u"comma")
    throw UsageError{Utf8(row.name) + " takes point or comma"};
  options.decimal = value == u"point" ? DecimalMark::Point : DecimalMark::Comma;
}
void SetModule(Options& options, const OptionRow& row, const std::u16string& value) {
  options.module = PathValue(row, value);
}
void SetCompare(Options& options, const OptionRow& row, const std::u16string& value) {
  options.compare = PathValue(row, value);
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
void SetCheckBank(Options& options, const OptionRow& row, const std::u16string& value) {
  options.checkBank = PathValue(row, value);
}
void SetHtml(Options& options, const OptionRow& row, const std::u16string& value) {
  options.html = PathValue(row, value);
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
constexpr Commands kCheckBank = CommandBit(Command::CheckBank);
constexpr Commands kAudition = CommandBit(Command::Audition);
constexpr Commands kPage = CommandBit(Command::Page);

}  // namespace

const std::vector<OptionRow>& OptionTable() {
  static const std::vector<OptionRow> table = {
      {u"--file", "PATH", kReadsFormulas,
       "many formulas: one per line, or a MathML document with one\n"
       "or more <math> elements; each is shown with its number,\n"
       "then a summary on standard error",
       OptionKind::Source, Section::Input, SetFile},
      {u"-", nullptr, kReadsFormulas, "the same from standard input", OptionKind::Source,
       Section::Input, SetStandardInput},
      {u"--mathml", nullptr, kReadsFormulas,
       "the input is presentation MathML (found by itself when it\n"
       "starts with <, as markup does)",
       OptionKind::Setting, Section::Input, SetMathml},
      {u"--lenient", nullptr, kReadsFormulas,
       "MathML constructs without a host element, and characters\n"
       "without words in either syntax, are left out and listed on\n"
       "standard error, instead of refusing the formula",
       OptionKind::Setting, Section::Input, SetLenient},
      {u"--decimal", "MARK", kReadsFormulas,
       "the decimal mark of MathML numbers that could also group\n"
       "digits, such as 1,378: point (1378) or comma (a decimal);\n"
       "else guessed from the document, each guess on standard error",
       OptionKind::Setting, Section::Input, SetDecimal},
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
       "script's words, then the whole formula as one line; a part\n"
       "that one recording per clip says wrongly is marked \"! ...\"",
       OptionKind::Format, Section::Format, ChooseFormat, WordsOutput},
      {u"--bank-limits", nullptr, kSpeaks,
       "how many formulas one recording per clip says with a\n"
       "different value and how many unnaturally, by cause",
       OptionKind::Format, Section::Format, ChooseFormat, BankLimitsOutput},
      {u"--module", "PATH", kEveryCommand,
       "the module to load (default: tutorlang.dll beside speak.exe)", OptionKind::Setting,
       Section::Module, SetModule},
      {u"--compare", "PATH", kPage,
       "the review page reads every formula through the module PATH\n"
       "too and shows both readings side by side, a verdict for each",
       OptionKind::Setting, Section::Module, SetCompare},
      {u"--inventory", nullptr, kInventory,
       "every clip name the module produces, by folder, found by\n"
       "speaking probe formulas through it",
       OptionKind::Selects, Section::Probes, nullptr},
      {u"--letters", "SET", kProbes,
       "letters probed by --inventory, --script and the checks of a bank,\n"
       "as characters and ranges (default a-zA-Z)",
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
      {u"--check-bank", "DIR", kCheckBank,
       "checks every recording of those clips in DIR: a readable WAV in\n"
       "the bank's format, not empty, not too long, not clipped, little\n"
       "silence at its ends, loudness near the bank's median (the bounds\n"
       "and why: docs/speak.md)",
       OptionKind::Selects, Section::Probes, SetCheckBank},
      {u"--wav", "OUT.wav", kAudition,
       "writes the formula's clips from the bank --clips DIR, in reading\n"
       "order, into one WAV file",
       OptionKind::Selects, Section::Audition, SetWav},
      {u"--html", "OUT.html", kPage,
       "writes a review page of the formulas: each drawn, its words and\n"
       "parts, verdicts to give; with --clips DIR, a play button",
       OptionKind::Selects, Section::Audition, SetHtml},
      {u"--clips", "DIR", kAudition | kPage, nullptr, OptionKind::Partner, Section::Audition,
       SetClips},
      {u"--gap", "MS", kAudition | kPage,
       "the pause between parts in the WAV file or on the page\n"
       "(default 120)",
       OptionKind::Setting, Section::Audition, SetGap},
      {u"--missing", "silence", kAudition,
       "a clip without recording becomes 400 ms of silence, not an error", OptionKind::Setting,
       Section::Audition, SetMissing},
      {u"--", nullptr, kEveryCommand, "ends the options (for a formula that starts with --)",
       OptionKind::End, Section::None, nullptr},
      {u"--help", nullptr, kEveryCommand, nullptr, OptionKind::Help, Section::None, SetHelp},
      {u"-h", nullptr, kEveryCommand, nullptr, OptionKind::Help, Section::None, SetHelp},
      {u"--version", nullptr, kEveryCommand, "the program's version, then nothing else",
       OptionKind::Help, Section::None, SetVersion},
  };
  return table;
}

}  // namespace speak
