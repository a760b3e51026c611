#include "reader/driver/batch_run.h"

#include <new>

#include "reader/driver/console.h"
#include "reader/driver/speaking.h"
#include "reader/driver/statuses.h"
#include "reader/module/speech.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// Progress only for people watching a long batch: from this many formulas
// on, shown after every this many.
constexpr std::size_t kProgressStep = 100;

MathmlOptions MathmlOptionsOf(const Options& options) {
  MathmlOptions mathml;
  mathml.lenient = options.lenient;
  return mathml;
}

InputSyntax SyntaxOf(const Options& options) {
  return options.mathml ? InputSyntax::Mathml : InputSyntax::Detect;
}

// The formula refused as empty, shown where it starts.
BatchFormula AsEmpty(const BatchFormula& formula, const char* fault) {
  BatchFormula empty;
  empty.number = formula.number;
  empty.where = formula.where;
  empty.place = formula.place;
  empty.text = formula.text;
  empty.error = fault;
  empty.errorWhere = formula.where;
  empty.errorPlace = formula.place;
  return empty;
}

}  // namespace

const char* EmptyFormulaFault(const BatchFormula& formula) {
  return formula.ok && formula.formula.items.empty() && formula.dropped.empty() ? kEmptyFormula
                                                                                : nullptr;
}

void BatchRun::Speak(const BatchFormula& formula, bool mathml) {
  current_ = formula.where;
  ++tally_.read;
  for (const DroppedConstruct& dropped : formula.dropped) {
    Error(Prefix(formula) + "left out " + dropped.name + " (" + PlaceText(dropped.place) + ")\n");
    ++tally_.dropped;
  }
  if (!formula.ok) {
    Refused(formula, mathml);
  } else if (const char* fault = EmptyFormulaFault(formula)) {
    Refused(AsEmpty(formula, fault), mathml);
  } else {
    const Speech speech = SpeakFormula(module_.calls(), formula.formula);
    if (!speech.problems.empty()) {
      std::string message = Prefix(formula) + "the module broke the speech protocol:\n";
      for (const std::string& problem : speech.problems)
        message += "  " + problem + "\n";
      Error(message);
      ++tally_.broken;
    } else {
      tally_.silent += SilentParts(speech.reading);
      const Renderer& output = options_.Output();
      Console::Out(numbered_ ? output.InBatch({formula, mathml}, speech.reading)
                             : output.Formula(speech.reading, formula.text));
    }
  }
  last_ = current_;
  current_.clear();
}

void BatchRun::Progress(std::uint64_t done, std::uint64_t size) {
  if (!showProgress_ || tally_.read < kProgressStep || tally_.read % kProgressStep != 0)
    return;
  std::string progress = "\rspeak: " + Counted(tally_.read, "formula") + " read";
  if (size > 0)
    progress += " (" + std::to_string(done * 100 / size) + "% of the input)";
  Console::Error(progress);
  progressShown_ = true;
}

int BatchRun::Finish(const std::string& inputFault) {
  ClearProgress();
  if (!inputFault.empty())
    Console::Error("speak: " + inputFault + "\n");
  if (numbered_ && (inputFault.empty() || tally_.read > 0)) {
    std::string summary = "speak: " + Counted(tally_.read, "formula") + " read, " +
                          std::to_string(tally_.refused) + " refused, " +
                          Counted(tally_.silent, "part") + " silent";
    if (options_.lenient)
      summary += ", " + Counted(tally_.dropped, "construct") + " left out";
    if (tally_.broken > 0)
      summary += ", " + std::to_string(tally_.broken) + " broke the speech protocol";
    if (!inputFault.empty())
      summary += "; the input was read no further";
    Console::Error(summary + "\n");
  }
  if (tally_.broken > 0)
    return kProtocolBroken;
  return tally_.refused > 0 || !inputFault.empty() ? kBadInput : kSuccess;
}

std::string BatchRun::Where() const {
  if (!current_.empty())
    return current_;
  return last_.empty() ? "the first formula" : "the formula after " + last_;
}

void BatchRun::Refused(const BatchFormula& formula, bool mathml) {
  ++tally_.refused;
  const std::string where =
      numbered_ || !formula.errorInText ? formula.errorWhere + ": " : std::string();
  std::string message = "speak: " + where + formula.error + "\n";
  if (formula.errorInText)
    message += CaretLines(formula.text, formula.errorOffset);
  Error(message);
  if (numbered_) {
    const std::string shown = options_.Output().RefusedInBatch({formula, mathml});
    if (!shown.empty())
      Console::Out(shown);
  }
}

void BatchRun::Error(const std::string& text) {
  ClearProgress();
  Console::Error(text);
}

void BatchRun::ClearProgress() {
  if (progressShown_)
    Console::Error("\r\x1b[K");
  progressShown_ = false;
}

int SpeakInput(const Options& options, const LoadedModule& module, InputSource& input) {
  BatchRun run(options, module, true);
  run.ShowProgress(Console::ErrorIsTerminal());
  // The stream tells the form of its input once it has seen its start,
  // before it hands on a formula.
  const BatchStream* form = nullptr;
  BatchStream stream(SyntaxOf(options), MathmlOptionsOf(options), [&](BatchFormula& formula) {
    run.Speak(formula, form->mathml());
    run.Progress(input.done(), input.size());
  });
  form = &stream;
  try {
    std::string piece;
    bool readable = true;
    while (readable && input.Read(piece))
      readable = stream.Feed(piece);
    if (readable)
      stream.Finish();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory{run.Where()};
  }
  return run.Finish(stream.error());
}

int SpeakText(const Options& options, const LoadedModule& module, const std::string& text) {
  const Batch batch = ReadBatch(text, SyntaxOf(options), MathmlOptionsOf(options));
  BatchRun run(options, module, batch.formulas.size() > 1);
  for (const BatchFormula& formula : batch.formulas)
    run.Speak(formula, batch.mathml);
  return run.Finish(batch.error);
}

}  // namespace speak
