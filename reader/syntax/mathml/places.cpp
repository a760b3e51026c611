#include "reader/syntax/mathml/places.h"

#include <algorithm>

namespace speak {

DocumentPlaces::DocumentPlaces(std::string_view text, TextPlace start)
    : text_(text), start_(start) {
  lineStarts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n')
      lineStarts_.push_back(i + 1);
  }
}

TextPlace DocumentPlaces::At(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
  std::size_t from = lineStarts_[line - 1];
  std::size_t column = 1;
  if (lastLine_ == line && lastOffset_ <= offset) {
    from = lastOffset_;
    column = lastColumn_;
  }
  for (std::size_t i = from; i < offset; ++i) {
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80)
      ++column;
  }
  lastLine_ = line;
  lastColumn_ = column;
  lastOffset_ = offset;
  // The text's first line goes on from where the text starts.
  if (line == 1)
    return {start_.line, start_.column + column - 1};
  return {start_.line + line - 1, column};
}

}  // namespace speak
