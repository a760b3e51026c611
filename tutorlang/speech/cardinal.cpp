#include "cardinal.h"

#include <cstdint>
#include <string_view>

#include "common/characters.h"
#include "number_clips.h"

namespace tutorlang {

namespace {

constexpr std::size_t kGroupWidth = 3;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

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
      ClipSink text(texts_[value], kLongestText);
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

 private:
  static constexpr std::size_t kGroups = 1000;
  // Three clip names of "M_MN_C\" + three characters + ending, two commas.
  static constexpr std::size_t kLongestText =
      3 * (clips::kCardinalFolder.size() + kGroupWidth + clips::kEndingP.size()) + 2;

  static constexpr char16_t Digit(std::size_t value) { return static_cast<char16_t>(u'0' + value); }

  // Sizes apart from the texts: measuring reads only these.
  std::uint8_t lengths_[kGroups];
  std::uint8_t nameCounts_[kGroups];
  char16_t texts_[kGroups][kLongestText];
};

constexpr GroupClipTable kGroupClips;

// The number as it is read: the caller's digits with zeros put in front up to
// a whole number of groups and, for the ordinal reader, zeros behind. The
// zeros are never written out; `GroupAt` supplies them.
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

  // The k-th group from the left.
  Group GroupAt(std::size_t k) const {
    const std::size_t start = kGroupWidth * k;
    if (start >= zerosInFront_ && start - zerosInFront_ + kGroupWidth <= digits_.Size()) {
      const std::size_t first = start - zerosInFront_;
      return {digits_[first], digits_[first + 1], digits_[first + 2]};
    }
    return {At(start), At(start + 1), At(start + 2)};
  }

  // True when every character behind the k-th group is '0'.
  bool AllZeroBehindGroup(std::size_t k) const {
    return lastNonZero_ == kNoPosition || lastNonZero_ < kGroupWidth * (k + 1);
  }

 private:
  char16_t At(std::size_t index) const {
    if (index < zerosInFront_)
      return u'0';
    index -= zerosInFront_;
    return index < digits_.Size() ? digits_[index] : u'0';
  }

  GlyphText digits_;
  std::size_t zerosInFront_ = 0;
  std::size_t groupCount_ = 0;
  std::size_t lastNonZero_ = kNoPosition;
};

// The magnitude number decimal(p + 1) of the group being read, kept as
// text and counted down from group to group: no conversion per group.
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

// One group at group position `position` (0 for the units group): its digit
// clips, its magnitude clip and, for the number zero, the zero clip.
void ReadCardinalGroup(ClipSink& sink, const Group& group, std::size_t position, bool allZeroBehind,
                       bool onlyGroup, const MagnitudeNumber& magnitude) {
  const std::u16string_view groupEnding = allZeroBehind ? clips::kEndingB : clips::kEndingP;
  if (group.IsDecimal()) {
    kGroupClips.Append(sink, group);
  } else {
    AppendDigitClips(sink, group);  // other characters go into the names as they are
  }
  if (position >= 1) {
    sink.AppendParts(clips::kMagnitudeFolder, magnitude.text(), groupEnding);
  }
  if (onlyGroup && group.IsAllZero()) {
    sink.AppendParts(clips::kCardinalFolder, clips::kZeroStem, groupEnding);
  }
}

void ReadPaddedNumber(ClipSink& sink, const PaddedNumber& number) {
  const std::size_t groups = number.GroupCount();
  MagnitudeNumber magnitude(groups);  // decimal(p + 1) of the leftmost group
  for (std::size_t k = 0; k < groups; ++k) {
    const Group group = number.GroupAt(k);
    // Zeros inside a longer number are silent, magnitude included.
    if (!group.IsAllZero() || groups == 1) {
      ReadCardinalGroup(sink, group, groups - 1 - k, number.AllZeroBehindGroup(k), groups == 1,
                        magnitude);
    }
    if (k + 1 < groups)
      magnitude.CountDown();
  }
}

// A number of one to three decimal digits, the most common by far: its one
// group's clips, or the zero clip (the group's ending is "_b", as nothing
// follows it). The same reading as ReadPaddedNumber's for one group.
bool ReadShortNumber(ClipSink& sink, GlyphText digits) {
  if (digits.IsEmpty() || digits.Size() > kGroupWidth)
    return false;
  char16_t padded[kGroupWidth] = {u'0', u'0', u'0'};
  for (std::size_t i = 0; i < digits.Size(); ++i)
    padded[kGroupWidth - digits.Size() + i] = digits[i];
  const Group group{padded[0], padded[1], padded[2]};
  if (!group.IsDecimal())
    return false;
  kGroupClips.Append(sink, group);
  if (group.IsAllZero())
    sink.AppendParts(clips::kCardinalFolder, clips::kZeroStem, clips::kEndingB);
  return true;
}

}  // namespace

void ReadCardinal(ClipSink& sink, GlyphText digits, std::size_t zerosBehind) {
  if (zerosBehind == 0 && ReadShortNumber(sink, digits))
    return;
  const PaddedNumber number(digits, zerosBehind);
  if (number.GroupCount() == 0)
    return;
  ReadPaddedNumber(sink, number);
}

}  // namespace tutorlang
