// The formula laid out as the host lays out its objects: 32-bit x86 objects
// whose first word is the host's virtual table (entry 1 answers the kind)
// and whose fields lie at the host's byte offsets. The offsets here are the
// reader's own copy of the host's layout tables; the module's headers are
// never used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula.h"

namespace speak {

static_assert(sizeof(void*) == 4, "the host's objects hold 32-bit pointers: build for 32-bit x86");

// Byte offsets from the start of a host object.
namespace layout {
constexpr std::size_t kSpeechText = 36;
constexpr std::size_t kSpeechLength = 40;
constexpr std::size_t kOrder = 52;

constexpr std::size_t kItems = 64;
constexpr std::size_t kItemCount = 68;
constexpr std::size_t kRowOwnOrder = 80;

constexpr std::size_t kGlyph = 64;
constexpr std::size_t kReadMode = 264;

constexpr std::size_t kBracketContent = 156;
constexpr std::size_t kOpenSpeechText = 164;
constexpr std::size_t kCloseSpeechText = 168;
constexpr std::size_t kOpenSpeechLength = 172;
constexpr std::size_t kCloseSpeechLength = 176;
constexpr std::size_t kBracketOwnOrder = 180;
constexpr std::size_t kOpenOrder = 184;
constexpr std::size_t kCloseOrder = 188;

constexpr std::size_t kFractionNumerator = 60;
constexpr std::size_t kFractionDenominator = 64;
constexpr std::size_t kFractionOwnOrder = 164;

constexpr std::size_t kRootRadicand = 60;
constexpr std::size_t kRootIndex = 64;
constexpr std::size_t kRootOwnOrder = 72;

constexpr std::size_t kPowerExponent = 152;
constexpr std::size_t kPowerOwnOrder = 156;

constexpr std::size_t kSquareRootRadicand = 64;
constexpr std::size_t kSquareRootOwnOrder = 68;

constexpr std::size_t kPrimedLetter = 60;
constexpr std::size_t kPrimedPrimes = 64;
constexpr std::size_t kPrimedArgument = 68;
constexpr std::size_t kPrimedOwnOrder = 72;

constexpr std::size_t kApplicationLetter = 60;
constexpr std::size_t kApplicationArgument = 64;
constexpr std::size_t kApplicationOwnOrder = 68;

// Every object is this large: the highest field of any kind ends at 268.
constexpr std::size_t kObjectSize = 272;
}  // namespace layout

// Where each structured kind keeps the position of its own clip list and
// its operand pointers (in the order of Element::operands).
struct KindLayout {
  Kind kind;
  std::size_t ownOrder;
  std::size_t operands[3];
  std::size_t operandCount;
};

inline constexpr KindLayout kKindLayouts[] = {
    {Kind::Bracket, layout::kBracketOwnOrder, {layout::kBracketContent}, 1},
    {Kind::Fraction,
     layout::kFractionOwnOrder,
     {layout::kFractionNumerator, layout::kFractionDenominator},
     2},
    {Kind::Root, layout::kRootOwnOrder, {layout::kRootRadicand, layout::kRootIndex}, 2},
    {Kind::Power, layout::kPowerOwnOrder, {layout::kPowerExponent}, 1},
    {Kind::SquareRoot, layout::kSquareRootOwnOrder, {layout::kSquareRootRadicand}, 1},
    {Kind::PrimedApplication,
     layout::kPrimedOwnOrder,
     {layout::kPrimedLetter, layout::kPrimedPrimes, layout::kPrimedArgument},
     3},
    {Kind::Application,
     layout::kApplicationOwnOrder,
     {layout::kApplicationLetter, layout::kApplicationArgument},
     2},
};

const KindLayout* LayoutOf(Kind kind);

// A position field that the ordering has not written.
constexpr std::int32_t kUnnumbered = INT32_MIN;

// One host object. Entry 0 of its virtual table is the host's own and must
// never be called by the module; entry 1 is the kind query (a member
// function, called with the platform's member calling convention).
class HostObject final {
 public:
  explicit HostObject(Kind kind);
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  virtual void HostEntry();
  virtual std::int32_t KindCode() const;

  void* address() { return this; }
  Kind kind() const { return kind_; }

  std::int32_t Int(std::size_t offset) const;
  void SetInt(std::size_t offset, std::int32_t value);
  void* Pointer(std::size_t offset) const;
  void SetPointer(std::size_t offset, const void* value);
  void SetWord16(std::size_t offset, std::uint16_t value);

  // True when the compiler put the fields right behind the virtual table
  // pointer, as the host's objects have them.
  static bool HasHostLayout();
  // How often the module called entry 0 of any object.
  static int HostEntryCalls();

 private:
  std::uint8_t* At(std::size_t offset);
  const std::uint8_t* At(std::size_t offset) const;

  std::uint8_t fields_[layout::kObjectSize - sizeof(void*)];
  Kind kind_;
};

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
  HostObject* object = nullptr;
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

  void* top() { return tree_->object->address(); }
  const HostNode& tree() const { return *tree_; }
  const std::vector<std::unique_ptr<HostObject>>& objects() const { return objects_; }

 private:
  HostNode Build(const Element& element, Role role);
  HostNode BuildRow(const Element& row, Role role);
  HostNode BuildArgument(const Element& argument);
  HostObject& NewObject(Kind kind);
  const void* ItemsArray(const std::vector<HostNode>& children);

  std::vector<std::unique_ptr<HostObject>> objects_;
  std::vector<std::unique_ptr<std::vector<void*>>> itemArrays_;
  std::unique_ptr<HostNode> tree_;
};

}  // namespace speak
