// A stand-in for the host application: formula objects in the host's exact
// byte layout, built from the host's layout tables with offsets of its own
// (it never includes the module's headers), and the module loaded as the host
// loads it.
//
// Every byte of every object starts as a canary; a test snapshots the whole
// tree before a call and asks afterwards which fields changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Offsets from the host's layout tables.
namespace offsets {
constexpr std::size_t kVtable = 0;
constexpr std::size_t kSpeechText = 36;
constexpr std::size_t kSpeechLength = 40;
constexpr std::size_t kOrder = 52;

constexpr std::size_t kRowItems = 64;
constexpr std::size_t kRowItemCount = 68;
constexpr std::size_t kRowOwnOrder = 80;

constexpr std::size_t kGlyph = 64;
constexpr std::size_t kReadMode = 264;

constexpr std::size_t kBracketContent = 156;
constexpr std::size_t kOpenSpeechText = 164;
constexpr std::size_t kCloseSpeechText = 168;
constexpr std::size_t kOpenSpeechLength = 172;
constexpr std::size_t kCloseSpeechLength = 176;
constexpr std::size_t kBracketOwnOrder = 180;
constexpr std::size_t kBracketOpenOrder = 184;
constexpr std::size_t kBracketCloseOrder = 188;

constexpr std::size_t kFractionNumerator = 60;
constexpr std::size_t kFractionDenominator = 64;
constexpr std::size_t kFractionOwnOrder = 164;

constexpr std::size_t kContainerBody = 60;
constexpr std::size_t kContainerOwnOrder = 64;

constexpr std::size_t kRowListOwnOrder = 84;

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

// Grids: kind 43, and the table element 8 bytes lower.
constexpr std::size_t kGridRowCount = 68;
constexpr std::size_t kGridColumnCount = 72;
constexpr std::size_t kGridCells = 92;
constexpr std::size_t kGridOwnOrder = 112;
constexpr std::size_t kGridRowEdges = 116;
constexpr std::size_t kGridColumnEdges = 120;
constexpr std::size_t kTableShift = 8;
}  // namespace offsets

namespace kinds {
constexpr std::int32_t kBracket = 0, kFraction = 1, kContainer = 2, kRowList = 3, kRoot = 5,
                       kPower = 7, kSquareRoot = 8, kRow = 9, kGlyph = 10, kPrimed = 13,
                       kApplication = 14, kGrid = 43;
// The table element's kind is never asked; any code outside 0..45 serves.
constexpr std::int32_t kTableElement = 1000;
}  // namespace kinds

// Every object is this large: the highest field of any kind ends at 268.
constexpr std::size_t kObjectSize = 272;
constexpr std::uint8_t kCanaryByte = 0xA5;
constexpr std::int32_t kCanaryWord = static_cast<std::int32_t>(0xA5A5A5A5u);

// One host object. `bytes` is what the module sees; the kind lives in a
// header in front of it, outside the object.
class Object {
 public:
  Object(std::int32_t kind, std::string label);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void* address() { return bytes_; }
  const std::string& label() const { return label_; }
  std::int32_t kind() const { return header_->kind; }

  std::int32_t Int(std::size_t offset) const;
  void SetInt(std::size_t offset, std::int32_t value);
  std::uint16_t Word16(std::size_t offset) const;
  void SetWord16(std::size_t offset, std::uint16_t value);
  void* Pointer(std::size_t offset) const;
  void SetPointer(std::size_t offset, const void* value);

  // Positions written by the ordering.
  std::int32_t order() const { return Int(offsets::kOrder); }
  const std::uint8_t* raw() const { return bytes_; }

 private:
  struct Header {
    std::int32_t kind;
    std::int32_t magic;
    std::int32_t pad[2];
  };
  std::unique_ptr<std::uint8_t[]> storage_;
  Header* header_;
  std::uint8_t* bytes_;
  std::string label_;
};

// A host-owned array (items, cells, boundary positions), with a guard word
// after its last entry.
struct HostArray {
  std::string label;
  std::vector<std::uint32_t> words;  // entries followed by one guard word
  std::size_t entries = 0;
  void* data() { return words.data(); }
};

// One changed 4-byte field (offsets rounded down to a multiple of 4) of an
// object or a host array.
struct Change {
  std::string label;
  std::size_t offset;
  bool operator<(const Change& other) const;
  bool operator==(const Change& other) const;
};
std::string Describe(const std::vector<Change>& changes);

class Tree {
 public:
  Object& Glyph(char16_t character, std::int32_t readMode = 0);
  Object& Row(const std::vector<Object*>& children);
  Object& GlyphRow(const std::u16string& characters);  // a row of glyphs
  Object& Bracket(Object& content);
  Object& Fraction(Object& numerator, Object& denominator);
  Object& Container(Object& body);
  Object& RowList(const std::vector<Object*>& rows);
  Object& Root(Object& radicand, Object& index);
  Object& Power(Object& exponent);
  Object& SquareRoot(Object& radicand);
  Object& Application(Object& letter, Object& argument);
  Object& PrimedApplication(Object& letter, Object& primes, Object& argument);
  // A grid of kind 43 (table = false) or a table element (table = true);
  // `cells` row by row, nullptr where there is no cell.
  Object& Grid(std::int32_t rows, std::int32_t columns, const std::vector<Object*>& cells,
               bool table = false);
  // Any kind; its fields are the test's to set.
  Object& Raw(std::int32_t kind, const std::string& label = "");

  // Sets a row's items (the object gets the row layout at 64 and 68).
  void SetItems(Object& row, const std::vector<Object*>& children);

  struct Snapshot {
    std::map<std::string, std::vector<std::uint8_t>> memory;
  };
  Snapshot Take() const;
  std::vector<Change> ChangesSince(const Snapshot& before) const;

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  HostArray& Array(const std::string& label, std::size_t entries);
  // The label under which snapshots report the object or host array whose
  // first byte is at `address` ("" when the tree holds none there).
  std::string LabelAt(const void* address) const;

 private:
  Object& Add(std::int32_t kind, std::string label);
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<HostArray>> arrays_;
};

// How often the module called entry 0 of a host object's virtual table
// (never allowed).
int ForbiddenEntryCalls();

}  // namespace host
