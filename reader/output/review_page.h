// The review page (docs/review-page.md): HTML files in which Spanish
// speakers see, hear and judge the readings of a batch of formulas. Each
// formula is drawn from the element tree the reader built, with its parts,
// clips, words and the marks of what the bank says wrongly; the bank's
// recordings of the clips ride along, each once per page.
//
// The page is written as the batch is read: each formula's data goes out
// when it is spoken, so that memory holds one formula and the page's clip
// names, whatever the batch's length. A batch longer than one page holds is
// written as pages of consecutive formulas and an index of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reader/bank/recording_bank.h"
#include "reader/output/reading_sink.h"

namespace speak {

// The page's template (reader/output/review_page.html), embedded at build
// time.
extern const std::string_view kReviewPageTemplate;

// As many formulas as one page holds unless told otherwise: a page of this
// many opens within a second.
inline constexpr std::size_t kFormulasPerPage = 10000;

// A module of a page that compares two, as the page names it.
struct PageModule {
  // Its name in the browser's stores and in the exports: "estándar",
  // "ampliado", or its file's name for a module that is neither.
  std::u16string id;
  std::u16string kind;  // what it speaks: "standard", "extended" or "other"
  std::u16string file;  // its file as given, or its name beside the program
};

struct PageSettings {
  std::u16string title;  // the heading: the formulas' file name, else the page's
  std::u16string file;   // the formulas' file as given, or empty
  // The page's own file name ("review.html"): the pages of a long batch are
  // named after it.
  std::u16string pageName;
  // What the batch is, for the verdicts that the browser keeps: the
  // formulas' file by its full path; empty for formulas from standard input
  // or the command line, which a digest of the formulas names (with the
  // page's name).
  std::u16string fileIdentity;
  std::u16string legacyBatch;  // where the first pages kept verdicts: the name's stem
  std::uint32_t gapMilliseconds = 0;
  std::size_t formulasPerPage = kFormulasPerPage;
  // Two when the page compares their readings (the first is the one read
  // through first); none for a page of one module.
  std::vector<PageModule> modules;
};

// Where the pages go, and the recordings they carry.
class PageFiles {
 public:
  virtual ~PageFiles() = default;
  // Page `page` begins (1, 2, ...: the pages of the formulas; 0: their
  // index, written last and only when there are several).
  virtual void Open(std::size_t page) = 0;
  // The open page's next bytes.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Close() = 0;
  // The bank's file of each of `clips` that has one, or nullptr for pages
  // without sound. Asked once per page, when its formulas are all written.
  virtual const ClipRecordings* Recordings(const std::vector<std::u16string>& clips) = 0;
};

// "review-2.html" for page 2 of "review.html"; the index is the name itself.
std::u16string PageFileName(std::u16string_view pageName, std::size_t page);

class ReviewPage : public ReadingSink {
 public:
  ReviewPage(PageSettings settings, PageFiles& files);

  void Spoken(const BatchFormula& formula, const std::string& where,
              const ReadPart& reading) override;
  void Refused(const BatchFormula& formula, const std::string& where) override;
  void Compared(const BatchFormula& formula, const std::string& where, const ModuleReading& first,
                const ModuleReading& second) override;

  // Ends the last page and writes the index when there are several.
  // Throws std::logic_error when the template lacks its data marker.
  void Finish();

  std::size_t FormulaCount() const { return formulas_; }
  std::size_t RefusedCount() const { return refused_; }
  std::size_t PageCount() const { return pages_.size(); }
  // Every clip name that the batch's formulas play, each once.
  std::size_t ClipCount() const { return allClips_.size(); }
  // Clip names without a recording, over every page.
  std::size_t MissingCount() const { return allMissing_.size(); }

 private:
  // What the index says of one page.
  struct PageEntry {
    std::size_t first = 0;  // its first formula's number
    std::size_t formulas = 0;
    std::size_t refused = 0;
    std::size_t firstLine = 0;
    std::size_t lastLine = 0;
  };
  // One module's tallies of a compare page.
  struct SideTally {
    std::size_t silent = 0;
    std::size_t valueMarked = 0;
    std::size_t unnaturalMarked = 0;
    std::size_t refused = 0;  // the module broke the protocol on them
  };
  // The open page's tallies.
  struct PageTally {
    std::size_t silent = 0;
    std::size_t valueMarked = 0;
    std::size_t unnaturalMarked = 0;
    SideTally sides[2];                 // a compare page's
    std::size_t same = 0;               // formulas that both modules read the same
    std::vector<std::u16string> clips;  // in the order first played
    std::set<std::u16string> known;
  };

  bool Compares() const { return settings_.modules.size() == 2; }
  void BeginFormula(const BatchFormula& formula);
  void WriteFormula(const std::string& entry, const std::string& detail);
  void AddClips(const std::vector<std::u16string>& clips);
  void OpenPage();
  void ClosePage(bool more);
  std::string HeadJson() const;
  std::string SummaryCounts() const;
  std::string BatchJson() const;
  std::string TailJson(bool more);
  void WriteIndex();

  PageSettings settings_;
  PageFiles& files_;
  std::size_t formulas_ = 0;
  std::size_t refused_ = 0;
  bool open_ = false;
  std::vector<PageEntry> pages_;
  PageTally tally_;
  std::uint64_t digest_;  // of the first page's formulas, when no file names the batch
  std::set<std::u16string> allClips_;
  std::set<std::u16string> allMissing_;
};

}  // namespace speak
