// What a bank of one recording per clip name cannot say, over a batch
// (speak --bank-limits): how many formulas it says with a different value
// and how many unnaturally, by cause with an example each, and how the
// causes come together in the formulas, so that a host team can measure a
// curriculum and what a new recording would put right.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "reader/bank/bank_limits.h"
#include "reader/output/renderer.h"

namespace speak {

class BankReport : public RunReport {
 public:
  // One formula spoken: `where` is its place in the batch ("line 3"), empty
  // for a formula given on the command line; `formula` as shown.
  void Add(const std::string& where, std::u16string_view formula, const ReadPart& reading) override;
  // One formula that could not be read.
  void Refused() override { ++refused_; }

  std::string Render() const override;

 private:
  // The first formula of the batch with a cause, and its marked part.
  struct Example {
    std::string where;
    std::u16string formula;
    std::u16string part;   // the part's label
    std::u16string heard;  // the part's words
    std::u16string spanish;
  };
  struct Cause {
    const ContextEntry* context = nullptr;
    std::size_t formulas = 0;
    Example example;
  };

  std::string RenderCauses(LimitClass limitClass) const;

  std::size_t read_ = 0;
  std::size_t refused_ = 0;
  BankCounts counts_;
  std::map<std::u16string, Cause> causes_;  // by context name
  // Each set of causes that occurs together, with its number of formulas.
  std::map<std::vector<std::u16string>, std::size_t> together_;
};

}  // namespace speak
