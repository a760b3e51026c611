#include "host_objects.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace host {

namespace {

constexpr std::int32_t kHeaderMagic = 0x48535431;  // "HST1"
constexpr std::size_t kHeaderSize = 16;

int forbiddenCalls = 0;

// The host's virtual table: entry 0 is the host's own (the module must never
// call it), entry 1 is the kind query, a member function called with thiscall.
void __attribute__((thiscall)) ForbiddenEntry(void* /*self*/) {
  ++forbiddenCalls;
}

std::int32_t __attribute__((thiscall)) KindEntry(void* self) {
  std::int32_t kind;
  std::memcpy(&kind, static_cast<std::uint8_t*>(self) - kHeaderSize, sizeof kind);
  return kind;
}

void* const kVirtualTable[2] = {reinterpret_cast<void*>(&ForbiddenEntry),
                                reinterpret_cast<void*>(&KindEntry)};

std::string GlyphLabel(char16_t character) {
  std::ostringstream label;
  if (character >= 0x20 && character < 0x7F) {
    label << "glyph '" << static_cast<char>(character) << "'";
  } else {
    label << "glyph U+" << std::hex << std::uppercase << static_cast<unsigned>(character);
  }
  return label.str();
}

}  // namespace

int ForbiddenEntryCalls() {
  return forbiddenCalls;
}

Object::Object(std::int32_t kind, std::string label)
    : storage_(new std::uint8_t[kHeaderSize + kObjectSize]), label_(std::move(label)) {
  std::memset(storage_.get(), kCanaryByte, kHeaderSize + kObjectSize);
  header_ = reinterpret_cast<Header*>(storage_.get());
  header_->kind = kind;
  header_->magic = kHeaderMagic;
  bytes_ = storage_.get() + kHeaderSize;
  SetPointer(offsets::kVtable, kVirtualTable);
}

std::int32_t Object::Int(std::size_t offset) const {
  std::int32_t value;
  std::memcpy(&value, bytes_ + offset, sizeof value);
  return value;
}
void Object::SetInt(std::size_t offset, std::int32_t value) {
  std::memcpy(bytes_ + offset, &value, sizeof value);
}
std::uint16_t Object::Word16(std::size_t offset) const {
  std::uint16_t value;
  std::memcpy(&value, bytes_ + offset, sizeof value);
  return value;
}
void Object::SetWord16(std::size_t offset, std::uint16_t value) {
  std::memcpy(bytes_ + offset, &value, sizeof value);
}
void* Object::Pointer(std::size_t offset) const {
  void* value;
  std::memcpy(&value, bytes_ + offset, sizeof value);
  return value;
}
void Object::SetPointer(std::size_t offset, const void* value) {
  std::memcpy(bytes_ + offset, &value, sizeof value);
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

Object& Tree::Add(std::int32_t kind, std::string label) {
  label += "#" + std::to_string(objects_.size());
  objects_.push_back(std::make_unique<Object>(kind, std::move(label)));
  return *objects_.back();
}

HostArray& Tree::Array(const std::string& label, std::size_t entries) {
  auto array = std::make_unique<HostArray>();
  array->label = label + "#" + std::to_string(arrays_.size());
  array->entries = entries;
  array->words.assign(entries + 1, 0xA5A5A5A5u);
  arrays_.push_back(std::move(array));
  return *arrays_.back();
}

void Tree::SetItems(Object& row, const std::vector<Object*>& children) {
  HostArray& items = Array(row.label() + ".items", children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    std::uint32_t address;
    void* pointer = children[i]->address();
    std::memcpy(&address, &pointer, sizeof address);
    items.words[i] = address;
  }
  row.SetPointer(offsets::kRowItems, items.data());
  row.SetInt(offsets::kRowItemCount, static_cast<std::int32_t>(children.size()));
}

Object& Tree::Glyph(char16_t character, std::int32_t readMode) {
  Object& glyph = Add(kinds::kGlyph, GlyphLabel(character));
  glyph.SetWord16(offsets::kGlyph, character);
  glyph.SetInt(offsets::kReadMode, readMode);
  return glyph;
}

Object& Tree::Row(const std::vector<Object*>& children) {
  Object& row = Add(kinds::kRow, "row");
  SetItems(row, children);
  return row;
}

Object& Tree::GlyphRow(const std::u16string& characters) {
  std::vector<Object*> glyphs;
  for (char16_t character : characters)
    glyphs.push_back(&Glyph(character));
  return Row(glyphs);
}

Object& Tree::Bracket(Object& content) {
  Object& bracket = Add(kinds::kBracket, "bracket");
  bracket.SetPointer(offsets::kBracketContent, content.address());
  return bracket;
}

Object& Tree::Fraction(Object& numerator, Object& denominator) {
  Object& fraction = Add(kinds::kFraction, "fraction");
  fraction.SetPointer(offsets::kFractionNumerator, numerator.address());
  fraction.SetPointer(offsets::kFractionDenominator, denominator.address());
  return fraction;
}

Object& Tree::Container(Object& body) {
  Object& container = Add(kinds::kContainer, "container");
  container.SetPointer(offsets::kContainerBody, body.address());
  return container;
}

Object& Tree::RowList(const std::vector<Object*>& rows) {
  Object& list = Add(kinds::kRowList, "rowlist");
  SetItems(list, rows);
  return list;
}

Object& Tree::Root(Object& radicand, Object& index) {
  Object& root = Add(kinds::kRoot, "root");
  root.SetPointer(offsets::kRootRadicand, radicand.address());
  root.SetPointer(offsets::kRootIndex, index.address());
  return root;
}

Object& Tree::Power(Object& exponent) {
  Object& power = Add(kinds::kPower, "power");
  power.SetPointer(offsets::kPowerExponent, exponent.address());
  return power;
}

Object& Tree::SquareRoot(Object& radicand) {
  Object& root = Add(kinds::kSquareRoot, "sqrt");
  root.SetPointer(offsets::kSquareRootRadicand, radicand.address());
  return root;
}

Object& Tree::Application(Object& letter, Object& argument) {
  Object& application = Add(kinds::kApplication, "application");
  application.SetPointer(offsets::kApplicationLetter, letter.address());
  application.SetPointer(offsets::kApplicationArgument, argument.address());
  return application;
}

Object& Tree::PrimedApplication(Object& letter, Object& primes, Object& argument) {
  Object& application = Add(kinds::kPrimed, "primed");
  application.SetPointer(offsets::kPrimedLetter, letter.address());
  application.SetPointer(offsets::kPrimedPrimes, primes.address());
  application.SetPointer(offsets::kPrimedArgument, argument.address());
  return application;
}

Object& Tree::Grid(std::int32_t rows, std::int32_t columns, const std::vector<Object*>& cells,
                   bool table) {
  Object& grid = Add(table ? kinds::kTableElement : kinds::kGrid, table ? "table" : "grid");
  const std::size_t shift = table ? offsets::kTableShift : 0;
  grid.SetInt(offsets::kGridRowCount - shift, rows);
  grid.SetInt(offsets::kGridColumnCount - shift, columns);

  HostArray& cellArray = Array(grid.label() + ".cells", cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    void* pointer = cells[i] ? cells[i]->address() : nullptr;
    std::memcpy(&cellArray.words[i], &pointer, sizeof pointer);
  }
  grid.SetPointer(offsets::kGridCells - shift, cellArray.data());
  HostArray& rowEdges = Array(grid.label() + ".rowEdges", std::max(rows + 1, 0));
  HostArray& columnEdges = Array(grid.label() + ".columnEdges", std::max(columns + 1, 0));
  grid.SetPointer(offsets::kGridRowEdges - shift, rowEdges.data());
  grid.SetPointer(offsets::kGridColumnEdges - shift, columnEdges.data());
  return grid;
}

Object& Tree::Raw(std::int32_t kind, const std::string& label) {
  return Add(kind, label.empty() ? "kind" + std::to_string(kind) : label);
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
  const Snapshot now = Take();
  std::vector<Change> changes;
  for (const auto& [label, bytes] : now.memory) {
    auto old = before.memory.find(label);
    if (old == before.memory.end())
      continue;  // created after the snapshot
    for (std::size_t offset = 0; offset < bytes.size(); offset += 4) {
      if (std::memcmp(bytes.data() + offset, old->second.data() + offset, 4) != 0) {
        changes.push_back({label, offset});
      }
    }
  }
  std::sort(changes.begin(), changes.end());
  return changes;
}

}  // namespace host
