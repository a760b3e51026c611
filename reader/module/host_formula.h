// The formula laid out as the host lays out its objects, built with the host
// library (host/objects.h): every byte zero, positions unnumbered, speech
// lengths 0, as the host prepares them before a reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/objects.h"
#include "reader/syntax/element.h"

namespace speak {

// What an element is to its parent: how the reader names it.
enum class Role {
  Formula,
  Glyph,
  Fraction,
  Root,
  SquareRoot,
  Power,
  Bracket,
  Function,
  Numerator,
  Denominator,
  Radicand,
  Index,
  Exponent,
  Content,
  Letter,
  Primes,
  Argument,
};
const char* RoleName(Role role);

// One element and the host object built for it, with the elements below it
// in the order of the element's operands or items.
struct HostNode {
  const Element* element = nullptr;
  host::Object* object = nullptr;
  Role role = Role::Formula;
  std::vector<HostNode> children;
};

// The host objects of one formula, owned together. The elements must
// outlive it.
class HostFormula {
 public:
  explicit HostFormula(const Element& formula);
  HostFormula(const HostFormula&) = delete;
  HostFormula& operator=(const HostFormula&) = delete;

  host::Object& top() { return *tree_->object; }
  const HostNode& tree() const { return *tree_; }
  host::Tree& objects() { return objects_; }

 private:
  HostNode Build(const Element& element, Role role);
  HostNode BuildRow(const Element& row, Role role);
  HostNode BuildArgument(const Element& argument);

  host::Tree objects_{host::Fill::Clear};
  std::unique_ptr<HostNode> tree_;
};

}  // namespace speak
