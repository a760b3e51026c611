// Ordinal (partitive) numbers: fraction denominators and root indices.
#pragma once

#include <string_view>

namespace tutorlang {

// Appends the clip names that speak `digits` as an ordinal to
// clipAccumulator: the cardinal clips of the head, then one M_MN_O\ clip for
// the tail. Never removes entries already there.
void ReadOrdinal(std::u16string_view digits);

}  // namespace tutorlang
