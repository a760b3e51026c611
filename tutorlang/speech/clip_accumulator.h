// Where clip names go as they are read: one sink type for every reader, and
// the module-wide accumulator built on it.
//
// A sink joins what it is given as it comes (one text with "," between
// neighbouring entries), always counts the joined text's length, and writes
// the text into a buffer that someone else owns, never more than its room:
// a longer text is cut short there. A sink without room only counts. Nothing
// is ever allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tutorlang {

// A clip name or clip list of a fixed text (signs, connecting words), kept
// in an array of one fixed size so that writing it is one block copy of
// that size; `length` characters of it are the text.
struct FixedClip {
  static constexpr std::size_t kRoom = 24;
  char16_t text[kRoom];
  std::uint8_t length;
  std::uint8_t names;  // clip names in the text

  constexpr std::u16string_view view() const { return std::u16string_view(text, length); }
};

// Builds a FixedClip at compile time; the text must fit in its room.
constexpr FixedClip MakeFixedClip(std::u16string_view text) {
  FixedClip clip{};
  clip.names = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    clip.text[i] = text[i];
    clip.names += text[i] == u',';
  }
  clip.length = static_cast<std::uint8_t>(text.size());
  return clip;
}

class ClipSink {
 public:
  // Counts only: nothing is written.
  ClipSink() = default;
  // Writes into `buffer`, never more than `room` characters.
  ClipSink(char16_t* buffer, std::size_t room) : out_(buffer), room_(room) {}

  // Appends one entry: a clip name, or a clip list already joined.
  void Append(std::u16string_view entry) { AppendParts(entry); }

  // Appends one entry made of fragments (text and single characters):
  // AppendParts(u"M_MN_C\\"sv, digit, u"00_p"sv). Where the room allows, the
  // fragments are copied without a bound check each; fixed fragments then
  // compile to moves of their known size.
  template <class... Parts>
  void AppendParts(const Parts&... parts) {
    const std::size_t size = separatorDue_ + (std::size_t{0} + ... + SizeOf(parts));
    if (Free() >= size) {
      char16_t* out = out_ + length_;
      if (separatorDue_)
        *out++ = u',';
      (Write(out, parts), ...);
    } else if (length_ < room_) {
      std::size_t at = length_;
      if (separatorDue_)
        PutBounded(at, u',');
      (PutBounded(at, parts), ...);
    }
    length_ += size;
    separatorDue_ = true;
    ++entries_;
  }

  // Appends `names` clip names at once, already joined: the first `length`
  // characters of `text`. Where the room allows, the whole array is copied,
  // a fixed size that compiles to a few moves; what lies past `length` is
  // overwritten by what follows or cut off with the rest, and it always lies
  // within the room.
  template <std::size_t N>
  void AppendListFrom(const char16_t (&text)[N], std::size_t length, std::size_t names) {
    const std::size_t size = separatorDue_ + length;
    if (Free() >= separatorDue_ + N) {
      char16_t* out = out_ + length_;
      if (separatorDue_)
        *out++ = u',';
      std::memcpy(out, text, sizeof text);
    } else if (length_ < room_) {
      std::size_t at = length_;
      if (separatorDue_)
        PutBounded(at, u',');
      PutBounded(at, std::u16string_view(text, length));
    }
    length_ += size;
    separatorDue_ = true;
    entries_ += names;
  }

  // Appends a fixed clip or clip list as one block.
  void AppendFixed(const FixedClip& clip) { AppendListFrom(clip.text, clip.length, clip.names); }

  // Ends the text so far with ",", as a list of whole numbers ends each of
  // its numbers; the next entry follows that "," directly, with no separator
  // of its own.
  void AppendTerminator() {
    if (length_ < room_)
      out_[length_] = u',';
    ++length_;
    separatorDue_ = false;
  }

  // The length of the joined text, whatever the room.
  std::size_t length() const { return length_; }
  // The characters written: the joined text, cut short at the room.
  std::size_t written() const { return length_ < room_ ? length_ : room_; }
  std::size_t EntryCount() const { return entries_; }

 protected:
  // Starts a new text into `buffer` (nullptr and 0: counting only).
  void Restart(char16_t* buffer, std::size_t room) {
    out_ = buffer;
    room_ = room;
    length_ = 0;
    entries_ = 0;
    separatorDue_ = false;
  }
  const char16_t* out() const { return out_; }

 private:
  std::size_t Free() const { return length_ < room_ ? room_ - length_ : 0; }

  static std::size_t SizeOf(std::u16string_view fragment) { return fragment.size(); }
  static std::size_t SizeOf(char16_t) { return 1; }
  static std::size_t SizeOf(const FixedClip& clip) { return clip.length; }

  // Clip fragments are short: a plain loop, which the compiler turns into
  // moves for a fragment of known size, beats a call into the C library.
  static void Write(char16_t*& out, std::u16string_view fragment) {
    const char16_t* from = fragment.data();
    for (std::size_t i = 0; i < fragment.size(); ++i)
      out[i] = from[i];
    out += fragment.size();
  }
  static void Write(char16_t*& out, char16_t character) { *out++ = character; }
  static void Write(char16_t*& out, const FixedClip& clip) { Write(out, clip.view()); }

  // Writes what fits below the room, at `at`; `at` moves past the fragment.
  void PutBounded(std::size_t& at, std::u16string_view fragment) {
    for (const char16_t character : fragment)
      PutBounded(at, character);
  }
  void PutBounded(std::size_t& at, char16_t character) {
    if (at < room_)
      out_[at] = character;
    ++at;
  }
  void PutBounded(std::size_t& at, const FixedClip& clip) { PutBounded(at, clip.view()); }

  char16_t* out_ = nullptr;
  std::size_t room_ = 0;
  std::size_t length_ = 0;
  std::size_t entries_ = 0;
  bool separatorDue_ = false;
};

// The module-wide clip accumulator: the one sink through which every
// element reading collects its clip list, empty between readings.
//
// A speech pass points it at the slot being read: the measuring pass counts
// into it, the filling pass writes through it straight into the host's
// buffer. Between readings it writes into a fixed stretch of its own, where
// a reader called on its own (ReadCardinal, ReadNumber, ...) leaves its text
// to be looked at; a text longer than that stretch is cut short there, as
// in any slot. Emptying it only forgets the text: nothing is refilled,
// allocated or given back.
class ClipAccumulator : public ClipSink {
 public:
  // The own stretch: far beyond any clip list a formula's slot needs read
  // alone (a reading is at most about 24 characters per digit read).
  static constexpr std::size_t kOwnRoom = std::size_t{1} << 17;

  ClipAccumulator() { Empty(); }
  ClipAccumulator(const ClipAccumulator&) = delete;
  ClipAccumulator& operator=(const ClipAccumulator&) = delete;

  // One element reading: counting only, or writing into a slot's buffer of
  // `room` characters. Empty() ends it.
  void CountReading() { Restart(nullptr, 0); }
  void WriteReading(char16_t* buffer, std::size_t room) { Restart(buffer, room); }

  // Removes every entry; the accumulator writes into its own stretch again.
  void Empty() { Restart(own_, kOwnRoom); }

  // The entries in order with "," between neighbours ("" when there are
  // none), as far as they were written.
  std::u16string_view Joined() const {
    return written() == 0 ? std::u16string_view() : std::u16string_view(out(), written());
  }

  // A copy of the joined text, leaving the accumulator empty. For readers
  // called on their own; no speech pass takes one.
  std::u16string TakeJoined() {
    std::u16string joined(Joined());
    Empty();
    return joined;
  }

  bool IsEmpty() const { return EntryCount() == 0 && length() == 0; }

 private:
  char16_t own_[kOwnRoom];
};

// The one accumulator of the module, empty at load and between readings.
extern ClipAccumulator clipAccumulator;

}  // namespace tutorlang
