// The host's objects built in memory: formula trees in the host's exact
// byte layout (host/layout.h), each object with the host's virtual table, and
// the host-owned arrays they point to. A tree can be snapshot before a call
// and asked afterwards which fields changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/layout.h"

namespace host {

// What the bytes of a new object hold.
enum class Fill {
  // Every byte 0xA5: a field the module writes by mistake shows as changed,
  // one it reads by mistake holds no plausible value.
  Canary,
  // Every byte zero and every position field "unnumbered", as the host
  // itself prepares objects: what the ordering writes stands out.
  Clear,
};

constexpr std::uint8_t kCanaryByte = 0xA5;
constexpr std::int32_t kCanaryWord = static_cast<std::int32_t>(0xA5A5A5A5u);
// A position field that the ordering has not written (Fill::Clear).
constexpr std::int32_t kUnnumbered = INT32_MIN;

// One host object. `address()` is what the module sees; the kind lives in a
// header in front of it, outside the object.
class Object {
 public:
  // The header and the object's bytes, kStorageSize bytes at `storage`, owned
  // by the caller.
  static constexpr std::size_t kStorageSize = 16 + kObjectSize;
  // `code`: what the object's kind query answers (host/kinds.h, or any
  // other code). Its label is `stem` (owned by the caller) and its number.
  Object(std::int32_t code, const std::string* stem, std::size_t number, Fill fill,
         std::uint8_t* storage);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void* address() { return bytes_; }
  const std::uint8_t* raw() const { return bytes_; }
  // "glyph 'x'#12": the stem and the object's number in its tree, made when
  // asked for, so that a formula of a million glyphs holds no million names.
  std::string label() const;
  std::int32_t kind() const { return header_->kind; }

  std::int32_t Int(std::size_t offset) const;
  void SetInt(std::size_t offset, std::int32_t value);
  std::uint16_t Word16(std::size_t offset) const;
  void SetWord16(std::size_t offset, std::uint16_t value);
  void* Pointer(std::size_t offset) const;
  void SetPointer(std::size_t offset, const void* value);

  std::int32_t order() const { return Int(offsets::kOrder); }

 private:
  template <class T>
  T Read(std::size_t offset) const {
    T value;
    std::memcpy(&value, bytes_ + offset, sizeof value);
    return value;
  }
  template <class T>
  void Write(std::size_t offset, T value) {
    std::memcpy(bytes_ + offset, &value, sizeof value);
  }

  struct Header {
    std::int32_t kind;
    std::int32_t magic;
    std::int32_t pad[2];
  };
  Header* header_;
  std::uint8_t* bytes_;
  const std::string* stem_;
  std::size_t number_;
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
  explicit Tree(Fill fill = Fill::Canary) : fill_(fill) {}
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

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
  // A CellGrid, or with `table` a table element; `cells` row by row,
  // nullptr where there is no cell.
  Object& Grid(std::int32_t rows, std::int32_t columns, const std::vector<Object*>& cells,
               bool table = false);
  // A grid with `fields` answering `code`.
  Object& Grid(std::int32_t code, const GridFields& fields, const std::string& label,
               std::int32_t rows, std::int32_t columns, const std::vector<Object*>& cells);
  // An object answering any code, its fields the caller's to set; "" names
  // it by its code ("kind18").
  Object& Raw(std::int32_t code, const std::string& label = "");
  Object& Raw(Kind kind, const std::string& label = "") { return Raw(CodeOf(kind), label); }
  // A kind with its operand fields pointing at `operands`, in the order of
  // its layout (host/layout.h); "" names it by its kind ("operandPair").
  Object& Structure(std::int32_t code, const std::vector<Object*>& operands,
                    const std::string& label = "");
  Object& Structure(Kind kind, const std::vector<Object*>& operands,
                    const std::string& label = "") {
    return Structure(CodeOf(kind), operands, label);
  }

  // Sets a row's items (the object gets the row layout at 64 and 68).
  void SetItems(Object& row, const std::vector<Object*>& children);

  struct Snapshot {
    std::map<std::string, std::vector<std::uint8_t>> memory;
  };
  Snapshot Take() const;
  std::vector<Change> ChangesSince(const Snapshot& before) const;
  // Only the changes that `counts` keeps: the object (nullptr for a host
  // array) and the offset of each changed word. Sorted as above.
  std::vector<Change> ChangesSince(
      const Snapshot& before,
      const std::function<bool(const Object* object, std::size_t offset)>& counts) const;

  // A snapshot of the same bytes held in a few words per object: the
  // objects' words that differ from the fill of a new object, the host
  // arrays whole. The changes since one are those since a Snapshot taken at
  // the same moment.
  class CompactSnapshot {
   private:
    friend class Tree;
    struct Held {
      std::uint32_t differing[(kObjectSize / 4 + 31) / 32];  // a bit per word
      std::size_t first;                                     // its first word in `words`
    };
    std::vector<Held> objects;
    std::vector<std::uint32_t> words;  // the differing words of the objects, in order
    std::vector<std::size_t> arrayStarts;
    std::vector<std::uint32_t> arrayWords;
  };
  CompactSnapshot TakeCompact() const;
  std::vector<Change> ChangesSince(
      const CompactSnapshot& before,
      const std::function<bool(const Object* object, std::size_t offset)>& counts = {}) const;

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  // The host arrays, in the order they were made.
  const std::vector<std::unique_ptr<HostArray>>& arrays() const { return arrays_; }
  HostArray& Array(const std::string& label, std::size_t entries);
  // The label under which snapshots report the object or host array whose
  // first byte is at `address` ("" when the tree holds none there).
  std::string LabelAt(const void* address) const;

  Fill fill() const { return fill_; }
  // What a speech length field holds before the measuring pass reaches it.
  std::int32_t UnmeasuredLength() const { return fill_ == Fill::Canary ? kCanaryWord : 0; }

 private:
  Object& Add(std::int32_t code, std::string label);
  Object& AddGlyph(char16_t character);
  std::uint8_t* NewStorage();
  std::uint32_t FillWord() const { return fill_ == Fill::Canary ? 0xA5A5A5A5u : 0u; }
  Fill fill_;
  // The objects' labels without their numbers, each once.
  std::set<std::string> stems_;
  std::map<char16_t, const std::string*> glyphStems_;
  // Objects lie side by side in large blocks, as a host's allocator would
  // put objects made one after another.
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t usedInBlock_ = 0;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<HostArray>> arrays_;
};

// The host's member functions without parameters: x86 thiscall (the object
// in ECX, nothing on the stack). A compiler that takes thiscall only on
// member functions gets the same registers from fastcall with an unused
// second (EDX) argument.
#if defined(_MSC_VER) && !defined(__clang__)
#define HOST_MEMBER_CALL __fastcall
#define HOST_UNUSED_EDX , void*
#define HOST_NO_EDX , nullptr
#else
#define HOST_MEMBER_CALL __attribute__((thiscall))
#define HOST_UNUSED_EDX
#define HOST_NO_EDX
#endif

// The kind of any object in the host's layout, asked as the module asks it:
// through entry 1 of its virtual table.
inline std::int32_t KindOf(const void* object) {
  using KindQuery = std::int32_t(HOST_MEMBER_CALL*)(void* HOST_UNUSED_EDX);
  const void* table;
  std::memcpy(&table, object, sizeof table);
  KindQuery query;
  std::memcpy(&query, static_cast<const std::uint8_t*>(table) + kKindEntry * sizeof(void*),
              sizeof query);
  return query(const_cast<void*>(object) HOST_NO_EDX);
}

// How objects are named in snapshots and messages: a kind of one code by
// its name ("operandPair"), any other code by its number ("kind30").
std::string KindLabel(std::int32_t code);

// How often the module called entry 0 of a host object's virtual table
// (never allowed).
int ForbiddenEntryCalls();

}  // namespace host
