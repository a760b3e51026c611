// The outputs of a formula's reading behind one interface: a formula shown
// alone, and a formula of a numbered batch with its place. Each output is a
// file of its own (renderers.h lists them).
#pragma once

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
};

}  // namespace speak
