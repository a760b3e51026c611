// The review page: formulas from the command line's words, a file or
// standard input, read through the module as a batch and written into one
// HTML file, with the bank's recordings of their clips when one is given.
#include "reader/bank/audition.h"
#include "reader/bank/clip_recordings.h"
#include "reader/driver/batch_run.h"
#include "reader/driver/commands.h"
#include "reader/driver/console.h"
#include "reader/driver/input_text.h"
#include "reader/driver/speaking.h"
#include "reader/driver/statuses.h"
#include "reader/output/review_page.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// "chapter3.xml" of "books\chapter3.xml" or "books/chapter3.xml".
std::u16string FileName(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string Stem(const std::u16string& name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The page is named after the formulas' file, or after itself: a page
// written again from the same file is the same batch, and the browser finds
// its verdicts.
PageSettings SettingsOf(const Options& options) {
  const std::u16string name = FileName(options.file ? *options.file : *options.html);
  return {name, Stem(name), options.audition.gapMilliseconds};
}

int ReadFormulas(const Options& options, const LoadedModule& module, ReviewPage& page) {
  if (options.FromSource()) {
    InputSource input(options);
    return SpeakInput(options, module, input, &page);
  }
  return SpeakText(options, module, Utf8(JoinWords(options.formulaWords)), &page);
}

// The bank's recordings of the page's clips; a file that is there but is
// not WAV sound is named, and the page marks its clip missing.
BankRecordings ReadBank(const std::u16string& directory, const ReviewPage& page) {
  RecordingBank bank(directory);
  BankRecordings recordings = ReadRecordings(page.Clips(), bank);
  for (const std::string& problem : recordings.problems)
    Console::Error("speak: " + problem + ", marked missing on the page\n");
  return recordings;
}

}  // namespace

int WritePage(const Options& options, const LoadedModule& module) {
  ReviewPage page(SettingsOf(options));
  const int status = ReadFormulas(options, module, page);
  if (page.FormulaCount() == 0 && status != kSuccess)
    return status;  // the input was refused whole
  std::string summary = Counted(page.FormulaCount(), "formula") + " (" +
                        std::to_string(page.RefusedCount()) + " refused), " +
                        Counted(page.Clips().size(), "clip");
  std::string html;
  if (options.clips) {
    const BankRecordings recordings = ReadBank(*options.clips, page);
    summary += ", " + std::to_string(recordings.missing) + " missing from " + Utf8(*options.clips);
    html = page.Html(&recordings.files);
  } else {
    html = page.Html(nullptr);
  }
  WriteResultFile(*options.html, std::vector<std::uint8_t>(html.begin(), html.end()));
  Console::Out("wrote " + Utf8(*options.html) + ": " + summary + "\n");
  return status;
}

}  // namespace speak
