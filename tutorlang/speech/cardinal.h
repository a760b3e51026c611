// Whole numbers as cardinal clip names (folders M_MN_C\ and M_GN_P\).
#pragma once

#include <string_view>

namespace tutorlang {

// Appends the clip names that speak the whole number `digits` to
// clipAccumulator, in speaking order. Never joins or empties the accumulator.
// Any length, leading zeros and the empty string included.
void ReadCardinal(std::u16string_view digits);

}  // namespace tutorlang
