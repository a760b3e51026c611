#include "reader/driver/batch_run.h"

#include "reader/driver/console.h"
#include "reader/driver/statuses.h"
#include "reader/module/speech.h"
#include "reader/text/text.h"

namespace speak {

void BatchRun::Speak(const BatchFormula& formula) {
  ++tally_.read;
  for (const DroppedConstruct& dropped : formula.dropped) {
    Error(Prefix(formula) + "left out " + dropped.name + " (" + PlaceText(dropped.place) + ")\n");
    ++tally_.dropped;
  }
  for (const std::string& note : formula.notes)
    Error(Prefix(formula) + note + "\n");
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
    if (sink_)
      sink_->Refused(formula, Place(formula), "the module broke the speech protocol");
    return;
  }
  tally_.silent += SilentParts(speech.reading);
  tally_.bank.Add(BankMarks(speech.reading));
  if (sink_) {
    sink_->Spoken(formula, Place(formula), speech.reading);
    return;
  }
  if (report_) {
    report_->Add(numbered_ ? formula.where : std::string(), formula.text, speech.reading);
    return;
  }
  const Renderer& output = options_.Output();
  Console::Out(numbered_ ? output.InBatch({formula, mathml_}, speech.reading)
                         : output.Formula(speech.reading, formula.text));
}

void BatchRun::Progress(std::size_t done, std::size_t total) {
  if (!showProgress_)
    return;
  Console::Error("\rspeak: " + std::to_string(done) + " of " + std::to_string(total));
  progressShown_ = true;
}

int BatchRun::Finish() {
  ClearProgress();
  if (numbered_) {
    std::string summary = "speak: " + Counted(tally_.read, "formula") + " read, " +
                          std::to_string(tally_.refused) + " refused, " +
                          Counted(tally_.silent, "part") + " silent";
    if (options_.lenient)
      summary += ", " + Counted(tally_.dropped, "construct") + " left out";
    if (tally_.broken > 0)
      summary += ", " + std::to_string(tally_.broken) + " broke the speech protocol";
    if (tally_.bank.Any()) {
      summary += "; the bank says " + std::to_string(tally_.bank.value) +
                 " with a different value, " + std::to_string(tally_.bank.unnatural) +
                 " unnaturally";
    }
    Console::Error(summary + "\n");
  }
  if (report_)
    Console::Out(report_->Render());
  if (tally_.broken > 0)
    return kProtocolBroken;
  return tally_.refused > 0 ? kBadInput : kSuccess;
}

void BatchRun::Refused(const BatchFormula& formula) {
  ++tally_.refused;
  const std::string where =
      numbered_ || !formula.errorInText ? formula.errorWhere + ": " : std::string();
  std::string message = "speak: " + where + formula.error + "\n";
  if (formula.errorInText)
    message += CaretLines(formula.text, formula.errorOffset);
  Error(message);
  if (sink_) {
    sink_->Refused(formula, Place(formula), formula.error);
    return;
  }
  if (report_) {
    report_->Refused();
    return;
  }
  if (numbered_) {
    const std::string shown = options_.Output().RefusedInBatch({formula, mathml_});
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

int SpeakBatch(const Options& options, const LoadedModule& module, const std::string& text,
               bool fromFile, ReadingSink* sink) {
  MathmlOptions mathml;
  mathml.lenient = options.lenient;
  mathml.decimal = options.decimal;
  const Batch batch =
      ReadBatch(text, options.mathml ? InputSyntax::Mathml : InputSyntax::Detect, mathml);
  if (!batch.ok) {
    Console::Error("speak: " + batch.error + "\n");
    return kBadInput;
  }
  const bool numbered = fromFile || batch.formulas.size() > 1;
  BatchRun run(options, module, batch.mathml, numbered);
  run.SendTo(sink);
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

}  // namespace speak
