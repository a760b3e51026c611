// A formula's reading laid out once for the tests of the bank's marks
// (bank_limits.h, structure_limits.h): every slot and glyph that received
// speech, in reading order, with its clips; each clip name of the formula
// held once, with what the script says of it; every element with its
// parent and its parts. The clips are views into the reading's lists and
// the elements are numbered by the blocks of their parents' children, so
// that a long formula costs a few words a glyph and what is asked of a
// name is worked out once per formula, not once per clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reader/bank/script.h"
#include "reader/module/reading.h"

namespace speak {

// A clip name of the formula: the same name is the same id.
using ClipId = std::uint32_t;
// No clip: before the first clip of a part, or after its last.
inline constexpr ClipId kNoClip = UINT32_MAX;

class ReadingLayout {
 public:
  // One slot or glyph that received speech, spoken or silent.
  struct Part {
    const ReadPart* part = nullptr;
    std::size_t firstClip = 0;  // where its clips start among the formula's
    std::size_t clipCount = 0;

    const HostNode& Node() const { return *part->node; }
    bool Spoken() const { return part->speech->spoken; }
    bool Silent() const { return clipCount == 0; }
  };

  // The reading must outlive the layout.
  ReadingLayout(const ReadPart& reading, const RecordingScript& script);
  ReadingLayout(const ReadingLayout&) = delete;
  ReadingLayout& operator=(const ReadingLayout&) = delete;

  const RecordingScript& script() const { return script_; }

  // Every slot and glyph with speech, in reading order.
  const std::vector<Part>& parts() const { return parts_; }
  // The parts that were spoken (with clips or none), as places in parts().
  const std::vector<std::size_t>& spoken() const { return spoken_; }

  // The clip at `at` in a part, or kNoClip outside it.
  ClipId ClipAt(const Part& part, std::ptrdiff_t at) const;
  ClipId FirstClip(const Part& part) const { return ClipAt(part, 0); }
  ClipId LastClip(const Part& part) const {
    return ClipAt(part, static_cast<std::ptrdiff_t>(part.clipCount) - 1);
  }

  std::u16string_view Name(ClipId clip) const { return names_[clip].name; }
  // The script's line for the name (its own line or a rule), or nullptr.
  const ScriptLine* LineOf(ClipId clip) const { return names_[clip].line; }
  // What the script says for the name, or nullptr; worked out when first
  // asked, as a rule's words are made for each name.
  const ClipWords* ScriptWords(ClipId clip) const;
  // The words alone, empty when the script has none.
  std::u16string_view WordsOf(ClipId clip) const;
  // True when the script's set holds the name, as a member or by a rule's
  // pattern; never for kNoClip or a set the script lacks.
  bool Holds(std::u16string_view set, ClipId clip) const;
  // The formula's names that are the same as this one in capitals, this
  // one among them. Only names of one length can be (case mapping keeps
  // it), so only those are put in capitals, when first asked.
  const std::vector<ClipId>& SameInCapitals(ClipId clip) const;

  // True when the part's first or last clip is of the set.
  bool BeginsWith(const Part* part, std::u16string_view set) const;
  bool EndsWith(const Part* part, std::u16string_view set) const;

  // The element that holds `node`, nullptr for the top row.
  const HostNode* Parent(const HostNode& node) const;
  // The item `distance` places from a node in the row that holds it, if its
  // parent is a row.
  const HostNode* Neighbour(const HostNode& node, std::ptrdiff_t distance) const;
  // A glyph's part (kind Element) or an element's own list (kind OwnList),
  // when it has clips.
  const Part* SpokenPartOf(const HostNode& node, PartKind kind = PartKind::Element) const;
  const Part* OwnList(const HostNode& node) const { return SpokenPartOf(node, PartKind::OwnList); }

  // Every element but the glyphs, depth first.
  const std::vector<const HostNode*>& structures() const { return structures_; }

 private:
  struct NameEntry {
    std::u16string_view name;
    const ScriptLine* line = nullptr;
    mutable std::unique_ptr<const ClipWords> words;
  };
  // The children of one element: their numbers run from `first` on.
  struct Block {
    const HostNode* children = nullptr;
    std::size_t count = 0;
    std::size_t first = 0;
  };
  static constexpr std::size_t kNone = SIZE_MAX;

  void Number(const HostNode& node);
  std::size_t NumberOf(const HostNode& node) const;
  void Reserve(const ReadPart& reading);
  void Collect(const ReadPart& part);
  void AddClips(const std::u16string& list);
  ClipId Intern(std::u16string_view name);
  std::size_t SetNumber(std::u16string_view set) const;
  void GroupByCapitals(std::size_t length) const;

  const RecordingScript& script_;
  const HostNode& root_;
  std::vector<Part> parts_;
  std::vector<std::size_t> spoken_;
  std::vector<ClipId> clips_;
  std::vector<NameEntry> names_;
  std::unordered_map<std::u16string_view, ClipId> ids_;
  // Names that a clip list splits (the letter clip of ","), joined again.
  std::deque<std::u16string> joined_;
  std::vector<std::u16string_view> listNames_;  // one list's, while it is split
  std::vector<Block> blocks_;                   // by the address of their children
  std::vector<const HostNode*> structures_;
  // By element number: its parent, its glyph part and its own list.
  std::vector<const HostNode*> parents_;
  std::vector<std::size_t> elementParts_;
  std::vector<std::size_t> ownLists_;
  // Worked out when first asked: by set and name, 1 held, 0 not, -1 not
  // known yet; and the names of the lengths asked by their capitals.
  mutable std::vector<signed char> held_;
  mutable std::vector<std::size_t> capitalGroup_;  // by name, kNone until grouped
  mutable std::map<std::u16string, std::size_t> groupsByCapitals_;
  mutable std::vector<std::vector<ClipId>> capitalGroups_;
};

}  // namespace speak
