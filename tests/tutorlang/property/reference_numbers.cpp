#include "tests/tutorlang/property/reference_numbers.h"

namespace reference {

namespace {

const std::u16string kCardinal = u"M_MN_C\\";
const std::u16string kMagnitude = u"M_GN_P\\";
const std::u16string kOrdinal = u"M_MN_O\\";
const std::u16string kSeparatorClip = u"M_P_GN\\celoe";

bool AllZero(const std::u16string& text) {
  return text.find_first_not_of(u'0') == std::u16string::npos;
}

std::u16string Decimal(std::size_t value) {
  std::u16string text;
  do {
    text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return text;
}

// `lastNonZero`: where the padded number's last character other than '0' is.
void Group(const std::u16string& padded, std::size_t start, std::size_t position,
           std::size_t lastNonZero, Clips& out) {
  const char16_t h = padded[start], t = padded[start + 1], u = padded[start + 2];
  // "_b" when every character right of the group is '0'.
  const bool zerosFollow = lastNonZero == std::u16string::npos || lastNonZero < start + 3;
  const std::u16string suffix = zerosFollow ? u"_b" : u"_p";
  if (h != u'0') {
    out.push_back(kCardinal + h + u"00" + (t == u'0' && u == u'0' ? u"_p" : u"_b"));
  }
  if (t == u'1') {
    out.push_back(kCardinal + u"01" + u + u"_p");
  } else {
    if (t != u'0')
      out.push_back(kCardinal + u"0" + t + u"0" + (u == u'0' ? u"_p" : u"_b"));
    if (u != u'0')
      out.push_back(kCardinal + u"00" + u + u"_p");
  }
  if (position >= 1)
    out.push_back(kMagnitude + Decimal(position + 1) + suffix);
  if (padded == u"000")
    out.push_back(kCardinal + u"000" + suffix);
}

std::u16string WithoutLeadingZeros(std::u16string digits) {
  while (digits.size() > 1 && digits[0] == u'0')
    digits.erase(0, 1);
  return digits;
}

}  // namespace

std::u16string Join(const Clips& clips) {
  std::u16string text;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (i != 0)
      text += u',';
    text += clips[i];
  }
  return text;
}

Clips Cardinal(const std::u16string& digits) {
  std::u16string padded = digits;
  while (padded.size() % 3 != 0)
    padded.insert(padded.begin(), u'0');
  const std::size_t groups = padded.size() / 3;
  const std::size_t lastNonZero = padded.find_last_not_of(u'0');
  Clips out;
  for (std::size_t k = 0; k < groups; ++k) {
    if (padded.compare(3 * k, 3, u"000") == 0 && groups > 1)
      continue;
    Group(padded, 3 * k, groups - 1 - k, lastNonZero, out);
  }
  return out;
}

Clips Ordinal(const std::u16string& digits) {
  if (digits.empty())
    return {};
  std::size_t tailStart = digits.size();
  while (tailStart > 0) {
    --tailStart;
    if (digits[tailStart] != u'0')
      break;
  }
  if (tailStart == digits.size() - 1 && tailStart > 0 && digits[tailStart - 1] == u'1') {
    --tailStart;
  }
  const std::u16string tail = digits.substr(tailStart);
  const std::u16string head = digits.substr(0, tailStart) + std::u16string(tail.size(), u'0');

  Clips out;
  if (!AllZero(head))
    out = Cardinal(head);
  if (tail.size() > 3)
    return out;
  const std::u16string stem = std::u16string(3 - tail.size(), u'0') + tail;
  out.push_back(kOrdinal + stem + (stem == u"002" ? u"_2" : u"_1"));
  return out;
}

std::u16string Number(const std::u16string& run) {
  const std::size_t separator = run.find(u',');
  if (separator == std::u16string::npos)
    return Join(Cardinal(WithoutLeadingZeros(run)));

  Clips out = Cardinal(WithoutLeadingZeros(run.substr(0, separator)));
  out.push_back(kSeparatorClip);
  std::u16string fractional = run.substr(separator + 1);
  while (!fractional.empty() && fractional.back() == u'0')
    fractional.pop_back();
  for (const char16_t d : fractional) {
    out.push_back(d == u',' ? kSeparatorClip : kCardinal + u"00" + d + u"_p");
  }
  return Join(out);
}

std::u16string NumberList(const std::u16string& run) {
  std::u16string rest = run, result;
  while (!rest.empty()) {
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= u'0' && rest[digits] <= u'9')
      ++digits;
    const std::u16string part = rest.substr(0, digits);
    rest.erase(0, digits < rest.size() ? digits + 1 : digits);
    result += Number(part) + u",";
  }
  return result;
}

}  // namespace reference
