// Byte offsets into a MathML document as the lines and columns it shows.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "reader/syntax/mathml/mathml.h"

namespace speak {

class DocumentPlaces {
 public:
  explicit DocumentPlaces(std::string_view text);

  // Places are asked for mostly in document order: the count of characters
  // goes on from the last place when it is on the same line, so that a
  // document on one long line is not counted again for every formula.
  TextPlace At(std::size_t offset) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
  mutable TextPlace last_;
  mutable std::size_t lastOffset_ = 0;
};

}  // namespace speak
