#include "reader/bank/bank_limits.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include "common/characters.h"
#include "reader/bank/reading_layout.h"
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

using Part = ReadingLayout::Part;

Role RoleOf(const Part& part) {
  return part.Node().role;
}

const Element& ElementOf(const Part& part) {
  return *part.Node().element;
}

// One clip of the reading, where a test looks at its neighbours: the
// clip at `clip` of the spoken part at `part`.
struct Site {
  const ReadingLayout& reading;
  std::size_t part;
  std::size_t clip;

  const Part& Here() const { return reading.parts()[reading.spoken()[part]]; }
  ClipId Clip() const { return Near(0); }
  Role PartRole() const { return RoleOf(Here()); }
  bool First() const { return clip == 0; }
  bool Last() const { return clip + 1 == Here().clipCount; }
  // The clip `distance` places before (negative) or after it in its part.
  ClipId Near(std::ptrdiff_t distance) const {
    return reading.ClipAt(Here(), static_cast<std::ptrdiff_t>(clip) + distance);
  }
  const Part* PartBefore() const { return part > 0 ? SpokenAt(part - 1) : nullptr; }
  const Part* PartAfter() const {
    return part + 1 < reading.spoken().size() ? SpokenAt(part + 1) : nullptr;
  }
  bool Holds(std::u16string_view set, ClipId name) const { return reading.Holds(set, name); }
  // True when some clip of its part is of the set.
  bool PartHolds(std::u16string_view set) const {
    for (std::size_t k = 0; k < Here().clipCount; ++k) {
      if (Holds(set, reading.ClipAt(Here(), static_cast<std::ptrdiff_t>(k))))
        return true;
    }
    return false;
  }

 private:
  const Part* SpokenAt(std::size_t at) const { return &reading.parts()[reading.spoken()[at]]; }
};

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool SaysOne(const ReadingLayout& reading, const Part& part) {
  return part.clipCount == 1 && reading.Holds(kOne, reading.FirstClip(part));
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
  const Part* before = site.PartBefore();
  return site.First() && site.PartRole() == Role::Denominator && before != nullptr &&
         RoleOf(*before) == Role::Numerator && SaysOne(site.reading, *before);
}

// \sqrt[3]{8}: the index's ordinal, said before raíz.
bool RootIndex(const Site& site) {
  return site.First() && site.PartRole() == Role::Index;
}

// \sqrt[1000]{x}: raíz after an index said as a number.
bool AfterCardinalIndex(const Site& site) {
  return !site.First() && site.PartRole() == Role::Index && !site.PartHolds(kOrdinal);
}

// 1000, 1000000: a magnitude after a group that is one.
bool AfterGroupOfOne(const Site& site) {
  return site.Holds(kOne, site.Near(-1)) && !site.Holds(kGroupGoesOn, site.Near(-2));
}

// 21 €: uno ending a whole number of more than one before a sign that is a
// noun (veintiún euros).
bool BeforeSignNoun(const Site& site) {
  const Part* after = site.PartAfter();
  return site.Last() && site.Here().clipCount > 1 && site.PartRole() == Role::Glyph &&
         after != nullptr && after->clipCount == 1 &&
         site.Holds(kNounSign, site.reading.FirstClip(*after)) && !site.PartHolds(kDecimalComma);
}

// 21000, 21/2, 21 €: uno ending tens or hundreds before a magnitude, or
// ending a numerator (of more than one) before its partitive, or a number
// before a sign that is a noun.
bool BeforeNoun(const Site& site) {
  if (site.Holds(kGroupGoesOn, site.Near(-1)) && site.Holds(kMagnitude, site.Near(1)))
    return true;
  if (BeforeSignNoun(site))
    return true;
  const Part* after = site.PartAfter();
  return site.Last() && site.PartRole() == Role::Numerator && !SaysOne(site.reading, site.Here()) &&
         after != nullptr && RoleOf(*after) == Role::Denominator && !AllZeros(ElementOf(*after));
}

// 2500000000: the next magnitude of the number repeats the end of this
// one's words (mil millones, then millones).
bool MagnitudeSaidTwice(const Site& site) {
  for (std::ptrdiff_t k = 1; site.Near(k) != kNoClip; ++k) {
    if (!site.Holds(kMagnitude, site.Near(k)))
      continue;
    const std::u16string_view mine = site.reading.WordsOf(site.Clip());
    const std::u16string repeated = u" " + std::u16string(site.reading.WordsOf(site.Near(k)));
    return mine.size() > repeated.size() && EndsWith(mine, repeated);
  }
  return false;
}

// f'''(x).
bool ThreeOrMorePrimes(const Site& site) {
  return site.PartRole() == Role::Primes && ElementOf(site.Here()).items.size() >= 3;
}

// True when `name` is the capital of the pair: at the first character where
// the two differ, its character is not its own small letter.
bool IsCapitalOf(std::u16string_view name, std::u16string_view other) {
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
  const std::u16string_view name = site.reading.Name(site.Clip());
  const std::vector<ClipId>& same = site.reading.SameInCapitals(site.Clip());
  return std::any_of(same.begin(), same.end(), [&site, name](ClipId other) {
    return other != site.Clip() && IsCapitalOf(name, site.reading.Name(other));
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

bool IsGlyphPart(const Part* part) {
  return part != nullptr && ElementOf(*part).kind == Kind::Glyph &&
         part->part->kind == PartKind::Element;
}

bool IsDigitPart(const Part* part) {
  return IsGlyphPart(part) && langmod::IsAsciiDigit(ElementOf(*part).glyph);
}

// $5, ∼ 300: the clip ends its part, and a number is next.
bool NumberFollows(const Site& site) {
  return site.Last() && IsDigitPart(site.PartAfter());
}

// = ∅: the part before ends in a clip whose words end in a preposition.
bool AfterPreposition(const Site& site) {
  const Part* before = site.PartBefore();
  if (!site.First() || before == nullptr || before->Silent())
    return false;
  const std::u16string_view words = site.reading.WordsOf(site.reading.LastClip(*before));
  for (std::u16string_view preposition : {u" a", u" de", u" en", u" con"}) {
    if (words.size() > preposition.size() && EndsWith(words, preposition))
      return true;
  }
  return false;
}

// \sum^{n} i: a power is next.
bool BoundAsExponent(const Site& site) {
  const Part* after = site.PartAfter();
  return site.Last() && after != nullptr && RoleOf(*after) == Role::Power;
}

// π ∥ σ: the part before is one Greek letter.
bool AfterGreekLetter(const Site& site) {
  const Part* before = site.PartBefore();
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
  const Part* before = site.PartBefore();
  if (before == nullptr)
    return true;
  if (before->part->kind == PartKind::OpeningList)
    return true;
  return IsGlyphPart(before) &&
         kTakesOperands.find(ElementOf(*before).glyph) != std::u16string_view::npos;
}

// A, ℝ: one capital letter or a number set, as a set is named.
bool NamesSet(const Part* part) {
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

StructureSites StructuresBySite(const ReadingLayout& reading, const RecordingScript& script) {
  StructureSites sites;
  for (const StructureMark& mark : StructureMarks(reading, script))
    sites[{mark.part, mark.clip}].push_back(mark.context);
  return sites;
}

BankMark MarkOf(const ReadingLayout& reading, const Site& site, const ContextEntry& context,
                std::u16string_view spanish) {
  return {site.Here().part, site.clip, std::u16string(reading.Name(site.Clip())), &context,
          std::u16string(spanish)};
}

// The marks of one clip: its own limits that apply there, then the
// structures that pick it. A rule's limits are those of its line, each
// with the words of the name put in.
void MarkClip(const Site& site, const std::map<std::u16string, Test>& tests,
              const StructureSites& structures, std::vector<BankMark>& marks) {
  const ReadingLayout& reading = site.reading;
  const ScriptLine* line = reading.LineOf(site.Clip());
  const std::size_t limits = line != nullptr ? line->limits.size() : 0;
  for (std::size_t k = 0; k < limits; ++k) {
    if (!tests.at(line->limits[k].context)(site))
      continue;
    const ClipLimit& limit = reading.ScriptWords(site.Clip())->limits[k];
    const ContextEntry& context = ContextNamed(reading.script(), limit.context);
    marks.push_back(
        MarkOf(reading, site, context, limit.spanish.empty() ? context.spanish : limit.spanish));
  }
  const auto structure = structures.find({site.Here().part, site.clip});
  if (structure == structures.end())
    return;
  for (const ContextEntry* context : structure->second)
    marks.push_back(MarkOf(reading, site, *context, context->spanish));
}

std::vector<BankMark> Marks(const ReadPart& reading, const RecordingScript& script,
                            const std::map<std::u16string, Test>& tests) {
  const ReadingLayout laidOut(reading, script);
  const StructureSites structures = StructuresBySite(laidOut, script);
  std::vector<BankMark> marks;
  for (std::size_t part = 0; part < laidOut.spoken().size(); ++part) {
    const std::size_t clips = laidOut.parts()[laidOut.spoken()[part]].clipCount;
    for (std::size_t clip = 0; clip < clips; ++clip)
      MarkClip(Site{laidOut, part, clip}, tests, structures, marks);
  }
  LeaveOutSuperseded(marks, laidOut);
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

MarksByPart::MarksByPart(const std::vector<BankMark>& marks) {
  for (const BankMark& mark : marks)
    byPart_[mark.part].push_back(&mark);
}

const std::vector<const BankMark*>& MarksByPart::Of(const ReadPart* part) const {
  static const std::vector<const BankMark*> kNone;
  const auto found = byPart_.find(part);
  return found == byPart_.end() ? kNone : found->second;
}

void BankCounts::Add(const std::vector<BankMark>& marks) {
  const std::optional<LimitClass> worst = WorstClass(marks);
  if (worst == LimitClass::Value)
    ++value;
  else if (worst == LimitClass::Unnatural)
    ++unnatural;
}

}  // namespace speak
