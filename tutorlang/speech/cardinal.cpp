#include "cardinal.h"

#include <cstdint>

#include "clip_accumulator.h"
#include "number_clips.h"

namespace tutorlang {

namespace {

constexpr std::size_t kGroupWidth = 3;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);
constexpr std::uint64_t kBoundLimit = static_cast<std::size_t>(-1) / 4;

// The number as it is read: the caller's digits with zeros put in front up to
// a whole number of groups and, for the ordinal reader, zeros behind. The
// zeros are never written out; `at` supplies them.
class PaddedNumber {
 public:
  PaddedNumber(std::u16string_view digits, std::size_t zerosBehind)
      : digits_(digits), zerosBehind_(zerosBehind) {
    const std::size_t unpadded = digits.size() + zerosBehind;
    zerosInFront_ = (kGroupWidth - unpadded % kGroupWidth) % kGroupWidth;
    // Found once, so that the trailing test of every group is one comparison.
    const std::size_t lastNonZero = digits.find_last_not_of(u'0');
    lastNonZero_ =
        lastNonZero == std::u16string_view::npos ? kNoPosition : zerosInFront_ + lastNonZero;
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
  std::u16string_view digits_;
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

// The magnitude number decimal(p + 1) in a buffer of its own: no allocation.
class MagnitudeNumber {
 public:
  explicit MagnitudeNumber(std::size_t value) {
    std::size_t first = sizeof digits_ / sizeof digits_[0];
    do {
      digits_[--first] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
    text_ = std::u16string_view(digits_ + first, sizeof digits_ / sizeof digits_[0] - first);
  }
  std::u16string_view text() const { return text_; }

 private:
  char16_t digits_[24];
  std::u16string_view text_;
};

std::size_t DecimalLength(std::uint64_t value) {
  std::size_t length = 1;
  while (value >= 10) {
    value /= 10;
    ++length;
  }
  return length;
}

void AppendHundreds(const Group& group) {
  if (group.hundreds == u'0')
    return;
  const bool restIsZero = group.tens == u'0' && group.units == u'0';
  clipAccumulator.AppendParts(clips::kCardinalFolder, group.hundreds, clips::kHundredsTail,
                              restIsZero ? clips::kEndingP : clips::kEndingB);
}

// Tens and units: a ten to nineteen is one clip, otherwise a tens clip and a
// units clip, each only for a non-zero digit.
void AppendTensAndUnits(const Group& group) {
  if (group.tens == u'1') {
    clipAccumulator.AppendParts(clips::kCardinalFolder, clips::kTeensHead, group.units,
                                clips::kEndingP);
    return;
  }
  if (group.tens != u'0') {
    clipAccumulator.AppendParts(clips::kCardinalFolder, clips::kTensHead, group.tens,
                                clips::kTensTail,
                                group.units == u'0' ? clips::kEndingP : clips::kEndingB);
  }
  if (group.units != u'0') {
    clipAccumulator.AppendParts(clips::kCardinalFolder, clips::kUnitsHead, group.units,
                                clips::kEndingP);
  }
}

// One group of three characters at group position `position` (0 for the
// units group) of `number`: its digit clips, then its magnitude clip.
void ReadCardinalGroup(const Group& group, std::size_t position, const PaddedNumber& number) {
  const std::size_t groupEnd = number.size() - kGroupWidth * position;
  const std::u16string_view groupEnding =
      number.AllZeroFrom(groupEnd) ? clips::kEndingB : clips::kEndingP;

  AppendHundreds(group);
  AppendTensAndUnits(group);
  if (position >= 1) {
    clipAccumulator.AppendParts(clips::kMagnitudeFolder, MagnitudeNumber(position + 1).text(),
                                groupEnding);
  }
  if (number.size() == kGroupWidth && group.IsAllZero()) {
    clipAccumulator.AppendParts(clips::kCardinalFolder, clips::kZeroStem, groupEnding);
  }
}

void ReadPaddedNumber(const PaddedNumber& number) {
  const std::size_t groups = number.groupCount();
  for (std::size_t k = 0; k < groups; ++k) {
    const std::size_t start = kGroupWidth * k;
    const Group group{number.at(start), number.at(start + 1), number.at(start + 2)};
    // Zeros inside a longer number are silent, magnitude included.
    if (group.IsAllZero() && groups > 1)
      continue;
    ReadCardinalGroup(group, groups - 1 - k, number);
  }
}

}  // namespace

void ReadCardinal(std::u16string_view digits) {
  ReadCardinalWithZerosBehind(digits, 0);
}

void ReadCardinalWithZerosBehind(std::u16string_view digits, std::size_t zerosBehind) {
  const PaddedNumber number(digits, zerosBehind);
  if (number.size() == 0)
    return;
  ReadPaddedNumber(number);
}

std::size_t CardinalLengthBound(std::size_t digitCount) {
  const std::uint64_t groups = (std::uint64_t{digitCount} + kGroupWidth - 1) / kGroupWidth;
  if (groups == 0)
    return 0;
  // Every clip name with its separator: at most three digit clips of
  // "M_MN_C\" + 3 + ending per group, and one magnitude clip per group but
  // the last, whose number has at most as many digits as the group count.
  const std::uint64_t digitClip =
      1 + clips::kCardinalFolder.size() + kGroupWidth + clips::kEndingP.size();
  const std::uint64_t magnitudeClip =
      1 + clips::kMagnitudeFolder.size() + DecimalLength(groups) + clips::kEndingP.size();
  const std::uint64_t bound = groups * kGroupWidth * digitClip + (groups - 1) * magnitudeClip;
  // Beyond what memory can hold the bound is no use for reserving.
  return bound > kBoundLimit ? 0 : static_cast<std::size_t>(bound);
}

}  // namespace tutorlang
