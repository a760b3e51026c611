// Writes the tree fuzz target's seed corpus: each line of the list is a
// formula in the reader's syntax (reader/syntax), parsed into the reader's
// element tree and encoded in the target's byte form (tree_encoding.h). A
// line may start with "table:" (the formula becomes the one cell of a table
// element that starts the top row) or "comments:" (OrderCommentsArray over a
// few of the tree's rows as well).
//
// usage: write_tree_seeds LIST FOLDER
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "reader/syntax/element.h"
#include "reader/syntax/latex_parser.h"
#include "reader/text/text.h"
#include "tests/tutorlang/fuzz/tree_encoding.h"

namespace {

using speak::Element;
using speak::Kind;
using namespace treefuzz;

void Put16(std::vector<std::uint8_t>& out, char16_t character) {
  out.push_back(static_cast<std::uint8_t>(character & 0xFF));
  out.push_back(static_cast<std::uint8_t>(character >> 8));
}

void Item(const Element& element, std::vector<std::uint8_t>& out);

void Row(const Element& row, std::vector<std::uint8_t>& out) {
  const std::size_t count = std::min<std::size_t>(row.items.size(), kMaxRowCount);
  out.push_back(static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i)
    Item(row.items[i], out);
}

void Letter(const Element& glyph, std::vector<std::uint8_t>& out) {
  const int index = AlphabetIndex(glyph.glyph);
  if (index >= 0) {
    out.push_back(static_cast<std::uint8_t>(index));
  } else {
    out.push_back(0x80);
    Put16(out, glyph.glyph);
  }
}

// The reader's argument is a bracket around the argument row; the host's
// argument object is that row, with the same items behind its bracket view.
void Argument(const Element& bracket, std::vector<std::uint8_t>& out) {
  Row(bracket.operands[speak::operand::kContent], out);
  out.push_back(0);
}

void Glyph(const Element& glyph, std::vector<std::uint8_t>& out) {
  const int index = AlphabetIndex(glyph.glyph);
  if (index >= 0 && glyph.readMode == 0) {
    out.push_back(static_cast<std::uint8_t>(index));
    return;
  }
  int mode = -1;
  for (int m = 0; m < 8; ++m) {
    if (kReadModes[m] == glyph.readMode) {
      mode = m;
      break;
    }
  }
  if (index >= 0 && mode >= 0) {
    out.push_back(static_cast<std::uint8_t>(kGlyphWithMode + index));
    out.push_back(static_cast<std::uint8_t>(mode));
  } else {
    out.push_back(kAnyGlyph);
    Put16(out, glyph.glyph);
  }
}

void Item(const Element& element, std::vector<std::uint8_t>& out) {
  const auto structure = [&](Kind kind) {
    out.push_back(static_cast<std::uint8_t>(kStructure + static_cast<int>(kind)));
  };
  namespace operand = speak::operand;
  switch (element.kind) {
    case Kind::Glyph:
      Glyph(element, out);
      break;
    case Kind::Row:
      structure(Kind::Row);
      Row(element, out);
      break;
    case Kind::Bracket:
      structure(Kind::Bracket);
      Row(element.operands[operand::kContent], out);
      break;
    case Kind::Fraction:
      structure(Kind::Fraction);
      Row(element.operands[operand::kNumerator], out);
      Row(element.operands[operand::kDenominator], out);
      break;
    case Kind::Root:
      structure(Kind::Root);
      Row(element.operands[operand::kRadicand], out);
      Row(element.operands[operand::kIndex], out);
      break;
    case Kind::Power:
      structure(Kind::Power);
      Row(element.operands[operand::kExponent], out);
      break;
    case Kind::SquareRoot:
      structure(Kind::SquareRoot);
      Row(element.operands[operand::kRadicand], out);
      break;
    case Kind::Application:
      structure(Kind::Application);
      Letter(element.operands[operand::kLetter], out);
      Argument(element.operands[operand::kArgument], out);
      break;
    case Kind::PrimedApplication:
      structure(Kind::PrimedApplication);
      Letter(element.operands[operand::kLetter], out);
      Row(element.operands[operand::kPrimes], out);
      Argument(element.operands[operand::kPrimedArgument], out);
      break;
  }
}

std::vector<std::uint8_t> Encode(const std::string& line) {
  std::string formula = line;
  std::uint8_t flags = 0;
  for (const auto& [prefix, flag] : {std::pair<std::string, std::uint8_t>{"table:", kTableFlag},
                                     {"comments:", kCommentsArrayFlag}}) {
    if (formula.rfind(prefix, 0) == 0) {
      flags |= flag;
      formula = formula.substr(prefix.size());
    }
  }
  const speak::ParseResult parsed = speak::ParseFormula(speak::Utf16(formula));
  if (!parsed.ok) {
    std::cerr << "write_tree_seeds: cannot parse " << formula << ": " << parsed.fault.message
              << "\n";
    std::exit(1);
  }
  std::vector<std::uint8_t> out{flags};
  if (flags & kTableFlag) {
    // A 1 x 1 table (sizes decode as byte % 5 - 1) answering kind 1000,
    // whose one cell is the formula as a row; then an empty top row.
    out.insert(out.end(), {2, 2, 0, 1, kStructure + 9});
    Row(parsed.formula, out);
    out.push_back(0);
  } else {
    Row(parsed.formula, out);
  }
  if (flags & kCommentsArrayFlag) {
    // Three entries: a row with order 0, one with order 5, the first again.
    out.insert(out.end(), {3, 0, 0, 1, 1, 0, 0});
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_tree_seeds LIST FOLDER\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  std::string line;
  int written = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::uint8_t> bytes = Encode(line);
    char name[32];
    std::snprintf(name, sizeof name, "/golden-%03d", written++);
    std::ofstream out(std::string(argv[2]) + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::cout << "write_tree_seeds: " << written << " seeds\n";
  return written > 0 ? 0 : 1;
}
