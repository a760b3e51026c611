// Shared pieces of the number readers' unit tests: the accumulator reset
// around every test and readable texts for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "speech/clip_accumulator.h"

namespace numbers_test {

// One line of a golden table: the reader's input and its exact output text.
struct Golden {
  std::u16string_view input;
  std::u16string_view expected;
};

// UTF-16 as UTF-8 (the tables hold ASCII and a few other characters).
inline std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// How many clip names a clip list holds ("" holds none).
inline std::size_t NameCount(std::u16string_view list) {
  if (list.empty())
    return 0;
  std::size_t names = 1;
  for (const char16_t c : list)
    names += c == u',';
  return names;
}

// Every test starts and ends with the module-wide accumulator empty, as a
// reading does.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { tutorlang::clipAccumulator.Release(); }
  void TearDown() override { tutorlang::clipAccumulator.Release(); }
  tutorlang::ClipAccumulator& accumulator() { return tutorlang::clipAccumulator; }
};

}  // namespace numbers_test
