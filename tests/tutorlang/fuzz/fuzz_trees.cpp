// A libFuzzer target over whole formula trees, built natively for Linux i386
// under AddressSanitizer and UndefinedBehaviorSanitizer with the module's
// portable core linked in.
//
// The input bytes decode into a host tree (tree_encoding.h): any kind code,
// out-of-range ones included, operands in each kind's layout, null grid
// cells, empty rows, shared children, deep nesting, digit runs with
// separators and list reading. Then it runs what a host runs and checks:
// - OrderFormula, OrderComments, OrderGraph2D (and OrderTable,
//   OrderCommentsArray when the input asks) change no word of a host object
//   or array outside the position fields of the elements they number; a
//   second OrderFormula changes nothing;
// - PrepareSound changes only the length fields of slots and the positions
//   of letter fractions; every measured length is at least 1;
// - with a buffer of exactly the measured size (and a guard) for every
//   measured slot, Sound writes exactly the measured text and its terminator
//   into each, and nothing else anywhere;
// - no clip name holds a comma except the lone comma's letter clip;
// - the clip accumulator is empty after every call;
// - a second reading of the same tree gives the same slots and texts.
// A broken rule prints what broke and aborts, and libFuzzer keeps the input.
#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "host/layout.h"
#include "host/module.h"
#include "host/objects.h"
#include "host/speech.h"
#include "tests/tutorlang/fuzz/tree_encoding.h"
#include "tutorlang/speech/clip_accumulator.h"

namespace {

using host::CodeOf;
using host::HostArray;
using host::Kind;
using host::Object;
using host::View;
namespace off = host::offsets;
using namespace treefuzz;

constexpr std::size_t kWords = host::kObjectSize / 4;
using Mask = std::bitset<kWords>;

constexpr int kMaxDepth = 300;
constexpr std::size_t kMaxObjects = 3000;
// The number of objects the module may visit, counting a shared element once
// per place it is reached: sharing must not make the walk exponential.
constexpr long kMaxWalk = 40000;
constexpr char16_t kBufferCanary = 0xA5A5;
constexpr std::size_t kGuardCharacters = 8;
constexpr std::int32_t kWholeMarks[] = {5, 1, -3, 100, host::kCanaryWord};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "\ntree fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return position_ >= size_; }
  std::uint8_t Next() { return position_ < size_ ? data_[position_++] : 0; }
  // A character of a glyph: any UTF-16 code unit but U+0000, which would end
  // the host's own text of the formula there.
  char16_t Next16() {
    const std::uint8_t low = Next();
    const auto unit = static_cast<char16_t>(low | Next() << 8);
    return unit == 0 ? u'\u0001' : unit;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// A host array with the entries ordering may write (grid boundaries).
struct Array {
  HostArray* array;
  std::size_t writable;
};

// The own position fields of an element numbered by its kind.
std::vector<std::size_t> OwnOrderFields(std::int32_t code) {
  std::vector<std::size_t> fields;
  if (const host::KindLayout* layout = host::LayoutOf(code)) {
    for (std::size_t field : {layout->ownOrder, layout->openOrder, layout->closeOrder}) {
      if (field != 0)
        fields.push_back(field);
    }
  }
  return fields;
}

// The decoded tree, with the fields each call may write.
class Decoder {
 public:
  explicit Decoder(Bytes& bytes) : bytes_(bytes) {}

  host::Tree tree;
  std::vector<Mask> ordering;  // by object, in creation order
  std::vector<Mask> speech;
  std::vector<Array> arrays;
  std::vector<Object*> rows;   // finished objects with the row layout
  std::vector<Object*> nodes;  // finished objects, safe wherever a kind is asked
  Object* table = nullptr;

  Object& Top(bool withTable) {
    Object* tableElement = withTable ? &Grid(1, true) : nullptr;
    Object& top = Row(0, tableElement, /*fresh=*/true);
    AsRow(top);
    return top;
  }

  std::size_t IndexOf(const Object& object) const { return index_.at(&object); }
  // The object whose bytes start at `address` (every item and cell is one).
  std::size_t IndexAt(const void* address) const { return at_.at(address); }

  Bytes& bytes() { return bytes_; }

 private:
  Object& New(std::int32_t code, const std::string& label) {
    Object& object = tree.Raw(code, label);
    index_[&object] = ordering.size();
    at_[object.raw()] = ordering.size();
    ordering.emplace_back();
    speech.emplace_back();
    for (const host::SlotFields& slot : host::SlotsOfKind(code))
      Allow(speech, object, slot.length);
    Spend(1);
    return object;
  }
  void Spend(long weight) { walk_ = walk_ > weight ? walk_ - weight : 0; }
  void Allow(std::vector<Mask>& masks, const Object& object, std::size_t offset) {
    masks[IndexOf(object)].set(offset / 4);
  }
  bool Exhausted(int depth) const {
    return depth >= kMaxDepth || tree.objects().size() >= kMaxObjects || walk_ <= 0 ||
           bytes_.AtEnd();
  }

  // Roles: where an element is reached decides what ordering may write.
  void AsChild(Object& object) { Allow(ordering, object, off::kOrder); }
  void AsRow(Object& object) { Allow(ordering, object, off::kRowOwnOrder); }
  void AsNode(Object& object) {
    for (std::size_t field : OwnOrderFields(object.kind()))
      Allow(ordering, object, field);
  }
  void AsBracketLayout(Object& object) {
    for (std::size_t field :
         {off::kBracketOwnOrder, off::kBracketOpenOrder, off::kBracketCloseOrder}) {
      Allow(ordering, object, field);
    }
  }

  HostArray& NewArray(const std::string& label, std::size_t entries, std::size_t writable) {
    HostArray& array = tree.Array(label, entries);
    arrays.push_back({&array, writable});
    return array;
  }
  void SetItems(Object& row, const std::vector<Object*>& children) {
    if (children.empty()) {
      row.SetInt(off::kRowItemCount, 0);  // no items address at all
      return;
    }
    HostArray& items = NewArray("items", children.size(), 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
      void* pointer = children[i]->address();
      std::memcpy(&items.words[i], &pointer, sizeof pointer);
    }
    row.SetPointer(off::kRowItems, items.data());
    row.SetInt(off::kRowItemCount, static_cast<std::int32_t>(children.size()));
  }
  Object& Point(Object& node, std::size_t offset, Object& target) {
    node.SetPointer(offset, target.address());
    return node;
  }

  Object& Glyph(char16_t character, std::int32_t readMode) {
    Object& glyph = New(CodeOf(Kind::Glyph), "glyph");
    glyph.SetWord16(off::kGlyph, character);
    glyph.SetInt(off::kReadMode, readMode);
    nodes.push_back(&glyph);
    return glyph;
  }

  // A row in an operand's place: its kind is never asked there.
  // `fresh`: a new object, never one built before (its fields are set after).
  Object& Row(int depth, Object* firstItem = nullptr, bool fresh = false) {
    const std::uint8_t header = bytes_.Next();
    if (header >= kSharedRow && !rows.empty() && firstItem == nullptr && !fresh) {
      Object& shared = *rows[bytes_.Next() % rows.size()];
      if (walk_ >= weight_[&shared]) {
        Spend(weight_[&shared]);
        return shared;
      }
    }
    std::int32_t code = CodeOf(Kind::Row);
    std::size_t count = header;
    if (header > kMaxRowCount) {
      if (header < kSharedRow)
        code = kRowKinds[header - kMisleadingRow];
      count = bytes_.Next();
    }
    Object& row = New(code, "row");
    const long walkBefore = walk_;
    std::vector<Object*> children;
    if (firstItem != nullptr) {
      AsChild(*firstItem);
      children.push_back(firstItem);
    }
    while (children.size() < count && !Exhausted(depth))
      Items(depth, children);
    SetItems(row, children);
    weight_[&row] = 1 + walkBefore - walk_;
    rows.push_back(&row);
    nodes.push_back(&row);
    return row;
  }

  Object& OperandRow(int depth) {
    Object& row = Row(depth);
    AsChild(row);
    AsRow(row);
    return row;
  }

  Object& OperandNode(int depth) {
    std::vector<Object*> one;
    Items(depth, one, /*single=*/true);
    if (one.empty()) {  // nothing to share yet
      one.push_back(&Glyph(u'x', 0));
      AsChild(*one.front());
    }
    return *one.front();
  }

  // One item tag: appends one element (a digit run: several glyphs).
  void Items(int depth, std::vector<Object*>& out, bool single = false) {
    const std::uint8_t tag = bytes_.Next();
    Object* item = nullptr;
    if (tag < kGlyphWithMode) {
      item = &Glyph(kAlphabet[tag], 0);
    } else if (tag < kStructure) {
      item = &Glyph(kAlphabet[tag - kGlyphWithMode], kReadModes[bytes_.Next() % 8]);
    } else if (tag < kOutsideKind) {
      item = &Structure(tag - kStructure, depth + 1);
    } else if (tag == kOutsideKind) {
      item = &New(kOutsideKinds[bytes_.Next() % 8], "outside");
    } else if (tag == kAnyKind) {
      std::uint32_t code = 0;
      for (int shift = 0; shift < 32; shift += 8)
        code |= static_cast<std::uint32_t>(bytes_.Next()) << shift;
      const auto any = static_cast<std::int32_t>(code);
      item = host::InKindTable(any) ? &Structure(any, depth + 1) : &New(any, "outside");
    } else if (tag < kShared) {
      if (single) {
        item = &Glyph(u'7', kReadModes[tag % 8]);
      } else {
        DigitRun(tag, out);
        return;
      }
    } else if (tag < kAnyGlyph) {
      item = Shared();
    } else {
      item = &Glyph(bytes_.Next16(), 0);
    }
    if (item == nullptr)
      return;
    AsChild(*item);
    AsNode(*item);
    out.push_back(item);
  }

  void DigitRun(std::uint8_t tag, std::vector<Object*>& out) {
    const int length = 1 + bytes_.Next();
    for (int i = 0; i < length && walk_ > 0; ++i) {
      const bool last = i + 1 == length || bytes_.AtEnd();
      Object& glyph = Glyph(kDigitAlphabet[bytes_.Next() % 16], last ? kReadModes[tag % 8] : 0);
      AsChild(glyph);
      out.push_back(&glyph);
      if (last)
        break;
    }
  }

  Object* Shared() {
    const std::uint8_t pick = bytes_.Next();
    if (nodes.empty())
      return nullptr;
    Object& shared = *nodes[pick % nodes.size()];
    const long weight = weight_.count(&shared) ? weight_[&shared] : 1;
    if (walk_ < weight)
      return nullptr;
    Spend(weight);
    return &shared;
  }

  Object& Letter() {
    const std::uint8_t code = bytes_.Next();
    const char16_t character = (code & 0x80) ? bytes_.Next16() : kAlphabet[code & 63];
    Object& letter = New((code & 0x40) ? host::kCodeFarAbove : CodeOf(Kind::Glyph), "letter");
    letter.SetWord16(off::kGlyph, character);
    letter.SetInt(off::kReadMode, 0);
    AsChild(letter);
    nodes.push_back(&letter);
    return letter;
  }

  // The argument of a function: one object read as a row by speech and with
  // the bracket layout by ordering. Its bracket content is a row over the same
  // items, or a row of its own.
  Object& Argument(int depth) {
    // Never a shared row: setting its bracket view could close a cycle.
    Object& argument = Row(depth, nullptr, /*fresh=*/true);
    AsChild(argument);
    AsBracketLayout(argument);
    Object* content;
    if (bytes_.Next() % 2 == 0 && walk_ >= weight_[&argument]) {
      content = &New(CodeOf(Kind::Row), "content");
      content->SetPointer(off::kRowItems, argument.Pointer(off::kRowItems));
      content->SetInt(off::kRowItemCount, argument.Int(off::kRowItemCount));
      Spend(weight_[&argument]);
      weight_[content] = weight_[&argument];
    } else {
      content = &Row(depth);
    }
    AsChild(*content);
    AsRow(*content);
    argument.SetPointer(off::kBracketContent, content->address());
    return argument;
  }

  Object& PowerLayout(int depth) {
    Object& power = New(kPowerKinds[bytes_.Next() % 6], "power-operand");
    Point(power, off::kPowerExponent, OperandRow(depth));
    AsChild(power);
    Allow(ordering, power, off::kPowerOwnOrder);
    Finish(power);
    return power;
  }

  Object& BracketLayout(int depth) {
    Object& bracket = New(kBracketKinds[bytes_.Next() % 6], "bracket-operand");
    Point(bracket, off::kBracketContent, OperandRow(depth));
    AsChild(bracket);
    AsBracketLayout(bracket);
    Finish(bracket);
    return bracket;
  }

  Object& RowListLayout(int depth, std::int32_t code) {
    Object& list = New(code, "rowlist");
    std::vector<Object*> items;
    for (int count = bytes_.Next() % 5; count > 0 && !Exhausted(depth); --count)
      items.push_back(&OperandRow(depth));
    SetItems(list, items);
    Allow(ordering, list, off::kRowListOwnOrder);
    rows.push_back(&list);
    return list;
  }

  Object& Grid(int depth, bool isTable) {
    const std::int32_t rowCount = bytes_.Next() % 5 - 1;
    const std::int32_t columnCount = bytes_.Next() % 5 - 1;
    Object& grid = isTable ? New(kTableKinds[bytes_.Next() % 3], "table")
                           : New(CodeOf(Kind::CellGrid), "grid");
    const host::GridFields& fields = isTable ? host::kTableGrid : host::kCellGrid;
    grid.SetInt(fields.rowCount, rowCount);
    grid.SetInt(fields.columnCount, columnCount);
    const std::size_t cells = std::max(rowCount, 0) * std::max(columnCount, 0);
    HostArray& cellArray = NewArray("cells", cells, 0);
    for (std::size_t i = 0; i < cells; ++i) {
      Object* cell = nullptr;
      if (bytes_.Next() % 4 != 0 && !Exhausted(depth)) {
        std::vector<Object*> one;
        Items(depth, one, true);
        cell = one.empty() ? nullptr : one.front();
      }
      void* pointer = cell ? cell->address() : nullptr;
      std::memcpy(&cellArray.words[i], &pointer, sizeof pointer);
    }
    const std::size_t rowEdges = std::max(rowCount + 1, 0);
    const std::size_t columnEdges = std::max(columnCount + 1, 0);
    grid.SetPointer(fields.cells, cellArray.data());
    grid.SetPointer(fields.rowEdgeOrders, NewArray("rowEdges", rowEdges, rowEdges).data());
    grid.SetPointer(fields.columnEdgeOrders,
                    NewArray("columnEdges", columnEdges, columnEdges).data());
    if (isTable) {
      Allow(ordering, grid, fields.ownOrder);
      table = &grid;
    }
    return grid;
  }

  void Finish(Object& node) { nodes.push_back(&node); }

  Object& Structure(std::int32_t code, int depth) {
    if (Exhausted(depth))
      return Glyph(u'y', 0);
    const long walkBefore = walk_;
    Object& node = Build(code, depth);
    weight_[&node] = 1 + walkBefore - walk_;
    // Glyphs and rows are listed already.
    if (node.kind() != CodeOf(Kind::Glyph) && node.kind() != CodeOf(Kind::Row))
      Finish(node);
    return node;
  }

  // A code of the table: the kinds with fields beyond their operands are
  // built by hand, every other kind operand by operand from its layout.
  Object& Build(std::int32_t code, int depth) {
    const host::KindCodes* known = host::KindOfCode(code);
    if (known == nullptr)
      return New(code, "plain");  // a gap of the table: no fields
    switch (known->kind) {
      case Kind::RowList:
        return RowListLayout(depth, code);
      case Kind::Row:
        return Row(depth);
      case Kind::Glyph:
        return Glyph(kAlphabet[bytes_.Next() % 64], 0);
      case Kind::CellGrid:
        return Grid(depth, false);
      default:
        return FromLayout(code, *host::LayoutOf(known->kind), depth);
    }
  }

  Object& FromLayout(std::int32_t code, const host::KindLayout& layout, int depth) {
    Object& node = New(code, host::KindLabel(code));
    Object* operands[host::KindLayout::kMaxOperands] = {};
    for (std::size_t k = 0; k < layout.operandCount; ++k) {
      operands[k] = &Operand(layout.operands[k].view, depth);
      Point(node, layout.operands[k].offset, *operands[k]);
    }
    if (layout.kind == Kind::Fraction) {
      // The letter reading numbers the numerator and the fraction itself.
      Allow(speech, *operands[0], off::kOrder);
      Allow(speech, node, off::kFractionOwnOrder);
    }
    return node;
  }

  // What an operand field points at, as the module reads it there.
  Object& Operand(View view, int depth) {
    switch (view) {
      case View::Row:
        return OperandRow(depth);
      case View::Node:
        return OperandNode(depth);
      case View::Letter:
        return Letter();
      case View::PowerLayout:
        return PowerLayout(depth);
      case View::BracketLayout:
        return BracketLayout(depth);
      case View::RowListLayout: {
        Object& list = RowListLayout(depth, kRowListKinds[bytes_.Next() % 6]);
        AsChild(list);
        return list;
      }
      case View::Argument:
        return Argument(depth);
    }
    Fail("an operand field read in no known way");
  }

  Bytes& bytes_;
  std::unordered_map<const Object*, std::size_t> index_;
  std::unordered_map<const void*, std::size_t> at_;
  std::unordered_map<const Object*, long> weight_;
  long walk_ = kMaxWalk;
};

// Every word of every object and host array.
struct Memory {
  std::vector<std::uint32_t> objects;
  std::vector<std::uint32_t> arrays;
};

Memory Take(const Decoder& tree) {
  Memory memory;
  memory.objects.resize(tree.tree.objects().size() * kWords);
  std::uint32_t* out = memory.objects.data();
  for (const auto& object : tree.tree.objects()) {
    std::memcpy(out, object->raw(), host::kObjectSize);
    out += kWords;
  }
  for (const Array& array : tree.arrays) {
    memory.arrays.insert(memory.arrays.end(), array.array->words.begin(), array.array->words.end());
  }
  return memory;
}

enum class Writer { Ordering, Speech, Nothing, Listed };

// Fails on any word that changed since `before` and that the call may not
// write: `allowed` by object for Writer::Listed.
void CheckWrites(const char* call, const Decoder& tree, const Memory& before, Writer writer,
                 const std::vector<Mask>* allowed = nullptr) {
  const Memory now = Take(tree);
  const auto& objects = tree.tree.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Mask& mask = writer == Writer::Ordering ? tree.ordering[i]
                       : writer == Writer::Speech ? tree.speech[i]
                       : writer == Writer::Listed ? (*allowed)[i]
                                                  : Mask();
    for (std::size_t word = 0; word < kWords; ++word) {
      if (now.objects[i * kWords + word] != before.objects[i * kWords + word] && !mask[word]) {
        Fail(std::string(call) + " wrote " + objects[i]->label() + "@" + std::to_string(word * 4) +
             " (kind " + std::to_string(objects[i]->kind()) + ")");
      }
    }
  }
  std::size_t base = 0;
  for (const Array& array : tree.arrays) {
    const std::size_t writable = writer == Writer::Ordering ? array.writable : 0;
    for (std::size_t word = 0; word < array.array->words.size(); ++word) {
      if (now.arrays[base + word] != before.arrays[base + word] && word >= writable) {
        Fail(std::string(call) + " wrote " + array.array->label + "[" + std::to_string(word) + "]");
      }
    }
    base += array.array->words.size();
  }
}

void CheckAccumulator(const char* call) {
  if (!tutorlang::clipAccumulator.IsEmpty())
    Fail(std::string("the clip accumulator holds entries after ") + call);
}

// Clip names are joined with ",": every piece is a whole name (a folder, a
// backslash, a stem), except the two halves of the comma's letter clip and
// the empty names of a list of whole numbers, which ends with ",".
void CheckClipNames(const std::u16string& list, const std::string& where) {
  static const std::u16string kCommaLetterFolder = u"Bukvi\\";
  static const std::u16string kCommaLetterStem = u"_b";
  std::vector<std::u16string> pieces{u""};
  for (const char16_t c : list) {
    if (c == u',')
      pieces.emplace_back();
    else
      pieces.back().push_back(c);
  }
  const bool numberList = !list.empty() && list.back() == u',';
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::u16string& piece = pieces[i];
    if (piece == kCommaLetterFolder && i + 1 < pieces.size() && pieces[i + 1] == kCommaLetterStem) {
      ++i;
      continue;
    }
    if (piece.empty()) {
      if (numberList || list.empty())
        continue;
      Fail(where + ": an empty clip name in \"" + langmod::Utf8(list) + "\"");
    }
    const std::size_t slash = piece.find(u'\\');
    if (slash == std::u16string::npos || slash == 0 || slash + 1 == piece.size()) {
      Fail(where + ": a clip name with a comma or without folder and stem in \"" +
           langmod::Utf8(list) + "\"");
    }
  }
}

struct Slot {
  std::size_t object;
  std::size_t text;
  std::size_t length;
};

std::vector<Slot> SlotsOf(const Decoder& tree) {
  std::vector<Slot> slots;
  const auto& objects = tree.tree.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    for (const host::SlotFields& slot : host::SlotsOf(*objects[i]))
      slots.push_back({i, slot.text, slot.length});
  }
  return slots;
}

// Both speech passes as the host runs them; the texts by slot.
std::map<std::pair<std::size_t, std::size_t>, std::u16string> Speak(Decoder& tree, Object& top) {
  host::TutorLang& module = host::Module();
  const auto& objects = tree.tree.objects();

  const Memory beforeMeasure = Take(tree);
  module.PrepareSound(top.address());
  CheckAccumulator("PrepareSound");
  CheckWrites("PrepareSound", tree, beforeMeasure, Writer::Speech);

  struct Buffer {
    Slot slot;
    std::int32_t measured;
    std::unique_ptr<char16_t[]> characters;
  };
  std::vector<Buffer> buffers;
  for (const Slot& slot : SlotsOf(tree)) {
    Object& object = *objects[slot.object];
    const std::int32_t measured = object.Int(slot.length);
    if (static_cast<std::uint32_t>(measured) ==
        beforeMeasure.objects[slot.object * kWords + slot.length / 4])
      continue;  // not reached
    if (measured < 1 || measured > (1 << 26))
      Fail(object.label() + ": measured length " + std::to_string(measured));
    Buffer buffer{slot, measured, std::make_unique<char16_t[]>(measured + kGuardCharacters)};
    std::fill_n(buffer.characters.get(), measured + kGuardCharacters, kBufferCanary);
    object.SetPointer(slot.text, buffer.characters.get());
    buffers.push_back(std::move(buffer));
  }

  const Memory beforeFill = Take(tree);
  module.Sound(top.address());
  CheckAccumulator("Sound");
  CheckWrites("Sound", tree, beforeFill, Writer::Nothing);

  std::map<std::pair<std::size_t, std::size_t>, std::u16string> texts;
  for (const Buffer& buffer : buffers) {
    const std::string where =
        objects[buffer.slot.object]->label() + "@" + std::to_string(buffer.slot.text);
    const char16_t* characters = buffer.characters.get();
    const std::size_t measuredText = static_cast<std::size_t>(buffer.measured) - 1;
    const std::u16string text(characters, measuredText);
    if (text.find(u'\0') != std::u16string::npos || characters[measuredText] != 0) {
      Fail(where + ": not exactly the measured " + std::to_string(measuredText) +
           " characters and a terminator: \"" + langmod::Utf8(text) + "\"");
    }
    for (std::size_t k = 0; k < kGuardCharacters; ++k) {
      if (characters[buffer.measured + k] != kBufferCanary)
        Fail(where + ": written past the measured length");
    }
    CheckClipNames(text, where);
    texts[{buffer.slot.object, buffer.slot.text}] = text;
  }
  // The host's buffers are gone after this call; so are their addresses.
  for (const Buffer& buffer : buffers) {
    objects[buffer.slot.object]->SetInt(buffer.slot.text, host::kCanaryWord);
  }
  return texts;
}

void Restore(Decoder& tree, const Memory& memory) {
  const auto& objects = tree.tree.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    std::memcpy(objects[i]->address(), memory.objects.data() + i * kWords, host::kObjectSize);
  }
}

void OneLevelOrderings(Decoder& tree, Object& top) {
  host::TutorLang& module = host::Module();
  const auto& objects = tree.tree.objects();
  const std::int32_t count = top.Int(off::kRowItemCount);
  std::vector<Object*> items;
  if (count > 0) {
    const auto* pointers = static_cast<const std::uint8_t*>(top.Pointer(off::kRowItems));
    for (std::int32_t i = 0; i < count; ++i) {
      void* address;
      std::memcpy(&address, pointers + 4 * i, sizeof address);
      items.push_back(objects[tree.IndexAt(address)].get());
    }
  }
  std::vector<Mask> allowed(objects.size());
  allowed[tree.IndexOf(top)].set(off::kRowOwnOrder / 4);

  if (!items.empty()) {
    allowed[tree.IndexOf(*items.front())].set(off::kOrder / 4);
    const Memory before = Take(tree);
    module.OrderGraph2D(top.address());
    CheckAccumulator("OrderGraph2D");
    CheckWrites("OrderGraph2D", tree, before, Writer::Listed, &allowed);
  }
  for (const Object* item : items)
    allowed[tree.IndexOf(*item)].set(off::kOrder / 4);
  const Memory before = Take(tree);
  module.OrderComments(top.address());
  CheckAccumulator("OrderComments");
  CheckWrites("OrderComments", tree, before, Writer::Listed, &allowed);
}

// Entries for OrderCommentsArray, all with the row layout so that whatever
// `order` an entry holds when it is reached (the call may have written it
// through an earlier entry), it is a valid entry.
void CommentsArray(Decoder& tree) {
  Bytes& bytes = tree.bytes();
  if (tree.rows.empty())
    return;
  const auto& objects = tree.tree.objects();
  std::vector<void*> entries;
  std::vector<Mask> allowed(objects.size());
  for (int count = bytes.Next() % 8; count > 0; --count) {
    const std::uint8_t choice = bytes.Next();
    Object& entry = *tree.rows[bytes.Next() % tree.rows.size()];
    entry.SetInt(off::kOrder, (choice & 1) ? kWholeMarks[(choice >> 1) % 5] : 0);
    entries.push_back(entry.address());
    allowed[tree.IndexOf(entry)].set(off::kOrder / 4);
    const std::int32_t items = entry.Int(off::kRowItemCount);
    if (items > 0) {
      const auto* pointers = static_cast<const std::uint8_t*>(entry.Pointer(off::kRowItems));
      for (std::int32_t i = 0; i < items; ++i) {
        void* address;
        std::memcpy(&address, pointers + 4 * i, sizeof address);
        allowed[tree.IndexAt(address)].set(off::kOrder / 4);
      }
    }
  }
  const Memory before = Take(tree);
  host::Module().OrderCommentsArray(entries.data(), static_cast<std::int32_t>(entries.size()));
  CheckAccumulator("OrderCommentsArray");
  CheckWrites("OrderCommentsArray", tree, before, Writer::Listed, &allowed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const std::uint8_t flags = bytes.Next();
  Decoder tree(bytes);
  Object& top = tree.Top((flags & kTableFlag) != 0);
  host::TutorLang& module = host::Module();
  CheckAccumulator("building the tree");

  // Ordering, then again: the second call finds every position in place.
  const Memory fresh = Take(tree);
  module.OrderFormula(top.address());
  CheckAccumulator("OrderFormula");
  CheckWrites("OrderFormula", tree, fresh, Writer::Ordering);
  const Memory ordered = Take(tree);
  module.OrderFormula(top.address());
  CheckWrites("a second OrderFormula", tree, ordered, Writer::Nothing);

  if (tree.table != nullptr) {
    const Memory before = Take(tree);
    module.OrderTable(top.address());
    CheckAccumulator("OrderTable");
    CheckWrites("OrderTable", tree, before, Writer::Ordering);
  }

  // Speech twice over the same tree: the same slots, the same texts.
  const Memory unspoken = Take(tree);
  const auto first = Speak(tree, top);
  Restore(tree, unspoken);
  const auto second = Speak(tree, top);
  if (first != second)
    Fail("a second reading of the same tree differs from the first");

  OneLevelOrderings(tree, top);
  if (flags & kCommentsArrayFlag)
    CommentsArray(tree);
  return 0;
}
