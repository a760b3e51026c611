#include "reader/bank/inventory.h"

#include <algorithm>

#include "common/characters.h"
#include "reader/bank/clip_names.h"
#include "reader/module/reading.h"
#include "reader/syntax/glyph_table.h"
#include "reader/text/text.h"

namespace speak {

namespace {

std::u16string Decimal(long long value) {
  return Utf16(std::to_string(value));
}

Element DigitRow(const std::u16string& digits) {
  return GlyphRowOf(digits);
}

// One group of three digits after a leading 1, per magnitude: 1 000 ends
// the number with the magnitude word, 1 001 has something behind it.
void AddMagnitudeProbes(int magnitudes, std::vector<Element>& probes) {
  for (int groups = 1; groups <= magnitudes; ++groups) {
    const std::u16string zeros(static_cast<std::size_t>(groups) * 3, u'0');
    probes.push_back(DigitRow(u"1" + zeros));
    std::u16string followed = u"1" + zeros;
    followed.back() = u'1';
    probes.push_back(DigitRow(followed));
  }
  if (magnitudes >= 1) {
    // A thousands tail has no ordinal clip: as a denominator the fraction
    // is said as a general one, as a root's index it is said as a number.
    probes.push_back(RowOf({FractionOf(DigitRow(u"3"), DigitRow(u"1000"))}));
    probes.push_back(RowOf({RootOf(DigitRow(u"2"), DigitRow(u"1000"))}));
  }
}

void AddNumberProbes(const InventoryOptions& options, std::vector<Element>& probes) {
  for (int n = 0; n <= 999; ++n)
    probes.push_back(DigitRow(Decimal(n)));
  AddMagnitudeProbes(options.magnitudes, probes);
  probes.push_back(DigitRow(u"0,0123456789"));  // the separator and every decimal digit
  probes.push_back(RowOf({GlyphOf(u'1'), GlyphOf(u','), GlyphOf(u'5', kListReadMode)}));
}

void AddFractionProbes(std::vector<Element>& probes) {
  for (int d = 0; d <= 999; ++d) {
    probes.push_back(RowOf({FractionOf(DigitRow(u"1"), DigitRow(Decimal(d)))}));
  }
  probes.push_back(RowOf({FractionOf(GlyphRowOf(u"1+1"), DigitRow(u"2"))}));
  probes.push_back(RowOf({GlyphOf(u'2'), FractionOf(DigitRow(u"3"), DigitRow(u"4"))}));
}

void AddRootPowerBracketProbes(std::vector<Element>& probes) {
  probes.push_back(RowOf({SquareRootOf(DigitRow(u"2"))}));
  probes.push_back(RowOf({RootOf(DigitRow(u"2"), DigitRow(u"3"))}));
  probes.push_back(RowOf({RootOf(DigitRow(u"2"), RowOf({}))}));
  // A decimal index is read as a number.
  probes.push_back(RowOf({RootOf(DigitRow(u"2"), GlyphRowOf(u"1,5"))}));
  probes.push_back(RowOf({GlyphOf(u'2'), PowerOf(DigitRow(u"2"))}));
  probes.push_back(RowOf({GlyphOf(u'2'), PowerOf(GlyphRowOf(u"0,5"))}));
  probes.push_back(RowOf({BracketOf(DigitRow(u"1"))}));
}

// A letter as a function with none, one and two primes.
void AddFunctionProbes(char16_t letter, std::vector<Element>& probes) {
  probes.push_back(RowOf({ApplicationOf(letter, DigitRow(u"1"))}));
  probes.push_back(RowOf({PrimedApplicationOf(letter, 1, DigitRow(u"1"))}));
  probes.push_back(RowOf({PrimedApplicationOf(letter, 2, DigitRow(u"1"))}));
}

// A letter alone, as a function, and as the index of a root (the module
// reads a one-letter index as an ordinal).
void AddLetterProbes(char16_t letter, std::vector<Element>& probes) {
  probes.push_back(RowOf({GlyphOf(letter)}));
  AddFunctionProbes(letter, probes);
  probes.push_back(RowOf({RootOf(DigitRow(u"2"), GlyphRowOf(std::u16string(1, letter)))}));
}

// The probes that need a letter (functions, and fractions said with a
// letter, which takes a Latin one) use the set's first Latin letter, or x.
void AddLetterStructureProbes(const std::u16string& letters, std::vector<Element>& probes) {
  char16_t letter = u'x';
  for (char16_t c : letters) {
    if (langmod::IsAsciiLetter(c)) {
      letter = c;
      break;
    }
  }
  AddFunctionProbes(letter, probes);
  probes.push_back(RowOf({FractionOf(GlyphRowOf(std::u16string(1, letter)), DigitRow(u"2"))}));
  // A root's index that is neither a number nor one letter is walked.
  probes.push_back(RowOf({RootOf(DigitRow(u"2"), GlyphRowOf(std::u16string(1, letter) + u"+1"))}));
}

// A character that either syntax takes as a glyph is probed alone,
// whatever the letter set, but for the Latin letters (the letter set's
// own). Those whose letter clip (Bukvi\, the character, _b) no file of a
// bank can hold (| / ? and the quotation mark) are listed too, and reported
// as unsafe where the inventory is shown.
bool IsProbedAlone(char16_t c) {
  return !langmod::IsAsciiLetter(c);
}

std::u16string FolderOf(const std::u16string& name) {
  const std::size_t slash = name.find(u'\\');
  return slash == std::u16string::npos ? std::u16string() : name.substr(0, slash);
}

std::size_t CountNames(const ClipInventory& inventory) {
  std::size_t count = 0;
  for (const auto& entry : inventory)
    count += entry.second.size();
  return count;
}

}  // namespace

bool ParseLetterSet(std::u16string_view set, std::u16string& letters, std::string& error) {
  letters.clear();
  for (std::size_t i = 0; i < set.size(); ++i) {
    char16_t first = set[i];
    char16_t last = first;
    if (i + 2 < set.size() && set[i + 1] == u'-') {
      last = set[i + 2];
      i += 2;
    }
    if (last < first) {
      error = "the range " + Utf8(std::u16string{first, u'-', last}) + " runs backwards";
      return false;
    }
    for (char32_t c = first; c <= last; ++c) {
      const auto character = static_cast<char16_t>(c);
      if (langmod::IsAsciiDigit(character)) {
        error = "digits are probed as numbers, not as letters";
        return false;
      }
      if (langmod::IsSurrogate(character)) {
        error = "a letter must be one UTF-16 code unit";
        return false;
      }
      if (letters.find(character) == std::u16string::npos)
        letters += character;
    }
  }
  return true;
}

// The readings of the proposed bank (docs/spanish-bank.md), which only the
// extended module gives: plurals after two and singulars after one
// (partitives, magnitudes), the feminine ordinals and the other readings
// of a root's index, the thousandths, the squares and cubes, three primes,
// the factorial, a capital beside its small letter, a pair of bars, an
// inverse function, the names of functions and the signs that are nouns.
// The standard module says each of them with clips that the other probes
// reach: its inventory is the same with them.
bool HasLetters(const std::u16string& letters, std::u16string_view wanted) {
  return std::all_of(wanted.begin(), wanted.end(),
                     [&letters](char16_t c) { return letters.find(c) != std::u16string::npos; });
}

void AddProposedBankProbes(const InventoryOptions& options, std::vector<Element>& probes) {
  for (int d = 0; d <= 999; ++d) {
    probes.push_back(RowOf({FractionOf(DigitRow(u"2"), DigitRow(Decimal(d)))}));
    probes.push_back(RowOf({RootOf(DigitRow(u"2"), DigitRow(Decimal(d)))}));
  }
  for (int groups = 1; groups <= options.magnitudes; ++groups) {
    const std::u16string zeros(static_cast<std::size_t>(groups) * 3, u'0');
    probes.push_back(DigitRow(u"2" + zeros));
    probes.push_back(DigitRow(u"2" + zeros.substr(1) + u"1"));
    if (groups >= 1 && groups <= 2) {
      probes.push_back(RowOf({FractionOf(DigitRow(u"1"), DigitRow(u"1" + zeros))}));
      probes.push_back(RowOf({FractionOf(DigitRow(u"2"), DigitRow(u"1" + zeros))}));
      probes.push_back(RowOf({FractionOf(DigitRow(u"1"), DigitRow(u"10" + zeros))}));
      probes.push_back(RowOf({FractionOf(DigitRow(u"2"), DigitRow(u"10" + zeros))}));
      probes.push_back(RowOf({FractionOf(DigitRow(u"1"), DigitRow(u"100" + zeros))}));
      probes.push_back(RowOf({FractionOf(DigitRow(u"2"), DigitRow(u"100" + zeros))}));
    }
  }
  probes.push_back(RowOf({GlyphOf(u'2'), PowerOf(DigitRow(u"3"))}));
  probes.push_back(RowOf({GlyphOf(u'2'), GlyphOf(u'!')}));
  for (const char16_t sign : std::u16string_view(u"\u00b0\u20ac$"))
    probes.push_back(RowOf({GlyphOf(u'1'), GlyphOf(sign)}));
  probes.push_back(RowOf({GlyphOf(u'|'), GlyphOf(u'2'), GlyphOf(u'|')}));
  for (char16_t letter : options.letters) {
    const auto small = static_cast<char16_t>(letter + (u'a' - u'A'));
    if (letter >= u'A' && letter <= u'Z' && options.letters.find(small) != std::u16string::npos)
      probes.push_back(RowOf({GlyphOf(letter), GlyphOf(small)}));
  }
  std::u16string_view functionLetter = u"f";
  if (HasLetters(options.letters, functionLetter)) {
    probes.push_back(RowOf({PrimedApplicationOf(u'f', 3, DigitRow(u"1"))}));
    probes.push_back(RowOf(
        {GlyphOf(u'f'), PowerOf(GlyphRowOf(u"-1")), GlyphOf(u'('), GlyphOf(u'2'), GlyphOf(u')')}));
  }
  for (std::u16string_view name :
       {u"sen", u"cos", u"tan", u"cot", u"sec", u"csc", u"arcsen", u"arccos", u"arctan", u"senh",
        u"cosh", u"tanh", u"log", u"ln", u"exp", u"lim", u"max", u"min"}) {
    if (!HasLetters(options.letters, name))
      continue;
    std::vector<Element> items;
    for (char16_t c : name)
      items.push_back(GlyphOf(c));
    items.push_back(GlyphOf(u'2'));
    probes.push_back(RowOf(std::move(items)));
  }
}

std::vector<Element> InventoryProbes(const InventoryOptions& options) {
  std::vector<Element> probes;
  for (std::u16string_view characters : {kSpokenSigns, kSpokenLetters, kSpokenSymbols}) {
    for (char16_t c : characters) {
      if (IsProbedAlone(c))
        probes.push_back(RowOf({GlyphOf(c)}));
    }
  }
  // Every glyph that a command of the syntax writes (\pm, \infty, the Greek
  // letters, ...), alone.
  for (const GlyphCommandEntry& command : kGlyphCommands)
    probes.push_back(RowOf({GlyphOf(command.glyph)}));
  for (const GlyphCommandEntry& command : kSignCommands)
    probes.push_back(RowOf({GlyphOf(command.glyph)}));
  for (char16_t letter : options.letters)
    AddLetterProbes(letter, probes);
  AddNumberProbes(options, probes);
  AddFractionProbes(probes);
  AddLetterStructureProbes(options.letters, probes);
  AddRootPowerBracketProbes(probes);
  AddProposedBankProbes(options, probes);
  return probes;
}

void AddClipNames(const std::u16string& list, ClipInventory& inventory) {
  for (const std::u16string& name : ClipNames(list))
    inventory[FolderOf(name)].insert(name);
}

ClipInventory CollectInventory(
    const InventoryOptions& options,
    const std::function<std::vector<std::u16string>(const Element&)>& speak) {
  ClipInventory inventory;
  for (const Element& probe : InventoryProbes(options)) {
    for (const std::u16string& list : speak(probe))
      AddClipNames(list, inventory);
  }
  return inventory;
}

std::vector<std::u16string> InventoryNames(const ClipInventory& inventory) {
  std::vector<std::u16string> names;
  for (const auto& entry : inventory)
    names.insert(names.end(), entry.second.begin(), entry.second.end());
  return names;
}

std::string RenderInventory(const ClipInventory& inventory) {
  std::string out;
  for (const auto& [folder, names] : inventory) {
    out += (folder.empty() ? std::string("(no folder)") : Utf8(folder) + "\\") + "  " +
           Counted(names.size(), "clip") + "\n";
    for (const std::u16string& name : names)
      out += Utf8(name) + "\n";
    out += "\n";
  }
  out += UnsafeNamesReport(UnsafeNames(InventoryNames(inventory)));
  out +=
      Counted(CountNames(inventory), "clip") + " in " + Counted(inventory.size(), "folder") + "\n";
  return out;
}

std::string RenderInventoryJson(const ClipInventory& inventory) {
  std::string out = "{\"folders\":{";
  bool firstFolder = true;
  for (const auto& [folder, names] : inventory) {
    out += firstFolder ? "\n " : ",\n ";
    firstFolder = false;
    out += JsonString(folder) + ":[";
    bool firstName = true;
    for (const std::u16string& name : names) {
      out += (firstName ? "" : ",") + JsonString(name);
      firstName = false;
    }
    out += "]";
  }
  out += "},\n\"unsafe\":[";
  const std::vector<UnsafeName> unsafe = UnsafeNames(InventoryNames(inventory));
  for (std::size_t i = 0; i < unsafe.size(); ++i) {
    out += (i > 0 ? "," : "") + std::string("{\"clip\":") + JsonString(unsafe[i].name) +
           ",\"refusal\":" + JsonString(Utf16(unsafe[i].refusal)) + "}";
  }
  return out + "],\n\"count\":" + std::to_string(CountNames(inventory)) + "}\n";
}

}  // namespace speak
