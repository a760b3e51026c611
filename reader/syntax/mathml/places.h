// Byte offsets into a MathML text as the lines and columns it shows.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "reader/syntax/mathml/mathml.h"

namespace speak {

class DocumentPlaces {
 public:
  // `start` is the place of the text's first byte in its document: a
  // <math> element taken out of a document keeps the document's places.
  explicit DocumentPlaces(std::string_view text, TextPlace start = {1, 1});

  // Places are asked for mostly in document order: the count of characters
  // goes on from the last place when it is on the same line, so that a
  // document on one long line is not counted again for every formula.
  TextPlace At(std::size_t offset) const;

 private:
  std::string_view text_;
  TextPlace start_;
  std::vector<std::size_t> lineStarts_;
  mutable std::size_t lastLine_ = 0;  // from 1 within the text; 0: none yet
  mutable std::size_t lastColumn_ = 0;
  mutable std::size_t lastOffset_ = 0;
};

}  // namespace speak
