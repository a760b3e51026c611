// Where the formulas of a batch go when they are collected rather than
// printed one by one (the review page): each spoken formula's reading, or a
// refused formula with its fault, in input order.
#pragma once

#include <string>

#include "reader/module/reading.h"
#include "reader/syntax/batch.h"

namespace speak {

// One module's reading of a formula that the reader read, on a page that
// compares two modules: its reading, or the fault that the module broke
// the protocol on it.
struct ModuleReading {
  const ReadPart* reading = nullptr;  // nullptr: the module refused it
  const Fault* fault = nullptr;       // when refused
};

class ReadingSink {
 public:
  virtual ~ReadingSink() = default;

  // `where`: the formula's place in a numbered batch, else empty. The
  // reading lives only during the call.
  virtual void Spoken(const BatchFormula& formula, const std::string& where,
                      const ReadPart& reading) = 0;
  // The formula's fault says why: its own, or that the module broke the
  // protocol on it.
  virtual void Refused(const BatchFormula& formula, const std::string& where) = 0;
  // A formula read through two modules (a batch that compares them): what
  // each made of it, living only during the call. The reader's own refusals
  // go to Refused, since they refuse the formula in both.
  virtual void Compared(const BatchFormula& formula, const std::string& where,
                        const ModuleReading& first, const ModuleReading& second) = 0;
};

}  // namespace speak
