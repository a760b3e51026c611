#include "ordinal.h"

#include "clip_accumulator.h"

namespace tutorlang {

void ReadOrdinal(std::u16string_view digits) { (void)digits; }

}  // namespace tutorlang
