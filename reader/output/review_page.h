// The review page (docs/review-page.md): one HTML file in which Spanish
// speakers see, hear and judge the readings of a batch of formulas. Each
// formula is drawn from the element tree the reader built, with its parts,
// clips and words; the bank's recordings of the clips ride along, each once.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "reader/bank/recording_bank.h"
#include "reader/output/reading_sink.h"

namespace speak {

// The page's template (reader/output/review_page.html), embedded at build
// time.
extern const std::string_view kReviewPageTemplate;

struct PageSettings {
  std::u16string title;
  std::u16string batch;  // names the batch: where the browser keeps its verdicts
  std::uint32_t gapMilliseconds = 0;
};

class ReviewPage : public ReadingSink {
 public:
  explicit ReviewPage(PageSettings settings) : settings_(std::move(settings)) {}

  void Spoken(const BatchFormula& formula, const std::string& where,
              const ReadPart& reading) override;
  void Refused(const BatchFormula& formula, const std::string& where) override;

  std::size_t FormulaCount() const { return formulas_.size(); }
  std::size_t RefusedCount() const { return refused_; }
  // Every clip name that the page's formulas play, each once, in the order
  // first played.
  const std::vector<std::u16string>& Clips() const { return clips_; }

  // The template with the page's data in place of its marker. `recordings`:
  // the bank's file of each clip that has one (the others are missing), or
  // nullptr for a page without sound.
  std::string Html(const ClipRecordings* recordings) const;

 private:
  void AddClips(const ReadPart& reading);

  PageSettings settings_;
  std::vector<std::string> formulas_;  // each formula's JSON object
  std::size_t refused_ = 0;
  std::vector<std::u16string> clips_;
  std::set<std::u16string> known_;
};

}  // namespace speak
