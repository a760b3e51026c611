// Where clip names go as they are read: one sink type for every reader, and
// the module-wide accumulator built on it.
//
// A sink joins what it is given as it comes (one text with "," between
// neighbouring clip names), always counts the joined text's length and its
// clip names, and writes the text into a buffer that someone else owns,
// never more than its room: a longer text is cut short there. A sink without
// room only counts. Nothing is ever allocated.
//
// The one rule of the accumulator, which every reader follows: a slot's
// store (StoreClips, walker.h) alone points the accumulator at the slot,
// which restarts it, and empties it again when the slot's reading returns;
// the length or the terminator that the store then writes is the reading's
// only commit. Every reader, of a number (cardinal, ordinal, digit runs) or of
// a whole element (fractions, roots and powers, the walker's own elements),
// only appends to the sink it is handed: none restarts, empties or reads back
// a sink, none keeps one, and none walks a row while it holds one, so that
// no two readings ever share the accumulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tutorlang {

// A clip name or clip list of a fixed text (signs, connecting words), kept
// in an array of one fixed size so that writing it is one block copy of
// that size; `length` characters of it are the text.
struct FixedClip {
  static constexpr std::size_t kRoom = 24;
  char16_t text[kRoom];
  std::uint8_t length;
  std::uint8_t nameCount;  // clip names in the text

  constexpr std::u16string_view View() const { return std::u16string_view(text, length); }
};

// Builds a FixedClip at compile time; the text must fit in its room.
constexpr FixedClip MakeFixedClip(std::u16string_view text) {
  FixedClip clip{};
  clip.nameCount = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    clip.text[i] = text[i];
    clip.nameCount += text[i] == u',';
  }
  clip.length = static_cast<std::uint8_t>(text.size());
  return clip;
}

class ClipSink {
 public:
  // Counts only: nothing is written.
  constexpr ClipSink() = default;
  // Writes into `buffer`, never more than `room` characters.
  constexpr ClipSink(char16_t* buffer, std::size_t room) : out_(buffer), room_(room) {}

  // Appends one clip name.
  constexpr void Append(std::u16string_view name) { AppendParts(name); }

  // Appends one clip name made of fragments (text and single characters):
  // AppendParts(u"M_MN_C\\"sv, digit, u"00_p"sv). Where the room allows, the
  // fragments are copied without a bound check each; fixed fragments then
  // compile to moves of their known size.
  template <class... Parts>
  constexpr void AppendParts(const Parts&... parts) {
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
    ++nameCount_;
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
      CopyBlock(out, text);
    } else if (length_ < room_) {
      std::size_t at = length_;
      if (separatorDue_)
        PutBounded(at, u',');
      PutBounded(at, std::u16string_view(text, length));
    }
    length_ += size;
    separatorDue_ = true;
    nameCount_ += names;
  }

  // Appends a fixed clip or clip list as one block.
  void AppendFixed(const FixedClip& clip) {
    AppendListFrom(clip.text, clip.length, clip.nameCount);
  }

  // True when nothing more would be written: a sink that only counts, or
  // one whose room is full. A reader of many clips may then count them
  // (CountList) without making their text.
  bool WritesNothing() const { return length_ >= room_; }

  // Counts a list of `names` clip names already joined, `length` characters
  // long, exactly as AppendListFrom would, for a sink that writes nothing.
  void CountList(std::size_t length, std::size_t names) {
    length_ += separatorDue_ + length;
    separatorDue_ = true;
    nameCount_ += names;
  }

  // Ends the text so far with ",", as a list of whole numbers ends each of
  // its numbers; the next clip name follows that "," directly, with no
  // separator of its own.
  void AppendTerminator() {
    if (length_ < room_)
      out_[length_] = u',';
    ++length_;
    separatorDue_ = false;
  }

  // True when the text so far ends with a list's terminator (AppendTerminator).
  constexpr bool EndsWithTerminator() const { return length_ > 0 && !separatorDue_; }

  // The length of the joined text, whatever the room.
  constexpr std::size_t Length() const { return length_; }
  // The length of the text written: the joined text, cut short at the room.
  constexpr std::size_t WrittenLength() const { return length_ < room_ ? length_ : room_; }
  // The text written ("" when nothing was).
  std::u16string_view Written() const {
    return WrittenLength() == 0 ? std::u16string_view()
                                : std::u16string_view(out_, WrittenLength());
  }
  // The clip names appended.
  constexpr std::size_t NameCount() const { return nameCount_; }

 protected:
  // Starts a new text into `buffer` (nullptr and 0: counting only).
  void Restart(char16_t* buffer, std::size_t room) {
    out_ = buffer;
    room_ = room;
    length_ = 0;
    nameCount_ = 0;
    separatorDue_ = false;
  }

 private:
  constexpr std::size_t Free() const { return length_ < room_ ? room_ - length_ : 0; }

  static constexpr std::size_t SizeOf(std::u16string_view fragment) { return fragment.size(); }
  static constexpr std::size_t SizeOf(char16_t) { return 1; }
  static constexpr std::size_t SizeOf(const FixedClip& clip) { return clip.length; }

  // Clip fragments are short: a plain loop, which the compiler turns into
  // moves for a fragment of known size, beats a call into the C library.
  static constexpr void Write(char16_t*& out, std::u16string_view fragment) {
    const char16_t* from = fragment.data();
    for (std::size_t i = 0; i < fragment.size(); ++i)
      out[i] = from[i];
    out += fragment.size();
  }
  static constexpr void Write(char16_t*& out, char16_t character) { *out++ = character; }
  static constexpr void Write(char16_t*& out, const FixedClip& clip) { Write(out, clip.View()); }

  // Copies a whole array in pieces of 32 bytes and less: the compiler moves
  // each piece in registers, where one copy of the whole array would start
  // a string instruction that costs more than the moves for these sizes.
  template <std::size_t N>
  static void CopyBlock(char16_t* out, const char16_t (&text)[N]) {
    constexpr std::size_t kPiece = 16;
    for (std::size_t i = 0; i + kPiece <= N; i += kPiece)
      std::memcpy(out + i, text + i, kPiece * sizeof(char16_t));
    if constexpr (N % kPiece != 0)
      std::memcpy(out + N - N % kPiece, text + N - N % kPiece, N % kPiece * sizeof(char16_t));
  }

  // Writes what fits below the room, at `at`; `at` moves past the fragment.
  constexpr void PutBounded(std::size_t& at, std::u16string_view fragment) {
    for (const char16_t character : fragment)
      PutBounded(at, character);
  }
  constexpr void PutBounded(std::size_t& at, char16_t character) {
    if (at < room_)
      out_[at] = character;
    ++at;
  }
  constexpr void PutBounded(std::size_t& at, const FixedClip& clip) { PutBounded(at, clip.View()); }

  char16_t* out_ = nullptr;
  std::size_t room_ = 0;
  std::size_t length_ = 0;
  std::size_t nameCount_ = 0;
  bool separatorDue_ = false;
};

// The module-wide clip accumulator: the one sink through which every
// element reading collects its clip list, by the rule above. A speech pass
// points it at the slot being read: the measuring pass counts through it,
// the filling pass writes through it straight into the host's buffer.
// Between readings it has no buffer and holds nothing; it is constant data
// until the first reading, so loading the module runs no code for it.
class ClipAccumulator : public ClipSink {
 public:
  constexpr ClipAccumulator() = default;
  ClipAccumulator(const ClipAccumulator&) = delete;
  ClipAccumulator& operator=(const ClipAccumulator&) = delete;

  // One slot's reading: counting only, or writing into the slot's buffer of
  // `room` characters. Empty() ends it.
  void CountReading() { Restart(nullptr, 0); }
  void WriteReading(char16_t* buffer, std::size_t room) { Restart(buffer, room); }

  // Forgets the reading and the slot's buffer.
  void Empty() { Restart(nullptr, 0); }

  bool IsEmpty() const { return NameCount() == 0 && Length() == 0; }
};

// The one accumulator of the module, empty at load and between readings.
extern ClipAccumulator clipAccumulator;

}  // namespace tutorlang
