// The outputs of a formula's reading behind one interface: a formula shown
// alone, and a formula of a numbered batch with its place; an output of a
// whole run gathers its formulas into a report shown at the end. Each output
// is a file of its own (renderers.h lists them).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reader/module/reading.h"
#include "reader/syntax/batch.h"

namespace speak {

// A formula of a numbered batch.
struct BatchEntry {
  const BatchFormula& formula;  // its place, and the text its spans point into
  bool mathml;                  // the batch is a MathML document
};

// What an output of a whole run gathers from the run's formulas, shown once
// at the end of the run.
class RunReport {
 public:
  virtual ~RunReport() = default;

  // A formula spoken: `where` is its place in a numbered batch ("line 3"),
  // empty for a formula shown alone; `formula` is its text as shown.
  virtual void Add(const std::string& where, std::u16string_view formula,
                   const ReadPart& reading) = 0;
  // A formula that could not be read.
  virtual void Refused() = 0;

  virtual std::string Render() const = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // A formula shown alone; `input` is the text that its spans point into.
  virtual std::string Formula(const ReadPart& reading, std::u16string_view input) const = 0;

  // A formula of a numbered batch: by default a line with its place and its
  // text, then the formula as shown alone, indented.
  virtual std::string InBatch(const BatchEntry& entry, const ReadPart& reading) const;

  // What standard output shows for a refused formula of a numbered batch
  // (the fault itself goes to standard error): by default nothing.
  virtual std::string RefusedInBatch(const BatchEntry& entry) const;

  // What standard output shows last when a numbered batch's input is
  // refused as a whole, which ends the reading (the fault itself goes to
  // standard error): by default nothing.
  virtual std::string InputRefused(const Fault& fault) const;

  // An output of a whole run: a new, empty report for each batch, which
  // takes the batch's formulas in place of Formula, InBatch and
  // RefusedInBatch. nullptr (the default): the output shows each formula.
  virtual std::unique_ptr<RunReport> NewReport() const;
};

}  // namespace speak
