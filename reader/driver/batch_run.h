// Many formulas of one text (a file, standard input, a MathML document with
// several <math>) spoken one after another: each shown with its place when
// the batch is numbered, the faults of each on standard error, and a
// summary of them all at the end.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "reader/bank/bank_limits.h"
#include "reader/driver/options.h"
#include "reader/module/module_loader.h"
#include "reader/output/reading_sink.h"
#include "reader/syntax/batch.h"

namespace speak {

class BatchRun {
 public:
  // `numbered` when the run has many, so that each is shown with its place.
  BatchRun(const Options& options, const LoadedModule& module, bool mathml, bool numbered)
      : options_(options), module_(module), mathml_(mathml), numbered_(numbered) {}

  void Speak(const BatchFormula& formula);

  void ShowProgress(bool show) { showProgress_ = show; }
  // The formulas go to `sink` instead of standard output.
  void SendTo(ReadingSink* sink) { sink_ = sink; }
  void Progress(std::size_t done, std::size_t total);

  // The summary, and the run's exit status.
  int Finish();

 private:
  // How the formulas of a run went.
  struct Tally {
    std::size_t read = 0;
    std::size_t refused = 0;
    std::size_t broken = 0;   // the module broke the protocol
    std::size_t silent = 0;   // parts the module stored nothing for
    std::size_t dropped = 0;  // constructs left out by --lenient
    BankCounts bank;          // formulas that the bank says wrongly
  };

  std::string Where(const BatchFormula& formula) const {
    return numbered_ ? formula.where + ": " : std::string();
  }
  std::string Prefix(const BatchFormula& formula) const { return "speak: " + Where(formula); }
  std::string Place(const BatchFormula& formula) const {
    return numbered_ ? formula.where : std::string();
  }
  void Refused(const BatchFormula& formula);
  void Error(const std::string& text);
  void ClearProgress();

  const Options& options_;
  const LoadedModule& module_;
  bool mathml_;
  bool numbered_;
  bool showProgress_ = false;
  bool progressShown_ = false;
  ReadingSink* sink_ = nullptr;
  Tally tally_;
  // The report of an output of the whole run, shown at its end.
  std::unique_ptr<RunReport> report_ = options_.Output().NewReport();
};

// Speaks every formula of `text`, one formula per line or a MathML
// document; `fromFile` numbers even one. With a `sink`, the formulas go
// there instead of standard output.
int SpeakBatch(const Options& options, const LoadedModule& module, const std::string& text,
               bool fromFile, ReadingSink* sink = nullptr);

}  // namespace speak
