// Measures formula speech through tutorlang.dll as a host calls it: the DLL
// loaded by name, the formula in the host's layout (the host library builds it), OrderFormula,
// PrepareSound, a buffer for every measured slot, Sound.
//
// For each workload (twenty everyday formulas, a row of 1,000 tokens, a
// 10,000-digit number, 10^6 letters, 10^6 digits plain and as a list) it
// prints the time of both speech passes, a copy of the output bytes with
// memcpy measured in the same run, and the same workload through a minimal
// floor loop: one that only asks each element's kind, reads its fields and
// writes clip lists worked out beforehand. Then nanoseconds per element of
// speech and of ordering at 10^4, 10^5 and 10^6 elements with caches cold.
// Run by hand; not part of the tests.
//
// usage: bench_speech [PATH-TO-DLL]   (default: tutorlang.dll beside the program)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "host/layout.h"
#include "host/module.h"
#include "host/objects.h"
#include "host/speech.h"
#include "host/text.h"
#include "tools/bench_clock.h"

namespace {

using host::Object;
using Items = std::vector<Object*>;
namespace offsets = host::offsets;
using host::CodeOf;
using host::Kind;

// ---------------------------------------------------------------- clocks

using bench::Now;
using bench::Seconds;

// Through a volatile pointer, so that no copy is left out or merged.
void* (*volatile copyBytes)(void*, const void*, std::size_t) = std::memcpy;

// Writing a stretch larger than the last-level cache pushes the formula and
// the module's data out of every cache.
void ColdCaches() {
  static std::vector<std::uint8_t> stretch(128u << 20);
  static std::uint8_t round = 0;
  ++round;
  for (std::size_t i = 0; i < stretch.size(); i += 64)
    stretch[i] = round;
}

// --------------------------------------------------------------- formulas

Items operator+(Items a, const Items& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Builds the host's objects for the workloads.
struct Builder {
  host::Tree& tree;

  Items Glyphs(std::u16string_view text) {
    Items glyphs;
    for (const char16_t character : text)
      glyphs.push_back(&tree.Glyph(character));
    return glyphs;
  }
  Object& Row(std::u16string_view text) { return tree.Row(Glyphs(text)); }
  Items Power(std::u16string_view exponent) { return {&tree.Power(Row(exponent))}; }
  Items Fraction(std::u16string_view numerator, std::u16string_view denominator) {
    return {&tree.Fraction(Row(numerator), Row(denominator))};
  }
  Items Root(std::u16string_view index, std::u16string_view radicand) {
    return {&tree.Root(Row(radicand), Row(index))};
  }
  Items SquareRoot(std::u16string_view radicand) { return {&tree.SquareRoot(Row(radicand))}; }
  Items Bracket(const Items& content) { return {&tree.Bracket(tree.Row(content))}; }
  // A function's argument answers two views: a row for speech, a bracket
  // for the ordering, with one items array.
  Object& Argument(std::u16string_view text) {
    const Items content = Glyphs(text);
    Object& argument = tree.Raw(Kind::Bracket, "argument");
    tree.SetItems(argument, content);
    Object& contentRow = tree.Row(content);
    argument.SetPointer(offsets::kBracketContent, contentRow.address());
    return argument;
  }
  Items Application(char16_t letter, std::u16string_view argument) {
    return {&tree.Application(tree.Glyph(letter), Argument(argument))};
  }
  Items Primed(char16_t letter, std::u16string_view primes, std::u16string_view argument) {
    return {&tree.PrimedApplication(tree.Glyph(letter), Row(primes), Argument(argument))};
  }
  Items List(std::u16string_view text) {
    Items glyphs = Glyphs(text);
    glyphs.back()->SetInt(offsets::kReadMode, 2);
    return glyphs;
  }
};

// The everyday formulas of school work.
std::vector<Object*> TwentyFormulas(host::Tree& tree) {
  Builder b{tree};
  const std::vector<Items> formulas = {
      b.Glyphs(u"x") + b.Power(u"2") + b.Glyphs(u"=") + b.Fraction(u"1", u"2"),
      b.Fraction(u"3", u"5"),
      b.Glyphs(u"2") + b.Fraction(u"3", u"4"),
      b.Glyphs(u"3,14"),
      b.Root(u"3", u"x"),
      b.Glyphs(u"x") + b.Power(u"10"),
      b.Primed(u'f', u"'", u"x"),
      b.Fraction(u"x+1", u"x-1"),
      b.Glyphs(u"x\u22643"),
      b.SquareRoot(u"x"),
      b.Fraction(u"a", u"b"),
      b.Glyphs(u"2x+3=7"),
      b.Application(u'f', u"x") + b.Glyphs(u"=x") + b.Power(u"2") + b.Glyphs(u"+1"),
      b.Bracket(b.Glyphs(u"a+b")) + b.Power(u"2"),
      b.Glyphs(u"0,5*4=2"),
      b.Glyphs(u"y=3x-5"),
      b.SquareRoot(u"16") + b.Glyphs(u"=4"),
      b.Glyphs(u"x") + b.Power(u"-1"),
      b.List(u"1,5,7"),
      b.Glyphs(u"a\u2260b"),
  };
  std::vector<Object*> tops;
  for (const Items& formula : formulas)
    tops.push_back(&tree.Row(formula));
  return tops;
}

Object& TokenRow(host::Tree& tree, std::size_t tokens) {
  Items row;
  for (std::size_t i = 0; i < tokens; ++i)
    row.push_back(&tree.Glyph(i % 2 == 0 ? u'x' : u'+'));
  return tree.Row(row);
}

Object& LetterRow(host::Tree& tree, std::size_t letters) {
  Items row;
  for (std::size_t i = 0; i < letters; ++i)
    row.push_back(&tree.Glyph(static_cast<char16_t>(u'a' + i % 26)));
  return tree.Row(row);
}

// A fixed, varied digit pattern; as a list, a "," glyph after every three
// digits and the list mode on the last glyph.
Object& DigitRow(host::Tree& tree, std::size_t digits, bool list) {
  Items row;
  std::uint32_t state = 20240613u;
  for (std::size_t i = 0; i < digits; ++i) {
    if (list && i != 0 && i % 3 == 0)
      row.push_back(&tree.Glyph(u','));
    state = state * 1103515245u + 12345u;
    row.push_back(&tree.Glyph(static_cast<char16_t>(u'0' + (state >> 16) % 10)));
  }
  if (list)
    row.back()->SetInt(offsets::kReadMode, 2);
  return tree.Row(row);
}

// ------------------------------------------------------- the host's side

struct Slot {
  Object* object;
  host::SlotFields fields;
  std::int32_t measured;
};

// One workload spoken as the host speaks it: positions, lengths, buffers.
class Spoken {
 public:
  Spoken(host::TutorLang& module, host::Tree& tree, std::vector<Object*> tops)
      : module_(module), tree_(tree), tops_(std::move(tops)) {
    for (Object* top : tops_)
      module_.OrderFormula(top->address());
    ClearLengths();
    for (Object* top : tops_) {
      module_.PrepareSound(top->address());
      std::size_t bytes = 0;
      for (const auto& object : tree_.objects()) {
        for (const host::SlotFields& fields : host::SlotsOf(*object)) {
          const std::int32_t measured = object->Int(fields.length);
          if (measured > 0 && claimed_.insert({object.get(), fields.length}).second) {
            slots_.push_back({object.get(), fields, measured});
            bytes += static_cast<std::size_t>(measured) * sizeof(char16_t);
          }
        }
      }
      topBytes_.push_back(bytes);
      outputBytes_ += bytes;
    }
    GiveBuffers(buffers_);
    for (Object* top : tops_)
      module_.Sound(top->address());
    expected_ = buffers_;
  }

  const std::vector<Object*>& tops() const { return tops_; }
  const std::vector<Slot>& slots() const { return slots_; }
  const std::vector<std::size_t>& topBytes() const { return topBytes_; }
  std::size_t outputBytes() const { return outputBytes_; }
  std::size_t elements() const { return tree_.objects().size(); }

  // Every slot's length field to 0, as the host does before measuring.
  void ClearLengths() {
    for (const auto& object : tree_.objects()) {
      for (const host::SlotFields& fields : host::SlotsOf(*object))
        object->SetInt(fields.length, 0);
    }
  }
  // The measured slots' buffers, one after another in `arena`.
  void GiveBuffers(std::vector<char16_t>& arena) {
    arena.assign(outputBytes_ / sizeof(char16_t), 0);
    GiveBuffers(arena.data());
  }
  void GiveBuffers(char16_t* arena) {
    for (const Slot& slot : slots_) {
      slot.object->SetPointer(slot.fields.text, arena);
      arena += slot.measured;
    }
  }
  bool Holds(const char16_t* arena) const {
    return std::equal(expected_.begin(), expected_.end(), arena);
  }
  bool HoldsExpected() const { return Holds(buffers_.data()); }
  std::vector<char16_t>& buffers() { return buffers_; }
  // The texts, for the preview line.
  std::u16string FirstText(std::size_t limit) const {
    const std::u16string text(expected_.data());
    return text.substr(0, limit);
  }

 private:
  host::TutorLang& module_;
  host::Tree& tree_;
  std::vector<Object*> tops_;
  std::vector<Slot> slots_;
  std::set<std::pair<Object*, std::size_t>> claimed_;
  std::vector<std::size_t> topBytes_;
  std::size_t outputBytes_ = 0;
  std::vector<char16_t> buffers_;
  std::vector<char16_t> expected_;
};

// ------------------------------------------------------------ floor loop

template <class T>
T Field(const void* object, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const std::uint8_t*>(object) + offset, sizeof value);
  return value;
}
template <class T>
void SetField(void* object, std::size_t offset, T value) {
  std::memcpy(static_cast<std::uint8_t*>(object) + offset, &value, sizeof value);
}

// The least any speech of the workload must do: visit every element the
// speech reaches, ask its kind, read its fields, and store a clip list in
// each slot the module stores one in. The lists are worked out beforehand.
class Floor {
 public:
  explicit Floor(const Spoken& spoken) : tops_(spoken.tops()) {
    std::map<std::pair<const void*, std::size_t>, const Slot*> slotAt;
    for (const Slot& slot : spoken.slots())
      slotAt[{slot.object->address(), slot.fields.length}] = &slot;
    std::map<std::u16string, const char16_t*> interned;
    Walk([&](void* object, std::int32_t kind) {
      std::uint8_t count = 0;
      for (const host::SlotFields& fields : host::SlotsOfKind(kind)) {
        auto found = slotAt.find({object, fields.length});
        if (found == slotAt.end())
          continue;
        const char16_t* buffer = Field<const char16_t*>(object, fields.text);
        const std::u16string text(buffer);
        auto [place, fresh] = interned.try_emplace(text, nullptr);
        if (fresh) {
          texts_.push_back(std::make_unique<char16_t[]>(text.size() + 1));
          std::copy(text.c_str(), text.c_str() + text.size() + 1, texts_.back().get());
          place->second = texts_.back().get();
        }
        records_.push_back({object, fields.text, fields.length, place->second,
                            static_cast<std::uint32_t>(text.size())});
        ++count;
      }
      counts_.push_back(count);
    });
  }

  void Measure() {
    Run([](const Record& record) {
      SetField<std::int32_t>(record.object, record.lengthOffset,
                             static_cast<std::int32_t>(record.length + 1));
    });
  }
  void Fill() {
    Run([](const Record& record) {
      const std::int32_t room = Field<std::int32_t>(record.object, record.lengthOffset);
      if (room <= 0)
        return;
      char16_t* buffer = Field<char16_t*>(record.object, record.textOffset);
      const std::uint32_t length = std::min<std::uint32_t>(record.length, room - 1);
      // Clip lists are short: a plain loop, as the module writes them; a
      // long one in one copy.
      if (length > kShortText) {
        std::memcpy(buffer, record.text, length * sizeof(char16_t));
      } else {
        for (std::uint32_t i = 0; i < length; ++i)
          buffer[i] = record.text[i];
      }
      buffer[length] = 0;
    });
  }

 private:
  static constexpr std::uint32_t kShortText = 64;

  struct Record {
    void* object;
    std::size_t textOffset;
    std::size_t lengthOffset;
    const char16_t* text;
    std::uint32_t length;
  };

  template <class Store>
  void Run(Store store) {
    std::size_t visit = 0;
    const Record* record = records_.data();
    Walk([&](void*, std::int32_t) {
      for (std::uint8_t n = counts_[visit++]; n != 0; --n)
        store(*record++);
    });
  }

  template <class Visit>
  void Walk(Visit visit) {
    for (Object* top : tops_)
      WalkRow(top->address(), CodeOf(Kind::Row), visit);
  }

  // A row: its own slot, then each child.
  template <class Visit>
  void WalkRow(void* row, std::int32_t kind, Visit& visit) {
    visit(row, kind);
    const std::int32_t count = Field<std::int32_t>(row, offsets::kRowItemCount);
    if (count <= 0)
      return;
    void* const* items = Field<void* const*>(row, offsets::kRowItems);
    for (std::int32_t i = 0; i < count; ++i)
      WalkElement(items[i], visit);
  }

  // An element: its own slots, then what the speech reads of it, as the
  // module's walker does: the operands of the kinds it speaks, a row list's
  // rows; every other kind is silent and its operands are never visited.
  template <class Visit>
  void WalkElement(void* element, Visit& visit) {
    const std::int32_t kind = host::KindOf(element);
    visit(element, kind);
    switch (kind) {
      case CodeOf(Kind::Glyph):
        glyphSum_ += Field<std::uint16_t>(element, offsets::kGlyph);
        break;
      case CodeOf(Kind::RowList): {
        const std::int32_t count = Field<std::int32_t>(element, offsets::kRowItemCount);
        void* const* rows = Field<void* const*>(element, offsets::kRowItems);
        for (std::int32_t i = 0; i < count; ++i)
          WalkRow(rows[i], CodeOf(Kind::Row), visit);
        break;
      }
      case CodeOf(Kind::Bracket):
        WalkOperands<Kind::Bracket>(element, visit);
        break;
      case CodeOf(Kind::Fraction):
        WalkOperands<Kind::Fraction>(element, visit);
        break;
      case CodeOf(Kind::Container):
        WalkOperands<Kind::Container>(element, visit);
        break;
      case CodeOf(Kind::Root):
        WalkOperands<Kind::Root>(element, visit);
        break;
      case CodeOf(Kind::Power):
        WalkOperands<Kind::Power>(element, visit);
        break;
      case CodeOf(Kind::SquareRoot):
        WalkOperands<Kind::SquareRoot>(element, visit);
        break;
      case CodeOf(Kind::PrimedApplication):
        WalkOperands<Kind::PrimedApplication>(element, visit);
        break;
      case CodeOf(Kind::Application):
        WalkOperands<Kind::Application>(element, visit);
        break;
      default:
        break;
    }
  }

  // The operands of a `kind` element: those of its row in the host's layout
  // (host/layout.h), in the row's order, each as its view says; unrolled at
  // compile time.
  template <Kind kind, class Visit>
  void WalkOperands(void* element, Visit& visit) {
    WalkOperands<kind>(element, visit,
                       std::make_index_sequence<host::LayoutOf(kind)->operandCount>{});
  }
  template <Kind kind, class Visit, std::size_t... k>
  void WalkOperands(void* element, Visit& visit, std::index_sequence<k...>) {
    constexpr const host::KindLayout& layout = *host::LayoutOf(kind);
    (WalkOperand<layout.operands[k].view>(Field<void*>(element, layout.operands[k].offset), visit),
     ...);
  }

  // A letter is visited as a glyph, its kind not asked; a row, and an
  // argument (a row as the speech sees it), is walked.
  template <host::View view, class Visit>
  void WalkOperand(void* operand, Visit& visit) {
    static_assert(
        view == host::View::Letter || view == host::View::Row || view == host::View::Argument,
        "the speech reads an operand of a spoken kind as a letter or a row");
    if constexpr (view == host::View::Letter) {
      visit(operand, CodeOf(Kind::Glyph));
    } else {
      WalkRow(operand, CodeOf(Kind::Row), visit);
    }
  }

  std::vector<Object*> tops_;
  std::vector<Record> records_;
  std::vector<std::uint8_t> counts_;
  std::vector<std::unique_ptr<char16_t[]>> texts_;
  std::uint32_t glyphSum_ = 0;
};

// -------------------------------------------------------------- timing

struct Speech {
  virtual void Measure(Object& top) = 0;
  virtual void Fill(Object& top) = 0;
  virtual ~Speech() = default;
};

struct ModuleSpeech : Speech {
  host::TutorLang& module;
  explicit ModuleSpeech(host::TutorLang& m) : module(m) {}
  void Measure(Object& top) override { module.PrepareSound(top.address()); }
  void Fill(Object& top) override { module.Sound(top.address()); }
};

// The floor loop walks every top at once; it is called for the first.
struct FloorSpeech : Speech {
  Floor& floor;
  Object* first;
  FloorSpeech(Floor& f, Object* top) : floor(f), first(top) {}
  void Measure(Object& top) override {
    if (&top == first)
      floor.Measure();
  }
  void Fill(Object& top) override {
    if (&top == first)
      floor.Fill();
  }
};

struct Timed {
  double seconds = 1e30;  // both passes, best run
  double measure = 0;     // of that run, the measuring pass (large workloads)
  bool consistent = true;
};

// Small workloads: both passes over every top, `iterations` times in one
// timed stretch, into buffers handed out once; best of `rounds`.
Timed TimeRepeated(Speech& speech, Spoken& spoken, int iterations, int rounds) {
  Timed timed;
  spoken.GiveBuffers(spoken.buffers());
  for (int r = 0; r < rounds; ++r) {
    const LARGE_INTEGER t0 = Now();
    for (int i = 0; i < iterations; ++i) {
      for (Object* top : spoken.tops()) {
        speech.Measure(*top);
        speech.Fill(*top);
      }
    }
    const LARGE_INTEGER t1 = Now();
    timed.seconds = std::min(timed.seconds, Seconds(t0, t1) / iterations);
    timed.consistent = timed.consistent && spoken.HoldsExpected();
  }
  return timed;
}

// Large workloads: each pass timed alone, fresh host buffers between the
// passes (never touched before, as a host's new buffers are); optionally
// with cold caches before each pass. Best of `rounds`.
Timed TimeFresh(Speech& speech, Spoken& spoken, int rounds, bool cold) {
  Timed timed;
  for (int r = 0; r < rounds; ++r) {
    spoken.ClearLengths();
    if (cold)
      ColdCaches();
    const LARGE_INTEGER t0 = Now();
    for (Object* top : spoken.tops())
      speech.Measure(*top);
    const LARGE_INTEGER t1 = Now();
    std::unique_ptr<char16_t[]> arena(new char16_t[spoken.outputBytes() / sizeof(char16_t)]);
    spoken.GiveBuffers(arena.get());
    if (cold)
      ColdCaches();
    const LARGE_INTEGER t2 = Now();
    for (Object* top : spoken.tops())
      speech.Fill(*top);
    const LARGE_INTEGER t3 = Now();
    if (Seconds(t0, t1) + Seconds(t2, t3) < timed.seconds) {
      timed.seconds = Seconds(t0, t1) + Seconds(t2, t3);
      timed.measure = Seconds(t0, t1);
    }
    timed.consistent = timed.consistent && spoken.Holds(arena.get());
  }
  return timed;
}

// A memcpy of each top's output bytes, between buffers already in memory.
double CopyTime(const Spoken& spoken, int iterations, int rounds) {
  std::vector<std::uint8_t> from(spoken.outputBytes(), 0x31), to(spoken.outputBytes(), 0);
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const LARGE_INTEGER t0 = Now();
    for (int i = 0; i < iterations; ++i) {
      std::size_t at = 0;
      for (const std::size_t bytes : spoken.topBytes()) {
        copyBytes(to.data() + at, from.data() + at, bytes);
        at += bytes;
      }
    }
    const LARGE_INTEGER t1 = Now();
    best = std::min(best, Seconds(t0, t1) / iterations);
  }
  return best;
}

// The same copy into memory never touched before, as the first writes of a
// host's new buffers are (large workloads only).
double FreshCopyTime(const Spoken& spoken, int rounds) {
  std::vector<std::uint8_t> from(spoken.outputBytes(), 0x31);
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    std::unique_ptr<std::uint8_t[]> to(new std::uint8_t[spoken.outputBytes()]);
    const LARGE_INTEGER t0 = Now();
    copyBytes(to.get(), from.data(), spoken.outputBytes());
    const LARGE_INTEGER t1 = Now();
    best = std::min(best, Seconds(t0, t1));
  }
  return best;
}

struct Figures {
  double perUnit;  // seconds per formula (the twenty) or per workload
  double copies;   // both passes against the memcpy
};

// One workload: the module, the memcpy and the floor, printed on three lines.
Figures Report(const char* name, host::TutorLang& module, host::Tree& tree,
               std::vector<Object*> tops, bool large, double perUnitDivisor = 1) {
  Spoken spoken(module, tree, std::move(tops));
  ModuleSpeech moduleSpeech(module);
  Floor floor(spoken);
  FloorSpeech floorSpeech(floor, spoken.tops().front());

  const int iterations = large ? 1 : std::max(1, static_cast<int>(2000000 / spoken.elements()));
  const Timed modular = large ? TimeFresh(moduleSpeech, spoken, 5, false)
                              : TimeRepeated(moduleSpeech, spoken, iterations, 7);
  const Timed floored = large ? TimeFresh(floorSpeech, spoken, 5, false)
                              : TimeRepeated(floorSpeech, spoken, iterations, 7);
  const double copy = CopyTime(spoken, large ? 1 : iterations * 4, 7);

  std::printf("%-22s %9zu elements, %9zu output bytes, %zu slots\n", name, spoken.elements(),
              spoken.outputBytes(), spoken.slots().size());
  std::printf("    module  %10.3f us (%8.3f us per %s) = %6.1f x memcpy%s\n", modular.seconds * 1e6,
              modular.seconds * 1e6 / perUnitDivisor, perUnitDivisor == 1 ? "workload" : "formula",
              modular.seconds / copy, modular.consistent ? "" : "  OUTPUT INCONSISTENT");
  std::printf("    floor   %10.3f us (%8.3f us per %s) = %6.1f x memcpy%s\n", floored.seconds * 1e6,
              floored.seconds * 1e6 / perUnitDivisor, perUnitDivisor == 1 ? "workload" : "formula",
              floored.seconds / copy, floored.consistent ? "" : "  FLOOR OUTPUT DIFFERS");
  std::printf("    memcpy  %10.3f us; module = %.2f x floor; first list: %s\n", copy * 1e6,
              modular.seconds / floored.seconds, host::Narrow(spoken.FirstText(48)).c_str());
  if (large) {
    std::printf("    passes: module measuring %.3f ms, filling %.3f ms; floor %.3f ms, %.3f ms\n",
                modular.measure * 1e3, (modular.seconds - modular.measure) * 1e3,
                floored.measure * 1e3, (floored.seconds - floored.measure) * 1e3);
    const double fresh = FreshCopyTime(spoken, 3);
    std::printf("    memcpy into fresh memory %.3f us: module = %.1f x, floor = %.1f x that\n",
                fresh * 1e6, modular.seconds / fresh, floored.seconds / fresh);
  }
  return {modular.seconds / perUnitDivisor, modular.seconds / copy};
}

// Speech and ordering of a token row with caches cold, per element.
void Linearity(host::TutorLang& module) {
  std::printf("\ncold caches, row x + x + ..., ns per element (best of 5):\n");
  double speech[3], ordering[3];
  const std::size_t sizes[3] = {10000, 100000, 1000000};
  for (int k = 0; k < 3; ++k) {
    host::Tree tree;
    Object& row = TokenRow(tree, sizes[k]);
    Spoken spoken(module, tree, {&row});
    ModuleSpeech moduleSpeech(module);
    speech[k] = TimeFresh(moduleSpeech, spoken, 5, true).seconds / sizes[k];
    double best = 1e30;
    for (int r = 0; r < 5; ++r) {
      ColdCaches();
      const LARGE_INTEGER t0 = Now();
      module.OrderFormula(row.address());
      const LARGE_INTEGER t1 = Now();
      best = std::min(best, Seconds(t0, t1));
    }
    ordering[k] = best / sizes[k];
    std::printf("    %8zu elements: speech %7.2f ns, ordering %7.2f ns\n", sizes[k],
                speech[k] * 1e9, ordering[k] * 1e9);
  }
  const auto spread = [](const double* v) {
    return *std::max_element(v, v + 3) / *std::min_element(v, v + 3);
  };
  std::printf("    spread (largest / smallest): speech %.2f, ordering %.2f (target <= 1.5)\n",
              spread(speech), spread(ordering));
}

void Target(const char* what, double value, double limit, const char* unit) {
  std::printf("    %-38s %9.3f %-8s (target <= %g) %s\n", what, value, unit, limit,
              value <= limit ? "met" : "MISSED");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::unique_ptr<host::TutorLang> loaded;
  try {
    loaded =
        argc > 1 ? std::make_unique<host::TutorLang>(argv[1]) : std::make_unique<host::TutorLang>();
  } catch (const std::exception&) {
    std::printf("cannot load the module\n");
    return 1;
  }
  host::TutorLang& module = *loaded;

  std::printf(
      "both speech passes (PrepareSound + Sound) through the DLL; memcpy of the output"
      " bytes in the same run\n\n");
  Figures twenty, row, letters, digits, list;
  {
    host::Tree tree;
    std::vector<Object*> tops = TwentyFormulas(tree);
    const double count = static_cast<double>(tops.size());
    twenty = Report("twenty formulas", module, tree, std::move(tops), false, count);
  }
  {
    host::Tree tree;
    row = Report("row of 1,000 tokens", module, tree, {&TokenRow(tree, 1000)}, false);
  }
  {
    host::Tree tree;
    Report("10,000-digit number", module, tree, {&DigitRow(tree, 10000, false)}, false);
  }
  {
    host::Tree tree;
    letters = Report("10^6 letters", module, tree, {&LetterRow(tree, 1000000)}, true);
  }
  {
    host::Tree tree;
    digits = Report("10^6 digits", module, tree, {&DigitRow(tree, 1000000, false)}, true);
  }
  {
    host::Tree tree;
    list = Report("10^6 digits as a list", module, tree, {&DigitRow(tree, 1000000, true)}, true);
  }

  Linearity(module);

  std::printf("\ntargets:\n");
  Target("row of 1,000 tokens", row.perUnit * 1e6, 20, "us");
  Target("twenty formulas, average", twenty.perUnit * 1e6, 0.2, "us");
  Target("10^6 letters", letters.copies, 40, "x memcpy");
  Target("10^6 digits", digits.copies, 30, "x memcpy");
  Target("10^6 digits as a list", list.copies, 30, "x memcpy");
  std::printf("forbidden host calls: %d\n", host::ForbiddenEntryCalls());
  return 0;
}
