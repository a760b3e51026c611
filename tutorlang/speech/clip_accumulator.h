// The module-wide list through which the number readers collect clip names.
//
// Entries are kept already joined: one text with "," between neighbouring
// entries. Appending therefore writes in place, joining is free, and a
// reading of a million digits makes no allocation per clip name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tutorlang {

class ClipAccumulator {
 public:
  // Appends one entry: a clip name, or a clip list already joined.
  void Append(std::u16string_view entry) {
    BeginEntry();
    text_.append(entry);
  }

  // Appends one entry made of fragments, without building it apart first:
  // Append(u"M_MN_C\\", digit, u"00_p").
  template <class... Parts>
  void AppendParts(const Parts&... parts) {
    BeginEntry();
    (Put(parts), ...);
  }

  // The entries in order with "," between neighbours ("" when there are none).
  std::u16string_view Joined() const { return text_; }

  // The joined text, leaving the accumulator empty.
  std::u16string TakeJoined() {
    std::u16string joined;
    joined.swap(text_);
    entries_ = 0;
    return joined;
  }

  // Removes every entry; keeps the storage for the next reading.
  void Empty() {
    text_.clear();
    entries_ = 0;
  }

  // Removes every entry and gives the storage back.
  void Release() {
    std::u16string().swap(text_);
    entries_ = 0;
  }

  bool IsEmpty() const { return entries_ == 0; }
  std::size_t EntryCount() const { return entries_; }

  void Reserve(std::size_t characters) { text_.reserve(characters); }

 private:
  void BeginEntry() {
    if (entries_++ != 0) text_.push_back(u',');
  }
  void Put(std::u16string_view fragment) { text_.append(fragment); }
  void Put(char16_t character) { text_.push_back(character); }

  std::u16string text_;
  std::size_t entries_ = 0;
};

// The one accumulator of the module, empty at load and between readings.
extern ClipAccumulator clipAccumulator;

}  // namespace tutorlang
