// The check of a bank's recordings: a table of every fault found, the worst
// first, the case report of --check-clips, and what the bank measures.
#include <algorithm>
#include <cstdio>

#include "reader/bank/bank_check.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/statuses.h"
#include "reader/text/text.h"

namespace speak {

namespace {

using Row = std::vector<std::string>;

// Rows in columns of their widest cell, two spaces apart; the last column
// is not padded.
std::string Table(const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(Utf16(row[i])));
  }
  std::string out;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size())
        line += std::string(widths[i] - DisplayWidth(Utf16(row[i])) + 2, ' ');
    }
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

std::string Fixed(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// What the bank's recordings measure, on one line.
std::string Figures(const BankFigures& figures) {
  if (!figures.format)
    return "no recording could be read";
  std::string text = Describe(*figures.format) + "; " + Fixed(figures.shortestSeconds, 2) + " to " +
                     Fixed(figures.longestSeconds, 2) + " s; peak at most " +
                     Fixed(figures.highestPeakDbfs, 1) + " dBFS";
  if (figures.medianLoudness) {
    text += "; loudness " + Fixed(*figures.lowestLoudness, 1) + " to " +
            Fixed(*figures.highestLoudness, 1) + " LUFS, median " +
            Fixed(*figures.medianLoudness, 1) + " LUFS";
  }
  return text;
}

std::string Report(const std::u16string& directory, const BankCheck& check,
                   const std::vector<std::u16string>& names) {
  std::string report;
  if (!check.offences.empty()) {
    std::vector<Row> rows{{"fault", "clip", "file", "measured", "bound"}};
    for (const Offence& offence : check.offences) {
      rows.push_back({FaultName(offence.fault), Utf8(offence.clip), Utf8(offence.file),
                      offence.measured, offence.bound});
    }
    report += Table(rows);
  }
  for (const std::string& note : check.notes)
    report += note + "\n";
  report += SharedRecordings(names);
  report += UnsafeNamesReport(check.unsafe);
  std::vector<std::u16string> offenders;
  for (const Offence& offence : check.offences) {
    if (std::find(offenders.begin(), offenders.end(), offence.clip) == offenders.end())
      offenders.push_back(offence.clip);
  }
  const std::string clips = std::to_string(check.figures.clips) +
                            (check.unsafe.empty() ? " clips in " : " clips that can be files in ") +
                            Utf8(directory);
  report += check.offences.empty() ? "the recordings of all " + clips + " pass"
                                   : Counted(check.offences.size(), "fault") + " in " +
                                         std::to_string(offenders.size()) + " of " + clips;
  return report + "\nthe bank: " + Figures(check.figures) + "\n";
}

}  // namespace

int CheckBank(const Options& options, const LoadedModule& module) {
  const std::vector<std::u16string> names = InventoryNames(InventoryOf(options, module));
  RecordingBank bank(*options.checkBank);
  const BankCheck check = CheckRecordings(names, bank);
  Console::Out(Report(*options.checkBank, check, names));
  return check.offences.empty() ? kSuccess : kClipsMissing;
}

}  // namespace speak
