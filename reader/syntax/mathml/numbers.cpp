// Numbers as their authors write them: the marks inside an <mn> (a decimal
// point, digit grouping, or numbers separated in one token), the document's
// decimal mark guessed from the numbers that read one way only, and the
// runs of digit and comma glyphs of a row, which the module reads each as
// one number or as one list of whole numbers.
#include <algorithm>
#include <string>

#include "common/characters.h"
#include "reader/syntax/mathml/translation.h"

namespace speak {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

bool IsMark(char16_t c) {
  return c == u',' || c == u'.';
}

bool AllDigits(std::u16string_view text) {
  if (text.empty())
    return false;
  for (char16_t c : text) {
    if (!langmod::IsAsciiDigit(c))
      return false;
  }
  return true;
}

// Groups of three digits after a first group of one to three that does not
// start with 0, `mark` between them: 1,378 or 12.345.678.
bool IsGrouped(std::u16string_view text, char16_t mark) {
  bool first = true;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(mark, start);
    const std::u16string_view group = text.substr(start, end == kNone ? kNone : end - start);
    if (!AllDigits(group))
      return false;
    if (first ? group.size() > 3 || group[0] == u'0' : group.size() != 3)
      return false;
    if (end == kNone)
      return !first;
    first = false;
    start = end + 1;
  }
}

struct MarkCount {
  std::size_t commas = 0;
  std::size_t points = 0;
  std::size_t last = kNone;  // the index of the last mark
};

MarkCount CountMarks(std::u16string_view text) {
  MarkCount count;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsMark(text[i]))
      continue;
    ++(text[i] == u',' ? count.commas : count.points);
    count.last = i;
  }
  return count;
}

DecimalMark MarkOf(char16_t c) {
  return c == u',' ? DecimalMark::Comma : DecimalMark::Point;
}

DecimalMark OtherMark(char16_t c) {
  return c == u',' ? DecimalMark::Point : DecimalMark::Comma;
}

// The decimal mark that a number can only have, or Guess when it shows
// none: no mark, no digit, or one mark before three digits.
DecimalMark ShownMark(std::u16string_view text) {
  const MarkCount marks = CountMarks(text);
  bool digits = false;
  for (char16_t c : text)
    digits = digits || langmod::IsAsciiDigit(c);
  if (marks.last == kNone || !digits)
    return DecimalMark::Guess;
  if (marks.commas > 0 && marks.points > 0)
    return MarkOf(text[marks.last]);
  const char16_t mark = text[marks.last];
  const bool grouped = IsGrouped(text, mark);
  if (marks.commas + marks.points > 1)
    return grouped ? OtherMark(mark) : DecimalMark::Guess;
  return grouped ? DecimalMark::Guess : MarkOf(mark);
}

// The next node of `root`'s subtree in document order, without recursion.
pugi::xml_node NextNode(pugi::xml_node node, const pugi::xml_node& root) {
  if (node.first_child())
    return node.first_child();
  while (node && node != root) {
    if (node.next_sibling())
      return node.next_sibling();
    node = node.parent();
  }
  return pugi::xml_node();
}

bool IsGlyph(const Element& element, char16_t c) {
  return element.kind == Kind::Glyph && element.glyph == c;
}

bool IsDigitGlyph(const Element& element) {
  return element.kind == Kind::Glyph && langmod::IsAsciiDigit(element.glyph);
}

// A run [start, end) of digit and comma glyphs, which the module reads as
// one number, or as a list of whole numbers when its last glyph says so.
void ReadRun(std::vector<Element>& items, const std::vector<bool>& decimalMarks, std::size_t start,
             std::size_t end) {
  std::vector<std::size_t> separators;
  bool decimals = false;
  bool numberAfterSeparator = false;
  for (std::size_t i = start; i < end; ++i) {
    if (!IsGlyph(items[i], u','))
      continue;
    if (decimalMarks[i]) {
      decimals = true;
      continue;
    }
    separators.push_back(i);
    numberAfterSeparator = numberAfterSeparator || (i + 1 < end && IsDigitGlyph(items[i + 1]));
  }
  if (separators.empty())
    return;
  if (decimals) {
    for (std::size_t i : separators)
      items[i].glyph = u';';
    return;
  }
  // One number and its comma ("3," before a letter) stays a number, which
  // the module says with its comma.
  if (numberAfterSeparator || separators.size() > 1)
    items[end - 1].readMode = kListReadMode;
}

bool IsOpening(const Element& element) {
  return element.kind == Kind::Glyph &&
         std::u16string_view(u"([{\u27E8").find(element.glyph) != std::u16string_view::npos;
}

bool IsClosing(const Element& element) {
  return element.kind == Kind::Glyph &&
         std::u16string_view(u")]}\u27E9").find(element.glyph) != std::u16string_view::npos;
}

// A run [start, end) that is all a bracket holds: a pair, a tuple, an
// interval or a set, whose commas separate its numbers.
bool IsWholeContent(const AssembledRow& row, std::size_t start, std::size_t end) {
  const std::vector<Element>& items = row.row.items;
  if (row.enclosed && start == 0 && end == items.size())
    return true;
  return start > 0 && end < items.size() && IsOpening(items[start - 1]) && IsClosing(items[end]);
}

// Thousands written as tokens of their own: groups of digits between commas
// that are no decimal comma, the first of one to three digits that does not
// start with 0, every other of three; the decimals may follow the last.
bool IsTokenGrouping(const AssembledRow& row, std::size_t start, std::size_t end) {
  const std::vector<Element>& items = row.row.items;
  std::vector<std::size_t> groups{0};
  bool decimals = false;
  for (std::size_t i = start; i < end; ++i) {
    if (IsDigitGlyph(items[i])) {
      if (!decimals)
        ++groups.back();
    } else if (row.decimalMarks[i]) {
      decimals = true;
    } else if (decimals) {
      return false;  // a separator after the decimals
    } else {
      groups.push_back(0);
    }
  }
  if (groups.size() < 2 || groups[0] < 1 || groups[0] > 3 || items[start].glyph == u'0')
    return false;
  return std::all_of(groups.begin() + 1, groups.end(), [](std::size_t size) { return size == 3; });
}

// The grouping commas of [start, end) dropped, as a grouping mark inside an
// <mn> is; a number read under a guessed decimal mark is listed. Returns
// the run's new end.
std::size_t JoinGroups(AssembledRow& row, std::size_t start, std::size_t end,
                       Translation& translation) {
  std::string written;
  std::string read;
  for (std::size_t i = start; i < end; ++i) {
    const char16_t c = row.row.items[i].glyph;
    written += row.decimalMarks[i] ? '.' : static_cast<char>(c);
    if (c != u',' || row.decimalMarks[i])
      read += static_cast<char>(c);
  }
  if (translation.decimalGuessed)
    translation.guessed.push_back({written, read, translation.places.At(row.offsets[start])});
  std::size_t kept = start;
  for (std::size_t i = start; i < end; ++i) {
    if (IsGlyph(row.row.items[i], u',') && !row.decimalMarks[i])
      continue;
    row.row.items[kept] = std::move(row.row.items[i]);
    row.decimalMarks[kept] = row.decimalMarks[i];
    row.offsets[kept] = row.offsets[i];
    ++kept;
  }
  const auto from = static_cast<std::ptrdiff_t>(kept);
  const auto to = static_cast<std::ptrdiff_t>(end);
  row.row.items.erase(row.row.items.begin() + from, row.row.items.begin() + to);
  row.decimalMarks.erase(row.decimalMarks.begin() + from, row.decimalMarks.begin() + to);
  row.offsets.erase(row.offsets.begin() + from, row.offsets.begin() + to);
  return kept;
}

}  // namespace

NumberMarks ReadMarks(std::u16string_view text, DecimalMark decimal) {
  NumberMarks result;
  result.roles.assign(text.size(), MarkRole::Literal);
  const MarkCount marks = CountMarks(text);
  if (marks.last == kNone)
    return result;
  if (marks.commas > 0 && marks.points > 0) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsMark(text[i]))
        result.roles[i] = i == marks.last ? MarkRole::Decimal : MarkRole::Grouping;
    }
    return result;
  }
  const char16_t mark = text[marks.last];
  const bool grouped = IsGrouped(text, mark);
  MarkRole role = MarkRole::Decimal;
  if (marks.commas + marks.points > 1) {
    role = grouped ? MarkRole::Grouping : mark == u',' ? MarkRole::Separator : MarkRole::Literal;
  } else if (grouped) {
    result.ambiguous = true;
    role = MarkOf(mark) == decimal ? MarkRole::Decimal : MarkRole::Grouping;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsMark(text[i]))
      result.roles[i] = role;
  }
  return result;
}

void CountDecimalMarks(const pugi::xml_node& math, DecimalGuess& guess) {
  for (pugi::xml_node node = math; node; node = NextNode(node, math)) {
    if (node.type() != pugi::node_element || LocalName(node) != "mn")
      continue;
    switch (ShownMark(NumberText(node))) {
      case DecimalMark::Point:
        ++guess.pointNumbers;
        break;
      case DecimalMark::Comma:
        ++guess.commaNumbers;
        break;
      case DecimalMark::Guess:
        break;
    }
  }
  guess.mark = guess.commaNumbers > guess.pointNumbers ? DecimalMark::Comma : DecimalMark::Point;
}

Element ReadNumberRuns(AssembledRow& row, Translation& translation) {
  std::vector<Element>& items = row.row.items;
  for (std::size_t start = 0; start < items.size(); ++start) {
    if (!IsDigitGlyph(items[start]))
      continue;
    std::size_t end = start + 1;
    while (end < items.size() && (IsDigitGlyph(items[end]) || IsGlyph(items[end], u',')))
      ++end;
    if (translation.decimal == DecimalMark::Point && IsTokenGrouping(row, start, end) &&
        !IsWholeContent(row, start, end)) {
      end = JoinGroups(row, start, end, translation);
    }
    ReadRun(items, row.decimalMarks, start, end);
    start = end - 1;
  }
  return std::move(row.row);
}

}  // namespace speak
