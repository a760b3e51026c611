// Every clip name the module can produce, found by speaking probe formulas
// through it: each sign and letter, numbers that reach every cardinal and
// magnitude stem, fractions 1/d for every ordinal stem, roots, powers,
// brackets, functions with and without primes, fractions of each form the
// module says differently.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "reader/syntax/element.h"

namespace speak {

struct InventoryOptions {
  std::u16string letters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int magnitudes = 4;  // thousands, millions, thousand millions, billions
};

constexpr int kMaxMagnitudes = 40;

// The signs probed besides the letters and the glyphs of the syntax's
// commands (which are probed from the command table): the relation and
// operation signs, the brackets, the punctuation "!" "," ".", and every
// other sign the recording script names (either syntax takes each of them
// as a glyph, and the module speaks it by its letter clip; some of those
// names cannot be files on Windows).
inline constexpr std::u16string_view kSignProbes =
    u"=<>\u2260\u2264\u2265+-*:()!,.;[]|/?'\"@\u00B0%\u20AC";

// "a-zA-Z" style: single characters and ranges; a "-" first or last is
// itself. Returns false with a message for a reversed range or a digit
// (digits are probed as numbers).
bool ParseLetterSet(std::u16string_view set, std::u16string& letters, std::string& error);

std::vector<Element> InventoryProbes(const InventoryOptions& options);

// Clip names by folder (the text before the first backslash).
using ClipInventory = std::map<std::u16string, std::set<std::u16string>>;

// Speaks every probe with `speak` (which returns every clip list the
// module stored) and collects the names.
ClipInventory CollectInventory(
    const InventoryOptions& options,
    const std::function<std::vector<std::u16string>(const Element&)>& speak);

void AddClipNames(const std::u16string& list, ClipInventory& inventory);

// Every name of the inventory, folder by folder.
std::vector<std::u16string> InventoryNames(const ClipInventory& inventory);

std::string RenderInventory(const ClipInventory& inventory);
std::string RenderInventoryJson(const ClipInventory& inventory);

}  // namespace speak
