#include "reader/driver/batch_run.h"

#include <memory>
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
  mathml.decimal = options.decimal;
  return mathml;
}

InputSyntax SyntaxOf(const Options& options) {
  return options.mathml ? InputSyntax::Mathml : InputSyntax::Detect;
}

}  // namespace

bool IsEmptyFormula(const BatchFormula& formula) {
  return formula.ok && formula.formula.items.empty() && formula.dropped.empty();
}

void BatchRun::Speak(const BatchFormula& formula, bool mathml) {
  current_ = formula.where;
  ++tally_.read;
  for (const DroppedConstruct& dropped : formula.dropped) {
    Error(Prefix(formula) + "left out " + dropped.name + " (" + PlaceText(dropped.place) + ")\n");
    ++tally_.dropped;
  }
  for (const std::string& note : formula.notes)
    Error(Prefix(formula) + note + "\n");
  if (!formula.ok) {
    Refused(formula, mathml);
  } else if (IsEmptyFormula(formula)) {
    Refused(RefusedWhole(formula, FaultCode::EmptyFormula), mathml);
  } else {
    Spoken(formula, mathml);
  }
  last_ = current_;
  current_.clear();
  Console::AnswerDone();
}

bool BatchRun::Broke(const BatchFormula& formula, const Speech& speech, const char* module) {
  if (speech.problems.empty())
    return false;
  std::string message = Prefix(formula) + module + " broke the speech protocol:\n";
  for (const std::string& problem : speech.problems)
    message += "  " + problem + "\n";
  Error(message);
  return true;
}

void BatchRun::Spoken(const BatchFormula& formula, bool mathml) {
  if (compared_ != nullptr && sink_ != nullptr) {
    SpokenByBoth(formula);
    return;
  }
  const Speech speech = SpeakFormula(module_.calls(), formula.formula);
  if (Broke(formula, speech, "the module")) {
    ++tally_.broken;
    if (sink_)
      sink_->Refused(RefusedWhole(formula, FaultCode::ProtocolBroken), Place(formula));
    return;
  }
  tally_.silent += SilentParts(speech.reading);
  tally_.bank.Add(BankMarks(speech.reading));
  if (sink_) {
    sink_->Spoken(formula, Place(formula), speech.reading);
    return;
  }
  if (report_) {
    report_->Add(Place(formula), formula.text, speech.reading);
    return;
  }
  const Renderer& output = options_.Output();
  Console::Out(numbered_ ? output.InBatch({formula, mathml}, speech.reading)
                         : output.Formula(speech.reading, formula.text));
}

// The formula through both modules: a module that breaks the protocol on it
// refuses it for its side alone.
void BatchRun::SpokenByBoth(const BatchFormula& formula) {
  const Speech first = SpeakFormula(module_.calls(), formula.formula);
  const Speech second = SpeakFormula(compared_->calls(), formula.formula);
  const Fault broken = RefusedWhole(formula, FaultCode::ProtocolBroken).fault;
  ModuleReading sides[2];
  if (Broke(formula, first, "the module")) {
    ++tally_.broken;
    sides[0].fault = &broken;
  } else {
    tally_.silent += SilentParts(first.reading);
    tally_.bank.Add(BankMarks(first.reading));
    sides[0].reading = &first.reading;
  }
  if (Broke(formula, second, "the compared module")) {
    ++comparedTally_.broken;
    sides[1].fault = &broken;
  } else {
    comparedTally_.bank.Add(BankMarks(second.reading));
    sides[1].reading = &second.reading;
  }
  sink_->Compared(formula, Place(formula), sides[0], sides[1]);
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

int BatchRun::Finish(const Fault* inputFault) {
  ClearProgress();
  if (inputFault != nullptr && numbered_ && sink_ == nullptr && !report_) {
    const std::string shown = options_.Output().InputRefused(*inputFault);
    if (!shown.empty())
      Console::Out(shown);
  }
  if (inputFault != nullptr)
    Console::Error("speak: " + PlacedMessage(*inputFault) + "\n");
  if (numbered_ && (inputFault == nullptr || tally_.read > 0)) {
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
    if (compared_ != nullptr) {
      summary += "; the compared module: " + std::to_string(comparedTally_.broken) +
                 " broke the speech protocol, the bank says " +
                 std::to_string(comparedTally_.bank.value) + " with a different value, " +
                 std::to_string(comparedTally_.bank.unnatural) + " unnaturally";
    }
    if (inputFault != nullptr)
      summary += "; the input was read no further";
    Console::Error(summary + "\n");
  }
  if (report_)
    Console::Out(report_->Render());
  if (tally_.broken > 0 || comparedTally_.broken > 0)
    return kProtocolBroken;
  return tally_.refused > 0 || inputFault != nullptr ? kBadInput : kSuccess;
}

std::string BatchRun::Where() const {
  if (!current_.empty())
    return current_;
  return last_.empty() ? "the first formula" : "the formula after " + last_;
}

void BatchRun::Refused(const BatchFormula& formula, bool mathml) {
  ++tally_.refused;
  const Fault& fault = formula.fault;
  const std::string where = numbered_ || !fault.place.inText ? FaultWhere(formula) + ": " : "";
  std::string message = "speak: " + where + fault.message + "\n";
  if (fault.place.inText)
    message += CaretLines(formula.text, static_cast<std::size_t>(fault.place.offset));
  Error(message);
  if (sink_) {
    sink_->Refused(formula, Place(formula));
    return;
  }
  if (report_) {
    report_->Refused();
    return;
  }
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

int SpeakInput(const Options& options, const LoadedModule& module, InputSource& input,
               ReadingSink* sink, const LoadedModule* compared) {
  BatchRun run(options, module, true);
  run.SendTo(sink);
  run.CompareWith(compared);
  run.ShowProgress(Console::ErrorIsTerminal());
  // The stream tells the form of its input once it has seen its start,
  // before it hands on a formula.
  std::unique_ptr<BatchStream> stream;
  try {
    stream = std::make_unique<BatchStream>(SyntaxOf(options), MathmlOptionsOf(options),
                                           [&](BatchFormula& formula) {
                                             run.Speak(formula, stream->mathml());
                                             run.Progress(input.done(), input.size());
                                           });
    std::string piece;
    bool readable = true;
    while (readable && input.Read(piece))
      readable = stream->Feed(piece);
    if (readable)
      stream->Finish();
  } catch (const std::bad_alloc&) {
    throw OutOfMemory{run.Where()};
  }
  return run.Finish(stream->ok() ? nullptr : &stream->fault());
}

int SpeakText(const Options& options, const LoadedModule& module, const std::string& text,
              ReadingSink* sink, const LoadedModule* compared) {
  const Batch batch = ReadBatch(text, SyntaxOf(options), MathmlOptionsOf(options));
  BatchRun run(options, module, batch.formulas.size() > 1);
  run.SendTo(sink);
  run.CompareWith(compared);
  for (const BatchFormula& formula : batch.formulas)
    run.Speak(formula, batch.mathml);
  return run.Finish(batch.ok ? nullptr : &batch.fault);
}

}  // namespace speak
