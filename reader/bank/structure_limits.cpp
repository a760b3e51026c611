#include "reader/bank/structure_limits.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "reader/syntax/element.h"

namespace speak {

namespace {

// The sets of clips that the tests speak of, as the script's set lines name
// them.
constexpr std::u16string_view kOne = u"one";                     // uno
constexpr std::u16string_view kMagnitude = u"magnitude";         // mil, millones, ...
constexpr std::u16string_view kThousand = u"thousand";           // mil
constexpr std::u16string_view kDecimalComma = u"decimal-comma";  // coma
constexpr std::u16string_view kNounSign = u"noun-sign";          // grados, euros, ...
// The clips of the proposed bank that read a structure rightly
// (docs/spanish-bank.md): a reading that says them there is not marked.
constexpr std::u16string_view kOpenBracket = u"open-bracket";          // abre paréntesis
constexpr std::u16string_view kPause = u"pause";                       // between list items
constexpr std::u16string_view kMixedAnd = u"mixed-and";                // dos y tres cuartos
constexpr std::u16string_view kGeneralFraction = u"general-fraction";  // fracción de
constexpr std::u16string_view kDividedBy = u"divided-by";              // entre
constexpr std::u16string_view kAbsolute = u"absolute-value";           // valor absoluto de
constexpr std::u16string_view kInverse = u"inverse";                   // inversa
constexpr std::u16string_view kFunctionName = u"function-name";        // seno, coseno, ...
// Words after which a listener takes the next operand alone: entre, barra,
// elevado a, de, y denominador, valor absoluto de.
constexpr std::u16string_view kTakesOneOperand = u"takes-one-operand";

// Characters as the formula holds them.
constexpr char16_t kFactorial = u'!';
constexpr char16_t kSeparator = u',';  // the host's decimal comma, and a list's separator
constexpr char16_t kSlash = u'/';
constexpr char16_t kBar = u'|';
constexpr char16_t kZero = u'0';
constexpr char16_t kMinus = u'-';
constexpr char16_t kDigitOne = u'1';
// Signs that begin an operand without ending it: - 1, + x, ± b.
constexpr std::u16string_view kLeadingSigns = u"+-\u00b1";
// Brackets typed as characters: an operand from the opening to its closing.
constexpr std::pair<char16_t, char16_t> kBracketGlyphs[] = {{u'(', u')'}, {u'[', u']'}};
// The letters that are functions where an argument follows them, as the
// MathML front end takes them without U+2061.
constexpr std::u16string_view kFunctionLetters = u"fghFGH";
// The names of functions as a formula writes them in Latin letters.
constexpr std::u16string_view kFunctionNames[] = {
    u"arcsen", u"arcsin", u"arccos", u"arctan", u"arctg", u"senh", u"sinh", u"cosh", u"tanh",
    u"cosec",  u"cotg",   u"sen",    u"sin",    u"cos",   u"tan",  u"tg",   u"cot",  u"sec",
    u"csc",    u"log",    u"ln",     u"exp",    u"lim",   u"max",  u"min",
};

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

bool IsLatinLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsGlyph(const Element& element) {
  return element.kind == Kind::Glyph;
}

bool IsGlyph(const Element& element, char16_t character) {
  return IsGlyph(element) && element.glyph == character;
}

bool IsDigitGlyph(const Element& element) {
  return IsGlyph(element) && IsDigit(element.glyph);
}

bool IsLetterGlyph(const Element& element) {
  return IsGlyph(element) && IsLatinLetter(element.glyph);
}

// A row of digit glyphs only, and at least one: the module reads it as a
// number, a mixed number's fraction holds two.
bool IsDigitRow(const Element& row) {
  return !row.items.empty() && std::all_of(row.items.begin(), row.items.end(), IsDigitGlyph);
}

bool IsDigitFraction(const Element& element) {
  return element.kind == Kind::Fraction && IsDigitRow(element.operands[operand::kNumerator]) &&
         IsDigitRow(element.operands[operand::kDenominator]);
}

std::u16string GlyphsOf(const Element& row) {
  std::u16string text;
  for (const Element& item : row.items)
    text += item.glyph;
  return text;
}

std::u16string_view WithoutLeadingZeros(std::u16string_view digits) {
  while (digits.size() > 1 && digits.front() == kZero)
    digits.remove_prefix(1);
  return digits;
}

// The groups of three digits of a whole number, from the units group up;
// none for zero.
std::vector<unsigned> GroupsOf(std::u16string_view digits) {
  while (!digits.empty() && digits.front() == kZero)
    digits.remove_prefix(1);
  std::vector<unsigned> groups;
  for (std::size_t end = digits.size(); end > 0; end = end > 3 ? end - 3 : 0) {
    unsigned group = 0;
    for (std::size_t at = end > 3 ? end - 3 : 0; at < end; ++at)
      group = group * 10 + static_cast<unsigned>(digits[at] - kZero);
    groups.push_back(group);
  }
  return groups;
}

using ViewPart = ReadingLayout::Part;

// The run of digits and commas that ends at a glyph, as the module
// collects it: the glyph and the digits and commas before it in its row.
std::u16string RunEndingAt(const ReadingLayout& view, const HostNode& glyph) {
  std::u16string run(1, glyph.element->glyph);
  for (const HostNode* before = view.Neighbour(glyph, -1); before != nullptr;
       before = view.Neighbour(*before, -1)) {
    const Element& element = *before->element;
    if (!IsGlyph(element) || !(IsDigit(element.glyph) || element.glyph == kSeparator))
      break;
    run += element.glyph;
  }
  std::reverse(run.begin(), run.end());
  return run;
}

// The clips a test marks, each once.
class Picks {
 public:
  void Add(const ViewPart* part, std::size_t clip) {
    if (part != nullptr && clip < part->clipCount && seen_.insert({part->part, clip}).second)
      picks_.push_back({part->part, clip});
  }
  void AddFirst(const ViewPart* part) { Add(part, 0); }
  void AddLast(const ViewPart* part) {
    if (part != nullptr && !part->Silent())
      Add(part, part->clipCount - 1);
  }
  const std::vector<std::pair<const ReadPart*, std::size_t>>& all() const { return picks_; }

 private:
  std::set<std::pair<const ReadPart*, std::size_t>> seen_;
  std::vector<std::pair<const ReadPart*, std::size_t>> picks_;
};

// Where the operand that begins at `at` ends, before the powers that follow
// it: a number (its digit run, with the fraction of a mixed number), a
// bracket typed as characters or a pair of bars (to the closing one), or
// one element.
std::size_t EndOfBase(const std::vector<Element>& items, std::size_t at) {
  const Element& first = items[at];
  if (IsDigitGlyph(first)) {
    ++at;
    while (at < items.size() && IsGlyph(items[at]) &&
           (IsDigit(items[at].glyph) || items[at].glyph == kSeparator))
      ++at;
    return at < items.size() && IsDigitFraction(items[at]) ? at + 1 : at;
  }
  for (const auto& [opening, closing] : kBracketGlyphs) {
    if (!IsGlyph(first, opening))
      continue;
    std::size_t depth = 0;
    for (; at < items.size(); ++at) {
      depth += IsGlyph(items[at], opening) ? 1 : 0;
      if (IsGlyph(items[at], closing) && --depth == 0)
        return at + 1;
    }
    return at;
  }
  if (IsGlyph(first, kBar)) {
    for (++at; at < items.size(); ++at) {
      if (IsGlyph(items[at], kBar))
        return at + 1;
    }
    return at;
  }
  return at + 1;
}

// The operand with its powers: a power is heard as the power of what was
// said just before it (4^3 is one operand, as in writing).
std::size_t EndOfOperand(const std::vector<Element>& items, std::size_t at) {
  at = EndOfBase(items, at);
  while (at < items.size() && items[at].kind == Kind::Power)
    ++at;
  return at;
}

// The factorial sign stores nothing: nothing that is heard follows an
// operand in these.
std::size_t PastSilent(const std::vector<Element>& items, std::size_t at) {
  while (at < items.size() && IsGlyph(items[at], kFactorial))
    ++at;
  return at;
}

std::size_t PastLeadingSigns(const std::vector<Element>& items, std::size_t at) {
  while (at < items.size() && IsGlyph(items[at]) &&
         kLeadingSigns.find(items[at].glyph) != std::u16string_view::npos)
    ++at;
  return at;
}

// x^{2+1}, \sqrt{xy}: after the row's first operand (its leading signs
// with it) something more is heard, which a listener takes for what follows
// the structure.
bool MoreThanOneTerm(const std::vector<Element>& items) {
  std::size_t at = PastLeadingSigns(items, 0);
  if (at == items.size())
    return false;
  return PastSilent(items, EndOfOperand(items, at)) < items.size();
}

// f(x, y + 1): the arguments are separated by commas, which are heard; only
// the last one's end is not.
bool LastArgumentHasMoreThanOneTerm(const std::vector<Element>& items) {
  std::size_t terms = 0;
  for (std::size_t at = PastLeadingSigns(items, 0); at < items.size();) {
    if (IsGlyph(items[at], kSeparator)) {
      terms = 0;
      at = PastLeadingSigns(items, at + 1);
      continue;
    }
    const std::size_t end = PastSilent(items, EndOfOperand(items, at));
    ++terms;
    // a digit run that ends in its comma: the number, then the separator
    if (IsGlyph(items[end - 1], kSeparator) && IsDigitGlyph(items[at]))
      terms = 0;
    at = end;
  }
  return terms > 1;
}

// The whole numbers of a list's run, empty ones among them.
std::vector<std::u16string> ListItems(std::u16string_view run) {
  std::vector<std::u16string> items(1);
  for (char16_t c : run) {
    if (IsDigit(c))
      items.back() += c;
    else
      items.emplace_back();
  }
  return items;
}

using Test = void (*)(const ReadingLayout&, Picks&);

// 5!: the factorial is silent; the last clip heard before it is marked.
void Factorial(const ReadingLayout& view, Picks& picks) {
  const ViewPart* said = nullptr;
  for (const ViewPart& part : view.parts()) {
    if (!part.Spoken() && IsGlyph(*part.Node().element, kFactorial))
      picks.AddLast(said);
    if (!part.Silent())
      said = &part;
  }
}

// \list{2000,500}: the first clip of an item whose words go on the words of
// the item before it as one number's.
void ListItemsRunTogether(const ReadingLayout& view, Picks& picks) {
  for (const ViewPart& part : view.parts()) {
    const Element& glyph = *part.Node().element;
    if (part.Silent() || !IsGlyph(glyph) || glyph.readMode != kListReadMode)
      continue;
    std::size_t clip = 0;
    std::u16string previous;
    for (const std::u16string& item : ListItems(RunEndingAt(view, part.Node()))) {
      if (item.empty())
        continue;
      // the proposed bank's pause between the items: dos mil, quinientos
      const bool paused = !previous.empty() &&
                          view.Holds(kPause, view.ClipAt(part, static_cast<std::ptrdiff_t>(clip)));
      if (paused)
        ++clip;
      else if (!previous.empty() && HeardAsOneNumber(previous, item))
        picks.Add(&part, clip);
      clip += CardinalClipCount(WithoutLeadingZeros(item));
      previous = item;
    }
  }
}

template <typename Visit>
void ForEachOf(const ReadingLayout& view, Kind kind, Visit visit) {
  for (const HostNode* node : view.structures()) {
    if (node->element->kind == kind)
      visit(*node);
  }
}

// x^{n+1}: the power's elevado a, where the exponent of more than one term
// begins.
void ExponentEnd(const ReadingLayout& view, Picks& picks) {
  ForEachOf(view, Kind::Power, [&](const HostNode& power) {
    const Element& exponent = power.element->operands[operand::kExponent];
    const ViewPart* own = view.OwnList(power);
    if (!IsDigitRow(exponent) && MoreThanOneTerm(exponent.items) &&
        !view.EndsWith(own, kOpenBracket))
      picks.AddFirst(own);
  });
}

// \sqrt{x+1}, \sqrt[3]{x+1}: raíz cuadrada de, or the radicand's de.
void RadicandEnd(const ReadingLayout& view, Picks& picks) {
  const auto pick = [&](const ViewPart* opening) {
    if (!view.EndsWith(opening, kOpenBracket))
      picks.AddFirst(opening);
  };
  ForEachOf(view, Kind::SquareRoot, [&](const HostNode& root) {
    if (MoreThanOneTerm(root.element->operands[operand::kRadicand].items))
      pick(view.OwnList(root));
  });
  ForEachOf(view, Kind::Root, [&](const HostNode& root) {
    if (MoreThanOneTerm(root.element->operands[operand::kRadicand].items))
      pick(view.OwnList(root.children[operand::kRadicand]));
  });
}

// f(x+1), f'(2x): the de after the letter or its primes.
void ArgumentEnd(const ReadingLayout& view, Picks& picks) {
  const auto argumentRow = [](const Element& argument) -> const std::vector<Element>& {
    return argument.operands[operand::kContent].items;
  };
  const auto pick = [&](const ViewPart* opening) {
    if (!view.EndsWith(opening, kOpenBracket))
      picks.AddLast(opening);
  };
  ForEachOf(view, Kind::Application, [&](const HostNode& function) {
    if (LastArgumentHasMoreThanOneTerm(argumentRow(function.element->operands[operand::kArgument])))
      pick(view.SpokenPartOf(function.children[operand::kLetter]));
  });
  ForEachOf(view, Kind::PrimedApplication, [&](const HostNode& function) {
    if (LastArgumentHasMoreThanOneTerm(
            argumentRow(function.element->operands[operand::kPrimedArgument])))
      pick(view.OwnList(function.children[operand::kPrimes]));
  });
}

// \frac{a}{bc}, \frac{x+1}{2+3}: the entre of a fraction of letters, or the
// y denominador of the general reading; a fraction of digits ends with its
// partitive.
void DenominatorEnd(const ReadingLayout& view, Picks& picks) {
  ForEachOf(view, Kind::Fraction, [&](const HostNode& fraction) {
    if (!MoreThanOneTerm(fraction.element->operands[operand::kDenominator].items))
      return;
    const ViewPart* general = view.OwnList(fraction.children[operand::kDenominator]);
    const ViewPart* opening = general != nullptr ? general : view.OwnList(fraction);
    if (!view.EndsWith(opening, kOpenBracket))
      picks.AddFirst(opening);
  });
}

// A digit run directly before a fraction of digits: the module reads the
// two as a mixed number, the run's cardinal and then the fraction. Calls
// `visit` with the run's part, the whole part's digits and the fraction.
template <typename Visit>
void ForEachMixedNumber(const ReadingLayout& view, Visit visit) {
  ForEachOf(view, Kind::Fraction, [&](const HostNode& fraction) {
    const HostNode* before = view.Neighbour(fraction, -1);
    if (!IsDigitFraction(*fraction.element) || before == nullptr || !IsDigitGlyph(*before->element))
      return;
    const std::u16string whole = RunEndingAt(view, *before);
    const ViewPart* wholePart = view.SpokenPartOf(*before);
    if (wholePart != nullptr && whole.find(kSeparator) == std::u16string::npos)
      visit(*wholePart, whole, fraction);
  });
}

// 20\frac{3}{4}: the whole part and the numerator are heard as one number
// (veinte tres cuartos, 23/4). Marks the whole part's last clip.
bool WholeRunsIntoNumerator(const ReadingLayout& view, const std::u16string& whole,
                            const HostNode& fraction) {
  const bool numeric = view.OwnList(fraction) == nullptr;
  return numeric &&
         HeardAsOneNumber(whole, GlyphsOf(fraction.element->operands[operand::kNumerator]));
}

void MixedNumberRunsTogether(const ReadingLayout& view, Picks& picks) {
  ForEachMixedNumber(
      view, [&](const ViewPart& whole, const std::u16string& digits, const HostNode& fraction) {
        if (WholeRunsIntoNumerator(view, digits, fraction) && !view.EndsWith(&whole, kMixedAnd))
          picks.AddLast(&whole);
      });
}

// 2\frac{3}{4}: dos tres cuartos, without the y of dos y tres cuartos.
void MixedNumberWithoutY(const ReadingLayout& view, Picks& picks) {
  ForEachMixedNumber(
      view, [&](const ViewPart& whole, const std::u16string& digits, const HostNode& fraction) {
        if (!WholeRunsIntoNumerator(view, digits, fraction) && !view.EndsWith(&whole, kMixedAnd))
          picks.AddLast(&whole);
      });
}

// 3,00: the module drops the decimals' trailing zeros, and the number ends
// in coma.
void ZeroDecimals(const ReadingLayout& view, Picks& picks) {
  for (const ViewPart& part : view.parts()) {
    if (IsGlyph(*part.Node().element, kZero) && view.EndsWith(&part, kDecimalComma))
      picks.AddLast(&part);
  }
}

// A sign that is a noun (grados, euros) said after a number: calls `visit`
// with the sign's part and the number's.
template <typename Visit>
void ForEachNounAfterNumber(const ReadingLayout& view, Visit visit) {
  for (const ViewPart& part : view.parts()) {
    if (part.clipCount != 1 || !view.BeginsWith(&part, kNounSign))
      continue;
    const HostNode* before = view.Neighbour(part.Node(), -1);
    const ViewPart* number =
        before != nullptr && IsDigitGlyph(*before->element) ? view.SpokenPartOf(*before) : nullptr;
    if (number != nullptr)
      visit(part, *number);
  }
}

// 1°: uno grados for un grado.
void NounAfterOne(const ReadingLayout& view, Picks& picks) {
  ForEachNounAfterNumber(view, [&](const ViewPart& sign, const ViewPart& number) {
    if (number.clipCount == 1 && view.BeginsWith(&number, kOne))
      picks.AddFirst(&sign);
  });
}

// 2000000 €: dos millones euros for dos millones de euros.
void NounAfterMillions(const ReadingLayout& view, Picks& picks) {
  ForEachNounAfterNumber(view, [&](const ViewPart& sign, const ViewPart& number) {
    if (view.EndsWith(&number, kMagnitude) && !view.EndsWith(&number, kThousand))
      picks.AddFirst(&sign);
  });
}

// \frac{3}{1000}: a fraction of digits in the general reading, because no
// partitive is recorded for its denominator.
void ThousandthsDenominator(const ReadingLayout& view, Picks& picks) {
  ForEachOf(view, Kind::Fraction, [&](const HostNode& fraction) {
    // the proposed bank reads it by a partitive or with entre
    const ViewPart* own = view.OwnList(fraction);
    if (IsDigitFraction(*fraction.element) && view.BeginsWith(own, kGeneralFraction))
      picks.AddFirst(own);
  });
}

// x/2: barra.
void Slash(const ReadingLayout& view, Picks& picks) {
  for (const ViewPart& part : view.parts()) {
    if (IsGlyph(*part.Node().element, kSlash) && !view.BeginsWith(&part, kDividedBy))
      picks.AddFirst(&part);
  }
}

// |x+1|: the bars of one row, taken in pairs, each said barra vertical.
void AbsoluteValue(const ReadingLayout& view, Picks& picks) {
  ForEachOf(view, Kind::Row, [&](const HostNode& row) {
    std::vector<const HostNode*> bars;
    for (const HostNode& item : row.children) {
      if (IsGlyph(*item.element, kBar))
        bars.push_back(&item);
    }
    for (std::size_t pair = 0; pair + 1 < bars.size(); pair += 2) {
      if (view.BeginsWith(view.SpokenPartOf(*bars[pair]), kAbsolute))
        continue;
      picks.AddFirst(view.SpokenPartOf(*bars[pair]));
      picks.AddFirst(view.SpokenPartOf(*bars[pair + 1]));
    }
  });
}

// f^{-1}(x): a function letter, the exponent -1 and an argument in brackets.
void InverseFunction(const ReadingLayout& view, Picks& picks) {
  ForEachOf(view, Kind::Power, [&](const HostNode& power) {
    const std::vector<Element>& exponent = power.element->operands[operand::kExponent].items;
    const HostNode* letter = view.Neighbour(power, -1);
    const HostNode* argument = view.Neighbour(power, 1);
    const bool minusOne =
        exponent.size() == 2 && IsGlyph(exponent[0], kMinus) && IsGlyph(exponent[1], kDigitOne);
    const bool function =
        letter != nullptr && IsGlyph(*letter->element) &&
        kFunctionLetters.find(letter->element->glyph) != std::u16string_view::npos;
    const bool applied = argument != nullptr && (argument->element->kind == Kind::Bracket ||
                                                 IsGlyph(*argument->element, u'('));
    if (minusOne && function && applied && !view.BeginsWith(view.OwnList(power), kInverse))
      picks.AddFirst(view.OwnList(power));
  });
}

// The Latin letters that begin at a row's item, with the letter of a
// function that follows them (sin(x) is s, i and the function n).
std::u16string LettersFrom(const std::vector<HostNode>& items, std::size_t at) {
  std::u16string letters;
  for (; at < items.size() && IsLetterGlyph(*items[at].element); ++at)
    letters += items[at].element->glyph;
  if (at < items.size() && (items[at].element->kind == Kind::Application ||
                            items[at].element->kind == Kind::PrimedApplication)) {
    const Element& letter = items[at].element->operands[operand::kLetter];
    if (IsLatinLetter(letter.glyph))
      letters += letter.glyph;
  }
  return letters;
}

// sin x: the letters of a function's name, each said by its name (ese i
// ene). Marks the first letter.
void SpeltFunctionName(const ReadingLayout& view, Picks& picks) {
  ForEachOf(view, Kind::Row, [&](const HostNode& row) {
    for (std::size_t at = 0; at < row.children.size(); ++at) {
      const bool begins = IsLetterGlyph(*row.children[at].element) &&
                          (at == 0 || !IsLetterGlyph(*row.children[at - 1].element));
      if (!begins)
        continue;
      const std::u16string letters = LettersFrom(row.children, at);
      const bool named = std::any_of(std::begin(kFunctionNames), std::end(kFunctionNames),
                                     [&letters](std::u16string_view name) {
                                       return letters.compare(0, name.size(), name) == 0;
                                     });
      const ViewPart* first = view.SpokenPartOf(row.children[at]);
      if (named && !view.BeginsWith(first, kFunctionName))
        picks.AddFirst(first);
    }
  });
}

// Each node's first spoken part in reading order, and the spoken part heard
// just before it: its last clip is the word a listener hears before the
// node. Found in one pass over the reading.
class WordsBefore {
 public:
  explicit WordsBefore(const ReadingLayout& view) {
    for (const ViewPart& part : view.parts()) {
      if (part.Silent())
        continue;
      // a node met before was met with its ancestors
      for (const HostNode* node = part.part->node;
           node != nullptr && firsts_.emplace(node, spoken_.size()).second;
           node = view.Parent(*node)) {
      }
      spoken_.push_back(&part);
    }
  }

  const ViewPart* FirstOf(const HostNode& node) const {
    const auto found = firsts_.find(&node);
    return found == firsts_.end() ? nullptr : spoken_[found->second];
  }
  const ViewPart* Before(const HostNode& node) const {
    const auto found = firsts_.find(&node);
    return found == firsts_.end() || found->second == 0 ? nullptr : spoken_[found->second - 1];
  }

 private:
  std::vector<const ViewPart*> spoken_;
  std::map<const HostNode*, std::size_t> firsts_;
};

// The signs (+, -, ±) directly before a node in its row, and the node: the
// first of them, where a listener's operand begins (6 : -\frac{x}{2}).
const HostNode& WithSignsBefore(const ReadingLayout& view, const HostNode& node) {
  const HostNode* start = &node;
  for (const HostNode* before = view.Neighbour(node, -1);
       before != nullptr && IsGlyph(*before->element) &&
       kLeadingSigns.find(before->element->glyph) != std::u16string_view::npos;
       before = view.Neighbour(*before, -1))
    start = before;
  return *start;
}

// f(\frac{x}{2}, y): a comma after the node in its row ends what the word
// before it took, as the arguments of a function are heard apart. The last
// comma of each row is looked for once.
class CommasAfter {
 public:
  explicit CommasAfter(const ReadingLayout& view) : view_(view) {}

  bool After(const HostNode& node) {
    const HostNode* row = view_.Parent(node);
    if (row == nullptr || row->element->kind != Kind::Row)
      return false;
    auto found = lastComma_.find(row);
    if (found == lastComma_.end()) {
      const auto comma =
          std::find_if(row->children.rbegin(), row->children.rend(),
                       [](const HostNode& item) { return IsGlyph(*item.element, kSeparator); });
      found = lastComma_.emplace(row, comma == row->children.rend() ? nullptr : &*comma).first;
    }
    return found->second != nullptr && found->second > &node;
  }

 private:
  const ReadingLayout& view_;
  std::map<const HostNode*, const HostNode*> lastComma_;
};

// 6 : \frac{x}{2}, \frac{x}{2}^2, x^{\frac{a}{b}}: a fraction heard with
// entre ("seis entre equis entre dos") whose numerator a word before it
// takes alone (a division, elevado a, the de of a root or a function, y
// denominador, valor absoluto de: (6 : x) : 2), or whose denominator a power
// or a factorial after it takes (x/2²). Juxtaposed factors are heard
// rightly (\frac{a}{b}c, a entre be ce, is (a/b)c: the denominator of more
// than one term is the other reading of those words, and denominator-end
// marks it), and so is a division after it (\frac{x}{2} : 3). Marks the
// fraction's entre; a fraction whose first clip, or the word before it, is
// abre paréntesis is enclosed and heard rightly.
void FractionJoinsNeighbour(const ReadingLayout& view, Picks& picks) {
  std::optional<WordsBefore> words;
  CommasAfter commas(view);
  ForEachOf(view, Kind::Fraction, [&](const HostNode& fraction) {
    const ViewPart* own = view.OwnList(fraction);
    if (!view.BeginsWith(own, kDividedBy))
      return;
    if (!words)
      words.emplace(view);
    if (view.BeginsWith(words->FirstOf(fraction), kOpenBracket))
      return;
    const bool takenBefore =
        view.EndsWith(words->Before(WithSignsBefore(view, fraction)), kTakesOneOperand) &&
        !commas.After(fraction);
    const HostNode* after = view.Neighbour(fraction, 1);
    const bool takenAfter = after != nullptr && (after->element->kind == Kind::Power ||
                                                 IsGlyph(*after->element, kFactorial));
    if (takenBefore || takenAfter)
      picks.AddFirst(own);
  });
}

struct StructureTest {
  StructureContext context;
  Test picks;
};

// The structure contexts the reader computes, in the order their marks of
// one clip are listed.
const StructureTest kStructureTests[] = {
    {{u"factorial", {}}, Factorial},
    {{u"list-items-run-together", {kPause}}, ListItemsRunTogether},
    {{u"exponent-end", {kOpenBracket}}, ExponentEnd},
    {{u"radicand-end", {kOpenBracket}}, RadicandEnd},
    {{u"argument-end", {kOpenBracket}}, ArgumentEnd},
    {{u"denominator-end", {kOpenBracket}}, DenominatorEnd},
    {{u"mixed-number-runs-together", {kMixedAnd}}, MixedNumberRunsTogether},
    {{u"mixed-number-without-y", {kMixedAnd}}, MixedNumberWithoutY},
    {{u"zero-decimals", {kDecimalComma}}, ZeroDecimals},
    {{u"noun-after-one", {kNounSign, kOne}}, NounAfterOne},
    {{u"noun-after-millions", {kNounSign, kMagnitude, kThousand}}, NounAfterMillions},
    {{u"thousandths-denominator", {kGeneralFraction}}, ThousandthsDenominator},
    {{u"slash", {kDividedBy}}, Slash},
    {{u"absolute-value", {kAbsolute}}, AbsoluteValue},
    {{u"inverse-function", {kInverse}}, InverseFunction},
    {{u"spelt-function-name", {kFunctionName}}, SpeltFunctionName},
    {{u"fraction-joins-neighbour", {kDividedBy, kTakesOneOperand, kOpenBracket}},
     FractionJoinsNeighbour},
};

// Where the advice of a mark reads an element anew, so that the marks of
// other contexts inside it are left out.
enum class Scope {
  Element,    // the element the marked part belongs to (a root's index, a fraction)
  Parent,     // the element around it (the fraction of a denominator)
  NextInRow,  // the item after it in its row (the fraction of a mixed number)
};

struct Supersession {
  std::u16string_view context;
  Scope scope;
  std::array<std::u16string_view, 4> leftOut;
};

// The number marks that a general reading of the number supersedes.
constexpr std::array<std::u16string_view, 4> kNumberMarks = {
    u"uno-before-mil", u"before-noun", u"singular-after-one", u"magnitude-said-twice"};

const Supersession kSupersessions[] = {
    // uno entre treinta y dos: no veintiún before a partitive that is not said
    {u"after-head", Scope::Parent, {u"before-noun"}},
    {u"without-head", Scope::Parent, {u"before-noun"}},
    // raíz milésima: the index is not said as a number
    {u"after-cardinal-index", Scope::Element, kNumberMarks},
    // tres milésimos: the denominator is not said as a number
    {u"thousandths-denominator", Scope::Element, kNumberMarks},
    // treinta y medio, uno y medio: no un medio
    {u"mixed-number-runs-together", Scope::NextInRow, {u"after-numerator-one"}},
    {u"mixed-number-without-y", Scope::NextInRow, {u"after-numerator-one"}},
};

const HostNode* ScopeOf(const ReadingLayout& view, const BankMark& mark, Scope scope) {
  const HostNode& node = *mark.part->node;
  switch (scope) {
    case Scope::Element:
      return &node;
    case Scope::Parent:
      return view.Parent(node);
    case Scope::NextInRow:
      return view.Neighbour(node, 1);
  }
  return nullptr;
}

}  // namespace

const std::vector<StructureContext>& StructureContexts() {
  static const std::vector<StructureContext> contexts = [] {
    std::vector<StructureContext> all;
    for (const StructureTest& test : kStructureTests)
      all.push_back(test.context);
    return all;
  }();
  return contexts;
}

std::vector<StructureMark> StructureMarks(const ReadingLayout& view,
                                          const RecordingScript& script) {
  std::vector<const ContextEntry*> wanted;
  for (const ContextEntry& entry : script.contexts()) {
    if (entry.structure)
      wanted.push_back(&entry);
  }
  std::vector<StructureMark> marks;
  for (const StructureTest& test : kStructureTests) {
    const auto entry = std::find_if(wanted.begin(), wanted.end(), [&test](const ContextEntry* e) {
      return e->name == test.context.name;
    });
    if (entry == wanted.end())
      continue;
    Picks picks;
    test.picks(view, picks);
    for (const auto& [part, clip] : picks.all())
      marks.push_back({part, clip, *entry});
  }
  return marks;
}

const Supersession* SupersessionOf(const BankMark& mark) {
  const auto found =
      std::find_if(std::begin(kSupersessions), std::end(kSupersessions),
                   [&mark](const Supersession& s) { return mark.context->name == s.context; });
  return found == std::end(kSupersessions) ? nullptr : found;
}

void LeaveOutSuperseded(std::vector<BankMark>& marks, const ReadingLayout& view) {
  if (std::none_of(marks.begin(), marks.end(),
                   [](const BankMark& mark) { return SupersessionOf(mark) != nullptr; }))
    return;
  // The contexts left out inside each element that a mark's advice reads anew.
  std::map<const HostNode*, std::set<std::u16string_view>> leftOut;
  for (const BankMark& mark : marks) {
    const Supersession* supersession = SupersessionOf(mark);
    const HostNode* scope =
        supersession != nullptr ? ScopeOf(view, mark, supersession->scope) : nullptr;
    if (scope != nullptr) {
      for (std::u16string_view name : supersession->leftOut) {
        if (!name.empty())
          leftOut[scope].insert(name);
      }
    }
  }
  const auto superseded = [&](const BankMark& mark) {
    for (const HostNode* node = mark.part->node; node != nullptr; node = view.Parent(*node)) {
      const auto found = leftOut.find(node);
      if (found != leftOut.end() && found->second.count(mark.context->name) > 0)
        return true;
    }
    return false;
  };
  marks.erase(std::remove_if(marks.begin(), marks.end(), superseded), marks.end());
}

std::size_t CardinalClipCount(std::u16string_view digits) {
  if (digits.empty())
    return 0;
  std::u16string padded(digits);
  while (padded.size() % 3 != 0)
    padded.insert(padded.begin(), kZero);
  const std::size_t groups = padded.size() / 3;
  if (groups == 1 && padded == u"000")
    return 1;
  std::size_t count = 0;
  for (std::size_t k = 0; k < groups; ++k) {
    const std::u16string_view group = std::u16string_view(padded).substr(3 * k, 3);
    if (group == u"000")
      continue;
    count += group[0] != kZero ? 1 : 0;
    if (group[1] == kDigitOne) {
      ++count;
    } else {
      count += group[1] != kZero ? 1 : 0;
      count += group[2] != kZero ? 1 : 0;
    }
    count += k + 1 < groups ? 1 : 0;  // the magnitude
  }
  return count;
}

bool HeardAsOneNumber(std::u16string_view first, std::u16string_view second) {
  const std::vector<unsigned> before = GroupsOf(first);
  const std::vector<unsigned> after = GroupsOf(second);
  if (before.empty() || after.empty())
    return false;
  const std::size_t lastMagnitude = static_cast<std::size_t>(
      std::find_if(before.begin(), before.end(), [](unsigned group) { return group != 0; }) -
      before.begin());
  const std::size_t highest = after.size() - 1;
  if (highest < lastMagnitude)
    return true;
  if (lastMagnitude > 0)
    return false;
  const unsigned last = before[0];
  const unsigned round = last % 100 == 0 ? 100 : last % 10 == 0 ? 10 : 1;
  const bool ten = last % 100 == 10;
  if (round == 1 || ten || after.back() >= round)
    return false;
  for (std::size_t group = 1; group < before.size(); ++group) {
    if (before[group] != 0)
      return group > highest;
  }
  return true;
}

}  // namespace speak
