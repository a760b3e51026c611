// speak: reads a formula aloud through tutorlang.dll as the host does, and
// prints the clip lists in reading order.
//
// The program stands in for the host: it builds the formula's objects in the
// host's layout, loads the module by name, orders the formula, measures,
// allocates every measured slot, fills, and walks every element's parts in
// rising position. See --help and the README.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "audition.h"
#include "batch.h"
#include "clip_files.h"
#include "console.h"
#include "formula.h"
#include "host_formula.h"
#include "inventory.h"
#include "mathml.h"
#include "module_loader.h"
#include "render.h"
#include "script_listing.h"
#include "speech.h"
#include "text.h"

namespace {

using namespace speak;

// Exit statuses.
constexpr int kSuccess = 0;
constexpr int kClipsMissing = 1;       // --check-clips, --wav: some clip has no usable recording
constexpr int kBadInput = 2;           // a fault in the formula or the options
constexpr int kModuleUnavailable = 3;  // the module cannot be loaded or lacks an export
constexpr int kProtocolBroken = 4;     // the module broke the host's protocol or crashed
constexpr int kWriteFailed = 5;        // the output could not be written

const char kUsage[] =
    "usage: speak [--flat | --tree | --json | --words] [--mathml] [--lenient] [--module PATH]\n"
    "             [--] FORMULA...\n"
    "       speak [--flat | --tree | --json | --words] [--mathml] [--lenient] [--module PATH]\n"
    "             --file PATH | -\n"
    "       speak --wav OUT.wav --clips DIR [--gap MS] [--missing silence] [--] FORMULA...\n"
    "       speak --inventory [--letters SET] [--magnitudes N] [--json] [--module PATH]\n"
    "       speak --script [--letters SET] [--magnitudes N] [--json] [--module PATH]\n"
    "       speak --check-clips DIR [--letters SET] [--magnitudes N] [--module PATH]\n";

const char kHelp[] =
    "\n"
    "Speaks FORMULA through tutorlang.dll as the host does and prints the clip\n"
    "lists in reading order: one line per part, the element it belongs to first.\n"
    "Several FORMULA arguments are joined with spaces.\n"
    "\n"
    "  --file PATH      many formulas: one per line, or a MathML document with one\n"
    "                   or more <math> elements; each is shown with its number,\n"
    "                   then a summary on standard error\n"
    "  -                the same from standard input\n"
    "  --mathml         the input is presentation MathML (found by itself when it\n"
    "                   starts with <math or <?xml)\n"
    "  --lenient        MathML constructs without a host element are left out and\n"
    "                   listed on standard error, instead of refusing the formula\n"
    "  --flat           every clip name in reading order, comma-joined, one line\n"
    "  --tree           the element tree: every part with its position and kind\n"
    "  --json           the parts and the tree as JSON (each part's clips with their\n"
    "                   words); one line per formula in a batch (JSON Lines)\n"
    "  --words          what the listener hears: each part's clips as the recording\n"
    "                   script's words, then the whole formula as one line\n"
    "  --module PATH    the module to load (default: tutorlang.dll beside speak.exe)\n"
    "  --inventory      every clip name the module produces, by folder, found by\n"
    "                   speaking probe formulas through it\n"
    "  --letters SET    letters probed by --inventory, --script and --check-clips, as\n"
    "                   characters and ranges (default a-zA-Z)\n"
    "  --magnitudes N   magnitude words probed: 1 thousands, 2 millions, ... (default 4)\n"
    "  --script         the recording script for the inventory's clips: clip, words,\n"
    "                   file and note, tab-separated (or --json)\n"
    "  --check-clips DIR  lists the inventory's clips that have no DIR\\<folder>\\<stem>.wav\n"
    "  --wav OUT.wav    writes the formula's clips from the bank --clips DIR, in reading\n"
    "                   order, into one WAV file\n"
    "  --gap MS         the pause between parts in the WAV file (default 120)\n"
    "  --missing silence  a clip without recording becomes 400 ms of silence, not an error\n"
    "  --               ends the options (for a formula that starts with --)\n"
    "\n"
    "Syntax (LaTeX-like): letters, digits, the decimal comma 3,5; signs + - * : = < >\n"
    "and \\le \\ge \\ne \\cdot \\div (or the characters themselves); \\frac{a}{b},\n"
    "mixed numbers 2\\frac{3}{4}; x^2 and x^{10}; \\sqrt{x} and \\sqrt[3]{x};\n"
    "\\left( ... \\right) for a bracket element, while ( and ) are sign glyphs;\n"
    "f(x), f'(x), f''(x) for a letter written directly before ( ; \\list{1,5,7} for\n"
    "a list of whole numbers; {...} groups; spaces are ignored.\n"
    "\n"
    "MathML: math mrow mstyle mpadded semantics mi mn mo mtext mspace mfrac msqrt\n"
    "mroot msup mfenced; a letter, U+2061 and (argument) make a function. Other\n"
    "elements (msub, munder, mtable, ...) are refused by name and place.\n"
    "\n"
    "Exit status: 0 done, 1 clips without usable recording (--check-clips, --wav),\n"
    "2 bad formula (in a batch: any) or options, 3 the module cannot be loaded or\n"
    "lacks an export, 4 the module broke the speech protocol or crashed, 5 the\n"
    "output could not be written.\n";

// A fault in the options: exit status 2 with the usage.
struct UsageError {
  std::string message;
};

// A fault in what the options name (exit status 2, without the usage).
struct InputError {
  std::string message;
};

// The module left the protocol: exit status 4.
struct ProtocolError {
  std::vector<std::string> problems;
};

enum class Format { Lines, Flat, Tree, Json, Words };

struct Options {
  Format format = Format::Lines;
  bool formatGiven = false;
  bool help = false;
  bool inventory = false;
  bool script = false;
  std::optional<std::u16string> checkClips;
  std::optional<std::u16string> wav;
  std::optional<std::u16string> clips;
  AuditionSettings audition;
  bool auditionOptionGiven = false;
  std::optional<std::wstring> module;
  InventoryOptions probes;
  bool probeOptionGiven = false;
  std::vector<std::u16string> formulaWords;
  // Where the formulas come from when not from the words.
  std::optional<std::u16string> file;
  bool standardInput = false;
  bool mathml = false;
  bool lenient = false;
};

void SetFormat(Options& options, Format format) {
  // JSON carries each clip's words, so --words adds nothing to it.
  if (options.formatGiven && format == Format::Words && options.format == Format::Json)
    return;
  if (format == Format::Json && options.format == Format::Words)
    options.format = Format::Json;
  if (options.formatGiven && options.format != format) {
    throw UsageError{"choose one of --flat, --tree, --json and --words"};
  }
  options.format = format;
  options.formatGiven = true;
}

std::uint32_t ParseGap(const std::u16string& text) {
  constexpr std::uint32_t kMaxGap = 10000;
  const UsageError fault{"--gap takes a whole number of milliseconds from 0 to " +
                         std::to_string(kMaxGap)};
  if (text.empty())
    throw fault;
  std::uint32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9')
      throw fault;
    value = value * 10 + static_cast<std::uint32_t>(c - u'0');
    if (value > kMaxGap)
      throw fault;
  }
  return value;
}

int ParseMagnitudes(const std::u16string& text) {
  const UsageError fault{"--magnitudes takes a whole number from 0 to " +
                         std::to_string(kMaxMagnitudes)};
  if (text.empty())
    throw fault;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9')
      throw fault;
    value = value * 10 + (c - u'0');
    if (value > kMaxMagnitudes)
      throw fault;
  }
  return value;
}

// "--name VALUE" or "--name=VALUE".
std::optional<std::u16string> OptionValue(const std::u16string& argument, const char16_t* name,
                                          const std::vector<std::u16string>& arguments,
                                          std::size_t& i) {
  const std::u16string option(name);
  if (argument == option) {
    if (i + 1 >= arguments.size())
      throw UsageError{Utf8(option) + " needs a value"};
    return arguments[++i];
  }
  if (argument.compare(0, option.size() + 1, option + u"=") == 0) {
    return argument.substr(option.size() + 1);
  }
  return std::nullopt;
}

void ParseOption(const std::u16string& argument, const std::vector<std::u16string>& arguments,
                 std::size_t& i, Options& options) {
  if (argument == u"--help" || argument == u"-h") {
    options.help = true;
  } else if (argument == u"--flat") {
    SetFormat(options, Format::Flat);
  } else if (argument == u"--tree") {
    SetFormat(options, Format::Tree);
  } else if (argument == u"--json") {
    SetFormat(options, Format::Json);
  } else if (argument == u"--words") {
    SetFormat(options, Format::Words);
  } else if (argument == u"--inventory") {
    options.inventory = true;
  } else if (argument == u"--mathml") {
    options.mathml = true;
  } else if (argument == u"--lenient") {
    options.lenient = true;
  } else if (auto file = OptionValue(argument, u"--file", arguments, i)) {
    options.file = *file;
  } else if (argument == u"--script") {
    options.script = true;
  } else if (auto module = OptionValue(argument, u"--module", arguments, i)) {
    options.module = ToWide(*module);
  } else if (auto directory = OptionValue(argument, u"--check-clips", arguments, i)) {
    options.checkClips = *directory;
  } else if (auto out = OptionValue(argument, u"--wav", arguments, i)) {
    options.wav = *out;
  } else if (auto bank = OptionValue(argument, u"--clips", arguments, i)) {
    options.clips = *bank;
  } else if (auto gap = OptionValue(argument, u"--gap", arguments, i)) {
    options.audition.gapMilliseconds = ParseGap(*gap);
    options.auditionOptionGiven = true;
  } else if (auto missing = OptionValue(argument, u"--missing", arguments, i)) {
    if (*missing != u"silence" && *missing != u"error")
      throw UsageError{"--missing takes silence or error"};
    options.audition.silenceForMissing = *missing == u"silence";
    options.auditionOptionGiven = true;
  } else if (auto letters = OptionValue(argument, u"--letters", arguments, i)) {
    std::string error;
    if (!ParseLetterSet(*letters, options.probes.letters, error)) {
      throw UsageError{"--letters: " + error};
    }
    options.probeOptionGiven = true;
  } else if (auto magnitudes = OptionValue(argument, u"--magnitudes", arguments, i)) {
    options.probes.magnitudes = ParseMagnitudes(*magnitudes);
    options.probeOptionGiven = true;
  } else {
    throw UsageError{"unknown option " + Utf8(argument)};
  }
}

void CheckAudition(const Options& options) {
  if (options.wav.has_value() != options.clips.has_value())
    throw UsageError{"--wav and --clips go together"};
  if (options.auditionOptionGiven && !options.wav)
    throw UsageError{"--gap and --missing go with --wav"};
  if (options.wav && options.formatGiven)
    throw UsageError{"--wav writes a sound file and prints no listing"};
}

void CheckCombination(const Options& options) {
  if (options.help)
    return;
  const bool probing = options.inventory || options.script || options.checkClips;
  if (int(options.inventory) + int(options.script) + int(options.checkClips.has_value()) +
          int(options.wav.has_value()) >
      1) {
    throw UsageError{"choose one of --inventory, --script, --check-clips and --wav"};
  }
  if (probing && !options.formulaWords.empty()) {
    throw UsageError{"--inventory, --script and --check-clips take no formula"};
  }
  if (options.probeOptionGiven && !probing) {
    throw UsageError{"--letters and --magnitudes go with --inventory, --script or --check-clips"};
  }
  if (options.checkClips && options.formatGiven) {
    throw UsageError{"--check-clips prints a plain list"};
  }
  if ((options.inventory || options.script) && options.formatGiven &&
      options.format != Format::Json) {
    throw UsageError{"--inventory and --script print a plain list or, with --json, JSON"};
  }
  CheckAudition(options);
  const bool batch = options.file || options.standardInput;
  if (options.file && options.standardInput)
    throw UsageError{"choose one of --file and -"};
  if (batch && (probing || options.wav || !options.formulaWords.empty())) {
    throw UsageError{
        "--file and - take no formula, and no --inventory, --script, --check-clips "
        "or --wav"};
  }
  if ((probing || options.wav) && (options.mathml || options.lenient)) {
    throw UsageError{"--mathml and --lenient go with formulas to list"};
  }
  if (!probing && !batch && options.formulaWords.empty())
    throw UsageError{"no formula given"};
}

Options ParseOptions(const std::vector<std::u16string>& arguments) {
  Options options;
  bool optionsEnded = false;
  bool dashBeforeEnd = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::u16string& argument = arguments[i];
    if (!optionsEnded && argument == u"--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument.rfind(u"--", 0) == 0 || argument == u"-h")) {
      ParseOption(argument, arguments, i, options);
    } else {
      dashBeforeEnd = dashBeforeEnd || (!optionsEnded && argument == u"-");
      options.formulaWords.push_back(argument);
    }
  }
  // A lone "-" is standard input; in "x - y" it is a minus sign.
  if (dashBeforeEnd && options.formulaWords.size() == 1) {
    options.standardInput = true;
    options.formulaWords.clear();
  }
  CheckCombination(options);
  return options;
}

std::u16string JoinWords(const std::vector<std::u16string>& words) {
  std::u16string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0)
      joined += u' ';
    joined += words[i];
  }
  return joined;
}

Speech SpeakChecked(const ModuleCalls& module, const Element& formula) {
  Speech speech = SpeakFormula(module, formula);
  if (!speech.problems.empty())
    throw ProtocolError{speech.problems};
  return speech;
}

// The spoken parts' clip names, in reading order.
std::vector<std::vector<std::u16string>> PartClips(const ReadPart& reading) {
  std::vector<std::vector<std::u16string>> parts;
  for (const ReadPart* part : SpokenParts(reading))
    parts.push_back(ClipNames(part->speech->list));
  return parts;
}

int WriteAudition(const Options& options, const ReadPart& reading) {
  RecordingBank bank(*options.clips);
  Audition audition;
  try {
    audition = MakeAudition(PartClips(reading), bank, options.audition);
  } catch (const AuditionError& error) {
    std::string message = "speak: no audition from " + Utf8(*options.clips) + ":\n";
    for (const std::string& problem : error.problems)
      message += "  " + problem + "\n";
    Console::Error(message);
    return kClipsMissing;
  }
  for (const std::string& warning : audition.warnings)
    Console::Error("speak: " + warning + "\n");
  if (!WriteWholeFile(*options.wav, EncodeWav(audition.sound)))
    throw InputError{"cannot write " + Utf8(*options.wav)};
  const std::size_t frames = audition.sound.samples.size() / audition.sound.format.BlockAlign();
  Console::Out("wrote " + Utf8(*options.wav) + ": " + std::to_string(audition.clipsPlayed) +
               " clips, " + std::to_string(frames * 1000 / audition.sound.format.sampleRate) +
               " ms, " + Describe(audition.sound.format) + "\n");
  return kSuccess;
}

std::string Rendered(Format format, const ReadPart& reading, std::u16string_view input) {
  switch (format) {
    case Format::Words:
      return RenderWords(reading, input);
    case Format::Flat:
      return RenderFlat(reading);
    case Format::Tree:
      return RenderTree(reading, input);
    case Format::Json:
      return RenderJson(reading, input);
    case Format::Lines:
      break;
  }
  return RenderLines(reading, input);
}

int SpeakOneFormula(const Options& options, const LoadedModule& module,
                    const std::u16string& input) {
  const ParseResult parsed = ParseFormula(input);
  if (!parsed.ok) {
    Console::Error("speak: " + parsed.error.message + "\n" +
                   CaretLines(input, parsed.error.offset));
    return kBadInput;
  }
  const Speech speech = SpeakChecked(module.calls(), parsed.formula);
  if (options.wav)
    return WriteAudition(options, speech.reading);
  Console::Out(Rendered(options.format, speech.reading, input));
  return kSuccess;
}

// How the formulas of a run went.
struct Tally {
  std::size_t read = 0;
  std::size_t refused = 0;
  std::size_t broken = 0;   // the module broke the protocol
  std::size_t silent = 0;   // parts the module stored nothing for
  std::size_t dropped = 0;  // constructs left out by --lenient
};

std::size_t SilentParts(const ReadPart& part) {
  std::size_t silent = part.speech && !part.speech->spoken ? 1 : 0;
  for (const ReadPart& inner : part.parts)
    silent += SilentParts(inner);
  return silent;
}

// "1 formula", "2 formulas".
std::string Counted(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string Indented(const std::string& text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
    out += (stop - start > 1 ? "  " : "") + text.substr(start, stop - start);
    start = stop;
  }
  return out;
}

// The fields that open a formula's JSON line: where it stands.
std::string JsonPlaceFields(const BatchFormula& formula, bool mathml) {
  if (!mathml)
    return "\"line\":" + std::to_string(formula.number) + ",";
  return "\"math\":" + std::to_string(formula.number) +
         ",\"where\":" + JsonString(Utf16(formula.where)) + ",";
}

// One formula of a batch; `numbered` when the run has many, so that each is
// shown with its place.
class BatchRun {
 public:
  BatchRun(const Options& options, const LoadedModule& module, bool mathml, bool numbered)
      : options_(options), module_(module), mathml_(mathml), numbered_(numbered) {}

  void Speak(const BatchFormula& formula) {
    ++tally_.read;
    for (const DroppedConstruct& dropped : formula.dropped) {
      Error(Prefix(formula) + "left out " + dropped.name + " (" + PlaceText(dropped.place) + ")\n");
      ++tally_.dropped;
    }
    if (!formula.ok) {
      Refused(formula);
      return;
    }
    const Speech speech = SpeakFormula(module_.calls(), formula.formula);
    if (!speech.problems.empty()) {
      std::string message = "speak: " + Where(formula) + "the module broke the speech protocol:\n";
      for (const std::string& problem : speech.problems)
        message += "  " + problem + "\n";
      Error(message);
      ++tally_.broken;
      return;
    }
    tally_.silent += SilentParts(speech.reading);
    Console::Out(Output(formula, speech.reading));
  }

  void Progress(std::size_t done, std::size_t total) {
    if (!showProgress_)
      return;
    Console::Error("\rspeak: " + std::to_string(done) + " of " + std::to_string(total));
    progressShown_ = true;
  }

  void ShowProgress(bool show) { showProgress_ = show; }

  int Finish() {
    ClearProgress();
    if (numbered_) {
      std::string summary = "speak: " + Counted(tally_.read, "formula") + " read, " +
                            std::to_string(tally_.refused) + " refused, " +
                            Counted(tally_.silent, "part") + " silent";
      if (options_.lenient)
        summary += ", " + Counted(tally_.dropped, "construct") + " left out";
      if (tally_.broken > 0)
        summary += ", " + std::to_string(tally_.broken) + " broke the speech protocol";
      Console::Error(summary + "\n");
    }
    if (tally_.broken > 0)
      return kProtocolBroken;
    return tally_.refused > 0 ? kBadInput : kSuccess;
  }

 private:
  std::string Where(const BatchFormula& formula) const {
    return numbered_ ? formula.where + ": " : std::string();
  }
  std::string Prefix(const BatchFormula& formula) const { return "speak: " + Where(formula); }

  void Refused(const BatchFormula& formula) {
    ++tally_.refused;
    const std::string where =
        numbered_ || !formula.errorInText ? formula.errorWhere + ": " : std::string();
    std::string message = "speak: " + where + formula.error + "\n";
    if (formula.errorInText)
      message += CaretLines(formula.text, formula.errorOffset);
    Error(message);
    if (numbered_ && options_.format == Format::Json) {
      Console::Out("{" + JsonPlaceFields(formula, mathml_) +
                   "\"formula\":" + JsonString(formula.text) +
                   ",\"error\":" + JsonString(Utf16(formula.error)) + "}\n");
    }
  }

  std::string Output(const BatchFormula& formula, const ReadPart& reading) const {
    if (!numbered_)
      return Rendered(options_.format, reading, formula.text);
    switch (options_.format) {
      case Format::Flat:
        return formula.where + ": " + RenderFlat(reading);
      case Format::Json:
        return RenderJsonLine(reading, formula.text, JsonPlaceFields(formula, mathml_));
      default:
        return formula.where + ": " + Utf8(formula.text) + "\n" +
               Indented(Rendered(options_.format, reading, formula.text));
    }
  }

  void Error(const std::string& text) {
    ClearProgress();
    Console::Error(text);
  }

  void ClearProgress() {
    if (progressShown_)
      Console::Error("\r\x1b[K");
    progressShown_ = false;
  }

  const Options& options_;
  const LoadedModule& module_;
  bool mathml_;
  bool numbered_;
  bool showProgress_ = false;
  bool progressShown_ = false;
  Tally tally_;
};

int SpeakBatch(const Options& options, const LoadedModule& module, const std::string& text,
               bool fromFile) {
  MathmlOptions mathml;
  mathml.lenient = options.lenient;
  const Batch batch =
      ReadBatch(text, options.mathml ? InputSyntax::Mathml : InputSyntax::Detect, mathml);
  if (!batch.ok) {
    Console::Error("speak: " + batch.error + "\n");
    return kBadInput;
  }
  const bool numbered = fromFile || batch.formulas.size() > 1;
  BatchRun run(options, module, batch.mathml, numbered);
  // Progress only for people watching a long batch.
  constexpr std::size_t kProgressStep = 100;
  run.ShowProgress(batch.formulas.size() >= kProgressStep && Console::ErrorIsTerminal());
  for (std::size_t i = 0; i < batch.formulas.size(); ++i) {
    if (i % kProgressStep == 0)
      run.Progress(i, batch.formulas.size());
    run.Speak(batch.formulas[i]);
  }
  return run.Finish();
}

std::string ReadAll(HANDLE handle, const std::string& what) {
  std::string text;
  char chunk[1 << 16];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(handle, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        break;
      throw InputError{"cannot read " + what + " (" + host::SystemMessage(error) + ")"};
    }
    if (got == 0)
      break;
    text.append(chunk, got);
  }
  return text;
}

std::string ReadInput(const Options& options) {
  if (options.standardInput)
    return ReadAll(GetStdHandle(STD_INPUT_HANDLE), "standard input");
  const HANDLE file = CreateFileW(ToWide(*options.file).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw InputError{"cannot open " + Utf8(*options.file) + " (" +
                     host::SystemMessage(GetLastError(), ToWide(*options.file)) + ")"};
  }
  try {
    std::string text = ReadAll(file, Utf8(*options.file));
    CloseHandle(file);
    return text;
  } catch (...) {
    CloseHandle(file);
    throw;
  }
}

int SpeakFormulas(const Options& options, const LoadedModule& module) {
  if (options.file || options.standardInput)
    return SpeakBatch(options, module, ReadInput(options), true);
  const std::u16string input = JoinWords(options.formulaWords);
  const std::string text = Utf8(input);
  if (options.mathml || LooksLikeMathml(text)) {
    if (options.wav)
      throw UsageError{"--wav takes one formula in the LaTeX-like syntax"};
    return SpeakBatch(options, module, text, false);
  }
  return SpeakOneFormula(options, module, input);
}

ClipInventory Inventory(const Options& options, const LoadedModule& module) {
  return CollectInventory(options.probes, [&module](const Element& probe) {
    const Speech speech = SpeakChecked(module.calls(), probe);
    std::vector<std::u16string> lists;
    for (const ReadPart* part : SpokenParts(speech.reading))
      lists.push_back(part->speech->list);
    return lists;
  });
}

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::u16string> InventoryNames(const ClipInventory& inventory) {
  std::vector<std::u16string> names;
  for (const auto& entry : inventory)
    names.insert(names.end(), entry.second.begin(), entry.second.end());
  return names;
}

// Names that differ only by case are one file on Windows (and under wine):
// one recording serves them all, whatever the bank holds.
std::string SharedRecordings(const std::vector<std::u16string>& names) {
  const std::vector<std::vector<std::u16string>> groups = CaseGroups(names);
  if (groups.empty())
    return {};
  std::string report = std::to_string(groups.size()) +
                       " groups of names differ only by case and share one recording on "
                       "Windows:\n";
  for (const std::vector<std::u16string>& group : groups) {
    report += "  one recording:";
    for (const std::u16string& name : group)
      report += " " + Utf8(name);
    report += "\n";
  }
  return report;
}

int CheckClips(const std::u16string& directory, const ClipInventory& inventory) {
  std::string report;
  std::size_t total = 0;
  std::size_t lacking = 0;
  RecordingBank bank(directory);
  const std::vector<std::u16string> names = InventoryNames(inventory);
  for (const std::u16string& name : names) {
    ++total;
    const Recording recording = bank.Find(name);
    if (recording.status == Recording::Status::Unsafe) {
      report += "unsafe name: " + Utf8(name) + " (" + recording.refusal + ")\n";
      ++lacking;
    } else if (recording.status == Recording::Status::Missing) {
      report += "missing: " + Utf8(name) + "\n";
      ++lacking;
    } else if (recording.otherCase) {
      report += "other case: " + Utf8(name) + " is found only as " + Utf8(recording.path) + "\n";
    }
  }
  report += SharedRecordings(names);
  if (lacking == 0) {
    report +=
        "all " + std::to_string(total) + " clips have a recording in " + Utf8(directory) + "\n";
  } else {
    report += std::to_string(lacking) + " of " + std::to_string(total) +
              " clips have no recording in " + Utf8(directory) + "\n";
  }
  Console::Out(report);
  return lacking == 0 ? kSuccess : kClipsMissing;
}

int Run(const Options& options) {
  if (options.help) {
    Console::Out(std::string(kUsage) + kHelp);
    return kSuccess;
  }
  for (const std::optional<std::u16string>& folder : {options.checkClips, options.clips}) {
    if (folder && !IsFolder(*folder))
      throw InputError{"no folder " + Utf8(*folder)};
  }
  const LoadedModule module(options.module.value_or(DefaultModulePath()));
  if (options.inventory) {
    const ClipInventory inventory = Inventory(options, module);
    Console::Out(options.format == Format::Json ? RenderInventoryJson(inventory)
                                                : RenderInventory(inventory));
    return kSuccess;
  }
  if (options.script) {
    const std::vector<ScriptEntry> script =
        ScriptFor(Inventory(options, module), RecordingScript::Spanish());
    Console::Out(options.format == Format::Json ? RenderScriptJson(script) : RenderScript(script));
    return kSuccess;
  }
  if (options.checkClips)
    return CheckClips(*options.checkClips, Inventory(options, module));
  return SpeakFormulas(options, module);
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX",
                static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
  Console::Error(std::string("speak: the program crashed (exception ") + code +
                 "), most likely inside the module\n");
  ExitProcess(kProtocolBroken);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Output that could not be written is reported (standard error may still
// be open when standard output is a full disk or a closed pipe).
bool OutputWritten() {
  const DWORD failure = Console::OutputFailure();
  if (failure == 0)
    return true;
  // A reader that went away (| head) has seen what it wanted.
  if (failure == ERROR_BROKEN_PIPE || failure == ERROR_NO_DATA ||
      failure == ERROR_PIPE_NOT_CONNECTED)
    return false;
  Console::Error("speak: cannot write the output (" + host::SystemMessage(failure) + ")\n");
  return false;
}

int Main(const std::vector<std::u16string>& arguments) {
  try {
    const int status = Run(ParseOptions(arguments));
    return OutputWritten() ? status : kWriteFailed;
  } catch (const UsageError& error) {
    Console::Error("speak: " + error.message + "\n" + kUsage + "Try speak --help.\n");
    return kBadInput;
  } catch (const InputError& error) {
    Console::Error("speak: " + error.message + "\n");
    return kBadInput;
  } catch (const host::ModuleError& error) {
    Console::Error(std::string("speak: ") + error.what() + "\n");
    return kModuleUnavailable;
  } catch (const ProtocolError& error) {
    std::string message = "speak: the module broke the speech protocol:\n";
    for (const std::string& problem : error.problems)
      message += "  " + problem + "\n";
    Console::Error(message);
    return kProtocolBroken;
  } catch (const std::exception& error) {
    Console::Error(std::string("speak: ") + error.what() + "\n");
    return kProtocolBroken;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  const Console console;
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(FromWide(argv[i]));
  return Main(arguments);
}
