// Primes and function applications: a one-letter <mi>, its primes and an
// argument in parentheses make the host's function element when U+2061
// says so, or when the letter is f, g or h or carries primes.
#include <utility>

#include "reader/syntax/mathml/translation.h"

namespace speak {

namespace {

bool IsGlyph(const Piece& piece, char16_t c) {
  return piece.type == Piece::Type::Element && piece.element.kind == Kind::Glyph &&
         piece.element.glyph == c;
}

// The closing parenthesis of an argument that starts at `open`: a paired
// stretchy fence, or a "(" glyph and its matching ")" glyph.
std::size_t ArgumentEnd(const RowPieces& row, std::size_t open) {
  const Pieces& pieces = row.pieces;
  if (open >= row.end)
    return kNoMatch;
  if (pieces[open].type == Piece::Type::OpenFence)
    return row.MatchOf(open);
  if (pieces[open].element.kind == Kind::Bracket && pieces[open].type == Piece::Type::Element)
    return open;  // an mfenced argument
  if (!IsGlyph(pieces[open], u'('))
    return kNoMatch;
  int depth = 0;
  for (std::size_t i = open; i < row.end; ++i) {
    if (IsGlyph(pieces[i], u'('))
      ++depth;
    if (IsGlyph(pieces[i], u')') && --depth == 0)
      return i;
  }
  return kNoMatch;
}

// The letters that school mathematics names functions with; before a
// parenthesis any other letter is a factor, as in a(b+c) or x(x+1).
bool NamesFunction(char16_t letter) {
  return letter == u'f' || letter == u'g' || letter == u'h' || letter == u'F' || letter == u'G' ||
         letter == u'H';
}

Element ArgumentAt(Pieces& pieces, std::size_t open, std::size_t close, Translation& translation) {
  if (open == close)
    return std::move(pieces[open].element);  // already a bracket
  return BracketOf(AssembleRow(pieces, open + 1, close, translation, true));
}

}  // namespace

std::size_t PrimeCount(char16_t c) {
  switch (c) {
    case u'\'':
    case 0x2032:
      return 1;
    case 0x2033:
      return 2;
    case 0x2034:
      return 3;
    case 0x2057:
      return 4;
    default:
      return 0;
  }
}

std::size_t PrimesOf(const Pieces& exponent) {
  std::size_t primes = 0;
  for (const Piece& piece : exponent) {
    if (!piece.isPrimeGlyph)
      return 0;
    primes += PrimeCount(piece.element.glyph);
  }
  return primes;
}

std::size_t TakeApplication(RowPieces& row, std::size_t i, AssembledRow& out,
                            Translation& translation) {
  Pieces& pieces = row.pieces;
  Piece& letter = pieces[i];
  std::size_t primes = letter.primes;
  std::size_t next = i + 1;
  while (next < row.end && pieces[next].isPrimeGlyph && pieces[next].type == Piece::Type::Element) {
    primes += PrimeCount(pieces[next].element.glyph);
    ++next;
  }
  const bool marked = next < row.end && pieces[next].type == Piece::Type::ApplyMark;
  // Invisible times says the letter is a factor; without either mark, the
  // letter and its primes decide.
  const bool factor = next < row.end && pieces[next].type == Piece::Type::TimesMark;
  const bool function = marked || (!factor && (primes > 0 || NamesFunction(letter.element.glyph)));
  const std::size_t open = marked ? next + 1 : next;
  const std::size_t close = function ? ArgumentEnd(row, open) : kNoMatch;
  if (close != kNoMatch) {
    const NestingLevel level(translation.depth, letter.offset);
    Element argument = ArgumentAt(pieces, open, close, translation);
    Element application = primes > 0 ? PrimedApplicationOf(letter.element.glyph, primes, Element())
                                     : ApplicationOf(letter.element.glyph, Element());
    application.operands.back() = std::move(argument);
    out.Add(std::move(application), false, letter.offset);
    return close + 1;
  }
  if (marked)
    next += 1;  // the mark is dropped
  if (primes > 0)
    LeavePrimesOut(letter.primes > 0 ? letter : pieces[i + 1], translation);
  out.Add(std::move(letter.element), false, letter.offset);
  return next;
}

void LeavePrimesOut(const Piece& piece, Translation& translation) {
  translation.LeaveOut("prime", piece.offset, FaultCode::UnappliedPrime);
}

}  // namespace speak
