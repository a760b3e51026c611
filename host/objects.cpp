#include "host/objects.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace host {

namespace {

constexpr std::int32_t kHeaderMagic = 0x48535431;  // "HST1"
constexpr std::size_t kHeaderSize = 16;
static_assert(Object::kStorageSize == kHeaderSize + kObjectSize);
constexpr std::size_t kObjectsPerBlock = 256;

int forbiddenCalls = 0;

// The host's virtual table: both entries are member functions without
// parameters (HOST_MEMBER_CALL, host/objects.h).
void HOST_MEMBER_CALL HostEntry(void* /*self*/ HOST_UNUSED_EDX) {
  ++forbiddenCalls;
}

std::int32_t HOST_MEMBER_CALL KindEntry(void* self HOST_UNUSED_EDX) {
  std::int32_t kind;
  std::memcpy(&kind, static_cast<std::uint8_t*>(self) - kHeaderSize, sizeof kind);
  return kind;
}

void* const kVirtualTable[2] = {reinterpret_cast<void*>(&HostEntry),
                                reinterpret_cast<void*>(&KindEntry)};
static_assert(kHostEntry == 0 && kKindEntry == 1, "the table above has the host's two entries");

std::string GlyphLabel(char16_t character) {
  std::ostringstream label;
  if (character >= 0x20 && character < 0x7F) {
    label << "glyph '" << static_cast<char>(character) << "'";
  } else {
    label << "glyph U+" << std::hex << std::uppercase << static_cast<unsigned>(character);
  }
  return label.str();
}

// " numerator, denominator": a kind's operand fields, for messages.
std::string OperandNames(const KindLayout& layout) {
  std::string names;
  for (std::size_t k = 0; k < layout.operandCount; ++k)
    names += (k == 0 ? " " : ", ") + std::string(layout.operands[k].name);
  return layout.operandCount == 0 ? " no operands" : names;
}

void SetWord(std::uint32_t& word, const void* pointer) {
  std::memcpy(&word, &pointer, sizeof pointer);
}

}  // namespace

std::string KindLabel(std::int32_t code) {
  const KindCodes* codes = KindOfCode(code);
  if (codes == nullptr || codes->first != codes->last)
    return "kind" + std::to_string(code);
  std::string name = codes->name;
  name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

int ForbiddenEntryCalls() {
  return forbiddenCalls;
}

Object::Object(std::int32_t code, const std::string* stem, std::size_t number, Fill fill,
               std::uint8_t* storage)
    : stem_(stem), number_(number) {
  std::memset(storage, fill == Fill::Canary ? kCanaryByte : 0, kStorageSize);
  header_ = reinterpret_cast<Header*>(storage);
  header_->kind = code;
  header_->magic = kHeaderMagic;
  bytes_ = storage + kHeaderSize;
  SetPointer(offsets::kVtable, kVirtualTable);
  if (fill == Fill::Clear) {
    SetInt(offsets::kOrder, kUnnumbered);
    if (const KindLayout* layout = LayoutOf(code)) {
      for (std::size_t position : {layout->ownOrder, layout->openOrder, layout->closeOrder}) {
        if (position != 0)
          SetInt(position, kUnnumbered);
      }
    }
  }
}

std::string Object::label() const {
  return *stem_ + "#" + std::to_string(number_);
}

std::int32_t Object::Int(std::size_t offset) const {
  return Read<std::int32_t>(offset);
}
void Object::SetInt(std::size_t offset, std::int32_t value) {
  Write(offset, value);
}
std::uint16_t Object::Word16(std::size_t offset) const {
  return Read<std::uint16_t>(offset);
}
void Object::SetWord16(std::size_t offset, std::uint16_t value) {
  Write(offset, value);
}
void* Object::Pointer(std::size_t offset) const {
  return Read<void*>(offset);
}
void Object::SetPointer(std::size_t offset, const void* value) {
  Write(offset, value);
}

bool Change::operator<(const Change& other) const {
  return label != other.label ? label < other.label : offset < other.offset;
}
bool Change::operator==(const Change& other) const {
  return label == other.label && offset == other.offset;
}

std::string Describe(const std::vector<Change>& changes) {
  std::ostringstream text;
  for (const Change& change : changes)
    text << change.label << "@" << change.offset << " ";
  return text.str();
}

// Under AddressSanitizer (the native build) every object gets an allocation
// of its own, so that a read past an object's end is reported where it
// happens instead of landing in the next object.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_OBJECTS_APART 1
#endif
#endif

std::uint8_t* Tree::NewStorage() {
#if defined(HOST_OBJECTS_APART)
  blocks_.push_back(std::make_unique<std::uint8_t[]>(Object::kStorageSize));
  return blocks_.back().get();
#endif
  if (blocks_.empty() || usedInBlock_ == kObjectsPerBlock) {
    blocks_.push_back(std::make_unique<std::uint8_t[]>(kObjectsPerBlock * Object::kStorageSize));
    usedInBlock_ = 0;
  }
  return blocks_.back().get() + Object::kStorageSize * usedInBlock_++;
}

Object& Tree::Add(std::int32_t code, std::string label) {
  const std::string* stem = &*stems_.insert(std::move(label)).first;
  objects_.push_back(std::make_unique<Object>(code, stem, objects_.size(), fill_, NewStorage()));
  return *objects_.back();
}

Object& Tree::AddGlyph(char16_t character) {
  const std::string*& stem = glyphStems_[character];
  if (stem == nullptr)
    stem = &*stems_.insert(GlyphLabel(character)).first;
  objects_.push_back(
      std::make_unique<Object>(CodeOf(Kind::Glyph), stem, objects_.size(), fill_, NewStorage()));
  return *objects_.back();
}

HostArray& Tree::Array(const std::string& label, std::size_t entries) {
  auto array = std::make_unique<HostArray>();
  array->label = label + "#" + std::to_string(arrays_.size());
  array->entries = entries;
  array->words.assign(entries + 1, fill_ == Fill::Canary ? 0xA5A5A5A5u : 0u);
  arrays_.push_back(std::move(array));
  return *arrays_.back();
}

void Tree::SetItems(Object& row, const std::vector<Object*>& children) {
  HostArray& items = Array(row.label() + ".items", children.size());
  for (std::size_t i = 0; i < children.size(); ++i)
    SetWord(items.words[i], children[i]->address());
  row.SetPointer(offsets::kRowItems, items.data());
  row.SetInt(offsets::kRowItemCount, static_cast<std::int32_t>(children.size()));
}

Object& Tree::Glyph(char16_t character, std::int32_t readMode) {
  Object& glyph = AddGlyph(character);
  glyph.SetWord16(offsets::kGlyph, character);
  glyph.SetInt(offsets::kReadMode, readMode);
  return glyph;
}

Object& Tree::Row(const std::vector<Object*>& children) {
  Object& row = Add(CodeOf(Kind::Row), "row");
  SetItems(row, children);
  return row;
}

Object& Tree::GlyphRow(const std::u16string& characters) {
  std::vector<Object*> glyphs;
  for (char16_t character : characters)
    glyphs.push_back(&Glyph(character));
  return Row(glyphs);
}

Object& Tree::Structure(std::int32_t code, const std::vector<Object*>& operands,
                        const std::string& label) {
  const KindLayout* layout = LayoutOf(code);
  if (layout == nullptr)
    throw std::logic_error("no kind answers code " + std::to_string(code));
  if (operands.size() != layout->operandCount)
    throw std::logic_error(std::string(layout->name()) + " takes" + OperandNames(*layout) +
                           ", not " + std::to_string(operands.size()) + " operands");
  Object& node = Add(code, label.empty() ? KindLabel(code) : label);
  for (std::size_t i = 0; i < operands.size(); ++i)
    node.SetPointer(layout->operands[i].offset, operands[i]->address());
  return node;
}

Object& Tree::Bracket(Object& content) {
  return Structure(Kind::Bracket, {&content});
}
Object& Tree::Fraction(Object& numerator, Object& denominator) {
  return Structure(Kind::Fraction, {&numerator, &denominator});
}
Object& Tree::Container(Object& body) {
  return Structure(Kind::Container, {&body});
}
Object& Tree::RowList(const std::vector<Object*>& rows) {
  Object& list = Add(CodeOf(Kind::RowList), "rowlist");
  SetItems(list, rows);
  return list;
}
Object& Tree::Root(Object& radicand, Object& index) {
  return Structure(Kind::Root, {&radicand, &index});
}
Object& Tree::Power(Object& exponent) {
  return Structure(Kind::Power, {&exponent});
}
Object& Tree::SquareRoot(Object& radicand) {
  return Structure(Kind::SquareRoot, {&radicand}, "sqrt");
}
Object& Tree::Application(Object& letter, Object& argument) {
  return Structure(Kind::Application, {&letter, &argument});
}
Object& Tree::PrimedApplication(Object& letter, Object& primes, Object& argument) {
  return Structure(Kind::PrimedApplication, {&letter, &primes, &argument}, "primed");
}

Object& Tree::Grid(std::int32_t rows, std::int32_t columns, const std::vector<Object*>& cells,
                   bool table) {
  return table ? Grid(kTableElementKindCode, kTableGrid, "table", rows, columns, cells)
               : Grid(CodeOf(Kind::CellGrid), kCellGrid, "grid", rows, columns, cells);
}

Object& Tree::Grid(std::int32_t code, const GridFields& fields, const std::string& label,
                   std::int32_t rows, std::int32_t columns, const std::vector<Object*>& cells) {
  Object& grid = Add(code, label);
  grid.SetInt(fields.rowCount, rows);
  grid.SetInt(fields.columnCount, columns);

  HostArray& cellArray = Array(grid.label() + ".cells", cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i)
    SetWord(cellArray.words[i], cells[i] ? cells[i]->address() : nullptr);
  grid.SetPointer(fields.cells, cellArray.data());
  HostArray& rowEdges = Array(grid.label() + ".rowEdges", std::max(rows + 1, 0));
  HostArray& columnEdges = Array(grid.label() + ".columnEdges", std::max(columns + 1, 0));
  grid.SetPointer(fields.rowEdgeOrders, rowEdges.data());
  grid.SetPointer(fields.columnEdgeOrders, columnEdges.data());
  return grid;
}

Object& Tree::Raw(std::int32_t code, const std::string& label) {
  return Add(code, label.empty() ? "kind" + std::to_string(code) : label);
}

std::string Tree::LabelAt(const void* address) const {
  for (const auto& object : objects_) {
    if (object->raw() == address)
      return object->label();
  }
  for (const auto& array : arrays_) {
    if (array->words.data() == address)
      return array->label;
  }
  return "";
}

Tree::Snapshot Tree::Take() const {
  Snapshot snapshot;
  for (const auto& object : objects_) {
    snapshot.memory[object->label()].assign(object->raw(), object->raw() + kObjectSize);
  }
  for (const auto& array : arrays_) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(array->words.data());
    snapshot.memory[array->label].assign(bytes, bytes + array->words.size() * 4);
  }
  return snapshot;
}

std::vector<Change> Tree::ChangesSince(const Snapshot& before) const {
  return ChangesSince(before, {});
}

std::vector<Change> Tree::ChangesSince(
    const Snapshot& before,
    const std::function<bool(const Object* object, std::size_t offset)>& counts) const {
  // Compared with the objects as they are, without a second snapshot, and
  // kept or not before the sort: a formula of a million glyphs is checked
  // in one copy of its objects.
  std::vector<Change> changes;
  const auto compare = [&](const Object* object, const std::string& label,
                           const std::uint8_t* bytes, std::size_t size) {
    const auto old = before.memory.find(label);
    if (old == before.memory.end())
      return;  // created after the snapshot
    size = std::min(size, old->second.size());
    for (std::size_t offset = 0; offset + 4 <= size; offset += 4) {
      if (std::memcmp(bytes + offset, old->second.data() + offset, 4) != 0 &&
          (!counts || counts(object, offset)))
        changes.push_back({label, offset});
    }
  };
  for (const auto& object : objects_)
    compare(object.get(), object->label(), object->raw(), kObjectSize);
  for (const auto& array : arrays_) {
    compare(nullptr, array->label, reinterpret_cast<const std::uint8_t*>(array->words.data()),
            array->words.size() * 4);
  }
  std::sort(changes.begin(), changes.end());
  return changes;
}

Tree::CompactSnapshot Tree::TakeCompact() const {
  CompactSnapshot snapshot;
  snapshot.objects.reserve(objects_.size());
  const std::uint32_t fill = FillWord();
  for (const auto& object : objects_) {
    CompactSnapshot::Held held{{}, snapshot.words.size()};
    for (std::size_t word = 0; word < kObjectSize / 4; ++word) {
      std::uint32_t value;
      std::memcpy(&value, object->raw() + word * 4, sizeof value);
      if (value != fill) {
        held.differing[word / 32] |= 1u << (word % 32);
        snapshot.words.push_back(value);
      }
    }
    snapshot.objects.push_back(held);
  }
  for (const auto& array : arrays_) {
    snapshot.arrayStarts.push_back(snapshot.arrayWords.size());
    snapshot.arrayWords.insert(snapshot.arrayWords.end(), array->words.begin(), array->words.end());
  }
  snapshot.arrayStarts.push_back(snapshot.arrayWords.size());
  return snapshot;
}

std::vector<Change> Tree::ChangesSince(
    const CompactSnapshot& before,
    const std::function<bool(const Object* object, std::size_t offset)>& counts) const {
  std::vector<Change> changes;
  const std::uint32_t fill = FillWord();
  // Objects and arrays made after the snapshot have nothing to compare with.
  for (std::size_t i = 0; i < before.objects.size(); ++i) {
    const CompactSnapshot::Held& held = before.objects[i];
    const Object& object = *objects_[i];
    std::size_t next = held.first;
    for (std::size_t word = 0; word < kObjectSize / 4; ++word) {
      const bool differed = (held.differing[word / 32] >> (word % 32)) & 1u;
      const std::uint32_t old = differed ? before.words[next++] : fill;
      std::uint32_t now;
      std::memcpy(&now, object.raw() + word * 4, sizeof now);
      if (now != old && (!counts || counts(&object, word * 4)))
        changes.push_back({object.label(), word * 4});
    }
  }
  for (std::size_t i = 0; i + 1 < before.arrayStarts.size(); ++i) {
    const HostArray& array = *arrays_[i];
    const std::size_t start = before.arrayStarts[i];
    const std::size_t size = std::min(array.words.size(), before.arrayStarts[i + 1] - start);
    for (std::size_t word = 0; word < size; ++word) {
      if (array.words[word] != before.arrayWords[start + word] &&
          (!counts || counts(nullptr, word * 4)))
        changes.push_back({array.label, word * 4});
    }
  }
  std::sort(changes.begin(), changes.end());
  return changes;
}

}  // namespace host
