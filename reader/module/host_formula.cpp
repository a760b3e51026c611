#include "reader/module/host_formula.h"

#include <string_view>

#include "host/layout.h"

namespace speak {

namespace {

// The syntax layer's operand indexes (reader/syntax/element.h) are the places
// of the operands in the host's layout rows, the order in which
// Tree::Structure takes them.
constexpr bool OperandAt(Kind kind, std::size_t index, std::string_view name) {
  const host::KindLayout& layout = *host::LayoutOf(CodeOf(kind));
  return index < layout.operandCount && name == layout.operands[index].name;
}
#define OPERAND_AT(kindName, index, fieldName)                                   \
  static_assert(OperandAt(Kind::kindName, operand::index, #fieldName), #kindName \
                "." #fieldName ": operand::" #index " is not its place in host/layout.h");
OPERAND_AT(Fraction, kNumerator, numerator)
OPERAND_AT(Fraction, kDenominator, denominator)
OPERAND_AT(Root, kRadicand, radicand)
OPERAND_AT(Root, kIndex, rootIndex)
OPERAND_AT(SquareRoot, kRadicand, radicand)
OPERAND_AT(Power, kExponent, exponent)
OPERAND_AT(Bracket, kContent, content)
OPERAND_AT(Application, kLetter, letter)
OPERAND_AT(Application, kArgument, argument)
OPERAND_AT(PrimedApplication, kLetter, letter)
OPERAND_AT(PrimedApplication, kPrimes, primes)
OPERAND_AT(PrimedApplication, kPrimedArgument, argument)
#undef OPERAND_AT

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

HostFormula::HostFormula(const Element& formula)
    : tree_(std::make_unique<HostNode>(BuildRow(formula, Role::Formula))) {}

HostNode HostFormula::BuildRow(const Element& row, Role role) {
  HostNode node{&row, nullptr, role, {}};
  node.children.reserve(row.items.size());
  std::vector<host::Object*> items;
  items.reserve(row.items.size());
  for (const Element& item : row.items) {
    node.children.push_back(Build(item, ItemRole(item.kind)));
    items.push_back(node.children.back().object);
  }
  node.object = &objects_.Row(items);
  return node;
}

// The argument of a function answers to two views: the speech walks it as a
// row (items at 64 and 68) and the ordering numbers it as a bracket around
// its content row (156, 180, 184, 188). Both views share one items array.
HostNode HostFormula::BuildArgument(const Element& argument) {
  HostNode node{&argument, nullptr, Role::Argument, {}};
  node.children.push_back(BuildRow(argument.operands[operand::kContent], Role::Content));
  const host::Object& content = *node.children.front().object;
  node.object = &objects_.Structure(CodeOf(Kind::Bracket), {node.children.front().object},
                                    RoleName(Role::Argument));
  node.object->SetPointer(host::offsets::kRowItems, content.Pointer(host::offsets::kRowItems));
  node.object->SetInt(host::offsets::kRowItemCount, content.Int(host::offsets::kRowItemCount));
  return node;
}

HostNode HostFormula::Build(const Element& element, Role role) {
  if (element.kind == Kind::Row)
    return BuildRow(element, role);
  HostNode node{&element, nullptr, role, {}};
  if (element.kind == Kind::Glyph) {
    node.object = &objects_.Glyph(element.glyph, element.readMode);
    return node;
  }
  std::vector<host::Object*> operands;
  for (std::size_t i = 0; i < element.operands.size(); ++i) {
    const Role operandRole = OperandRole(element.kind, i);
    node.children.push_back(operandRole == Role::Argument
                                ? BuildArgument(element.operands[i])
                                : Build(element.operands[i], operandRole));
    operands.push_back(node.children.back().object);
  }
  node.object = &objects_.Structure(CodeOf(element.kind), operands, RoleName(role));
  return node;
}

}  // namespace speak
