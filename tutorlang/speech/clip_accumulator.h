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

  // Appends one entry made of fragments (text and single characters),
  // without building it apart first:
  // AppendParts(u"M_MN_C\\"sv, digit, u"00_p"sv).
  template <class... Parts>
  void AppendParts(const Parts&... parts) {
    const std::size_t size = (std::size_t{0} + ... + SizeOf(parts));
    if (size >= kShortEntry) {
      BeginEntry();
      (Put(parts), ...);
      return;
    }
    // A clip name is short: assembled on the stack, it costs the text one
    // append instead of one per fragment.
    char16_t entry[kShortEntry + 1];
    std::size_t filled = 0;
    if (separatorDue_)
      entry[filled++] = u',';
    (CopyInto(entry, filled, parts), ...);
    text_.append(entry, filled);
    separatorDue_ = true;
    ++entries_;
  }

  // Ends the text so far with ",", as a list of whole numbers ends each of
  // its numbers; the next entry follows that "," directly, with no separator
  // of its own.
  void AppendTerminator() {
    text_.push_back(u',');
    separatorDue_ = false;
  }

  // The entries in order with "," between neighbours ("" when there are none).
  std::u16string_view Joined() const { return text_; }

  // The joined text, leaving the accumulator empty. Hands over the storage
  // itself: nothing is copied.
  std::u16string TakeJoined() {
    std::u16string joined;
    joined.swap(text_);
    Reset();
    return joined;
  }

  // Removes every entry; keeps the storage for the next reading.
  void Empty() {
    text_.clear();
    Reset();
  }

  // Removes every entry and gives the storage back.
  void Release() {
    std::u16string().swap(text_);
    Reset();
  }

  bool IsEmpty() const { return entries_ == 0 && text_.empty(); }
  std::size_t EntryCount() const { return entries_; }

  // Makes room for `characters` characters in all (never shrinks).
  void Reserve(std::size_t characters) {
    if (characters > text_.capacity())
      text_.reserve(characters);
  }
  // Makes room for `characters` more characters behind the current text.
  void ReserveMore(std::size_t characters) { Reserve(text_.size() + characters); }

 private:
  static constexpr std::size_t kShortEntry = 40;

  void BeginEntry() {
    if (separatorDue_)
      text_.push_back(u',');
    separatorDue_ = true;
    ++entries_;
  }
  void Reset() {
    entries_ = 0;
    separatorDue_ = false;
  }

  static std::size_t SizeOf(std::u16string_view fragment) { return fragment.size(); }
  static std::size_t SizeOf(char16_t) { return 1; }

  void Put(std::u16string_view fragment) { text_.append(fragment); }
  void Put(char16_t character) { text_.push_back(character); }

  static void CopyInto(char16_t* entry, std::size_t& filled, std::u16string_view fragment) {
    fragment.copy(entry + filled, fragment.size());
    filled += fragment.size();
  }
  static void CopyInto(char16_t* entry, std::size_t& filled, char16_t character) {
    entry[filled++] = character;
  }

  std::u16string text_;
  std::size_t entries_ = 0;
  bool separatorDue_ = false;
};

// The one accumulator of the module, empty at load and between readings.
extern ClipAccumulator clipAccumulator;

}  // namespace tutorlang
