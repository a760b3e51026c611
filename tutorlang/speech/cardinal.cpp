#include "cardinal.h"

#include <cstdint>

#include "clip_accumulator.h"
#include "number_clips.h"

namespace tutorlang {

namespace {

constexpr std::size_t kGroupWidth = 3;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// The number as it is read: the caller's digits with zeros put in front up to
// a whole number of groups and, for the ordinal reader, zeros behind. The
// zeros are never written out; `at` supplies them.
template <class Text>
class PaddedNumber {
 public:
  PaddedNumber(Text digits, std::size_t zerosBehind) : digits_(digits), zerosBehind_(zerosBehind) {
    const std::size_t unpadded = digits.size() + zerosBehind;
    zerosInFront_ = (kGroupWidth - unpadded % kGroupWidth) % kGroupWidth;
    // Found once, so that the trailing test of every group is one comparison.
    const std::size_t lastNonZero = digits.find_last_not_of(u'0');
    lastNonZero_ = lastNonZero == Text::npos ? kNoPosition : zerosInFront_ + lastNonZero;
  }

  std::size_t size() const { return zerosInFront_ + digits_.size() + zerosBehind_; }
  std::size_t groupCount() const { return size() / kGroupWidth; }

  char16_t at(std::size_t index) const {
    if (index < zerosInFront_)
      return u'0';
    index -= zerosInFront_;
    return index < digits_.size() ? digits_[index] : u'0';
  }

  // True when every character from `index` to the end is '0'.
  bool AllZeroFrom(std::size_t index) const {
    return lastNonZero_ == kNoPosition || lastNonZero_ < index;
  }

 private:
  Text digits_;
  std::size_t zerosBehind_;
  std::size_t zerosInFront_ = 0;
  std::size_t lastNonZero_ = kNoPosition;
};

struct Group {
  char16_t hundreds;
  char16_t tens;
  char16_t units;
  bool IsAllZero() const { return hundreds == u'0' && tens == u'0' && units == u'0'; }
};

// The magnitude number decimal(p + 1) of the group being read, kept as
// text and counted down from group to group: no allocation, and no
// conversion per group.
class MagnitudeNumber {
 public:
  explicit MagnitudeNumber(std::size_t value) {
    do {
      digits_[--first_] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
  }
  std::u16string_view text() const {
    return std::u16string_view(digits_ + first_, kWidth - first_);
  }

  // One less; never below 1.
  void CountDown() {
    std::size_t i = kWidth - 1;
    while (digits_[i] == u'0')
      digits_[i--] = u'9';
    --digits_[i];
    if (i == first_ && digits_[i] == u'0' && first_ + 1 < kWidth)
      ++first_;
  }

 private:
  static constexpr std::size_t kWidth = 24;
  char16_t digits_[kWidth];
  std::size_t first_ = kWidth;
};

void AppendHundreds(ClipSink& sink, const Group& group) {
  if (group.hundreds == u'0')
    return;
  const bool restIsZero = group.tens == u'0' && group.units == u'0';
  sink.AppendParts(clips::kCardinalFolder, group.hundreds, clips::kHundredsTail,
                   restIsZero ? clips::kEndingP : clips::kEndingB);
}

// Tens and units: a ten to nineteen is one clip, otherwise a tens clip and a
// units clip, each only for a non-zero digit.
void AppendTensAndUnits(ClipSink& sink, const Group& group) {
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

void AppendDigitClips(ClipSink& sink, const Group& group) {
  AppendHundreds(sink, group);
  AppendTensAndUnits(sink, group);
}

bool IsDecimalDigit(char16_t character) {
  return character >= u'0' && character <= u'9';
}

// The digit clips of every group of three decimal digits, joined, worked out
// once by the rules above: a long number then costs one copy per group.
class GroupClipTable {
 public:
  GroupClipTable() {
    for (std::size_t value = 0; value < kGroups; ++value) {
      const Group group{Digit(value / 100), Digit(value / 10 % 10), Digit(value % 10)};
      ClipSink text(texts_[value], kLongestText);
      AppendDigitClips(text, group);
      lengths_[value] = static_cast<std::uint8_t>(text.written());
      names_[value] = static_cast<std::uint8_t>(text.EntryCount());
    }
  }

  // Appends the group's digit clips; the characters must be decimal digits.
  void Append(ClipSink& sink, const Group& group) const {
    const std::size_t value =
        (group.hundreds - u'0') * 100 + (group.tens - u'0') * 10 + (group.units - u'0');
    if (names_[value] != 0)
      sink.AppendListFrom(texts_[value], lengths_[value], names_[value]);
  }

 private:
  static constexpr std::size_t kGroups = 1000;
  // Three clip names of "M_MN_C\" + three characters + ending, two commas.
  static constexpr std::size_t kLongestText =
      3 * (clips::kCardinalFolder.size() + kGroupWidth + clips::kEndingP.size()) + 2;

  static char16_t Digit(std::size_t value) { return static_cast<char16_t>(u'0' + value); }

  // Sizes apart from the texts: measuring reads only these.
  std::uint8_t lengths_[kGroups];
  std::uint8_t names_[kGroups];
  char16_t texts_[kGroups][kLongestText];
};

const GroupClipTable& GroupClips() {
  static const GroupClipTable table;
  return table;
}

// One group of three characters at group position `position` (0 for the
// units group) of `number`: its digit clips, then its magnitude clip.
template <class Text>
void ReadCardinalGroup(ClipSink& sink, const Group& group, std::size_t position,
                       const PaddedNumber<Text>& number, const MagnitudeNumber& magnitude,
                       const GroupClipTable& groupClips) {
  const std::size_t groupEnd = number.size() - kGroupWidth * position;
  const std::u16string_view groupEnding =
      number.AllZeroFrom(groupEnd) ? clips::kEndingB : clips::kEndingP;

  if (IsDecimalDigit(group.hundreds) && IsDecimalDigit(group.tens) && IsDecimalDigit(group.units)) {
    groupClips.Append(sink, group);
  } else {
    AppendDigitClips(sink, group);  // other characters go into the names as they are
  }
  if (position >= 1) {
    sink.AppendParts(clips::kMagnitudeFolder, magnitude.text(), groupEnding);
  }
  if (number.size() == kGroupWidth && group.IsAllZero()) {
    sink.AppendParts(clips::kCardinalFolder, clips::kZeroStem, groupEnding);
  }
}

template <class Text>
void ReadPaddedNumber(ClipSink& sink, const PaddedNumber<Text>& number) {
  const std::size_t groups = number.groupCount();
  MagnitudeNumber magnitude(groups);  // decimal(p + 1) of the leftmost group
  const GroupClipTable& groupClips = GroupClips();
  for (std::size_t k = 0; k < groups; ++k) {
    const std::size_t start = kGroupWidth * k;
    const Group group{number.at(start), number.at(start + 1), number.at(start + 2)};
    // Zeros inside a longer number are silent, magnitude included.
    if (!group.IsAllZero() || groups == 1) {
      ReadCardinalGroup(sink, group, groups - 1 - k, number, magnitude, groupClips);
    }
    if (k + 1 < groups)
      magnitude.CountDown();
  }
}

// A number of one to three decimal digits, the most common by far: its one
// group's clips, or the zero clip (the group's ending is "_b", as nothing
// follows it). The same reading as ReadPaddedNumber's for one group.
template <class Text>
bool ReadShortNumber(ClipSink& sink, const Text& digits) {
  if (digits.empty() || digits.size() > kGroupWidth)
    return false;
  char16_t padded[kGroupWidth] = {u'0', u'0', u'0'};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    padded[kGroupWidth - digits.size() + i] = digits[i];
    if (!IsDecimalDigit(padded[kGroupWidth - digits.size() + i]))
      return false;
  }
  const Group group{padded[0], padded[1], padded[2]};
  GroupClips().Append(sink, group);
  if (group.IsAllZero())
    sink.AppendParts(clips::kCardinalFolder, clips::kZeroStem, clips::kEndingB);
  return true;
}

}  // namespace

void ReadCardinal(std::u16string_view digits) {
  ReadCardinalInto(clipAccumulator, digits, 0);
}

template <class Text>
void ReadCardinalInto(ClipSink& sink, Text digits, std::size_t zerosBehind) {
  if (zerosBehind == 0 && ReadShortNumber(sink, digits))
    return;
  const PaddedNumber<Text> number(digits, zerosBehind);
  if (number.size() == 0)
    return;
  ReadPaddedNumber(sink, number);
}

template void ReadCardinalInto(ClipSink&, std::u16string_view, std::size_t);
template void ReadCardinalInto(ClipSink&, ScatteredText, std::size_t);

}  // namespace tutorlang
