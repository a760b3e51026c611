// Rows put together from their pieces: a stretchy "(" and the ")" that
// matches it are the host's bracket around the pieces between them; the
// row's numbers are read last (numbers.cpp).
#include <utility>

#include "reader/syntax/mathml/translation.h"

namespace speak {

namespace {

// For each opening stretchy parenthesis, the index of its closing one.
std::vector<std::size_t> MatchFences(const Pieces& pieces, std::size_t begin, std::size_t end) {
  std::vector<std::size_t> matches(end - begin, kNoMatch);
  std::vector<std::size_t> open;
  for (std::size_t i = begin; i < end; ++i) {
    if (pieces[i].type == Piece::Type::OpenFence) {
      open.push_back(i);
    } else if (pieces[i].type == Piece::Type::CloseFence && !open.empty()) {
      matches[open.back() - begin] = i;
      open.pop_back();
    }
  }
  return matches;
}

}  // namespace

Element AssembleRow(Pieces& pieces, std::size_t begin, std::size_t end, Translation& translation,
                    bool enclosed) {
  RowPieces row{pieces, begin, end, MatchFences(pieces, begin, end)};
  AssembledRow out;
  out.enclosed = enclosed;
  for (std::size_t i = begin; i < end;) {
    Piece& piece = pieces[i];
    const std::size_t match = row.MatchOf(i);
    if (piece.type == Piece::Type::OpenFence && match != kNoMatch) {
      const NestingLevel level(translation.depth, piece.offset);
      out.Add(BracketOf(AssembleRow(pieces, i + 1, match, translation, true)), false, piece.offset);
      i = match + 1;
    } else if (piece.type == Piece::Type::ApplyMark || piece.type == Piece::Type::TimesMark) {
      ++i;  // invisible: they only tell what a letter before them is
    } else if (piece.wholeLetter) {
      i = TakeApplication(row, i, out, translation);
    } else if (piece.isPrimeGlyph) {
      LeavePrimesOut(piece, translation);
      ++i;
    } else {
      out.Add(std::move(piece.element), piece.decimalMark, piece.offset);
      ++i;
    }
  }
  return ReadNumberRuns(out, translation);
}

}  // namespace speak
