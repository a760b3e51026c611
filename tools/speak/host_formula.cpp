#include "host_formula.h"

#include <cstring>

namespace speak {

namespace {

int hostEntryCalls = 0;

Role ItemRole(Kind kind) {
  switch (kind) {
    case Kind::Glyph:
      return Role::Glyph;
    case Kind::Fraction:
      return Role::Fraction;
    case Kind::Root:
      return Role::Root;
    case Kind::SquareRoot:
      return Role::SquareRoot;
    case Kind::Power:
      return Role::Power;
    case Kind::Bracket:
      return Role::Bracket;
    case Kind::Application:
    case Kind::PrimedApplication:
      return Role::Function;
    default:
      return Role::Content;
  }
}

Role OperandRole(Kind kind, std::size_t index) {
  switch (kind) {
    case Kind::Fraction:
      return index == operand::kNumerator ? Role::Numerator : Role::Denominator;
    case Kind::Root:
      return index == operand::kRadicand ? Role::Radicand : Role::Index;
    case Kind::SquareRoot:
      return Role::Radicand;
    case Kind::Power:
      return Role::Exponent;
    case Kind::Application:
      return index == operand::kLetter ? Role::Letter : Role::Argument;
    case Kind::PrimedApplication:
      if (index == operand::kLetter)
        return Role::Letter;
      return index == operand::kPrimes ? Role::Primes : Role::Argument;
    default:
      return Role::Content;
  }
}

}  // namespace

const KindLayout* LayoutOf(Kind kind) {
  for (const KindLayout& entry : kKindLayouts) {
    if (entry.kind == kind)
      return &entry;
  }
  return nullptr;
}

const char* RoleName(Role role) {
  switch (role) {
    case Role::Formula:
      return "formula";
    case Role::Glyph:
      return "glyph";
    case Role::Fraction:
      return "fraction";
    case Role::Root:
      return "root";
    case Role::SquareRoot:
      return "square root";
    case Role::Power:
      return "power";
    case Role::Bracket:
      return "bracket";
    case Role::Function:
      return "function";
    case Role::Numerator:
      return "numerator";
    case Role::Denominator:
      return "denominator";
    case Role::Radicand:
      return "radicand";
    case Role::Index:
      return "index";
    case Role::Exponent:
      return "exponent";
    case Role::Content:
      return "content";
    case Role::Letter:
      return "letter";
    case Role::Primes:
      return "primes";
    case Role::Argument:
      return "argument";
  }
  return "element";
}

HostObject::HostObject(Kind kind) : kind_(kind) {
  std::memset(fields_, 0, sizeof fields_);
  SetInt(layout::kOrder, kUnnumbered);
  if (kind == Kind::Row)
    SetInt(layout::kRowOwnOrder, kUnnumbered);
  if (const KindLayout* structure = LayoutOf(kind))
    SetInt(structure->ownOrder, kUnnumbered);
  if (kind == Kind::Bracket) {
    SetInt(layout::kOpenOrder, kUnnumbered);
    SetInt(layout::kCloseOrder, kUnnumbered);
  }
}

void HostObject::HostEntry() {
  ++hostEntryCalls;
}
std::int32_t HostObject::KindCode() const {
  return static_cast<std::int32_t>(kind_);
}

std::uint8_t* HostObject::At(std::size_t offset) {
  return fields_ + (offset - sizeof(void*));
}
const std::uint8_t* HostObject::At(std::size_t offset) const {
  return fields_ + (offset - sizeof(void*));
}

std::int32_t HostObject::Int(std::size_t offset) const {
  std::int32_t value;
  std::memcpy(&value, At(offset), sizeof value);
  return value;
}
void HostObject::SetInt(std::size_t offset, std::int32_t value) {
  std::memcpy(At(offset), &value, sizeof value);
}
void* HostObject::Pointer(std::size_t offset) const {
  void* value;
  std::memcpy(&value, At(offset), sizeof value);
  return value;
}
void HostObject::SetPointer(std::size_t offset, const void* value) {
  std::memcpy(At(offset), &value, sizeof value);
}
void HostObject::SetWord16(std::size_t offset, std::uint16_t value) {
  std::memcpy(At(offset), &value, sizeof value);
}

bool HostObject::HasHostLayout() {
  const HostObject probe(Kind::Glyph);
  const auto* start = reinterpret_cast<const std::uint8_t*>(&probe);
  return probe.At(sizeof(void*)) - start == static_cast<std::ptrdiff_t>(sizeof(void*)) &&
         sizeof(HostObject) >= layout::kObjectSize;
}

int HostObject::HostEntryCalls() {
  return hostEntryCalls;
}

HostFormula::HostFormula(const Element& formula)
    : tree_(std::make_unique<HostNode>(BuildRow(formula, Role::Formula))) {}

HostObject& HostFormula::NewObject(Kind kind) {
  objects_.push_back(std::make_unique<HostObject>(kind));
  return *objects_.back();
}

// The array of item pointers, with one null entry behind the last item so
// that even an empty row points at host memory.
const void* HostFormula::ItemsArray(const std::vector<HostNode>& children) {
  auto items = std::make_unique<std::vector<void*>>();
  for (const HostNode& child : children)
    items->push_back(child.object->address());
  items->push_back(nullptr);
  itemArrays_.push_back(std::move(items));
  return itemArrays_.back()->data();
}

HostNode HostFormula::BuildRow(const Element& row, Role role) {
  HostNode node{&row, &NewObject(Kind::Row), role, {}};
  for (const Element& item : row.items)
    node.children.push_back(Build(item, ItemRole(item.kind)));
  node.object->SetPointer(layout::kItems, ItemsArray(node.children));
  node.object->SetInt(layout::kItemCount, static_cast<std::int32_t>(node.children.size()));
  return node;
}

// The argument of a function answers to two views: the speech walks it as a
// row (items at 64 and 68) and the ordering numbers it as a bracket around
// its content row (156, 180, 184, 188). Both views share one items array.
HostNode HostFormula::BuildArgument(const Element& argument) {
  HostNode node{&argument, &NewObject(Kind::Bracket), Role::Argument, {}};
  node.children.push_back(BuildRow(argument.operands[operand::kContent], Role::Content));
  const HostObject& content = *node.children.front().object;
  node.object->SetPointer(layout::kBracketContent, &content);
  node.object->SetPointer(layout::kItems, content.Pointer(layout::kItems));
  node.object->SetInt(layout::kItemCount, content.Int(layout::kItemCount));
  return node;
}

HostNode HostFormula::Build(const Element& element, Role role) {
  if (element.kind == Kind::Row)
    return BuildRow(element, role);
  if (element.kind == Kind::Glyph) {
    HostNode node{&element, &NewObject(Kind::Glyph), role, {}};
    node.object->SetWord16(layout::kGlyph, element.glyph);
    node.object->SetInt(layout::kReadMode, element.readMode);
    return node;
  }

  HostNode node{&element, &NewObject(element.kind), role, {}};
  const KindLayout& structure = *LayoutOf(element.kind);
  for (std::size_t i = 0; i < structure.operandCount && i < element.operands.size(); ++i) {
    const Element& operandElement = element.operands[i];
    const Role operandRole = OperandRole(element.kind, i);
    node.children.push_back(operandRole == Role::Argument ? BuildArgument(operandElement)
                                                          : Build(operandElement, operandRole));
    node.object->SetPointer(structure.operands[i], node.children.back().object);
  }
  return node;
}

}  // namespace speak
