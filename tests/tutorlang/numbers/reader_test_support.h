// Shared pieces of the number readers' unit tests: the accumulator reset
// around every test and readable texts for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "speech/clip_accumulator.h"
#include "common/utf8.h"

namespace numbers_test {

// UTF-16 as UTF-8 (the tables hold ASCII and a few other characters).
using langmod::Utf8;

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
  void SetUp() override { tutorlang::clipAccumulator.Empty(); }
  void TearDown() override { tutorlang::clipAccumulator.Empty(); }
  tutorlang::ClipAccumulator& accumulator() { return tutorlang::clipAccumulator; }
};

}  // namespace numbers_test
