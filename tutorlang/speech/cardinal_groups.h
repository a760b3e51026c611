// The cardinal reader's parts, shared by the reader (cardinal.cpp) and the
// proposed bank's readings of numbers (proposed_numbers.cpp): groups of three
// digits, their clip table worked out at compile time, the padded number and
// the magnitude clip counted down from group to group. Included by those two
// sources alone: everything here is internal to each of them.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "common/characters.h"
#include "tutorlang/glyph_text.h"
#include "tutorlang/speech/clip_accumulator.h"
#include "tutorlang/speech/number_clips.h"

namespace tutorlang {

namespace {

constexpr std::size_t kGroupWidth = 3;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
// The longest digit clips of a group: three clip names of "M_MN_C\" + three
// characters + ending, two commas.
constexpr std::size_t kLongestGroupText =
    3 * (clips::kCardinalFolder.size() + kGroupWidth + clips::kEndingP.size()) + 2;

struct Group {
  char16_t hundreds;
  char16_t tens;
  char16_t units;

  constexpr bool IsAllZero() const { return hundreds == u'0' && tens == u'0' && units == u'0'; }
  constexpr bool IsDecimal() const {
    return langmod::IsAsciiDigit(hundreds) && langmod::IsAsciiDigit(tens) &&
           langmod::IsAsciiDigit(units);
  }
  // The group as a number, for a decimal group.
  constexpr std::size_t Value() const {
    return (hundreds - u'0') * 100u + (tens - u'0') * 10u + (units - u'0');
  }
};

constexpr void AppendHundreds(ClipSink& sink, const Group& group) {
  if (group.hundreds == u'0')
    return;
  const bool restIsZero = group.tens == u'0' && group.units == u'0';
  sink.AppendParts(clips::kCardinalFolder, group.hundreds, clips::kHundredsTail,
                   restIsZero ? clips::kEndingP : clips::kEndingB);
}

// Tens and units: a ten to nineteen is one clip, otherwise a tens clip and a
// units clip, each only for a non-zero digit.
constexpr void AppendTensAndUnits(ClipSink& sink, const Group& group) {
  if (group.tens == u'1') {
    sink.AppendParts(clips::kCardinalFolder, clips::kTeensHead, group.units, clips::kEndingP);
    return;
  }
  if (group.tens != u'0') {
    sink.AppendParts(clips::kCardinalFolder, clips::kTensHead, group.tens, clips::kTensTail,
                     group.units == u'0' ? clips::kEndingP : clips::kEndingB);
  }
  if (group.units != u'0') {
    sink.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, group.units, clips::kEndingP);
  }
}

constexpr void AppendDigitClips(ClipSink& sink, const Group& group) {
  AppendHundreds(sink, group);
  AppendTensAndUnits(sink, group);
}

// The digit clips of every group of three decimal digits, joined, worked out
// by the rules above when the module is compiled: a long number then costs
// one copy per group, and nothing is built at run time.
class GroupClipTable {
 public:
  constexpr GroupClipTable() : lengths_(), nameCounts_(), texts_() {
    for (std::size_t value = 0; value < kGroups; ++value) {
      const Group group{Digit(value / 100), Digit(value / 10 % 10), Digit(value % 10)};
      ClipSink text(texts_[value], kLongestGroupText);
      AppendDigitClips(text, group);
      lengths_[value] = static_cast<std::uint8_t>(text.WrittenLength());
      nameCounts_[value] = static_cast<std::uint8_t>(text.NameCount());
    }
  }

  // Appends the digit clips of a decimal group.
  void Append(ClipSink& sink, const Group& group) const {
    const std::size_t value = group.Value();
    if (nameCounts_[value] != 0)
      sink.AppendListFrom(texts_[value], lengths_[value], nameCounts_[value]);
  }

  // The length of a decimal group's digit clips, joined, and their number,
  // by the group's value.
  std::size_t Length(std::size_t value) const { return lengths_[value]; }
  std::size_t NameCount(std::size_t value) const { return nameCounts_[value]; }

 private:
  static constexpr std::size_t kGroups = 1000;

  static constexpr char16_t Digit(std::size_t value) { return static_cast<char16_t>(u'0' + value); }

  // Sizes apart from the texts: measuring reads only these.
  std::uint8_t lengths_[kGroups];
  std::uint8_t nameCounts_[kGroups];
  char16_t texts_[kGroups][kLongestGroupText];
};

constexpr GroupClipTable kGroupClips;

// The digit clips of one group: from the table for decimal digits; other
// characters go into the names as they are.
inline void AppendGroupDigits(ClipSink& sink, const Group& group) {
  if (group.IsDecimal()) {
    kGroupClips.Append(sink, group);
  } else {
    AppendDigitClips(sink, group);
  }
}

// The number as it is read: the caller's digits with zeros put in front up to
// a whole number of groups and, for the ordinal reader, zeros behind. The
// zeros are never written into the caller's text; the groups' characters are
// copied out with them.
class PaddedNumber {
 public:
  PaddedNumber(GlyphText digits, std::size_t zerosBehind) : digits_(digits) {
    const std::size_t unpadded = digits.Size() + zerosBehind;
    zerosInFront_ = (kGroupWidth - unpadded % kGroupWidth) % kGroupWidth;
    groupCount_ = (zerosInFront_ + unpadded) / kGroupWidth;
    // Found once, so that the trailing test of every group is one comparison.
    const std::size_t lastNonZero = digits.FindLastNot(u'0');
    lastNonZero_ = lastNonZero == GlyphText::npos ? kNoPosition : zerosInFront_ + lastNonZero;
  }

  std::size_t GroupCount() const { return groupCount_; }

  // Copies the characters of `count` groups from the group `first` to
  // `out`, three a group.
  void CopyGroups(std::size_t first, std::size_t count, char16_t* out) const {
    std::size_t at = kGroupWidth * first;
    const std::size_t end = at + kGroupWidth * count;
    for (; at < end && at < zerosInFront_; ++at)
      *out++ = u'0';
    const std::size_t textEnd = zerosInFront_ + digits_.Size();
    if (at < end && at < textEnd) {
      const std::size_t copied = (end < textEnd ? end : textEnd) - at;
      digits_.CopyOut(at - zerosInFront_, copied, out);
      out += copied;
      at += copied;
    }
    for (; at < end; ++at)
      *out++ = u'0';
  }

  // True when every character behind the k-th group is '0'.
  bool AllZeroBehindGroup(std::size_t k) const {
    return lastNonZero_ == kNoPosition || lastNonZero_ < kGroupWidth * (k + 1);
  }

 private:
  GlyphText digits_;
  std::size_t zerosInFront_ = 0;
  std::size_t groupCount_ = 0;
  std::size_t lastNonZero_ = kNoPosition;
};

// The magnitude clip of the group being read, "M_GN_P\" + decimal(p + 1) +
// ending, kept whole in a block of fixed size and counted down from group to
// group: no conversion per group, and each clip is one block copy.
class MagnitudeClip {
 public:
  explicit MagnitudeClip(std::size_t number) {
    std::size_t width = 0;
    for (std::size_t rest = number; rest != 0; rest /= 10)
      ++width;
    for (std::size_t i = 0; i < clips::kMagnitudeFolder.size(); ++i)
      text_[i] = clips::kMagnitudeFolder[i];
    SetWidth(width);
    for (std::size_t i = digitsEnd_; i-- > kFirstDigit; number /= 10)
      text_[i] = static_cast<char16_t>(u'0' + number % 10);
    SetEnding();
  }

  // Appends the clip, ending in "_b" when `endsNumber` (every digit behind its
  // group is '0'), else in "_p". The ending is written only when it changes,
  // once at most: the copy that follows reads whole words, which a store
  // just made in halves would hold up.
  void Append(ClipSink& sink, bool endsNumber) {
    if (endsNumber != endsNumber_) {
      endsNumber_ = endsNumber;
      SetEnding();
    }
    sink.AppendListFrom(text_, digitsEnd_ + clips::kEndingP.size(), 1);
  }

  // Appends the clip in the singular, ending in "_s" (the proposed bank's
  // un millón, profile.h); the ending is put back.
  void AppendSingular(ClipSink& sink) {
    text_[digitsEnd_] = clips::kEndingSingular[0];
    text_[digitsEnd_ + 1] = clips::kEndingSingular[1];
    sink.AppendListFrom(text_, digitsEnd_ + clips::kEndingSingular.size(), 1);
    SetEnding();
  }

  // One less; from 1 to 0 at most, after the last group.
  void CountDown() {
    std::size_t i = digitsEnd_ - 1;
    while (text_[i] == u'0' && i > kFirstDigit)
      text_[i--] = u'9';
    --text_[i];
    // 10 to 9, 100 to 99, ...: one digit less, the ending moves with it.
    if (i == kFirstDigit && text_[i] == u'0' && digitsEnd_ > kFirstDigit + 1) {
      for (std::size_t k = kFirstDigit; k + 1 < digitsEnd_; ++k)
        text_[k] = text_[k + 1];
      SetWidth(digitsEnd_ - kFirstDigit - 1);
      SetEnding();
    }
  }

 private:
  static constexpr std::size_t kFirstDigit = clips::kMagnitudeFolder.size();
  // Room for the group count of any run that fits in memory.
  static constexpr std::size_t kMaxDigits = std::numeric_limits<std::size_t>::digits10 + 1;

  void SetWidth(std::size_t width) { digitsEnd_ = kFirstDigit + width; }
  void SetEnding() {
    const std::u16string_view ending = endsNumber_ ? clips::kEndingB : clips::kEndingP;
    text_[digitsEnd_] = ending[0];
    text_[digitsEnd_ + 1] = ending[1];
  }

  char16_t text_[kFirstDigit + kMaxDigits + 2] = {};
  std::size_t digitsEnd_ = kFirstDigit;
  bool endsNumber_ = false;
};

// The width of a decimal number that only ever goes down, as the magnitude
// numbers do from group to group: no division per group.
class DecimalWidth {
 public:
  explicit DecimalWidth(std::size_t number) {
    while (number / 10 >= lowest_) {
      lowest_ *= 10;
      ++width_;
    }
  }

  // The width of `number`, at most the last one asked for.
  std::size_t Of(std::size_t number) {
    while (number < lowest_ && width_ > 1) {
      lowest_ /= 10;
      --width_;
    }
    return width_;
  }

 private:
  std::size_t width_ = 1;
  std::size_t lowest_ = 1;  // the least number of that width
};

// A joined list being counted: its pieces, their characters, their clip
// names.
struct ListCount {
  std::size_t pieces = 0;
  std::size_t length = 0;
  std::size_t names = 0;

  void Add(std::size_t pieceLength, std::size_t pieceNames) {
    ++pieces;
    length += pieceLength;
    names += pieceNames;
  }
  // The length joined, with "," between the pieces.
  std::size_t JoinedLength() const { return pieces == 0 ? 0 : length + pieces - 1; }
};

// Calls `read(group, k)` for every group of `number`, k counted from the
// left, the groups copied out a stretch at a time (kGlyphStretch).
template <class Read>
void ForEachGroup(const PaddedNumber& number, Read read) {
  constexpr std::size_t kStretchGroups = kGlyphStretch / kGroupWidth;
  char16_t stretch[kGroupWidth * kStretchGroups];
  const std::size_t groups = number.GroupCount();
  for (std::size_t first = 0; first < groups; first += kStretchGroups) {
    const std::size_t count = groups - first < kStretchGroups ? groups - first : kStretchGroups;
    number.CopyGroups(first, count, stretch);
    for (std::size_t i = 0; i < count; ++i) {
      const char16_t* digits = stretch + kGroupWidth * i;
      read(Group{digits[0], digits[1], digits[2]}, first + i);
    }
  }
}

}  // namespace

}  // namespace tutorlang
