// The audition: one typed formula's clips, in the host's reading order,
// from a bank of recordings into one WAV file.
#include <cstdint>
#include <optional>

#include "host/module.h"
#include "reader/bank/audition.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/input_text.h"
#include "reader/driver/speaking.h"
#include "reader/driver/statuses.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// The spoken parts' clip names, in reading order.
std::vector<std::vector<std::u16string>> PartClips(const ReadPart& reading) {
  std::vector<std::vector<std::u16string>> parts;
  for (const ReadPart* part : SpokenParts(reading))
    parts.push_back(ClipNames(part->speech->list));
  return parts;
}

int WriteSound(const Options& options, const ReadPart& reading) {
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
  WriteResultFile(*options.wav, EncodeWav(audition.sound));
  const std::size_t frames = audition.sound.samples.size() / audition.sound.format.BlockAlign();
  Console::Out("wrote " + Utf8(*options.wav) + ": " + std::to_string(audition.clipsPlayed) +
               " clips, " + std::to_string(frames * 1000 / audition.sound.format.sampleRate) +
               " ms, " + Describe(audition.sound.format) + "\n");
  return kSuccess;
}

}  // namespace

int WriteAudition(const Options& options, const LoadedModule& module) {
  const std::u16string input = JoinWords(options.formulaWords);
  if (LooksLikeXml(Utf8(input)))
    throw UsageError{"--wav takes one formula in the LaTeX-like syntax"};
  const std::optional<Element> formula = ParseTyped(input);
  if (!formula)
    return kBadInput;
  return WriteSound(options, SpeakChecked(module, *formula).reading);
}

}  // namespace speak
