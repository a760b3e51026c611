// What the outputs show of a part: its label, its clip list, its element's
// text, and the labels in one column.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/module/reading.h"

namespace speak {

// What an element shows of the input: a glyph its character, any other
// element the stretch it was written in (its outline when it has none).
std::u16string ElementText(const HostNode& node, std::u16string_view input);

// "(silent)", "(empty)" or the clip list as the module stored it.
std::string ListText(const SlotSpeech& speech);

// The host's kind code of the part's element.
std::int32_t KindCode(const ReadPart& part);

// Every clip name of the spoken parts, in reading order.
std::vector<std::u16string> AllClips(const ReadPart& reading);

// The labels of the spoken parts of one reading: "glyph x", "power ^2",
// "numerator 1", "bracket \left(", "bracket \right)". The module reads a run
// of digit and comma glyphs as one number (or list) and gives the run's whole
// clip list to its last glyph, the others nothing: that glyph's label is the
// run, "number 1000000", "list 1,5,7".
class PartLabels {
 public:
  PartLabels(const ReadPart& reading, std::u16string_view input);

  std::u16string Of(const ReadPart& part) const;
  // The run of digits (or list) that the part speaks as a whole, "976",
  // or nothing for a part that speaks only its own element.
  const std::u16string* RunOf(const ReadPart& part) const;

  // The part's role and its element's text, whatever run it ends.
  static std::u16string Plain(const ReadPart& part, std::u16string_view input);

 private:
  struct Run {
    std::u16string text;
    bool list;
  };
  void CollectRuns(const ReadPart& part);

  std::u16string_view input_;
  std::map<const ReadPart*, Run> runs_;
};

// Labels in one column, then each line's text.
std::string Columns(const std::vector<std::pair<std::u16string, std::string>>& lines);

}  // namespace speak
