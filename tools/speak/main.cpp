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
#include "clip_files.h"
#include "formula.h"
#include "host_formula.h"
#include "inventory.h"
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

const char kUsage[] =
    "usage: speak [--flat | --tree | --json | --words] [--module PATH] [--] FORMULA...\n"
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
    "  --flat           every clip name in reading order, comma-joined, one line\n"
    "  --tree           the element tree: every part with its position and kind\n"
    "  --json           the parts and the tree as JSON (each part's clips with their words)\n"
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
    "Exit status: 0 done, 1 clips without usable recording (--check-clips, --wav),\n"
    "2 bad formula or options, 3 the module cannot be loaded or lacks an export,\n"
    "4 the module broke the speech protocol or crashed.\n";

// Standard output and error take UTF-8 bytes as they are.
class Console {
 public:
  Console() : previousOutputPage_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
  ~Console() {
    if (previousOutputPage_ != 0)
      SetConsoleOutputCP(previousOutputPage_);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  static void Out(const std::string& text) { Write(STD_OUTPUT_HANDLE, text); }
  static void Error(const std::string& text) { Write(STD_ERROR_HANDLE, text); }

 private:
  static void Write(DWORD which, const std::string& text) {
    const HANDLE handle = GetStdHandle(which);
    std::size_t done = 0;
    while (done < text.size()) {
      DWORD written = 0;
      if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                     nullptr) ||
          written == 0) {
        return;
      }
      done += written;
    }
  }

  UINT previousOutputPage_;
};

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
  if (!probing && options.formulaWords.empty())
    throw UsageError{"no formula given"};
}

Options ParseOptions(const std::vector<std::u16string>& arguments) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::u16string& argument = arguments[i];
    if (!optionsEnded && argument == u"--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument.rfind(u"--", 0) == 0 || argument == u"-h")) {
      ParseOption(argument, arguments, i, options);
    } else {
      options.formulaWords.push_back(argument);
    }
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

int SpeakOneFormula(const Options& options, const LoadedModule& module) {
  const std::u16string input = JoinWords(options.formulaWords);
  const ParseResult parsed = ParseFormula(input);
  if (!parsed.ok) {
    Console::Error("speak: " + parsed.error.message + "\n" +
                   CaretLines(input, parsed.error.offset));
    return kBadInput;
  }
  const Speech speech = SpeakChecked(module.calls(), parsed.formula);
  if (options.wav)
    return WriteAudition(options, speech.reading);
  switch (options.format) {
    case Format::Words:
      Console::Out(RenderWords(speech.reading, input));
      break;
    case Format::Flat:
      Console::Out(RenderFlat(speech.reading));
      break;
    case Format::Tree:
      Console::Out(RenderTree(speech.reading, input));
      break;
    case Format::Json:
      Console::Out(RenderJson(speech.reading, input));
      break;
    case Format::Lines:
      Console::Out(RenderLines(speech.reading, input));
      break;
  }
  return kSuccess;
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
  return SpeakOneFormula(options, module);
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

int Main(const std::vector<std::u16string>& arguments) {
  try {
    return Run(ParseOptions(arguments));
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
