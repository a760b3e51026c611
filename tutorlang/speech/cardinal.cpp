#include "tutorlang/speech/cardinal.h"

#include "tutorlang/speech/cardinal_groups.h"
#include "tutorlang/speech/profile.h"
#include "tutorlang/speech/proposed_numbers.h"

namespace tutorlang {

namespace {

// The groups of a number of more than one group: each group's digit clips and,
// but for the units group, its magnitude clip; a group of three zeros says
// nothing, magnitude included.
[[maybe_unused]] void ReadGroups(ClipSink& sink, const PaddedNumber& number) {
  const std::size_t groups = number.GroupCount();
  MagnitudeClip magnitude(groups);  // decimal(p + 1) of the leftmost group
  ForEachGroup(number, [&](const Group& group, std::size_t k) {
    if (!group.IsAllZero()) {
      AppendGroupDigits(sink, group);
      if (k + 1 < groups)
        magnitude.Append(sink, number.AllZeroBehindGroup(k));
    }
    magnitude.CountDown();
  });
}

// The same groups for a sink that writes nothing: measuring needs only the
// lengths, which the table and the magnitude numbers give without a text.
[[maybe_unused]] void CountGroups(ClipSink& sink, const PaddedNumber& number) {
  constexpr std::size_t kMagnitudeFrame = clips::kMagnitudeFolder.size() + clips::kEndingP.size();
  const std::size_t groups = number.GroupCount();
  DecimalWidth magnitudeWidth(groups);
  ListCount count;
  ForEachGroup(number, [&](const Group& group, std::size_t k) {
    if (group.IsAllZero())
      return;
    if (group.IsDecimal()) {
      const std::size_t value = group.Value();
      count.Add(kGroupClips.Length(value), kGroupClips.NameCount(value));
    } else {
      char16_t scratch[kLongestGroupText];
      ClipSink text(scratch, kLongestGroupText);
      AppendDigitClips(text, group);
      count.Add(text.Length(), text.NameCount());
    }
    if (k + 1 < groups)
      count.Add(kMagnitudeFrame + magnitudeWidth.Of(groups - k), 1);
  });
  if (count.pieces != 0)
    sink.CountList(count.JoinedLength(), count.names);
}

// A number of one group: its digit clips, or the zero clip (the group's
// ending is "_b", as nothing follows it).
void ReadOneGroup(ClipSink& sink, const Group& group) {
  AppendGroupDigits(sink, group);
  if (group.IsAllZero())
    sink.AppendParts(clips::kCardinalFolder, clips::kZeroStem, clips::kEndingB);
}

// A number of one to three characters, the most common by far, as its one
// group: its characters with zeros in front.
Group ShortGroup(GlyphText digits) {
  char16_t padded[kGroupWidth] = {u'0', u'0', u'0'};
  for (std::size_t i = 0; i < digits.Size(); ++i)
    padded[kGroupWidth - digits.Size() + i] = digits[i];
  return {padded[0], padded[1], padded[2]};
}

}  // namespace

void ReadCardinal(ClipSink& sink, GlyphText digits, std::size_t zerosBehind) {
  if (zerosBehind == 0 && !digits.IsEmpty() && digits.Size() <= kGroupWidth) {
    ReadOneGroup(sink, ShortGroup(digits));
    return;
  }
  const PaddedNumber number(digits, zerosBehind);
  if (number.GroupCount() == 1) {
    char16_t digitsOfGroup[kGroupWidth];
    number.CopyGroups(0, 1, digitsOfGroup);
    ReadOneGroup(sink, {digitsOfGroup[0], digitsOfGroup[1], digitsOfGroup[2]});
  } else if constexpr (profile::kMilAlone) {
    // The proposed bank's magnitudes: counted as they are read.
    if (number.GroupCount() > 1)
      proposed::ReadCardinal(sink, digits, zerosBehind, false);
  } else if (number.GroupCount() > 1 && sink.WritesNothing()) {
    CountGroups(sink, number);
  } else if (number.GroupCount() > 1) {
    ReadGroups(sink, number);
  }
}

}  // namespace tutorlang
