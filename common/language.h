// The language both modules serve: one source for the identity that each
// module answers through GetLangID and GetFloatDelimiter.
#pragma once

#include <cstdint>

namespace langmod {

// Spanish (primary language 0x0A), sublanguage 0x01 (Spain, traditional sort).
inline constexpr std::uint16_t kLanguageId = 0x040A;
static_assert(kLanguageId == 1034);

// The decimal separator of numbers in formulas.
inline constexpr char16_t kDecimalSeparator = u',';

}  // namespace langmod
