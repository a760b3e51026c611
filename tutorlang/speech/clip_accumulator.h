// The module-wide list through which the number readers collect clip names.
//
// Entries are kept already joined: one text with "," between neighbouring
// entries. Appending therefore writes in place, joining is free, and a
// reading of a million digits makes no allocation per clip name.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tutorlang {

class ClipAccumulator {
 public:
  // Grows its own storage: the readers reserve ahead for long readings.
  static constexpr bool kGrowsStorage = true;

  // Appends one entry: a clip name, or a clip list already joined.
  void Append(std::u16string_view entry) { AppendParts(entry); }

  // Appends `names` clip names at once, already joined: the first `length`
  // characters of `text`. The whole array is copied, a fixed size that
  // compiles to a few moves; what lies past `length` is overwritten by the
  // next entry or cut off with the rest.
  template <std::size_t N>
  void AppendListFrom(const char16_t (&text)[N], std::size_t length, std::size_t names) {
    char16_t* out = MakeRoom(N + 1);
    if (separatorDue_)
      *out++ = u',';
    std::memcpy(out, text, sizeof text);
    length_ = static_cast<std::size_t>(out + length - text_.data());
    separatorDue_ = true;
    entries_ += names;
  }

  // Appends one entry made of fragments (text and single characters),
  // written straight into the joined text:
  // AppendParts(u"M_MN_C\\"sv, digit, u"00_p"sv).
  template <class... Parts>
  void AppendParts(const Parts&... parts) {
    const std::size_t size = (std::size_t{0} + ... + SizeOf(parts));
    char16_t* out = MakeRoom(size + 1);
    if (separatorDue_)
      *out++ = u',';
    (Write(out, parts), ...);
    length_ = static_cast<std::size_t>(out - text_.data());
    separatorDue_ = true;
    ++entries_;
  }

  // Ends the text so far with ",", as a list of whole numbers ends each of
  // its numbers; the next entry follows that "," directly, with no separator
  // of its own.
  void AppendTerminator() {
    *MakeRoom(1) = u',';
    ++length_;
    separatorDue_ = false;
  }

  // The entries in order with "," between neighbours ("" when there are none).
  std::u16string_view Joined() const { return std::u16string_view(text_.data(), length_); }

  // The joined text, leaving the accumulator empty. Hands over the storage
  // itself: nothing is copied.
  std::u16string TakeJoined() {
    text_.resize(length_);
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

  bool IsEmpty() const { return entries_ == 0 && length_ == 0; }
  std::size_t EntryCount() const { return entries_; }

  // Makes room for `characters` characters in all (never shrinks), so that a
  // long reading grows its text without moving it.
  void Reserve(std::size_t characters) {
    if (characters > text_.capacity())
      text_.reserve(characters);
  }
  // Makes room for `characters` more characters behind the current text.
  void ReserveMore(std::size_t characters) { Reserve(length_ + characters); }

 private:
  // The text is written through a pointer into characters that the string
  // already holds: it is grown ahead of the entries by a stretch that stays
  // in the cache, and cut back to the entries when it is handed out.
  static constexpr std::size_t kGrowthStretch = 16 * 1024;

  char16_t* MakeRoom(std::size_t characters) {
    const std::size_t needed = length_ + characters;
    while (text_.size() < needed) {
      const std::size_t missing = needed - text_.size();
      const std::size_t room = text_.capacity() - text_.size();
      // A stretch ahead within what is reserved; past it, only what is
      // missing, and the string grows its storage as it does for any append.
      std::size_t stretch = room >= missing ? room : missing;
      if (stretch > kGrowthStretch)
        stretch = kGrowthStretch;
      // Copied from blanks rather than filled: a copy runs at full width.
      text_.append(kBlanks, stretch);
    }
    return text_.data() + length_;
  }

  static constexpr char16_t kBlanks[kGrowthStretch] = {};

  void Reset() {
    length_ = 0;
    entries_ = 0;
    separatorDue_ = false;
  }

  static std::size_t SizeOf(std::u16string_view fragment) { return fragment.size(); }
  static std::size_t SizeOf(char16_t) { return 1; }

  static void Write(char16_t*& out, std::u16string_view fragment) {
    if (fragment.empty())
      return;  // an empty view may hold no address at all
    std::memcpy(out, fragment.data(), fragment.size() * sizeof(char16_t));
    out += fragment.size();
  }
  static void Write(char16_t*& out, char16_t character) { *out++ = character; }

  std::u16string text_;  // the entries, then characters not yet written
  std::size_t length_ = 0;
  std::size_t entries_ = 0;
  bool separatorDue_ = false;
};

// Takes the same appends as ClipAccumulator and only measures the text they
// would join to: the readers run into it to learn a clip list's length
// without writing the list.
class ClipCounter {
 public:
  static constexpr bool kGrowsStorage = false;

  void Append(std::u16string_view entry) { AppendParts(entry); }
  template <std::size_t N>
  void AppendListFrom(const char16_t (&)[N], std::size_t length, std::size_t names) {
    length_ += separatorDue_ + length;
    separatorDue_ = true;
    entries_ += names;
  }
  template <class... Parts>
  void AppendParts(const Parts&... parts) {
    length_ += separatorDue_ + (std::size_t{0} + ... + SizeOf(parts));
    separatorDue_ = true;
    ++entries_;
  }
  void AppendTerminator() {
    ++length_;
    separatorDue_ = false;
  }

  // The length of the joined text.
  std::size_t length() const { return length_; }
  std::size_t EntryCount() const { return entries_; }

 private:
  static std::size_t SizeOf(std::u16string_view fragment) { return fragment.size(); }
  static std::size_t SizeOf(char16_t) { return 1; }

  std::size_t length_ = 0;
  std::size_t entries_ = 0;
  bool separatorDue_ = false;
};

// Takes the same appends as ClipAccumulator and writes the text they join to
// straight into a buffer that someone else owns, never more than `room`
// characters: a longer text is cut short there. Nothing is allocated.
class ClipWriter {
 public:
  static constexpr bool kGrowsStorage = false;

  ClipWriter(char16_t* buffer, std::size_t room) : out_(buffer), room_(room) {}

  void Append(std::u16string_view entry) { AppendParts(entry); }
  // Where the room allows, the whole array is copied, a fixed size that
  // compiles to a few moves; what lies past `length` is overwritten by what
  // follows, and it always lies within `room`.
  template <std::size_t N>
  void AppendListFrom(const char16_t (&text)[N], std::size_t length, std::size_t) {
    BeginEntry();
    if (room_ - written_ >= N) {
      std::memcpy(out_ + written_, text, sizeof text);
      written_ += length;
      return;
    }
    Put(text, length);
  }
  template <class... Parts>
  void AppendParts(const Parts&... parts) {
    BeginEntry();
    (Put(parts), ...);
  }
  void AppendTerminator() {
    Put(u',');
    separatorDue_ = false;
  }

  // The characters written so far.
  std::size_t length() const { return written_; }

 private:
  void BeginEntry() {
    if (separatorDue_)
      Put(u',');
    separatorDue_ = true;
  }
  void Put(std::u16string_view fragment) { Put(fragment.data(), fragment.size()); }
  void Put(const char16_t* characters, std::size_t count) {
    if (count > room_ - written_)
      count = room_ - written_;
    // Clip names are short: a plain loop beats a call into the C library.
    char16_t* out = out_ + written_;
    for (std::size_t i = 0; i < count; ++i)
      out[i] = characters[i];
    written_ += count;
  }
  void Put(char16_t character) {
    if (written_ < room_)
      out_[written_++] = character;
  }

  char16_t* out_;
  std::size_t room_;
  std::size_t written_ = 0;
  bool separatorDue_ = false;
};

// The one accumulator of the module, empty at load and between readings.
extern ClipAccumulator clipAccumulator;

}  // namespace tutorlang
