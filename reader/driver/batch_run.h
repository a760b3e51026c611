// Many formulas of one input (a file, standard input, a MathML document with
// several <math>) spoken one after another as they are read: each shown with
// its place when the batch is numbered, the faults of each on standard
// error, and a summary of them all at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "reader/bank/bank_limits.h"
#include "reader/driver/input_text.h"
#include "reader/driver/options.h"
#include "reader/module/module_loader.h"
#include "reader/output/reading_sink.h"
#include "reader/syntax/batch.h"

namespace speak {

class BatchRun {
 public:
  // `numbered` when the run has many, so that each is shown with its place.
  BatchRun(const Options& options, const LoadedModule& module, bool numbered)
      : options_(options), module_(module), numbered_(numbered) {}

  // `mathml`: the formula comes from a MathML document.
  void Speak(const BatchFormula& formula, bool mathml);

  // The formulas go to `sink` instead of standard output.
  void SendTo(ReadingSink* sink) { sink_ = sink; }
  // Each formula is read through `module` too, and both readings go to the
  // sink (ReadingSink::Compared); nullptr: one module.
  void CompareWith(const LoadedModule* module) { compared_ = module; }

  // Shown on a terminal for a long batch: the formulas so far and, when
  // the input's size is known, how far into it the reading is.
  void ShowProgress(bool show) { showProgress_ = show; }
  void Progress(std::uint64_t done, std::uint64_t size);

  // The summary, and the run's exit status; `inputFault` is the input's own
  // fault that ended the reading, or nullptr.
  int Finish(const Fault* inputFault);

  // Where the run stands, for a message that ends it: the formula being
  // spoken, or the one being read (the first, or the one after the last).
  std::string Where() const;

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
  // How the formulas went through the compared module.
  struct ComparedTally {
    std::size_t broken = 0;
    BankCounts bank;
  };

  std::string Shown(const BatchFormula& formula) const {
    return numbered_ ? formula.where + ": " : std::string();
  }
  std::string Prefix(const BatchFormula& formula) const { return "speak: " + Shown(formula); }
  std::string Place(const BatchFormula& formula) const {
    return numbered_ ? formula.where : std::string();
  }
  void Spoken(const BatchFormula& formula, bool mathml);
  void SpokenByBoth(const BatchFormula& formula);
  // Says on standard error where `speech` broke the protocol; true when it did.
  bool Broke(const BatchFormula& formula, const Speech& speech, const char* module);
  void Refused(const BatchFormula& formula, bool mathml);
  void Error(const std::string& text);
  void ClearProgress();

  const Options& options_;
  const LoadedModule& module_;
  bool numbered_;
  bool showProgress_ = false;
  bool progressShown_ = false;
  ReadingSink* sink_ = nullptr;
  const LoadedModule* compared_ = nullptr;
  ComparedTally comparedTally_;
  std::string current_;  // the formula being spoken
  std::string last_;     // the last one spoken
  Tally tally_;
  // The report of an output of the whole run, shown at its end.
  std::unique_ptr<RunReport> report_ = options_.Output().NewReport();
};

// Every formula of the input, spoken as it is read: a LaTeX-like formula
// per line, or a MathML document; each is numbered. With a `sink`, the
// formulas go there instead of standard output; with a `compared` module
// too, each is read through both modules.
int SpeakInput(const Options& options, const LoadedModule& module, InputSource& input,
               ReadingSink* sink = nullptr, const LoadedModule* compared = nullptr);

// Every formula of a text given whole (the command line's MathML), numbered
// when there are several. With a `compared` module, each formula is read
// through both (the sink's Compared).
int SpeakText(const Options& options, const LoadedModule& module, const std::string& text,
              ReadingSink* sink = nullptr, const LoadedModule* compared = nullptr);

// A formula that holds nothing, refused as empty; not one from which
// --lenient left constructs out, which may end up empty.
bool IsEmptyFormula(const BatchFormula& formula);

}  // namespace speak
