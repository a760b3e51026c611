// A libFuzzer target for one of the reader's input syntaxes, built natively
// under AddressSanitizer and UndefinedBehaviorSanitizer. FUZZ_PARSER names
// it: Formula (the LaTeX-like syntax) or Mathml (the MathML front end and
// the XML parser under it). The input is UTF-8 text, taken as it comes.
//
// Beyond no crash and no undefined behaviour: a fault is placed inside the
// input, every element's spans lie inside the text shown, no tree nests past
// the reader's limit, and a typed formula written back in the syntax parses
// to the same tree.
#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/syntax/element.h"
#include "reader/syntax/latex_parser.h"
#include "reader/syntax/linear_writer.h"
#include "reader/syntax/mathml/mathml.h"
#include "reader/syntax/nesting.h"
#include "reader/text/text.h"
#include "tests/sanitized_stack.h"

namespace {

enum class Parser { Formula, Mathml };
constexpr Parser kParser = Parser::FUZZ_PARSER;

[[noreturn]] void Broken(const char* rule, const std::string& detail) {
  std::fprintf(stderr, "rule broken: %s\n%s\n", rule, detail.c_str());
  std::abort();
}

bool SpanInside(const speak::Span& span, std::size_t size) {
  return span.begin <= span.end && span.end <= size;
}

// The depth of rows inside structures, as the module would recurse.
std::size_t Depth(const speak::Element& element) {
  std::size_t deepest = 0;
  for (const speak::Element& item : element.items)
    deepest = std::max(deepest, Depth(item));
  for (const speak::Element& operand : element.operands)
    deepest = std::max(deepest, Depth(operand));
  return deepest + (element.kind == speak::Kind::Row ? 0 : 1);
}

void CheckSpans(const speak::Element& element, std::size_t size) {
  if (!SpanInside(element.source, size) || !SpanInside(element.open, size) ||
      !SpanInside(element.close, size)) {
    Broken("spans inside the text", speak::Utf8(speak::Outline(element)));
  }
  for (const speak::Element& item : element.items)
    CheckSpans(item, size);
  for (const speak::Element& operand : element.operands)
    CheckSpans(operand, size);
}

bool HasList(const speak::Element& element) {
  if (element.readMode == speak::kListReadMode)
    return true;
  for (const speak::Element& item : element.items) {
    if (HasList(item))
      return true;
  }
  for (const speak::Element& operand : element.operands) {
    if (HasList(operand))
      return true;
  }
  return false;
}

void CheckTree(const speak::Element& formula, std::size_t textSize) {
  CheckSpans(formula, textSize);
  if (Depth(formula) > speak::kMaxNesting + 1)
    Broken("nesting within the limit", std::to_string(Depth(formula)));
}

void FuzzFormula(std::string_view bytes) {
  const std::u16string input = speak::Utf16(bytes);
  const speak::ParseResult result = speak::ParseFormula(input);
  if (!result.ok) {
    const speak::Fault& fault = result.fault;
    if (fault.place.offset > input.size() || !fault.place.inText || fault.message.empty())
      Broken("a fault is placed inside the input", fault.message);
    return;
  }
  CheckTree(result.formula, input.size());
  // Written back (as MathML formulas are shown) and read again: the same
  // tree. A \list's mark is not written back.
  if (HasList(result.formula))
    return;
  speak::Element copy = result.formula;
  const std::u16string text = speak::WriteLinear(copy);
  CheckSpans(copy, text.size());
  const speak::ParseResult again = speak::ParseFormula(text);
  if (!again.ok || again.formula != result.formula) {
    Broken("written back, the same tree",
           speak::Utf8(input) + "\n" + speak::Utf8(text) + "\n" +
               (again.ok ? speak::Utf8(speak::Outline(again.formula)) : again.fault.message));
  }
}

// What a reading gave, formula by formula: the formula's number, and its
// fault's code and offset or its tree; then the document's fault.
std::string Outcome(const std::vector<speak::MathmlFormula>& formulas, bool ok,
                    const speak::Fault& fault) {
  std::string out;
  for (const speak::MathmlFormula& formula : formulas) {
    out += std::to_string(formula.number) + " ";
    out += formula.ok ? speak::Utf8(speak::Outline(formula.formula))
                      : std::string(speak::FaultName(formula.fault.code)) + "@" +
                            std::to_string(formula.fault.place.offset);
    out += "\n";
  }
  if (!ok)
    out += std::string(speak::FaultName(fault.code)) + "@" + std::to_string(fault.place.offset);
  return out;
}

// The document fed in pieces of a few bytes, as a pipe may give it: the
// scan of the formulas' extents and both checks must not depend on where
// the pieces end.
std::string ReadInPieces(std::string_view bytes, const speak::MathmlOptions& options) {
  constexpr std::size_t kPiece = 3;
  std::vector<speak::MathmlFormula> formulas;
  speak::MathmlStream stream(options, [&formulas](speak::MathmlFormula& formula) {
    formulas.push_back(std::move(formula));
  });
  bool ok = true;
  for (std::size_t at = 0; ok && at < bytes.size(); at += kPiece)
    ok = stream.Feed(bytes.substr(at, kPiece));
  ok = ok && stream.Finish();
  return Outcome(formulas, ok, stream.fault());
}

void FuzzMathml(std::string_view bytes, bool lenient) {
  speak::MathmlOptions options;
  options.lenient = lenient;
  const speak::MathmlDocument document = speak::ReadMathml(bytes, options);
  // (a byte order mark is the document's encoding, not its text, here as
  // in ReadMathml)
  if (bytes.substr(0, 3) != "\xEF\xBB\xBF") {
    const std::string whole = Outcome(document.formulas, document.ok, document.fault);
    const std::string pieces = ReadInPieces(bytes, options);
    if (pieces != whole)
      Broken("the same reading whatever the pieces", whole + "\n--- in pieces:\n" + pieces);
  }
  for (const speak::MathmlFormula& formula : document.formulas) {
    const bool encoding = formula.fault.code == speak::FaultCode::NotUtf8 ||
                          formula.fault.code == speak::FaultCode::Utf8CutOff;
    if (!formula.ok && !encoding && bytes.find(speak::Utf8(formula.text)) == std::string::npos)
      Broken("a refused formula carries its source", speak::Utf8(formula.text));
  }
  if (!document.ok) {
    const speak::Fault& fault = document.fault;
    if (fault.message.empty() || fault.place.at.line == 0 || fault.place.offset > bytes.size())
      Broken("a refused document says where", fault.message);
    return;
  }
  if (document.formulas.empty())
    Broken("a document that is read holds a formula", "");
  for (const speak::MathmlFormula& formula : document.formulas) {
    if (!formula.ok) {
      const speak::Fault& fault = formula.fault;
      if (fault.message.empty() || fault.place.at.line == 0 || fault.place.offset > bytes.size())
        Broken("a refused formula says where", fault.message);
      continue;
    }
    if (!lenient && !formula.dropped.empty())
      Broken("only the lenient reading leaves constructs out", formula.dropped[0].name);
    CheckTree(formula.formula, formula.text.size());
  }
}

struct Job {
  std::string_view bytes;
  bool lenient;
};

void RunJob(const Job& job) {
  if (kParser == Parser::Formula) {
    FuzzFormula(job.bytes);
  } else {
    FuzzMathml(job.bytes, job.lenient);
  }
}

// The sanitizers' frames are many times the release build's: each input
// runs on a thread with room for the reader's deepest nesting. One thread,
// made once and handed one input after another: a thread made for every
// input costs the sanitizer's bookkeeping of a new thread and its stack
// each time, memory that a long run (millions of inputs) piles up.
class LargeStackWorker {
 public:
  LargeStackWorker() {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, langmod_test::kSanitizedStack);
    if (pthread_create(&thread_, &attributes, Loop, this) != 0)
      Broken("a thread to run on", "");
    pthread_attr_destroy(&attributes);
  }

  void Run(const Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &job;
    changed_.notify_all();
    changed_.wait(lock, [this] { return job_ == nullptr; });
  }

 private:
  static void* Loop(void* self) {
    static_cast<LargeStackWorker*>(self)->Serve();
    return nullptr;
  }

  [[noreturn]] void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      changed_.wait(lock, [this] { return job_ != nullptr; });
      RunJob(*job_);
      job_ = nullptr;
      changed_.notify_all();
    }
  }

  pthread_t thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const Job* job_ = nullptr;
};

void RunOnLargeStack(const Job& job) {
  // Never destroyed: the fuzzer exits the process with the worker waiting,
  // and destroying the condition it waits on would wait for it forever.
  static LargeStackWorker& worker = *new LargeStackWorker;
  worker.Run(job);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RunOnLargeStack({bytes, false});
  if (kParser == Parser::Mathml)
    RunOnLargeStack({bytes, true});
  return 0;
}
