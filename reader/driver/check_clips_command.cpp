// The check of a bank: every clip of the inventory that has no usable
// recording in it, and the names that share one file on Windows.
#include "reader/bank/audition.h"
#include "reader/bank/clip_names.h"
#include "reader/bank/recording_bank.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/statuses.h"
#include "reader/text/text.h"

namespace speak {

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

namespace {

int Report(const std::u16string& directory, const ClipInventory& inventory) {
  std::string report;
  std::size_t total = 0;
  std::size_t lacking = 0;
  RecordingBank bank(directory);
  const std::vector<std::u16string> names = InventoryNames(inventory);
  for (const std::u16string& name : names) {
    const Recording recording = bank.Find(name);
    if (recording.status == Recording::Status::Unsafe)
      continue;  // reported once below, with the others that no bank can hold
    ++total;
    if (recording.status == Recording::Status::Missing) {
      report += "missing: " + Utf8(name) + "\n";
      ++lacking;
      continue;
    }
    // A file that is there must be a recording the audition can play.
    std::string fault;
    if (!ReadRecording(recording.path, fault)) {
      report += "unreadable: " + Utf8(name) + " (" + Utf8(recording.path) + ": " + fault + ")\n";
      ++lacking;
    } else if (recording.otherCase) {
      report += "other case: " + Utf8(name) + " is found only as " + Utf8(recording.path) + "\n";
    }
  }
  report += SharedRecordings(names);
  const std::vector<UnsafeName> unsafe = UnsafeNames(names);
  report += UnsafeNamesReport(unsafe);
  const std::string clips = unsafe.empty() ? " clips" : " clips that can be files";
  if (lacking == 0) {
    report +=
        "all " + std::to_string(total) + clips + " have a recording in " + Utf8(directory) + "\n";
  } else {
    report += std::to_string(lacking) + " of " + std::to_string(total) + clips +
              " have no usable recording in " + Utf8(directory) + "\n";
  }
  Console::Out(report);
  return lacking == 0 ? kSuccess : kClipsMissing;
}

}  // namespace

int CheckClips(const Options& options, const LoadedModule& module) {
  return Report(*options.checkClips, InventoryOf(options, module));
}

}  // namespace speak
