// A text whose characters are not stored together: the i-th character is a
// 16-bit field at a fixed offset in the i-th of an array of records, as the
// characters of a run of glyphs lie in the glyph objects of a row. The
// number readers read it like a std::u16string_view, so that a run is read
// where it stands, without a copy of the whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tutorlang {

class ScatteredText {
 public:
  static constexpr std::size_t npos = std::u16string_view::npos;

  // Where the characters are, and a window of them copied out together:
  // the readers go through a run mostly in order, and loading a stretch of
  // records at once lets those loads overlap instead of waiting for each
  // record in turn. Aimed at one array of records at a time: aiming it again
  // ends every text over it.
  class Source {
   public:
    constexpr Source() = default;
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    void Aim(const void* const* records, std::size_t size, std::size_t characterOffset) {
      records_ = records;
      size_ = size;
      offset_ = characterOffset;
      windowStart_ = 0;
      windowSize_ = 0;
    }

    std::size_t size() const { return size_; }
    ScatteredText text() { return ScatteredText(*this, 0, size_); }

    char16_t At(std::size_t index) {
      if (index - windowStart_ >= windowSize_)
        Load(index);
      return window_[index - windowStart_];
    }

   private:
    static constexpr std::size_t kWindow = 256;

    // A window holding `index`: from it onwards when reading forwards, up
    // to it when reading backwards.
    void Load(std::size_t index) {
      std::size_t start = index;
      if (index < windowStart_)
        start = index + 1 >= kWindow ? index + 1 - kWindow : 0;
      const std::size_t rest = size_ - start;
      windowStart_ = start;
      windowSize_ = rest < kWindow ? rest : kWindow;
      for (std::size_t i = 0; i < windowSize_; ++i) {
        std::uint16_t character;
        std::memcpy(&character, static_cast<const unsigned char*>(records_[start + i]) + offset_,
                    sizeof character);
        window_[i] = static_cast<char16_t>(character);
      }
    }

    const void* const* records_ = nullptr;
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
    std::size_t windowStart_ = 0;
    std::size_t windowSize_ = 0;
    char16_t window_[kWindow] = {};
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  char16_t operator[](std::size_t index) const { return source_->At(first_ + index); }

  ScatteredText substr(std::size_t position, std::size_t count = npos) const {
    const std::size_t rest = size_ - position;
    return ScatteredText(*source_, first_ + position, count < rest ? count : rest);
  }

  std::size_t find(char16_t character) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if ((*this)[i] == character)
        return i;
    }
    return npos;
  }
  std::size_t find_first_not_of(char16_t character) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if ((*this)[i] != character)
        return i;
    }
    return npos;
  }
  std::size_t find_last_not_of(char16_t character) const {
    for (std::size_t i = size_; i-- > 0;) {
      if ((*this)[i] != character)
        return i;
    }
    return npos;
  }
  std::size_t copy(char16_t* destination, std::size_t count) const {
    const std::size_t copied = count < size_ ? count : size_;
    for (std::size_t i = 0; i < copied; ++i)
      destination[i] = (*this)[i];
    return copied;
  }

  class Iterator {
   public:
    Iterator(const ScatteredText& text, std::size_t index) : text_(&text), index_(index) {}
    char16_t operator*() const { return (*text_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    const ScatteredText* text_;
    std::size_t index_;
  };
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, size_); }

 private:
  ScatteredText(Source& source, std::size_t first, std::size_t size)
      : source_(&source), first_(first), size_(size) {}

  Source* source_;
  std::size_t first_;
  std::size_t size_;
};

}  // namespace tutorlang
