#include "reader/bank/bank_limits.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include "common/characters.h"
#include "reader/bank/structure_limits.h"
#include "reader/bank/text_case.h"
#include "reader/syntax/glyph_table.h"
#include "reader/text/text.h"

namespace speak {

namespace {

// The sets of clips that the tests speak of, as the script's set lines name
// them.
constexpr std::u16string_view kOne = u"one";                     // the cardinal one: uno
constexpr std::u16string_view kGroupGoesOn = u"group-goes-on";   // a digit of its group follows
constexpr std::u16string_view kMagnitude = u"magnitude";         // mil, millones, ...
constexpr std::u16string_view kOrdinal = u"ordinal";             // partitives and index ordinals
constexpr std::u16string_view kNounSign = u"noun-sign";          // grados, euros, ...
constexpr std::u16string_view kDecimalComma = u"decimal-comma";  // coma
constexpr std::u16string_view kCapital = u"capital";             // the proposed bank's mayúscula

// One spoken part with its clip names.
struct SpokenPart {
  const ReadPart* part = nullptr;
  std::vector<std::u16string> clips;
};

Role RoleOf(const SpokenPart& part) {
  return part.part->node->role;
}

const Element& ElementOf(const SpokenPart& part) {
  return *part.part->node->element;
}

bool Matches(const std::u16string& member, std::u16string_view clip) {
  return member == clip || RecordingScript::RuleMatches(member, clip);
}

// A reading laid out for the tests: its parts in reading order, the sets
// and, for the case test, every name of the reading by its capitals.
struct Reading {
  const RecordingScript& script;
  std::vector<SpokenPart> parts;
  std::map<std::u16string_view, const std::vector<std::u16string>*> sets;
  std::map<std::u16string, std::set<std::u16string>> namesByCapitals;

  bool Holds(std::u16string_view set, const std::u16string* clip) const {
    if (clip == nullptr)
      return false;
    const auto found = sets.find(set);
    if (found == sets.end())
      return false;
    return std::any_of(found->second->begin(), found->second->end(),
                       [clip](const std::u16string& member) { return Matches(member, *clip); });
  }

  std::u16string WordsOf(const std::u16string& clip) const {
    const std::optional<ClipWords> words = script.WordsOf(clip);
    return words ? words->words : std::u16string();
  }
};

// One clip of the reading, where a test looks at its neighbours.
struct Site {
  const Reading& reading;
  std::size_t part;
  std::size_t clip;

  const SpokenPart& Here() const { return reading.parts[part]; }
  const std::u16string& Clip() const { return Here().clips[clip]; }
  Role PartRole() const { return RoleOf(Here()); }
  bool First() const { return clip == 0; }
  bool Last() const { return clip + 1 == Here().clips.size(); }
  // The clip `distance` places before (negative) or after it in its part.
  const std::u16string* Near(std::ptrdiff_t distance) const {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(clip) + distance;
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(Here().clips.size()))
      return nullptr;
    return &Here().clips[static_cast<std::size_t>(at)];
  }
  const SpokenPart* PartBefore() const { return part > 0 ? &reading.parts[part - 1] : nullptr; }
  const SpokenPart* PartAfter() const {
    return part + 1 < reading.parts.size() ? &reading.parts[part + 1] : nullptr;
  }
  bool Holds(std::u16string_view set, const std::u16string* name) const {
    return reading.Holds(set, name);
  }
};

bool SaysOne(const Reading& reading, const SpokenPart& part) {
  return part.clips.size() == 1 && reading.Holds(kOne, &part.clips[0]);
}

bool AllZeros(const Element& row) {
  return std::all_of(row.items.begin(), row.items.end(), [](const Element& item) {
    return item.kind == Kind::Glyph && item.glyph == u'0';
  });
}

// The partitive of a denominator (or an index) that has a head: 1/32.
bool AfterHead(const Site& site) {
  return !site.First();
}

// The partitive that is a denominator's whole reading: 3/1.
bool WithoutHead(const Site& site) {
  return site.First() && site.PartRole() == Role::Denominator;
}

// 1/2: the numerator says one.
bool AfterNumeratorOne(const Site& site) {
  const SpokenPart* before = site.PartBefore();
  return site.First() && site.PartRole() == Role::Denominator && before != nullptr &&
         RoleOf(*before) == Role::Numerator && SaysOne(site.reading, *before);
}

// \sqrt[3]{8}: the index's ordinal, said before raíz.
bool RootIndex(const Site& site) {
  return site.First() && site.PartRole() == Role::Index;
}

// \sqrt[1000]{x}: raíz after an index said as a number.
bool AfterCardinalIndex(const Site& site) {
  const std::vector<std::u16string>& clips = site.Here().clips;
  return !site.First() && site.PartRole() == Role::Index &&
         std::none_of(clips.begin(), clips.end(),
                      [&site](const std::u16string& clip) { return site.Holds(kOrdinal, &clip); });
}

// 1000, 1000000: a magnitude after a group that is one.
bool AfterGroupOfOne(const Site& site) {
  return site.Holds(kOne, site.Near(-1)) && !site.Holds(kGroupGoesOn, site.Near(-2));
}

// 21 €: uno ending a whole number of more than one before a sign that is a
// noun (veintiún euros).
bool BeforeSignNoun(const Site& site) {
  const SpokenPart* after = site.PartAfter();
  const std::vector<std::u16string>& clips = site.Here().clips;
  return site.Last() && clips.size() > 1 && site.PartRole() == Role::Glyph && after != nullptr &&
         after->clips.size() == 1 && site.Holds(kNounSign, &after->clips[0]) &&
         std::none_of(clips.begin(), clips.end(), [&site](const std::u16string& clip) {
           return site.Holds(kDecimalComma, &clip);
         });
}

// 21000, 21/2, 21 €: uno ending tens or hundreds before a magnitude, or
// ending a numerator (of more than one) before its partitive, or a number
// before a sign that is a noun.
bool BeforeNoun(const Site& site) {
  if (site.Holds(kGroupGoesOn, site.Near(-1)) && site.Holds(kMagnitude, site.Near(1)))
    return true;
  if (BeforeSignNoun(site))
    return true;
  const SpokenPart* after = site.PartAfter();
  return site.Last() && site.PartRole() == Role::Numerator && !SaysOne(site.reading, site.Here()) &&
         after != nullptr && RoleOf(*after) == Role::Denominator && !AllZeros(ElementOf(*after));
}

// 2500000000: the next magnitude of the number repeats the end of this
// one's words (mil millones, then millones).
bool MagnitudeSaidTwice(const Site& site) {
  const std::vector<std::u16string>& clips = site.Here().clips;
  for (std::size_t k = site.clip + 1; k < clips.size(); ++k) {
    if (!site.Holds(kMagnitude, &clips[k]))
      continue;
    const std::u16string mine = site.reading.WordsOf(site.Clip());
    const std::u16string repeated = u" " + site.reading.WordsOf(clips[k]);
    return mine.size() > repeated.size() &&
           mine.compare(mine.size() - repeated.size(), repeated.size(), repeated) == 0;
  }
  return false;
}

// f'''(x).
bool ThreeOrMorePrimes(const Site& site) {
  return site.PartRole() == Role::Primes && ElementOf(site.Here()).items.size() >= 3;
}

// True when `name` is the capital of the pair: at the first character where
// the two differ, its character is not its own small letter.
bool IsCapitalOf(const std::u16string& name, const std::u16string& other) {
  const auto difference = std::mismatch(name.begin(), name.end(), other.begin(), other.end());
  if (difference.first == name.end())
    return false;
  const std::u16string character(1, *difference.first);
  return LowerCase(character) != character;
}

// A + a: another name of the formula differs from this one only by case.
bool BothCases(const Site& site) {
  // the proposed bank names the capital: a mayúscula
  if (site.Holds(kCapital, site.Near(1)))
    return false;
  const auto found = site.reading.namesByCapitals.find(UpperCase(site.Clip()));
  if (found == site.reading.namesByCapitals.end())
    return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [&site](const std::u16string& other) {
                       return other != site.Clip() && IsCapitalOf(site.Clip(), other);
                     });
}

bool ExponentIs(const Site& site, char16_t digit) {
  if (site.PartRole() != Role::Power)
    return false;
  const std::vector<Element>& exponent =
      ElementOf(site.Here()).operands.at(operand::kExponent).items;
  return exponent.size() == 1 && exponent[0].kind == Kind::Glyph && exponent[0].glyph == digit;
}

bool Squared(const Site& site) {
  return ExponentIs(site, u'2');
}

bool Cubed(const Site& site) {
  return ExponentIs(site, u'3');
}

// The tests of the signs of school and university formulas, from the parts
// around the clip: what element each is, and the words it ends in.

bool IsGlyphPart(const SpokenPart* part) {
  return part != nullptr && ElementOf(*part).kind == Kind::Glyph &&
         part->part->kind == PartKind::Element;
}

bool IsDigitPart(const SpokenPart* part) {
  return IsGlyphPart(part) && langmod::IsAsciiDigit(ElementOf(*part).glyph);
}

// $5, ∼ 300: the clip ends its part, and a number is next.
bool NumberFollows(const Site& site) {
  return site.Last() && IsDigitPart(site.PartAfter());
}

// = ∅: the part before ends in a clip whose words end in a preposition.
bool AfterPreposition(const Site& site) {
  const SpokenPart* before = site.PartBefore();
  if (!site.First() || before == nullptr || before->clips.empty())
    return false;
  const std::u16string words = site.reading.WordsOf(before->clips.back());
  for (std::u16string_view preposition : {u" a", u" de", u" en", u" con"}) {
    if (words.size() > preposition.size() &&
        words.compare(words.size() - preposition.size(), preposition.size(), preposition) == 0)
      return true;
  }
  return false;
}

// \sum^{n} i: a power is next.
bool BoundAsExponent(const Site& site) {
  const SpokenPart* after = site.PartAfter();
  return site.Last() && after != nullptr && RoleOf(*after) == Role::Power;
}

// π ∥ σ: the part before is one Greek letter.
bool AfterGreekLetter(const Site& site) {
  const SpokenPart* before = site.PartBefore();
  return site.First() && IsGlyphPart(before) && ElementOf(*before).glyph >= u'\u0391' &&
         ElementOf(*before).glyph <= u'\u03C9';
}

// The signs after which another sign has no left operand: those between
// operands, and the opening brackets.
constexpr std::u16string_view kTakesOperands =
    u"=<>\u2260\u2264\u2265+-*:,;([{\u27E8\u2227\u2228\u00AC\u21D2\u21D0\u21D4\u2194\u2192";

// ∼p, p ∧ ∼q: nothing stands before the sign as its left operand.
bool WithoutLeftOperand(const Site& site) {
  if (!site.First() || NumberFollows(site))
    return false;
  const SpokenPart* before = site.PartBefore();
  if (before == nullptr)
    return true;
  if (before->part->kind == PartKind::OpeningList)
    return true;
  return IsGlyphPart(before) &&
         kTakesOperands.find(ElementOf(*before).glyph) != std::u16string_view::npos;
}

// A, ℝ: one capital letter or a number set, as a set is named.
bool NamesSet(const SpokenPart* part) {
  if (!IsGlyphPart(part))
    return false;
  const char16_t c = ElementOf(*part).glyph;
  if (c >= u'A' && c <= u'Z')
    return true;
  return std::any_of(std::begin(kDoubleStruck), std::end(kDoubleStruck),
                     [c](const DoubleStruckEntry& entry) { return entry.set == c; });
}

// f: A → B.
bool BetweenSets(const Site& site) {
  return site.First() && site.Last() && NamesSet(site.PartBefore()) && NamesSet(site.PartAfter());
}

using Test = bool (*)(const Site&);

struct ComputedContext {
  std::u16string_view name;
  Test applies;
  std::array<std::u16string_view, 5> sets;  // the sets it speaks of
};

// The contexts the reader computes. Two causes may share one test: the
// script tells them apart by the clips that name them.
const ComputedContext kComputedContexts[] = {
    {u"after-head", AfterHead, {}},
    {u"without-head", WithoutHead, {}},
    {u"after-numerator-one", AfterNumeratorOne, {kOne}},
    {u"root-index", RootIndex, {}},
    {u"ordinal-before-root", RootIndex, {}},
    {u"after-cardinal-index", AfterCardinalIndex, {kOrdinal}},
    {u"before-noun", BeforeNoun, {kOne, kGroupGoesOn, kMagnitude, kNounSign, kDecimalComma}},
    {u"uno-before-mil", AfterGroupOfOne, {kOne, kGroupGoesOn}},
    {u"singular-after-one", AfterGroupOfOne, {kOne, kGroupGoesOn}},
    {u"magnitude-said-twice", MagnitudeSaidTwice, {kMagnitude}},
    {u"three-or-more-primes", ThreeOrMorePrimes, {}},
    {kBothCasesContext, BothCases, {kCapital}},
    {u"squared", Squared, {}},
    {u"cubed", Cubed, {}},
    // The signs of school and university formulas.
    {u"before-amount", NumberFollows, {}},
    {u"before-number", NumberFollows, {}},
    {u"after-preposition", AfterPreposition, {}},
    {u"bound-as-exponent", BoundAsExponent, {}},
    {u"after-greek-letter", AfterGreekLetter, {}},
    {u"without-left-operand", WithoutLeftOperand, {}},
    {u"between-sets", BetweenSets, {}},
};

[[noreturn]] void Fault(std::size_t lineNumber, const std::string& what) {
  throw std::runtime_error("recording script, line " + std::to_string(lineNumber) + ": " + what);
}

template <typename Sets>
void CheckSets(const RecordingScript& script, const ContextEntry& entry, const Sets& sets) {
  for (std::u16string_view set : sets) {
    const bool defined =
        set.empty() || std::any_of(script.sets().begin(), script.sets().end(),
                                   [set](const ClipSet& line) { return line.name == set; });
    if (!defined)
      Fault(entry.lineNumber, "the context " + Utf8(entry.name) + " needs the set " + Utf8(set));
  }
}

// A structure line names a structure the reader computes, with the sets its
// test speaks of.
void CheckStructure(const RecordingScript& script, const ContextEntry& entry) {
  const std::vector<StructureContext>& structures = StructureContexts();
  const auto computed = std::find_if(
      structures.begin(), structures.end(),
      [&entry](const StructureContext& context) { return context.name == entry.name; });
  if (computed == structures.end())
    Fault(entry.lineNumber, "the reader computes no structure " + Utf8(entry.name));
  CheckSets(script, entry, computed->sets);
}

// The script's contexts bound to the tests that compute them.
std::map<std::u16string, Test> BoundTests(const RecordingScript& script) {
  std::map<std::u16string, Test> tests;
  for (const ContextEntry& entry : script.contexts()) {
    if (entry.structure) {
      CheckStructure(script, entry);
      continue;
    }
    const auto computed = std::find_if(
        std::begin(kComputedContexts), std::end(kComputedContexts),
        [&entry](const ComputedContext& context) { return context.name == entry.name; });
    if (computed == std::end(kComputedContexts))
      Fault(entry.lineNumber, "the reader computes no context " + Utf8(entry.name));
    CheckSets(script, entry, computed->sets);
    tests[entry.name] = computed->applies;
  }
  return tests;
}

Reading LaidOut(const ReadPart& reading, const RecordingScript& script) {
  Reading laidOut{script, {}, {}, {}};
  for (const ClipSet& set : script.sets())
    laidOut.sets[set.name] = &set.members;
  for (const ReadPart* part : SpokenParts(reading)) {
    laidOut.parts.push_back({part, ClipNames(part->speech->list)});
    for (const std::u16string& clip : laidOut.parts.back().clips)
      laidOut.namesByCapitals[UpperCase(clip)].insert(clip);
  }
  return laidOut;
}

const ContextEntry& ContextNamed(const RecordingScript& script, const std::u16string& name) {
  for (const ContextEntry& entry : script.contexts()) {
    if (entry.name == name)
      return entry;
  }
  throw std::logic_error("a limit without its context line");
}

// The structures' marks by the clip they mark.
using StructureSites =
    std::map<std::pair<const ReadPart*, std::size_t>, std::vector<const ContextEntry*>>;

StructureSites StructuresBySite(const ReadPart& reading, const RecordingScript& script) {
  StructureSites sites;
  for (const StructureMark& mark : StructureMarks(reading, script))
    sites[{mark.part, mark.clip}].push_back(mark.context);
  return sites;
}

std::vector<BankMark> Marks(const ReadPart& reading, const RecordingScript& script,
                            const std::map<std::u16string, Test>& tests) {
  const Reading laidOut = LaidOut(reading, script);
  const StructureSites structures = StructuresBySite(reading, script);
  std::vector<BankMark> marks;
  for (std::size_t part = 0; part < laidOut.parts.size(); ++part) {
    const std::vector<std::u16string>& clips = laidOut.parts[part].clips;
    for (std::size_t clip = 0; clip < clips.size(); ++clip) {
      const std::optional<ClipWords> words = script.WordsOf(clips[clip]);
      const Site site{laidOut, part, clip};
      for (const ClipLimit& limit : words ? words->limits : std::vector<ClipLimit>{}) {
        if (!tests.at(limit.context)(site))
          continue;
        const ContextEntry& context = ContextNamed(script, limit.context);
        marks.push_back({laidOut.parts[part].part, clip, clips[clip], &context,
                         limit.spanish.empty() ? context.spanish : limit.spanish});
      }
      const auto structure = structures.find({laidOut.parts[part].part, clip});
      if (structure == structures.end())
        continue;
      for (const ContextEntry* context : structure->second)
        marks.push_back({laidOut.parts[part].part, clip, clips[clip], context, context->spanish});
    }
  }
  LeaveOutSuperseded(marks, reading, script);
  return marks;
}

}  // namespace

std::vector<std::u16string_view> ComputedContexts() {
  std::vector<std::u16string_view> names;
  for (const ComputedContext& context : kComputedContexts)
    names.push_back(context.name);
  for (const StructureContext& context : StructureContexts())
    names.push_back(context.name);
  return names;
}

std::vector<BankMark> BankMarks(const ReadPart& reading, const RecordingScript& script) {
  return Marks(reading, script, BoundTests(script));
}

std::vector<BankMark> BankMarks(const ReadPart& reading) {
  static const std::map<std::u16string, Test> tests = BoundTests(RecordingScript::Spanish());
  return Marks(reading, RecordingScript::Spanish(), tests);
}

std::optional<LimitClass> WorstClass(const std::vector<BankMark>& marks) {
  std::optional<LimitClass> worst;
  for (const BankMark& mark : marks) {
    if (!worst || mark.context->limitClass == LimitClass::Value)
      worst = mark.context->limitClass;
  }
  return worst;
}

std::vector<const BankMark*> MarksOf(const std::vector<BankMark>& marks, const ReadPart* part) {
  std::vector<const BankMark*> found;
  for (const BankMark& mark : marks) {
    if (mark.part == part)
      found.push_back(&mark);
  }
  return found;
}

void BankCounts::Add(const std::vector<BankMark>& marks) {
  const std::optional<LimitClass> worst = WorstClass(marks);
  if (worst == LimitClass::Value)
    ++value;
  else if (worst == LimitClass::Unnatural)
    ++unnatural;
}

}  // namespace speak
