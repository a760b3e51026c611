// A text whose characters are not stored together: character i is the
// 16-bit field at one fixed offset in the i-th of an array of records, as the
// characters of a run of glyphs lie in the glyph objects of a row (node.h
// makes such a text of a row, knowing the glyph's offset). The number
// readers read every run through it, where its characters stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tutorlang {

class GlyphText {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  GlyphText() = default;
  GlyphText(const void* const* records, std::size_t size, std::size_t characterOffset)
      : records_(records), size_(size), offset_(characterOffset) {}

  std::size_t Size() const { return size_; }
  bool IsEmpty() const { return size_ == 0; }

  char16_t operator[](std::size_t index) const {
    const void* record;
    std::memcpy(&record, records_ + index, sizeof record);
    std::uint16_t character;
    std::memcpy(&character, static_cast<const unsigned char*>(record) + offset_, sizeof character);
    return static_cast<char16_t>(character);
  }

  // Copies `count` characters from `position` to `out`, in one tight loop.
  void CopyOut(std::size_t position, std::size_t count, char16_t* out) const {
    for (std::size_t i = 0; i < count; ++i)
      out[i] = (*this)[position + i];
  }

  // `count` characters from `position` (npos or more: to the end).
  GlyphText Slice(std::size_t position, std::size_t count = npos) const {
    const std::size_t rest = size_ - position;
    return GlyphText(records_ + position, count < rest ? count : rest, offset_);
  }

  // The positions of the first character equal to `character`, of the first
  // and of the last other than it; npos when there is none.
  std::size_t Find(char16_t character) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if ((*this)[i] == character)
        return i;
    }
    return npos;
  }
  std::size_t FindFirstNot(char16_t character) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if ((*this)[i] != character)
        return i;
    }
    return npos;
  }
  std::size_t FindLastNot(char16_t character) const {
    for (std::size_t i = size_; i-- > 0;) {
      if ((*this)[i] != character)
        return i;
    }
    return npos;
  }

 private:
  const void* const* records_ = nullptr;
  std::size_t size_ = 0;
  std::size_t offset_ = 0;
};

// How many characters a reader that goes through a long run copies out of
// its records at once (GlyphReader; the cardinal reader's groups). A long
// run's records are far out of the caches by the time it is read (the walker
// has just gone through all of them), and a loop that does a reader's work
// between one record and the next has few of their misses under way at any
// time, fewer still when a branch that turns on a character is mispredicted
// and throws away the loads behind it; copied out in one tight loop, a
// stretch's misses overlap. 2 KiB of a reader's stack, for one reading.
inline constexpr std::size_t kGlyphStretch = 1024;

// Reads a GlyphText forwards through stretches of its characters copied out
// at once, for a loop that looks at each character in turn.
class GlyphReader {
 public:
  explicit GlyphReader(GlyphText text) : text_(text) {}

  // The character at `index`, at or after the one asked for before.
  char16_t At(std::size_t index) {
    if (index - start_ >= loaded_)
      Load(index);
    return stretch_[index - start_];
  }

 private:
  void Load(std::size_t index) {
    const std::size_t rest = text_.Size() - index;
    start_ = index;
    loaded_ = rest < kGlyphStretch ? rest : kGlyphStretch;
    text_.CopyOut(index, loaded_, stretch_);
  }

  GlyphText text_;
  std::size_t start_ = 0;
  std::size_t loaded_ = 0;
  char16_t stretch_[kGlyphStretch];
};

}  // namespace tutorlang
