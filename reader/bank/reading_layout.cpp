#include "reader/bank/reading_layout.h"

#include <algorithm>
#include <functional>

#include "reader/bank/text_case.h"

namespace speak {

namespace {

constexpr char16_t kClipSeparator = u',';
constexpr char16_t kFolderSeparator = u'\\';

// How many parts have speech, how many were spoken, and at most how many
// clips they hold: the layout's vectors are made once, at their size.
struct Sizes {
  std::size_t parts = 0;
  std::size_t spoken = 0;
  std::size_t clips = 0;
};

void Measure(const ReadPart& part, Sizes& sizes) {
  if (part.speech) {
    ++sizes.parts;
    if (part.speech->spoken) {
      ++sizes.spoken;
      const std::u16string& list = part.speech->list;
      sizes.clips += static_cast<std::size_t>(std::count(list.begin(), list.end(), kClipSeparator) +
                                              (list.empty() ? 0 : 1));
    }
  }
  for (const ReadPart& inner : part.parts)
    Measure(inner, sizes);
}

}  // namespace

ReadingLayout::ReadingLayout(const ReadPart& reading, const RecordingScript& script)
    : script_(script), root_(*reading.node) {
  parents_.push_back(nullptr);
  Number(root_);
  std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) {
    return std::less<const HostNode*>()(a.children, b.children);
  });
  elementParts_.assign(parents_.size(), kNone);
  ownLists_.assign(parents_.size(), kNone);
  Reserve(reading);
  Collect(reading);
  for (NameEntry& name : names_)
    name.line = script_.LineOf(name.name);
  held_.assign(script_.sets().size() * names_.size(), -1);
}

// Every element's children get consecutive numbers, the top row 0.
void ReadingLayout::Number(const HostNode& node) {
  if (node.element->kind != Kind::Glyph)
    structures_.push_back(&node);
  if (node.children.empty())
    return;
  blocks_.push_back({node.children.data(), node.children.size(), parents_.size()});
  parents_.insert(parents_.end(), node.children.size(), &node);
  for (const HostNode& child : node.children)
    Number(child);
}

std::size_t ReadingLayout::NumberOf(const HostNode& node) const {
  if (&node == &root_)
    return 0;
  const std::less<const HostNode*> before;
  const auto after = std::upper_bound(
      blocks_.begin(), blocks_.end(), &node,
      [&before](const HostNode* at, const Block& block) { return before(at, block.children); });
  if (after == blocks_.begin())
    return kNone;
  const Block& block = *(after - 1);
  if (!before(&node, block.children + block.count))
    return kNone;
  return block.first + static_cast<std::size_t>(&node - block.children);
}

void ReadingLayout::Reserve(const ReadPart& reading) {
  Sizes sizes;
  Measure(reading, sizes);
  parts_.reserve(sizes.parts);
  spoken_.reserve(sizes.spoken);
  clips_.reserve(sizes.clips);
}

void ReadingLayout::Collect(const ReadPart& part) {
  if (part.speech) {
    const std::size_t at = parts_.size();
    const std::size_t firstClip = clips_.size();
    if (part.speech->spoken) {
      spoken_.push_back(at);
      AddClips(part.speech->list);
    }
    parts_.push_back({&part, firstClip, clips_.size() - firstClip});
    const std::size_t number = NumberOf(*part.node);
    if (number != kNone && part.kind == PartKind::Element)
      elementParts_[number] = at;
    if (number != kNone && part.kind == PartKind::OwnList)
      ownLists_[number] = at;
  }
  for (const ReadPart& inner : part.parts)
    Collect(inner);
}

// The names of a list as ClipNames gives them: the empty ones left out, a
// piece without a folder joined to the name before it.
void ReadingLayout::AddClips(const std::u16string& list) {
  const std::u16string_view all(list);
  listNames_.clear();
  std::size_t lastStart = 0;
  std::size_t lastEnd = 0;
  bool lastJoined = false;  // the last name is a copy in joined_
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find(kClipSeparator, start);
    if (end == std::u16string_view::npos)
      end = all.size();
    const std::u16string_view piece = all.substr(start, end - start);
    if (!piece.empty() && piece.find(kFolderSeparator) == std::u16string_view::npos &&
        !listNames_.empty()) {
      if (!lastJoined && start == lastEnd + 1) {
        listNames_.back() = all.substr(lastStart, end - lastStart);
      } else {
        // empty pieces between: the name is not a piece of the list
        if (!lastJoined)
          joined_.emplace_back(listNames_.back());
        lastJoined = true;
        joined_.back() += kClipSeparator;
        joined_.back() += piece;
        listNames_.back() = joined_.back();
      }
      lastEnd = end;
    } else if (!piece.empty()) {
      listNames_.push_back(piece);
      lastStart = start;
      lastEnd = end;
      lastJoined = false;
    }
    start = end + 1;
  }
  for (std::u16string_view name : listNames_)
    clips_.push_back(Intern(name));
}

ClipId ReadingLayout::Intern(std::u16string_view name) {
  const auto [found, added] = ids_.emplace(name, static_cast<ClipId>(names_.size()));
  if (added)
    names_.push_back({name, nullptr, nullptr});
  return found->second;
}

ClipId ReadingLayout::ClipAt(const Part& part, std::ptrdiff_t at) const {
  if (at < 0 || static_cast<std::size_t>(at) >= part.clipCount)
    return kNoClip;
  return clips_[part.firstClip + static_cast<std::size_t>(at)];
}

const ClipWords* ReadingLayout::ScriptWords(ClipId clip) const {
  const NameEntry& entry = names_[clip];
  if (entry.line == nullptr)
    return nullptr;
  if (!entry.words)
    entry.words = std::make_unique<const ClipWords>(*script_.WordsOf(entry.name));
  return entry.words.get();
}

std::u16string_view ReadingLayout::WordsOf(ClipId clip) const {
  const ClipWords* words = ScriptWords(clip);
  return words != nullptr ? std::u16string_view(words->words) : std::u16string_view();
}

std::size_t ReadingLayout::SetNumber(std::u16string_view set) const {
  const std::vector<ClipSet>& sets = script_.sets();
  const auto found = std::find_if(sets.begin(), sets.end(),
                                  [set](const ClipSet& line) { return line.name == set; });
  return found == sets.end() ? kNone : static_cast<std::size_t>(found - sets.begin());
}

bool ReadingLayout::Holds(std::u16string_view set, ClipId clip) const {
  const std::size_t number = clip == kNoClip ? kNone : SetNumber(set);
  if (number == kNone)
    return false;
  signed char& held = held_[number * names_.size() + clip];
  if (held < 0) {
    const std::u16string_view name = names_[clip].name;
    const std::vector<std::u16string>& members = script_.sets()[number].members;
    held = std::any_of(members.begin(), members.end(), [name](const std::u16string& member) {
      return member == name || RecordingScript::RuleMatches(member, name);
    });
  }
  return held == 1;
}

void ReadingLayout::GroupByCapitals(std::size_t length) const {
  for (ClipId clip = 0; clip < names_.size(); ++clip) {
    if (names_[clip].name.size() != length)
      continue;
    const auto [found, added] =
        groupsByCapitals_.emplace(UpperCase(names_[clip].name), capitalGroups_.size());
    if (added)
      capitalGroups_.emplace_back();
    capitalGroups_[found->second].push_back(clip);
    capitalGroup_[clip] = found->second;
  }
}

const std::vector<ClipId>& ReadingLayout::SameInCapitals(ClipId clip) const {
  capitalGroup_.resize(names_.size(), kNone);
  if (capitalGroup_[clip] == kNone)
    GroupByCapitals(names_[clip].name.size());
  return capitalGroups_[capitalGroup_[clip]];
}

bool ReadingLayout::BeginsWith(const Part* part, std::u16string_view set) const {
  return part != nullptr && Holds(set, FirstClip(*part));
}

bool ReadingLayout::EndsWith(const Part* part, std::u16string_view set) const {
  return part != nullptr && Holds(set, LastClip(*part));
}

const HostNode* ReadingLayout::Parent(const HostNode& node) const {
  const std::size_t number = NumberOf(node);
  return number == kNone ? nullptr : parents_[number];
}

const HostNode* ReadingLayout::Neighbour(const HostNode& node, std::ptrdiff_t distance) const {
  const HostNode* row = Parent(node);
  if (row == nullptr || row->element->kind != Kind::Row)
    return nullptr;
  const std::ptrdiff_t at = (&node - row->children.data()) + distance;
  if (at < 0 || at >= static_cast<std::ptrdiff_t>(row->children.size()))
    return nullptr;
  return &row->children[static_cast<std::size_t>(at)];
}

const ReadingLayout::Part* ReadingLayout::SpokenPartOf(const HostNode& node, PartKind kind) const {
  const std::size_t number = NumberOf(node);
  if (number == kNone)
    return nullptr;
  const std::size_t at = kind == PartKind::OwnList ? ownLists_[number] : elementParts_[number];
  return at != kNone && !parts_[at].Silent() ? &parts_[at] : nullptr;
}

}  // namespace speak
